/** @file pictures.h
 * The picture builder's painters: each draws the pictures of one family of
 * sprite ids into the cell the game cuts for them, plus the whole-sheet and
 * whole-image pictures.
 */
#pragma once

#include <span>

#include "canvas.h"
#include "data/sheet_tables.h"

namespace pictures {

/// Shared palette: one set of materials for the whole game.
namespace pal {
constexpr uint32_t kLeaf = 0x4caa3c, kLeafDark = 0x2a6a30, kLeafLight = 0x9ade5a;
constexpr uint32_t kPumpkin = 0xee8a20, kBark = 0x7a4a2a, kStone = 0x8a8aa0, kSky = 0x1a1f4a;
constexpr uint32_t kGold = 0xf0c040, kMoon = 0xfff0a8, kCloth = 0x3a6ad0, kCap = 0xd83a3a;
constexpr uint32_t kSkin = 0xf8c89a, kWhite = 0xf8f8f0, kNight = 0x101530;
}  // namespace pal

/// Paints sprite `index` of a family, counted from the family's first id,
/// into its cell.
using Painter = void (*)(int index, const Pen& p);

/// A run of sprite ids that one painter draws. The sheet tables say which
/// sprites the game cuts and where; the families say who paints each of
/// them. Where two runs overlap, the family listed first paints.
struct Family {
    int first, count;
    Painter paint;
};

/// The cells of a grid of the sheet tables, as one run of ids.
constexpr int grid_cells(const sheet_tables::Grid& g) { return g.row_stride * (g.rows - 1) + g.columns; }

/// Each painter file's families.
extern const std::span<const Family> kInterfaceFamilies, kFigureFamilies, kWorldFamilies, kEffectFamilies;

/// Draws sprite `id` into its cell. False when no family paints the id (a
/// missing picture).
bool draw_sprite(int id, const Pen& p);

/// The glyph of character code `code` (32..95, 160..223) in its 14 x 14 cell.
void draw_glyph(int code, const Pen& p);
/// Sheet 3: the title background, all of it.
void draw_title_background(const Pen& p);
/// The title picture (sprite 203) and the logo (204).
void draw_title_picture(const Pen& p);
void draw_logo(const Pen& p);
/// The loading picture, the whole image.
void draw_loading_picture(const Pen& p);
/// A night landscape: sky, moon, hills; shared by the title pictures.
void draw_night_scene(const Pen& p, int seed, bool moon);
/// The leaf person seen from the front at (cx, cy) as the feet's ground
/// line, `size` pixels tall, used by the scenes.
void draw_leaf_person(const Pen& p, float cx, float ground, float size, uint32_t body);
/// The game's desktop icon, filling a square pen of any size.
void draw_icon(const Pen& p);
/// A pumpkin of radius r centred at (cx, cy) facing the viewer.
void draw_pumpkin(const Pen& p, float cx, float cy, float r, uint32_t body, float facing_x, float facing_y);

}  // namespace pictures
