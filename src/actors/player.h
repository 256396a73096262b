/** @file player.h
 * The player character: its creation, its kind handler, the per-frame walk
 * through the tile map with collision and push-out, its plates, and the
 * camera that follows it.
 */
#pragma once

/// Kind table entry of character 0's handler (class 2, kind 8).
constexpr int kPlayerKindEntry = 264;
/// Type word of character 0; characters 1..3 add their number.
constexpr int kPlayerType = 0x20000008;
/// Draw kind of character 0's figure; characters 1..3 add their number.
constexpr int kPlayerDrawKind = 8;
constexpr int kPlayerLayer = 9;

/// Creates player p's object (p AND 3) of character (AND 3) at (x, y) and
/// stores its slot, or -1, in the slot table; returns the slot or -1.
int player_create(int x, int y, int p, int character);
/// One frame of the current object, a player: gauges, timers, phase work,
/// steering, push-out, plates and the camera. Returns the input word it
/// acted on, 0 when it could not act.
int player_move();
/// The player's kind handler: moves it, then (in a later step) its shots
/// and holes.
void player_update(int slot);
/// Moves the camera (system property 122, or 123) toward world position x
/// (or y): at once when steps < 1, else 1 pixel per step.
void camera_follow_x(int x, int steps);
void camera_follow_y(int y, int steps);
/// Draw kind 8: the player's figure, shadow, dig cursor, ghost and
/// invincibility effects.
void draw_player(int slot);
