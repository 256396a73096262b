/** @file sprite_table.h
 * The sprite table: every picture the game draws, named by a sprite id and
 * cut from the four sprite sheets at start-up; animation links between ids.
 */
#pragma once

#include <cstdint>

constexpr int kSpriteCount = 8192;
constexpr int kSheetCount = 4;
/// Duration of a frame that never advances.
constexpr int kSpriteHold = 0x1fffffff;

// Sprite word: what objects and draw entries carry.
constexpr uint32_t kSpriteIdMask = 0xffffff;     ///< bits 0..23: sprite id
constexpr uint32_t kSpriteMirrored = 0x1000000;  ///< bit 24: mirrored left-right
constexpr uint32_t kSpriteAdditive = 0x2000000;  ///< bit 25: additive list of the layer

// Sprite ids with a fixed role.
constexpr int kSpriteNone = 0;           ///< empty sub-image: draws nothing
constexpr int kSpriteRateLabel = 1;      ///< label of the frame-rate readout
constexpr int kSpriteSolid = 2;          ///< white patch stretched for rectangles
constexpr int kSpriteGlyphBase = 480;    ///< bitmap-font glyph of code c is 480 + c
constexpr int kSpriteCapture = 8191;     ///< screen capture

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
