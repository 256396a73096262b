/** @file text.cpp
 * FreeType text masks for the picture builder.
 */
#include "text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>

namespace pictures {

namespace {
// The FreeType library and face that open_font sets up and close_font releases; render checks
// g_face, so text asked for before open_font succeeds, or after close_font, comes back as an empty
// mask.
FT_Library g_library = nullptr;
FT_Face g_face = nullptr;

// Decodes by lead byte: 0xf0 and up takes three continuation bytes, 0xe0 two, 0xc0 one, anything
// else none. A sequence cut short ends at the first byte not of the form 10xxxxxx and yields a
// shorter value rather than an error. Example: e3 82 a2 gives 0x03, then 0x03 << 6 | 0x02 = 0xc2,
// then 0xc2 << 6 | 0x22 = 0x30a2.
std::vector<uint32_t> decode_utf8(const char* s) {
    std::vector<uint32_t> out;
    const auto* u = reinterpret_cast<const unsigned char*>(s);
    while (*u) {
        uint32_t c = *u++;
        int more = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        c &= more == 3 ? 0x07 : more == 2 ? 0x0f : more == 1 ? 0x1f : 0x7f;
        for (; more > 0 && (*u & 0xc0) == 0x80; --more) c = c << 6 | (*u++ & 0x3f);
        out.push_back(c);
    }
    return out;
}

// Renders code points on one baseline into a mask wide enough for them all,
// then crops it to the ink.
Mask render(const std::vector<uint32_t>& codes, int size, bool bold, int x_size = 0) {
    Mask m;
    if (!g_face) return m;
    // An x_size of 0 lets FreeType take the width from the height; any other value stretches or
    // narrows the glyphs across.
    FT_Set_Pixel_Sizes(g_face, FT_UInt(x_size), FT_UInt(size));
    // The scratch mask gives each glyph up to max(size, x_size) pixels plus 8 of margin, and twice
    // the size in height with the baseline three quarters down. Example: size 16 and three glyphs
    // give 56 by 32 with the baseline at row 24.
    int width = std::max(size, x_size) * int(codes.size()) + 8, height = size * 2;
    int base = size * 3 / 2;
    m.w = width;
    m.h = height;
    m.bits.assign(size_t(width) * height, 0);
    // The pen starts two pixels in, so glyphs with a small negative left bearing are not clipped.
    int pen = 2;
    for (uint32_t code : codes) {
        // A glyph that fails to load is skipped and does not move the pen.
        if (FT_Load_Char(g_face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) continue;
        const FT_GlyphSlot g = g_face->glyph;
        const FT_Bitmap& b = g->bitmap;
        for (unsigned row = 0; row < b.rows; ++row)
            for (unsigned col = 0; col < b.width; ++col) {
                // Mono bitmaps hold eight pixels a byte, most significant bit first, and pitch is
                // the bytes per row.
                const unsigned char* line = b.buffer + int(row) * b.pitch;
                if (!(line[col >> 3] & (0x80 >> (col & 7)))) continue;
                int x = pen + g->bitmap_left + int(col), y = base - g->bitmap_top + int(row);
                // Bold sets each ink pixel and the one to its right; pixels that fall outside the
                // scratch mask are dropped.
                for (int t = 0; t <= (bold ? 1 : 0); ++t)
                    if (x + t >= 0 && y >= 0 && x + t < width && y < height) m.bits[size_t(y) * width + x + t] = 1;
            }
        // advance.x is 26.6 fixed point, so >> 6 gives whole pixels; bold adds one pixel per glyph
        // for the extra column.
        pen += int(g->advance.x >> 6) + (bold ? 1 : 0);
    }
    // Bounding box of the ink; x1 stays -1 when nothing was drawn, and the empty Mask is returned.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (m.at(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return Mask{};
    Mask c;
    c.w = x1 - x0 + 1;
    c.h = y1 - y0 + 1;
    c.bits.resize(size_t(c.w) * c.h);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) c.bits[size_t(y) * c.w + x] = m.at(x + x0, y + y0);
    return c;
}
}  // namespace

// Returns at once when a face is already open. fontconfig returns its best match for the pattern,
// which may be another face, so the half-width katakana check below decides whether the match is
// usable. A failed check returns false with the face still set, so a later call returns true.
bool open_font() {
    if (g_face) return true;
    if (!FcInit()) return false;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic:lang=ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    if (file.empty() || FT_Init_FreeType(&g_library)) return false;
    if (FT_New_Face(g_library, file.c_str(), 0, &g_face)) {
        g_face = nullptr;
        return false;
    }
    // Half-width katakana must be there: the glyph grid needs them.
    if (!FT_Get_Char_Index(g_face, 0xff71)) {
        std::fprintf(stderr, "font %s lacks half-width katakana\n", file.c_str());
        return false;
    }
    return true;
}

// Frees the face before the library that owns it, then shuts fontconfig down; both pointers are
// cleared so open_font can start again.
void close_font() {
    if (g_face) FT_Done_Face(g_face);
    if (g_library) FT_Done_FreeType(g_library);
    g_face = nullptr;
    g_library = nullptr;
    FcFini();
}

Mask text_mask(const char* utf8, int pixel_size, bool bold) { return render(decode_utf8(utf8), pixel_size, bold); }

Mask glyph_mask(uint32_t code, int pixel_size, int pixel_width) {
    return render({code}, pixel_size, false, pixel_width);
}

// Nearest-neighbour enlargement: each source pixel becomes an fx by fy block. Example: a 3 by 2
// mask with fx 2 and fy 3 becomes 6 by 6.
Mask scale_mask(const Mask& m, int fx, int fy) {
    Mask s;
    s.w = m.w * fx;
    s.h = m.h * fy;
    s.bits.resize(size_t(s.w) * s.h);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) s.bits[size_t(y) * s.w + x] = m.at(x / fx, y / fy);
    return s;
}

// Two passes: the ring first, then the fill, so the fill is never covered by the ring. A pixel off
// the ink gets the edge colour when ink lies within Manhattan distance `edge`; above 1 the limit
// grows by one, so edge 2 reaches |a| + |b| <= 3 inside its 5 by 5 window.
void stamp(const Pen& p, const Mask& m, int x, int y, uint32_t top, uint32_t bottom, uint32_t edge_colour,
           int edge) {
    for (int j = -edge; j < m.h + edge; ++j)
        for (int i = -edge; i < m.w + edge; ++i) {
            if (m.at(i, j) || edge == 0) continue;
            bool near = false;
            for (int b = -edge; b <= edge && !near; ++b)
                for (int a = -edge; a <= edge && !near; ++a)
                    if (std::abs(a) + std::abs(b) <= edge + (edge > 1 ? 1 : 0)) near = m.at(i + a, j + b);
            if (near) p.put(x + i, y + j, edge_colour);
        }
    for (int j = 0; j < m.h; ++j) {
        for (int i = 0; i < m.w; ++i)
            if (m.at(i, j)) {
                // t runs from 0 on the top row to 1 on the bottom row; t * 5 plus the bayer value,
                // less 0.5, is clamped and rounded to one of six steps of the top-to-bottom mix.
                float t = m.h > 1 ? float(j) / (m.h - 1) : 0;
                float q = std::clamp(t * 5 + bayer(i, j) - 0.5f, 0.0f, 5.0f);
                p.put(x + i, y + j, mix(top, bottom, std::round(q) / 5));
            }
    }
}

// Centres the mask in the pen's cell with integer halves, shifted down by dy, with a one-pixel
// kInk ring.
void label(const Pen& p, const char* utf8, int pixel_size, uint32_t top, uint32_t bottom, bool bold, int dy) {
    Mask m = text_mask(utf8, pixel_size, bold);
    stamp(p, m, (p.w - m.w) / 2, (p.h - m.h) / 2 + dy, top, bottom, kInk, 1);
}

}  // namespace pictures
