/** @file draw.cpp
 * Drawing into the back or front buffer: the draw state, blits of every
 * kind, rectangles, segments, text and region capture. Each operation
 * becomes a draw command, drawn at once or, while DrawInBands records,
 * kept and drawn later tile by tile on the drawing threads. A command is
 * drawn as rows of source pixels handed to the span loop with the colour
 * rule.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <emmintrin.h>

#include "media/cp932.h"
#include "media/image.h"
#include "media/raster.h"

namespace {

/// Source pixels are gathered into rows of this many before blending.
constexpr int kChunk = 256;

/// The area a draw may touch: clip rectangle and target together, narrowed
/// to what the draw covers (and, while a tile is drawn, to its rows).
struct Box {
    int x1, y1, x2, y2;
    bool empty() const { return x1 >= x2 || y1 >= y2; }
};

/// Everything one draw needs, read once from the draw state.
struct Draw {
    MediaSurface* target;
    Box box;
    SpanParams params;
};

/// Sets up a draw; false when the layer is not running or nothing can show.
bool begin_draw(Draw& d, bool keyed) {
    if (!g_media.started) return false;
    const DrawState& st = g_raster.draw;
    MediaSurface& s = DrawStateSurface(st);
    if (!s.pixels) return false;
    d.target = &s;
    d.box.x1 = std::max(st.clip_x1, 0);
    d.box.x2 = std::min(st.clip_x2, s.width);
    d.box.y1 = std::max(st.clip_y1, 0);
    d.box.y2 = std::min(st.clip_y2, s.height);
    d.params.mode = st.mode;
    d.params.parameter = st.mode == 0 ? 255u : uint32_t(st.parameter);
    d.params.tint_r = uint32_t(st.tint_r);
    d.params.tint_g = uint32_t(st.tint_g);
    d.params.tint_b = uint32_t(st.tint_b);
    d.params.tinted = st.tint_r < 255 || st.tint_g < 255 || st.tint_b < 255;
    d.params.keyed = keyed;
    d.params.rgb565 = g_media.bits == 16;
    return !d.box.empty();
}

uint32_t* target_row(const Draw& d, int y) { return d.target->pixels + size_t(y) * d.target->pitch; }

const uint32_t* image_row(const MediaImage& img, int v) {
    return img.store->pixels + size_t(img.y + v) * img.store->width + img.x;
}

/// Columns x1 <= x < x2 of the box, as 64-bit values so that no position
/// the game passes can overflow.
bool clip_span(int64_t from, int64_t to, int lo, int hi, int* out_from, int* out_to) {
    int64_t a = std::max<int64_t>(from, lo), b = std::min<int64_t>(to, hi);
    if (a >= b) return false;
    *out_from = int(a);
    *out_to = int(b);
    return true;
}

/// Narrows the box to x1 <= x < x2, y1 <= y < y2; false when nothing is
/// left.
bool narrow(Box& box, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return clip_span(x1, x2, box.x1, box.x2, &box.x1, &box.x2) &&
           clip_span(y1, y2, box.y1, box.y2, &box.y1, &box.y2);
}

/// Blits with the source row for target row y given by row_of(y) (-1 for
/// a row that draws nothing) and the source column for target column x by
/// column(x), one chunk of gathered pixels at a time: rows of the image's
/// pixels through the span loop, or of weighted pixels (rows of the image's
/// width) through the weighted blend.
template <typename Pixel, typename RowOf, typename Column, typename Span>
void blit_rows(const Draw& d, int x1, int x2, int y1, int y2, RowOf row_of, Column column, Span span) {
    Pixel buffer[kChunk];
    int columns[kChunk];
    // The source columns of a chunk are the same on every row: found once;
    // rows that repeat a source row (an enlarged picture) reuse its pixels.
    for (int x = x1; x < x2; x += kChunk) {
        const int n = std::min(kChunk, x2 - x);
        for (int i = 0; i < n; ++i) columns[i] = column(x + i);
        int gathered = -1;
        for (int y = y1; y < y2; ++y) {
            const int v = row_of(y);
            if (v < 0) continue;
            if (v != gathered) {
                span.gather(buffer, span.row(v), columns, n);
                gathered = v;
            }
            span.draw(target_row(d, y) + x, buffer, n);
        }
    }
}

/// Stores one pixel n times.
void fill_row(uint32_t* dst, uint32_t pixel, int n) {
    const __m128i v = _mm_set1_epi32(int(pixel));
    int i = 0;
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
    for (; i < n; ++i) dst[i] = pixel;
}

/// Fills the box with one source pixel.
void fill_box(const Draw& d, uint32_t pixel) {
    const Box& b = d.box;
    if (g_raster.shortcuts && d.params.mode != 2 && d.params.parameter == 255 &&
        (!d.params.keyed || pixel >> 24 == 255)) {
        // An opaque pixel that the blend lets through unchanged: the result
        // does not depend on the target, so it is worked out once.
        uint32_t result = 0;
        SpanScalar(&result, &pixel, 1, d.params);
        for (int y = b.y1; y < b.y2; ++y) fill_row(target_row(d, y) + b.x1, result, b.x2 - b.x1);
        return;
    }
    uint32_t buffer[kChunk];
    for (int i = 0; i < kChunk; ++i) buffer[i] = pixel;
    for (int x = b.x1; x < b.x2; x += kChunk)
        g_span_rows(target_row(d, b.y1) + x, d.target->pitch, buffer, 0, std::min(kChunk, b.x2 - x),
                    b.y2 - b.y1, d.params);
}

/// Fills the part of a rectangle inside the box.
void fill_clipped(const Draw& d, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t pixel) {
    Draw part = d;
    if (narrow(part.box, x1, y1, x2, y2)) fill_box(part, pixel);
}

int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

/// The range lo <= x < hi of integers where 0 <= start + x * step < limit.
void linear_range(int64_t start, int64_t step, int64_t limit, int64_t* lo, int64_t* hi) {
    if (step == 0) {
        bool inside = start >= 0 && start < limit;
        *lo = inside ? INT32_MIN : 0;
        *hi = inside ? INT32_MAX : 0;
    } else if (step > 0) {
        *lo = -floor_div(start, step);  // first x with start + x*step >= 0
        *hi = -floor_div(start - limit, step);  // first x with start + x*step >= limit
    } else {
        *lo = floor_div(start - limit, -step) + 1;  // first x with start + x*step < limit
        *hi = floor_div(start, -step) + 1;  // first x with start + x*step < 0
    }
}

/// Source index for target index i of a stretch over n target pixels from
/// size source pixels: the pixel under the target pixel's centre.
int stretch_index(int64_t i, int64_t size, int64_t n) { return int(((2 * i + 1) * size) / (2 * n)); }

// ---- draw commands

enum DrawOp : uint8_t { OP_IMAGE, OP_STRETCHED, OP_ROTATED, OP_FILL, OP_SEGMENT, OP_TEXT };

/// A rotated blit worked out once: each target pixel takes the source pixel
/// under its centre, mapped back through the turn and the scale, in 16.16
/// fixed point along the row (exact at scale 1 and angle 0, so that case
/// covers what BlitImage covers). The image's centre is at (width / 2,
/// height / 2), halves rounded toward zero.
struct Rotation {
    double c, s;  ///< cos and sin of the angle over the scale
    double ox, cy;  ///< 0.5 - centre x; centre y
    int64_t step_u, step_v;
};

constexpr double kOne = 65536.0;
constexpr double kLimit = 4.0e15;  // keeps every product below 2^63

/// One drawing operation with the draw state it was given. The box holds
/// the clip rectangle narrowed to the pixels the command may touch.
struct DrawCommand {
    Draw d;
    MediaImage img;  ///< the image as it was named (blits)
    DrawOp op;
    bool mirrored;  ///< OP_IMAGE, OP_ROTATED
    bool edged;  ///< OP_TEXT
    int64_t x1, y1, x2, y2;  ///< position; corners of stretches, fills, segments
    uint32_t pixel, edge;  ///< colours of fills, segments and text
    uint32_t text;  ///< OP_TEXT: where its UTF-8 text is kept
    Rotation turn;  ///< OP_ROTATED
    /// OP_IMAGE, OP_STRETCHED: the picture's weighted pixels (rows of
    /// img.width) to blend instead of its pixels, or nullptr.
    const uint64_t* weighted;
};

/// out[i] = src[columns[i]] through the level's gather, or pixel by pixel
/// where it has none.
template <typename Pixel>
void gather_columns(void (*gather)(Pixel*, const Pixel*, const int*, int), Pixel* out, const Pixel* src,
                    const int* columns, int n) {
    if (gather) gather(out, src, columns, n);
    else for (int i = 0; i < n; ++i) out[i] = src[columns[i]];
}

/// The rows of a command's picture as blit_rows reads them.
struct ImageRows {
    const Draw& d;
    const MediaImage& img;
    const uint32_t* row(int v) const { return image_row(img, v); }
    void gather(uint32_t* out, const uint32_t* src, const int* columns, int n) const {
        gather_columns(g_gather, out, src, columns, n);
    }
    void draw(uint32_t* dst, const uint32_t* src, int n) const { g_span(dst, src, n, d.params); }
};
struct WeightedRows {
    const uint64_t* weighted;
    int width;
    const uint64_t* row(int v) const { return weighted + size_t(v) * width; }
    void gather(uint64_t* out, const uint64_t* src, const int* columns, int n) const {
        gather_columns(g_gather_weighted, out, src, columns, n);
    }
    void draw(uint32_t* dst, const uint64_t* src, int n) const { g_span_weighted(dst, src, n); }
};

/// blit_rows over the command's picture, from its weighted pixels where it
/// has them.
template <typename RowOf, typename Column>
void blit_command_rows(const Draw& d, const DrawCommand& c, int x1, int x2, int y1, int y2, RowOf row_of,
                       Column column) {
    if (c.weighted)
        blit_rows<uint64_t>(d, x1, x2, y1, y2, row_of, column, WeightedRows{c.weighted, c.img.width});
    else
        blit_rows<uint32_t>(d, x1, x2, y1, y2, row_of, column, ImageRows{d, c.img});
}

void draw_image(const Draw& d, const DrawCommand& c) {
    const MediaImage& img = c.img;
    const Box& a = d.box;
    const int x = int(c.x1), y = int(c.y1);
    if (c.weighted && !c.mirrored) {
        for (int ty = a.y1; ty < a.y2; ++ty)
            g_span_weighted(target_row(d, ty) + a.x1, c.weighted + size_t(ty - y) * img.width + (a.x1 - x),
                            a.x2 - a.x1);
        return;
    }
    if (!c.mirrored) {
        g_span_rows(target_row(d, a.y1) + a.x1, d.target->pitch, image_row(img, a.y1 - y) + (a.x1 - x),
                    img.store->width, a.x2 - a.x1, a.y2 - a.y1, d.params);
        return;
    }
    const int last = x + img.width - 1;  // target column of source column 0
    blit_command_rows(
        d, c, a.x1, a.x2, a.y1, a.y2, [y](int ty) { return ty - y; }, [last](int tx) { return last - tx; });
}

void draw_stretched(const Draw& d, const DrawCommand& c) {
    const MediaImage& img = c.img;
    const Box& a = d.box;
    const bool mirror_x = c.x1 > c.x2, mirror_y = c.y1 > c.y2;
    const int64_t left = std::min(c.x1, c.x2), top = std::min(c.y1, c.y2);
    const int64_t span_x = std::max(c.x1, c.x2) - left, span_y = std::max(c.y1, c.y2) - top;
    const int w = img.width, h = img.height;
    auto row_of = [&](int ty) {
        int v = stretch_index(ty - top, h, span_y);
        return mirror_y ? h - 1 - v : v;
    };
    if (span_x == w && !mirror_x) {
        // Natural width: the rows go to the span loop as they are.
        if (c.weighted) {
            for (int ty = a.y1; ty < a.y2; ++ty)
                g_span_weighted(target_row(d, ty) + a.x1,
                                c.weighted + size_t(row_of(ty)) * w + (a.x1 - left), a.x2 - a.x1);
            return;
        }
        for (int ty = a.y1; ty < a.y2; ++ty)
            g_span(target_row(d, ty) + a.x1, image_row(img, row_of(ty)) + (a.x1 - left), a.x2 - a.x1,
                   d.params);
        return;
    }
    blit_command_rows(d, c, a.x1, a.x2, a.y1, a.y2, row_of, [&](int tx) {
        int u = stretch_index(tx - left, w, span_x);
        return mirror_x ? w - 1 - u : u;
    });
}

void draw_rotated(const Draw& d, const DrawCommand& c) {
    const MediaImage& img = c.img;
    const Rotation& r = c.turn;
    const double cs = r.c, s = r.s, ox = r.ox, cy = r.cy;
    const int64_t step_u = r.step_u, step_v = r.step_v;
    const int w = img.width, h = img.height;
    const int64_t limit_u = int64_t(w) << 16, limit_v = int64_t(h) << 16;
    const uint32_t* base = image_row(img, 0);
    const int64_t pitch = img.store->width;
    const int row1 = d.box.y1, row2 = d.box.y2;
    const bool unit_step = step_u == int64_t(1) << 16 && step_v == 0;
    if (s == 0.0 && g_raster.shortcuts) {
        // Not turned: oy * s is zero on every row, so every row starts at
        // the same source column and keeps its source row. The columns are
        // found once and the rows read straight from the image; each pixel
        // is the one the walk below would take.
        const double oy = double(row1) + 0.5 - cy;
        const double u0 = ((ox * cs + oy * s) + double(w / 2)) * kOne;
        if (std::fabs(u0) > kLimit) return;
        const int64_t start_u = std::llround(u0);
        int64_t lo_u, hi_u;
        linear_range(start_u, step_u, limit_u, &lo_u, &hi_u);
        const int x1 = int(std::max<int64_t>(lo_u, d.box.x1)), x2 = int(std::min<int64_t>(hi_u, d.box.x2));
        if (x1 >= x2) return;
        auto row_of = [&](int ty) {
            const double oy = double(ty) + 0.5 - cy;
            const double v0 = ((oy * cs - ox * s) + double(h / 2)) * kOne;
            if (std::fabs(v0) > kLimit) return -1;
            const int64_t v = std::llround(v0);
            return v >= 0 && v < limit_v ? int(v >> 16) : -1;
        };
        if (unit_step && !c.mirrored) {
            const int u1 = int((start_u + x1 * step_u) >> 16);
            for (int ty = row1; ty < row2; ++ty)
                if (int v = row_of(ty); v >= 0)
                    g_span(target_row(d, ty) + x1, image_row(img, v) + u1, x2 - x1, d.params);
            return;
        }
        blit_command_rows(d, c, x1, x2, row1, row2, row_of, [&](int tx) {
            const int u = int((start_u + tx * step_u) >> 16);
            return c.mirrored ? (w - 1) - u : u;
        });
        return;
    }
    // The walk in 32 bits, where this level has a loop for it: every
    // position inside the picture fits, and so does its pixel's offset.
    const bool walk32 = g_walk && limit_u <= int64_t(1) << 31 && limit_v <= int64_t(1) << 31 &&
                        int64_t(h - 1) * pitch + w <= INT32_MAX;
    uint32_t buffer[kChunk];
    for (int ty = row1; ty < row2; ++ty) {
        const double oy = double(ty) + 0.5 - cy;
        const double u0 = ((ox * cs + oy * s) + double(w / 2)) * kOne;
        const double v0 = ((oy * cs - ox * s) + double(h / 2)) * kOne;
        if (std::fabs(u0) > kLimit || std::fabs(v0) > kLimit) continue;
        const int64_t start_u = std::llround(u0), start_v = std::llround(v0);
        int64_t lo_u, hi_u, lo_v, hi_v;
        linear_range(start_u, step_u, limit_u, &lo_u, &hi_u);
        linear_range(start_v, step_v, limit_v, &lo_v, &hi_v);
        const int64_t x1 = std::max<int64_t>({lo_u, lo_v, d.box.x1});
        const int64_t x2 = std::min<int64_t>({hi_u, hi_v, d.box.x2});
        uint32_t* dst = target_row(d, ty);
        if (unit_step && !c.mirrored && x1 < x2) {
            // Upright at scale 1: the row's source pixels lie side by side.
            const uint32_t* src = base + (start_v >> 16) * pitch + ((start_u + x1 * step_u) >> 16);
            g_span(dst + x1, src, int(x2 - x1), d.params);
            continue;
        }
        for (int64_t x = x1; x < x2; x += kChunk) {
            const int n = int(std::min<int64_t>(kChunk, x2 - x));
            int64_t u = start_u + x * step_u, v = start_v + x * step_v;
            if (walk32) {
                g_walk(buffer,
                       RowWalk{base, int(pitch), c.mirrored, w - 1, uint32_t(u), uint32_t(v), uint32_t(step_u),
                               uint32_t(step_v)},
                       n);
            } else if (c.mirrored) {
                // Mirrored columns: the same walk over the image read from
                // its right edge.
                for (int i = 0; i < n; ++i, u += step_u, v += step_v)
                    buffer[i] = base[(v >> 16) * pitch + (w - 1) - (u >> 16)];
            } else {
                for (int i = 0; i < n; ++i, u += step_u, v += step_v)
                    buffer[i] = base[(v >> 16) * pitch + (u >> 16)];
            }
            g_span(dst + x, buffer, n, d.params);
        }
    }
}

void draw_segment(const Draw& d, const DrawCommand& c) {
    // Step i of n along the major axis; the minor coordinate is the nearest
    // one to the true line (halves away from the start).
    const int64_t dx = c.x2 - c.x1, dy = c.y2 - c.y1;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const int64_t major_d = x_major ? dx : dy, minor_d = x_major ? dy : dx;
    const int64_t n = std::llabs(major_d);
    if (n == 0) return;
    const int64_t major_s = major_d > 0 ? 1 : -1, minor_s = minor_d >= 0 ? 1 : -1,
                  minor_n = std::llabs(minor_d);
    const int64_t major_0 = x_major ? c.x1 : c.y1, minor_0 = x_major ? c.y1 : c.x1;
    // Only the steps whose major coordinate lies inside the box are visited.
    const int64_t box_lo = x_major ? d.box.x1 : d.box.y1, box_hi = x_major ? d.box.x2 : d.box.y2;
    int64_t i_lo, i_hi;
    if (major_s > 0) {
        i_lo = box_lo - major_0;
        i_hi = box_hi - major_0;
    } else {
        i_lo = major_0 - (box_hi - 1);
        i_hi = major_0 - box_lo + 1;
    }
    i_lo = std::max<int64_t>(i_lo, 0);
    i_hi = std::min<int64_t>(i_hi, n);
    for (int64_t i = i_lo; i < i_hi; ++i) {
        const int64_t major = major_0 + i * major_s;
        // The product may pass 2^63 for lines across the whole int range.
        const int64_t minor = minor_0 + minor_s * int64_t((__int128(2) * i * minor_n + n) / (2 * n));
        const int64_t px = x_major ? major : minor, py = x_major ? minor : major;
        if (px < d.box.x1 || px >= d.box.x2 || py < d.box.y1 || py >= d.box.y2) continue;
        g_span(target_row(d, int(py)) + px, &c.pixel, 1, d.params);
    }
}

/// Longest text drawn, in code page 932 bytes; the rest is cut.
constexpr size_t kTextMax = 2048;
/// Glyph masks reach this far above and below the line's top.
constexpr int kGlyphReach = 2 * kGlyphMaskSide;

/// Next character of UTF-8 text (well formed: it comes from iconv).
uint32_t next_codepoint(const unsigned char*& p) {
    uint32_t c = *p++;
    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
    c &= extra == 3 ? 0x07 : extra == 2 ? 0x0f : extra == 1 ? 0x1f : 0x7f;
    for (; extra > 0 && (*p & 0xc0) == 0x80; --extra) c = c << 6 | (*p++ & 0x3f);
    return c;
}

/// Draws the set bits of a glyph's mask rows in one colour, run by run.
void draw_mask(const Draw& d, int64_t x, int64_t y, const GlyphMask& m, const uint64_t* rows,
               uint32_t pixel) {
    for (int r = 0; r < m.height; ++r) {
        const int64_t ty = y + m.top + r;
        if (ty < d.box.y1 || ty >= d.box.y2) continue;
        uint64_t bits = rows[r];
        while (bits) {
            int from = __builtin_ctzll(bits);
            int to = from;
            while (to < 64 && (bits >> to & 1)) ++to;
            bits &= to >= 64 ? 0 : ~uint64_t(0) << to;
            fill_clipped(d, x + m.left + from, ty, x + m.left + to, ty + 1, pixel);
        }
    }
}

/// Runs draw(glyph, pen x) over the characters of UTF-8 text; returns the
/// pen position after the last one.
template <typename Each>
int64_t for_each_glyph(const char* utf8, int64_t x, Each each) {
    GlyphMask m;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        if (!FontGlyph(next_codepoint(p), &m)) break;
        each(m, x);
        x += m.advance;
    }
    return x;
}

// ---- recording

/// Commands and text kept by one recording; when either fills up, what is
/// kept is drawn and the recording goes on.
constexpr int kMaxCommands = 8192;
constexpr int kTextStore = 1 << 16;
/// Tiles are about this many bytes of target, so that a tile and the
/// pictures drawn on it stay in a core's cache while every layer of the
/// frame is drawn over it.
constexpr int kTileBytes = 1 << 18;
constexpr int kMinTileRows = 8;
/// Tiles per drawing thread at least, so that threads slowed by other work
/// on the machine hold the others up less.
constexpr int kTilesPerThread = 4;

/// Tiles and tile entries the per-tile lists have room for; a recording
/// that needs more is drawn with each tile looking over every command.
constexpr int kMaxListedTiles = 1024;
constexpr int kMaxTileEntries = 1 << 16;
static_assert(kMaxCommands <= 65536, "command numbers are kept in 16 bits");

struct Recording {
    bool on = false;
    int count = 0;
    int text_used = 0;
    int tile_rows = 0;
    DrawCommand commands[kMaxCommands];
    int rows[kMaxCommands][2];  ///< first and end row of each command, for the tiles to look over
    char text[kTextStore];
    /// The commands touching each tile, in recorded order: those of tile t
    /// are tile_commands[tile_first[t]] up to tile_first[t + 1]. Unused
    /// (listed false) when they do not fit.
    bool listed = false;
    int tile_first[kMaxListedTiles + 1];
    uint16_t tile_commands[kMaxTileEntries];
};

Recording& recording() {
    static Recording r;
    return r;
}

// ---- prepared pictures

/// A picture drawn more than once in one recording with the same tint and
/// parameter (the fog layers, the night-tinted map tiles) is worked out
/// once into a copy of PreparedPixel, which is then drawn untinted at
/// parameter 255: the same pixels for less work a pixel. Copies live until
/// the recording is drawn, in memory taken once.
constexpr int kPreparedPixels = 1 << 21;
/// Largest picture worth a copy: a fog sheet.
constexpr int kPreparedLargest = 256 * 256;
constexpr int kPreparedCopies = 1024;
constexpr int kWeightedPixels = 1 << 19;
constexpr int kPreparedSlots = 4096;  // hash table, a power of two

struct PreparedSlot {
    const ImagePixels* store;
    int x, y, width, height;
    uint32_t state;  ///< tint and parameter of the draw
    bool keyed;
    uint32_t run;  ///< the recording the slot belongs to; other runs' slots are free
    int copy;  ///< index of the copy, -1 while the picture has been seen once
    const uint64_t* weighted;  ///< its weighted pixels, once asked for
};

struct PreparedPictures {
    uint32_t run = 1;
    int used = 0;  ///< pixels of the pool taken
    int copies = 0;
    int slots = 0;  ///< slots taken in this run
    uint32_t* pool = nullptr;
    uint64_t* weighted_pool = nullptr;
    int weighted_used = 0;
    bool no_pool = false;  ///< the pools could not be had: nothing is prepared
    ImagePixels copy[kPreparedCopies];
    PreparedSlot table[kPreparedSlots];
};

PreparedPictures& prepared() {
    static PreparedPictures p;
    return p;
}

/// Forgets every copy (the pictures may change once the recording is
/// drawn).
void forget_prepared() {
    PreparedPictures& p = prepared();
    ++p.run;
    p.used = p.copies = p.slots = p.weighted_used = 0;
}

/// Makes the copy of a picture for a state; -1 when there is no room.
int make_prepared(const MediaImage& img, const SpanParams& params) {
    PreparedPictures& p = prepared();
    const int pixels = img.width * img.height;
    if (!p.pool && !p.no_pool) {
        p.pool = AllocPixels(kPreparedPixels);
        // Two pixels' room for each weighted one.
        p.weighted_pool = reinterpret_cast<uint64_t*>(AllocPixels(2 * size_t(kWeightedPixels)));
        p.no_pool = !p.pool || !p.weighted_pool;
    }
    if (!p.pool || p.copies == kPreparedCopies || pixels > kPreparedPixels - p.used) return -1;
    uint32_t* out = p.pool + p.used;
    for (int v = 0; v < img.height; ++v) g_span_prepare(out + v * img.width, image_row(img, v), img.width, params);
    p.used += pixels;
    p.copy[p.copies] = ImagePixels{out, img.width, img.height, 1, -1};
    return p.copies++;
}

/// The weighted pixels of a copy; nullptr when there is no room.
const uint64_t* weigh_copy(const ImagePixels& copy) {
    PreparedPictures& p = prepared();
    const int pixels = copy.width * copy.height;
    if (pixels > kWeightedPixels - p.weighted_used) return nullptr;
    uint64_t* out = p.weighted_pool + p.weighted_used;
    g_span_weigh(out, copy.pixels, pixels);
    p.weighted_used += pixels;
    return out;
}

/// The picture's copy for the state, made on its second draw in this
/// recording; nullptr when there is none. With weighted given, also its
/// weighted pixels (nullptr when there is no room for them).
const ImagePixels* prepared_copy(const MediaImage& img, const SpanParams& params, const uint64_t** weighted) {
    PreparedPictures& p = prepared();
    const uint32_t state = params.tint_r | params.tint_g << 8 | params.tint_b << 16 | params.parameter << 24;
    uint32_t h = uint32_t(reinterpret_cast<uintptr_t>(img.store) >> 4) * 0x9E3779B1u;
    h ^= (uint32_t(img.x) * 0x85EBCA77u) ^ (uint32_t(img.y) * 0xC2B2AE3Du) ^ (uint32_t(img.width) << 16) ^
         uint32_t(img.height) ^ (state * 0x27D4EB2Fu) ^ uint32_t(params.keyed);
    h = (h ^ (h >> 15)) * 0x165667B1u;
    h ^= h >> 13;
    for (int probe = 0; probe < kPreparedSlots; ++probe) {
        PreparedSlot& slot = p.table[(h + uint32_t(probe)) & (kPreparedSlots - 1)];
        if (slot.run != p.run) {
            // First sighting: noted, and drawn as it is this time. The table
            // is kept at most half full, so probes stay short.
            if (p.slots >= kPreparedSlots / 2) return nullptr;
            ++p.slots;
            slot = PreparedSlot{img.store, img.x, img.y, img.width, img.height, state, params.keyed, p.run, -1,
                                nullptr};
            return nullptr;
        }
        if (slot.store != img.store || slot.x != img.x || slot.y != img.y || slot.width != img.width ||
            slot.height != img.height || slot.state != state || slot.keyed != params.keyed)
            continue;
        if (slot.copy < 0) slot.copy = make_prepared(img, params);
        if (slot.copy < 0) return nullptr;
        if (weighted && !slot.weighted) slot.weighted = weigh_copy(p.copy[slot.copy]);
        if (weighted) *weighted = slot.weighted;
        return &p.copy[slot.copy];
    }
    return nullptr;
}

/// Draws a recorded blit from its picture's prepared copy where that pays:
/// the state tints or weakens the picture, the picture is small enough and
/// has been drawn so before in this recording.
void use_prepared(DrawCommand& c) {
    SpanParams& params = c.d.params;
    if (!g_raster.shortcuts || params.rgb565 || (!params.tinted && params.parameter == 255) ||
        int64_t(c.img.width) * c.img.height > kPreparedLargest)
        return;
    // A weakened picture blitted or stretched in mode 0 or 1 is blended
    // from its weighted pixels where the span loop has them (the turned
    // walks keep to the prepared copy).
    const bool weigh = params.mode != 2 && params.parameter < 255 && g_span_weighted && c.op != OP_ROTATED;
    // With the pool full the copy is not made and the draw goes as it is.
    const ImagePixels* copy = prepared_copy(c.img, params, weigh ? &c.weighted : nullptr);
    if (!copy) return;
    c.img.store = const_cast<ImagePixels*>(copy);
    c.img.x = c.img.y = 0;
    params.parameter = 255;
    params.tint_r = params.tint_g = params.tint_b = 255;
    params.tinted = false;
    params.keyed = true;
}

/// Draws the command's pixels in rows y1 <= y < y2.
void draw_command(const DrawCommand& c, int y1, int y2) {
    Draw d = c.d;
    d.box.y1 = std::max(d.box.y1, y1);
    d.box.y2 = std::min(d.box.y2, y2);
    if (d.box.empty()) return;
    switch (c.op) {
        case OP_IMAGE:
            draw_image(d, c);
            break;
        case OP_STRETCHED:
            draw_stretched(d, c);
            break;
        case OP_ROTATED:
            draw_rotated(d, c);
            break;
        case OP_FILL:
            fill_box(d, c.pixel);
            break;
        case OP_SEGMENT:
            draw_segment(d, c);
            break;
        case OP_TEXT: {
            const char* utf8 = recording().text + c.text;
            // Every edge of the line first, so that no glyph's edge covers its
            // neighbour's strokes.
            if (c.edged)
                for_each_glyph(utf8, c.x1, [&](const GlyphMask& m, int64_t pen) {
                    draw_mask(d, pen, c.y1, m, m.edge, c.edge);
                });
            for_each_glyph(utf8, c.x1, [&](const GlyphMask& m, int64_t pen) {
                draw_mask(d, pen, c.y1, m, m.glyph, c.pixel);
            });
            break;
        }
    }
}

/// Draws every command kept, one band of rows (a tile) at a time, the
/// tiles spread over the drawing threads.
void draw_tile(int tile, void*) {
    const Recording& r = recording();
    const int y1 = tile * r.tile_rows, y2 = y1 + r.tile_rows;
    if (r.listed) {
        for (int j = r.tile_first[tile]; j < r.tile_first[tile + 1]; ++j)
            draw_command(r.commands[r.tile_commands[j]], y1, y2);
        return;
    }
    for (int i = 0; i < r.count; ++i)
        if (r.rows[i][0] < y2 && r.rows[i][1] > y1) draw_command(r.commands[i], y1, y2);
}

/// Lists the commands touching each of the tiles, in recorded order (a
/// counting sort), so that a tile need not look over all of them; false
/// when the lists do not fit.
bool list_tile_commands(Recording& r, int tiles) {
    if (tiles > kMaxListedTiles) return false;
    auto tile_range = [&](int i, int* first, int* last) {
        *first = std::clamp(r.rows[i][0] / r.tile_rows, 0, tiles - 1);
        *last = std::clamp((r.rows[i][1] - 1) / r.tile_rows, *first, tiles - 1);
    };
    // Entries of each tile, counted at tile_first[t + 1]; then their starts.
    std::fill(r.tile_first, r.tile_first + tiles + 1, 0);
    int64_t entries = 0;
    for (int i = 0; i < r.count; ++i) {
        int first, last;
        tile_range(i, &first, &last);
        entries += last - first + 1;
        for (int t = first; t <= last; ++t) ++r.tile_first[t + 1];
    }
    if (entries > kMaxTileEntries) return false;
    for (int t = 0; t < tiles; ++t) r.tile_first[t + 1] += r.tile_first[t];
    // Each command goes after the ones recorded before it; tile_first[t]
    // moves along as tile t fills and ends where tile t + 1 starts, so it
    // is set back after.
    for (int i = 0; i < r.count; ++i) {
        int first, last;
        tile_range(i, &first, &last);
        for (int t = first; t <= last; ++t) r.tile_commands[r.tile_first[t]++] = uint16_t(i);
    }
    for (int t = tiles; t > 0; --t) r.tile_first[t] = r.tile_first[t - 1];
    r.tile_first[0] = 0;
    return true;
}

void draw_recording() {
    Recording& r = recording();
    if (r.count > 0) {
        const int height = std::max(g_media.back.height, g_media.front.height);
        const int width = std::max({g_media.back.width, g_media.front.width, 1});
        const int threads = std::max(1, g_raster.bands);
        int rows = std::clamp(kTileBytes / (4 * width), kMinTileRows, 256);
        rows = std::max(kMinTileRows, std::min(rows, (height + kTilesPerThread * threads - 1) /
                                                         (kTilesPerThread * threads)));
        r.tile_rows = rows;
        const int tiles = (height + rows - 1) / rows;
        r.listed = list_tile_commands(r, tiles);
        ForEachOnDrawThreads(tiles, draw_tile, nullptr);
        forget_prepared();
    }
    r.count = 0;
    r.text_used = 0;
}

/// The slot a new command is filled in: the recording's next one, or one
/// kept for commands drawn at once. Filled, it goes to submit.
DrawCommand& next_command() {
    Recording& r = recording();
    if (!r.on) {
        static DrawCommand at_once;
        return at_once;
    }
    if (r.count == kMaxCommands) draw_recording();
    return r.commands[r.count];
}

/// Draws the command from next_command now, or keeps it while a recording
/// runs.
void submit(DrawCommand& c) {
    if (c.d.box.empty()) return;
    c.weighted = nullptr;
    Recording& r = recording();
    if (!r.on) {
        draw_command(c, c.d.box.y1, c.d.box.y2);
        return;
    }
    if (c.op == OP_IMAGE || c.op == OP_STRETCHED || c.op == OP_ROTATED) use_prepared(c);
    r.rows[r.count][0] = c.d.box.y1;
    r.rows[r.count][1] = c.d.box.y2;
    ++r.count;
}

/// A command for an image drawn with the current state; false when the
/// handle is bad (result -1) or nothing can show (result 0).
bool begin_image(DrawCommand& c, int handle, int transparent, int* result) {
    *result = 0;
    if (!g_media.started) return false;
    const MediaImage* img = LookupImage(handle);
    if (!img) {
        *result = -1;
        return false;
    }
    c.img = *img;
    return img->width > 0 && img->height > 0 && begin_draw(c.d, transparent != 0);
}

/// The one pixel every pixel of the image equals, if there is one and the
/// image is small enough to look.
bool uniform_pixel(const MediaImage& img, uint32_t* pixel) {
    if (!g_raster.shortcuts || int64_t(img.width) * img.height > 256) return false;
    *pixel = image_row(img, 0)[0];
    for (int v = 0; v < img.height; ++v) {
        const uint32_t* row = image_row(img, v);
        for (int u = 0; u < img.width; ++u)
            if (row[u] != *pixel) return false;
    }
    return true;
}

}  // namespace

MediaSurface& DrawStateSurface(const DrawState& state) {
    return state.target == DRAW_TARGET_FRONT ? g_media.front : g_media.back;
}

void RecordDrawing(bool on) {
    Recording& r = recording();
    if (!on) draw_recording();
    r.on = on;
}

bool RecordingDrawing() { return recording().on; }

void DrawRecorded() {
    if (recording().on) draw_recording();
}

namespace {

int blit_natural(int x, int y, int handle, int transparent, bool mirrored) {
    MediaLock lock;
    DrawCommand& c = next_command();
    int result;
    if (!begin_image(c, handle, transparent, &result)) return result;
    if (!narrow(c.d.box, x, y, int64_t(x) + c.img.width, int64_t(y) + c.img.height)) return 0;
    c.op = OP_IMAGE;
    c.mirrored = mirrored;
    c.x1 = x;
    c.y1 = y;
    submit(c);
    return 0;
}

}  // namespace

int BlitImage(int x, int y, int handle, int transparent) {
    return blit_natural(x, y, handle, transparent, false);
}

int BlitImageMirrored(int x, int y, int handle, int transparent) {
    return blit_natural(x, y, handle, transparent, true);
}

int BlitImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    MediaLock lock;
    DrawCommand& c = next_command();
    int result;
    if (!begin_image(c, handle, transparent, &result)) return result;
    if (x1 == x2 || y1 == y2) return 0;
    if (!narrow(c.d.box, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))) return 0;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    // A picture of one colour (the solid patch of the queue's rectangles)
    // stretched is a fill of that colour.
    c.op = uniform_pixel(c.img, &c.pixel) ? OP_FILL : OP_STRETCHED;
    submit(c);
    return 0;
}

int BlitImageRotated(int cx, int cy, double scale, double angle, int handle, int transparent, int mirrored) {
    MediaLock lock;
    DrawCommand& c = next_command();
    int result;
    if (!begin_image(c, handle, transparent, &result)) return result;
    if (scale == 0 || !std::isfinite(scale) || !std::isfinite(angle)) return 0;
    Rotation& r = c.turn;
    const double cos_a = std::cos(angle), sin_a = std::sin(angle);
    const int w = c.img.width, h = c.img.height;
    if (scale == 1.0 && cos_a == 1.0 && sin_a == 0.0 && g_raster.shortcuts) {
        // Neither turned nor scaled: the walk takes source row ty - cy +
        // h / 2 and column tx - cx + w / 2 exactly, the pixels of the
        // natural-size blit with its top-left at (cx - w / 2, cy - h / 2).
        const int64_t x = int64_t(cx) - w / 2, y = int64_t(cy) - h / 2;
        if (!narrow(c.d.box, x, y, x + w, y + h)) return 0;
        c.op = OP_IMAGE;
        c.mirrored = mirrored != 0;
        c.x1 = x;
        c.y1 = y;
        submit(c);
        return 0;
    }
    r.c = cos_a / scale;
    r.s = sin_a / scale;
    const double du = r.c * kOne, dv = -r.s * kOne;
    if (std::fabs(du) > 1.0e12 || std::fabs(dv) > 1.0e12) return 0;  // a speck far below one pixel
    r.step_u = std::llround(du);
    r.step_v = std::llround(dv);
    r.ox = 0.5 - double(cx);
    r.cy = double(cy);
    // Rows the turned image can reach: its corners' extent, a pixel wider.
    double reach_y = 0;
    for (int corner = 0; corner < 4; ++corner) {
        const double lx = (corner & 1) ? double(w - w / 2) : -double(w / 2);
        const double ly = (corner & 2) ? double(h - h / 2) : -double(h / 2);
        reach_y = std::max(reach_y, std::fabs((lx * sin_a + ly * cos_a) * scale));
    }
    Box& b = c.d.box;
    b.y1 = int(std::max<double>(b.y1, std::floor(cy - reach_y) - 1));
    b.y2 = int(std::min<double>(b.y2, std::ceil(cy + reach_y) + 1));
    c.op = OP_ROTATED;
    c.mirrored = mirrored != 0;
    submit(c);
    return 0;
}

int DrawRectangle(int x1, int y1, int x2, int y2, int colour, int filled) {
    MediaLock lock;
    Draw d;
    if (!begin_draw(d, false)) return 0;
    const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
    const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left == right || top == bottom) return 0;
    const uint32_t pixel = ColorValueToPixel(colour);
    auto fill = [&](int64_t fx1, int64_t fy1, int64_t fx2, int64_t fy2) {
        DrawCommand& c = next_command();
        c.d = d;
        c.op = OP_FILL;
        c.pixel = pixel;
        if (narrow(c.d.box, fx1, fy1, fx2, fy2)) submit(c);
    };
    if (filled) {
        fill(left, top, right, bottom);
        return 0;
    }
    // The border, each pixel once: top and bottom rows, then the sides
    // between them.
    fill(left, top, right, top + 1);
    if (bottom - top > 1) fill(left, bottom - 1, right, bottom);
    if (bottom - top > 2) {
        fill(left, top + 1, left + 1, bottom - 1);
        if (right - left > 1) fill(right - 1, top + 1, right, bottom - 1);
    }
    return 0;
}

int DrawSegment(int x1, int y1, int x2, int y2, int colour) {
    MediaLock lock;
    DrawCommand& c = next_command();
    if (!begin_draw(c.d, false)) return 0;
    if (!narrow(c.d.box, std::min(x1, x2), std::min(y1, y2), int64_t(std::max(x1, x2)) + 1,
                int64_t(std::max(y1, y2)) + 1))
        return 0;
    c.op = OP_SEGMENT;
    c.pixel = ColorValueToPixel(colour);
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    submit(c);
    return 0;
}

int DrawTextLine(int x, int y, const char* text, int colour, int edge_colour) {
    MediaLock lock;
    if (!g_media.started || !text || !*text) return 0;
    Draw d;
    bool edged = false;
    if (!begin_draw(d, false) || !FontBegin(nullptr, &edged)) return 0;
    if (!narrow(d.box, INT32_MIN, int64_t(y) - kGlyphReach, INT32_MAX, int64_t(y) + kGlyphReach)) return 0;
    char cut[kTextMax + 1];
    std::snprintf(cut, sizeof cut, "%s", text);
    char utf8[kTextMax * 3 + 1];
    Cp932ToUtf8(cut, utf8, sizeof utf8);
    // The text is kept with the recording until it is drawn.
    Recording& r = recording();
    const size_t size = std::strlen(utf8) + 1;
    if (size_t(r.text_used) + size > sizeof r.text) draw_recording();
    const uint32_t kept = uint32_t(r.text_used);
    std::memcpy(r.text + kept, utf8, size);
    r.text_used += int(size);
    DrawCommand& c = next_command();
    c.d = d;
    c.op = OP_TEXT;
    c.edged = edged;
    c.x1 = x;
    c.y1 = y;
    c.pixel = ColorValueToPixel(colour);
    c.edge = ColorValueToPixel(edge_colour);
    c.text = kept;
    submit(c);
    if (!r.on) r.text_used = 0;
    return 0;
}

int MeasureTextLine(const char* text) {
    MediaLock lock;
    if (!text || !*text || !FontBegin(nullptr, nullptr)) return 0;
    char cut[kTextMax + 1];
    std::snprintf(cut, sizeof cut, "%s", text);
    char utf8[kTextMax * 3 + 1];
    Cp932ToUtf8(cut, utf8, sizeof utf8);
    return int(for_each_glyph(utf8, 0, [](const GlyphMask&, int64_t) {}));
}

int SetBlendState(int mode, int parameter) {
    MediaLock lock;
    if (mode < 0 || mode > 2) return -1;
    DrawState& st = g_raster.draw;
    st.mode = mode;
    st.parameter = std::clamp(parameter, 0, 255);
    return 0;
}

int SetTint(int r, int g, int b) {
    MediaLock lock;
    DrawState& st = g_raster.draw;
    st.tint_r = std::clamp(r, 0, 255);
    st.tint_g = std::clamp(g, 0, 255);
    st.tint_b = std::clamp(b, 0, 255);
    return 0;
}

int SetClipRect(int x1, int y1, int x2, int y2) {
    MediaLock lock;
    if (!g_media.started) return 0;
    DrawState& st = g_raster.draw;
    const MediaSurface& s = DrawStateSurface(st);
    st.clip_x1 = std::clamp(std::min(x1, x2), 0, s.width);
    st.clip_x2 = std::clamp(std::max(x1, x2), 0, s.width);
    st.clip_y1 = std::clamp(std::min(y1, y2), 0, s.height);
    st.clip_y2 = std::clamp(std::max(y1, y2), 0, s.height);
    return 0;
}

int SelectDrawTarget(int target) {
    MediaLock lock;
    if (target != DRAW_TARGET_BACK && target != DRAW_TARGET_FRONT) return -1;
    if (!g_media.started) return 0;
    DrawState& st = g_raster.draw;
    const MediaSurface& old = DrawStateSurface(st);
    // The front buffer is brought up to the last presented picture before
    // anything is drawn on it.
    if (target == DRAW_TARGET_FRONT) MediaFrontBuffer();
    const int old_w = old.width, old_h = old.height;
    st.target = target;
    g_media.draw_target = target;
    const MediaSurface& now = DrawStateSurface(st);
    if (now.width != old_w || now.height != old_h) {
        st.clip_x1 = st.clip_y1 = 0;
        st.clip_x2 = now.width;
        st.clip_y2 = now.height;
    }
    return 0;
}

int CaptureTargetRegion(int x1, int y1, int x2, int y2, int handle, int /*flag*/) {
    MediaLock lock;
    if (!g_media.started) return 0;
    MediaImage* img = LookupImage(handle);
    if (!img) return -1;
    const DrawState& st = g_raster.draw;
    const MediaSurface& s = DrawStateSurface(st);
    if (!s.pixels) return 0;
    // Everything drawn before is in the target first.
    DrawRecorded();
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    // Columns and rows that exist both in the target and in the image.
    int cx1, cx2, cy1, cy2;
    if (!clip_span(left, std::min<int64_t>(std::max(x1, x2), int64_t(left) + img->width), 0, s.width, &cx1,
                   &cx2) ||
        !clip_span(top, std::min<int64_t>(std::max(y1, y2), int64_t(top) + img->height), 0, s.height, &cy1,
                   &cy2))
        return 0;
    const int32_t key = img->store->key;
    for (int y = cy1; y < cy2; ++y) {
        const uint32_t* src = s.pixels + size_t(y) * s.pitch;
        uint32_t* dst = img->store->pixels + size_t(img->y + y - top) * img->store->width + img->x;
        for (int x = cx1; x < cx2; ++x) {
            uint32_t rgb = QuantizeToScreen(src[x]);
            dst[x - left] = (key >= 0 && rgb == uint32_t(key)) ? rgb : (0xff000000u | rgb);
        }
    }
    return 0;
}

int FlushDrawing() {
    MediaLock lock;
    if (!g_media.started) return 0;
    // Drawing is done when the call returns; only a front-buffer target has
    // to be shown now.
    DrawRecorded();
    const DrawState& st = g_raster.draw;
    if (st.target == DRAW_TARGET_FRONT && g_media.front.pixels) {
        const MediaSurface& f = g_media.front;
        return g_media.video->present(f.pixels, f.width, f.height, f.pitch);
    }
    return 0;
}
