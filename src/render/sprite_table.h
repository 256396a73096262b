/** @file sprite_table.h
 * The sprite table: every picture the game draws, named by a sprite id and
 * cut from the four sprite sheets at start-up; animation links between ids.
 */
#pragma once

#include <cstdint>

#include "data/sheet_tables.h"
#include "world/object_table.h"

constexpr int kSpriteCount = 8192;
constexpr int kSheetCount = 4;
/// Duration of a frame that never advances.
constexpr int kSpriteHold = sheet_tables::kHold;

// The sprite words objects and draw entries carry are named in the object
// table (kSprite...), the sprite ids in the sheet tables (SPR_...).

struct Sprite {
    int image;     ///< image handle of the picture
    int next;      ///< sprite id shown after this one
    int duration;  ///< frames this sprite shows in an animation
};

extern Sprite g_sprite_table[kSpriteCount];
/// Handles of the four sheets as loaded (-1 when a sheet failed).
extern int g_sheet_images[kSheetCount];

/// Loads the sheets and fills the table, reporting progress to the loading
/// hook after each sheet and cut.
void build_sprite_table();
/// One animation step of a sprite word at the given age.
int advance_sprite(int word, int age);
/// Image handle of a sprite word (-1 for ids beyond the table).
int sprite_image(int word);
