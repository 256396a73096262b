/** @file sheets.h
 * The four sprite sheets as the game cuts them, and the contact sheet.
 */
#pragma once

#include <vector>

#include "canvas.h"

namespace pictures {

constexpr int kSheetCount = 4;
constexpr int kSheetSize = 1024;

/// One sprite as the game cuts it: the exact sub-image on its sheet.
struct Cut {
    int id, sheet, x, y, w, h;
};

/// Every sprite id the grids and the cut table fill, in id order, with the
/// rectangle the game cuts (insets applied; the whole sheet for a negative x).
std::vector<Cut> used_cuts();
/// True when the cut table names the sprite (it then replaces any grid cut).
bool in_cut_table(int id);
/// Sprites that may be left without a pixel: the empty sprite and the
/// glyphs of the two space characters.
bool blank_allowed(int id);
/// Paints the four sheets. False (with messages on stderr) when a used
/// sprite has no painter or stays blank.
bool paint_sheets(std::vector<Canvas>& sheets);
/// Every used sprite, scaled by a whole factor to fit a 64-pixel box, with
/// its number.
Canvas contact_sheet(const std::vector<Canvas>& sheets);

}  // namespace pictures
