/** @file text.h
 * Text for the pictures: glyphs of an installed Japanese gothic face,
 * rendered crisp (one bit a pixel) with FreeType into masks the art then
 * colours and outlines.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace pictures {

/// One bit a pixel: 1 where the text is.
struct Mask {
    int w = 0, h = 0;
    std::vector<uint8_t> bits;
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && bits[size_t(y) * w + x]; }
};

/// Finds and opens the face through fontconfig. False when none is found.
bool open_font();
void close_font();

/// A line of UTF-8 text at a pixel size, tightly cropped; `bold` thickens
/// every stroke by one pixel to the right.
Mask text_mask(const char* utf8, int pixel_size, bool bold = false);
/// One character (Unicode code point) cropped to its ink; a pixel width
/// other than 0 stretches or narrows it across.
Mask glyph_mask(uint32_t code, int pixel_size, int pixel_width = 0);
/// The mask scaled by whole factors, for big pixel lettering.
Mask scale_mask(const Mask& m, int fx, int fy);

/// Paints the mask at (x, y) with a vertical colour run from top to bottom,
/// ringed by `edge` pixels of the edge colour (0 for none).
void stamp(const Pen& p, const Mask& m, int x, int y, uint32_t top, uint32_t bottom, uint32_t edge_colour,
           int edge);
/// Text centred in the pen's cell.
void label(const Pen& p, const char* utf8, int pixel_size, uint32_t top, uint32_t bottom, bool bold = true,
           int dy = 0);

}  // namespace pictures
