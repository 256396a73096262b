/** @file actor_draw.h
 * The drawing recipe the actor draw kinds share (off-screen skip, screen
 * position, lit colour with the hit flash, shadow, depth-keyed parts), and
 * the draw kinds of the blast seed, the item and the giant.
 */
#pragma once

#include "data/sheet_tables.h"

/// The picture of item type t (an `ItemType` or a number from a param).
constexpr int item_sprite(int type) { return SPR_ITEM_FIRST + type; }

/// The current actor's screen position: false (draw nothing) when its
/// world position lies outside the visible rectangle.
bool actor_screen_position(int* x, int* y);
/// A shadow picture on a ground layer, natural size, in the shadow colour.
void actor_shadow(int x, int y, int layer, int sprite);
/// A shadow picture scaled (thousandths).
void actor_shadow_scaled(int x, int y, int layer, int sprite, int scale);
/// One depth-sorted part of a figure: sorted on layer by key (the screen y
/// of the actor's feet plus a kind constant), in colour; the entry.
int actor_part(int x, int y, int layer, int sprite, int key, int colour);

/// Draw kind 38: the blast seed.
void draw_seed(int slot);
/// Draw kind 39: the item (or the bubble of type 10); hidden ones and the
/// dark frames of a blinking score item draw nothing.
void draw_item(int slot);
/// Draw kind 44: the giant, which inert targets wear; sub 1 is the walking
/// figure of five parts.
void draw_giant(int slot);
