/** @file raster.h
 * Images and draw state of the media layer and the span loops of its
 * software rasterizer; private to src/media.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/media_local.h"

/// Largest image side and pixel count the layer makes or decodes.
constexpr int kImageMaxSide = 16384;
constexpr int64_t kImageMaxPixels = int64_t(1) << 26;
/// Number of image handles that can exist at once.
constexpr int kImageSlots = 16384;

/// Pixels shared by an image and its sub-images: 0xAARRGGBB, alpha 0 where
/// the pixel is transparent (colour key or the file's own alpha).
struct ImagePixels {
    uint32_t* pixels;
    int width, height;
    int refs;         ///< images naming these pixels
    int32_t key;      ///< colour key 0xRRGGBB when made, -1 none
};

enum ImageKind { IMAGE_FREE = 0, IMAGE_DECODED = 1, IMAGE_BLANK = 2, IMAGE_SUB = 3 };

struct MediaImage {
    int kind;
    uint16_t generation;
    ImagePixels* store;
    int x, y;            ///< top-left inside the store
    int width, height;
};

/// Draw state.
struct DrawState {
    int mode = 0;
    int parameter = 255;
    int tint_r = 255, tint_g = 255, tint_b = 255;
    int clip_x1 = 0, clip_y1 = 0, clip_x2 = 1 << 30, clip_y2 = 1 << 30;
    int target = -2;
};

struct RasterState {
    MediaImage images[kImageSlots];
    int cursor = 0;
    int32_t color_key = -1;
    DrawState draw;
    int bands = 2;  ///< drawing threads, the calling thread among them
    /// False: every draw takes its general path (the per-pixel walks) and
    /// is drawn at once, the reference the tests hold the shortcuts to.
    bool shortcuts = true;
};

extern RasterState g_raster;

/// Inside DrawInBands draws are recorded as commands and drawn later, in
/// horizontal tiles spread over the drawing threads. RecordDrawing(true)
/// starts a recording; RecordDrawing(false) draws what was recorded and
/// ends it.
void RecordDrawing(bool on);
bool RecordingDrawing();
/// Draws what has been recorded so far: called before pixels of a target
/// are read or an image may go.
void DrawRecorded();
/// Runs job(index, context) for every index below count, spread over the
/// drawing threads (the calling thread among them); returns when all have
/// run.
void ForEachOnDrawThreads(int count, void (*job)(int index, void* context), void* context);
/// The surface of a draw state's target.
MediaSurface& DrawStateSurface(const DrawState& state);
/// The image of a live handle, or nullptr.
MediaImage* LookupImage(int handle);
/// Releases every image (EndMediaLayer).
void ReleaseAllImages();

/// Memory for count pixels, released with std::free; large blocks are
/// aligned for the processor's large pages and asked to be backed by them,
/// so that drawing from a sheet or into a screen walks few page-table
/// entries. nullptr when there is no memory.
uint32_t* AllocPixels(size_t count);

/// Decodes PNG, JPEG or BMP bytes into 0xAARRGGBB pixels made with
/// AllocPixels; pixels equal to key (0xRRGGBB, or -1) get alpha 0. 0 or -1;
/// *fault (when given) is set to a DataFault: what was wrong, also for a
/// JPEG decoded whole from data that ends early (its missing rows grey).
int DecodeImageBytes(const uint8_t* data, size_t size, int32_t key, uint32_t** pixels, int* width,
                     int* height, int* fault = nullptr);

/// x / 255 truncated, for x in 0..65535.
inline uint32_t Div255(uint32_t x) { return (x * 0x8081u) >> 23; }

/// Everything a span loop needs to draw one row.
struct SpanParams {
    int mode;            ///< 0, 1, 2
    uint32_t parameter;  ///< 0..255; 255 in mode 0
    uint32_t tint_r, tint_g, tint_b;
    bool tinted;         ///< any tint factor below 255
    bool keyed;          ///< honour the pixels' alpha (transparent 1)
    bool rgb565;         ///< the screen holds 5-6-5 bits: results are cut to them
};

/// A pixel as a 5-6-5 screen holds it, each field widened back to 8 bits
/// by repeating its top bits.
inline uint32_t Quantize565(uint32_t rgb) {
    return (rgb & 0xf8fcf8u) | ((rgb >> 5) & 0x070007u) | ((rgb >> 6) & 0x000300u);
}

/// Draws n source pixels (0xAARRGGBB) onto n target pixels (0x00RRGGBB).
using SpanFunction = void (*)(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p);

void SpanScalar(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p);
void SpanSse2(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p);
void SpanAvx2(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p);
void SpanAvx512(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p);
/// Draws rows of n pixels; dst and src advance by their pitches (in
/// pixels; 0 repeats a source row) from row to row.
using SpanRowsFunction = void (*)(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int n, int rows,
                                  const SpanParams& p);
void SpanScalarRows(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int n, int rows,
                    const SpanParams& p);
void SpanSse2Rows(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int n, int rows,
                  const SpanParams& p);
void SpanAvx2Rows(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int n, int rows,
                  const SpanParams& p);
void SpanAvx512Rows(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int n, int rows,
                    const SpanParams& p);
/// A source pixel worked out for drawing again and again with one state:
/// the tint applied and the alpha scaled by the parameter (the alpha taken
/// as 255 where the draw is not keyed). Drawn untinted, keyed, at parameter
/// 255 in the same mode, it gives the target what the source gives with
/// the state, on a 32-bit screen: 255 * a / 255 == a, and a pixel whose
/// scaled alpha is 0 leaves the target as it was.
inline uint32_t PreparedPixel(uint32_t s, const SpanParams& p) {
    const uint32_t alpha = p.keyed ? s >> 24 : 255u;
    uint32_t r = (s >> 16) & 255, g = (s >> 8) & 255, b = s & 255;
    if (p.tinted) {
        r = Div255(r * p.tint_r);
        g = Div255(g * p.tint_g);
        b = Div255(b * p.tint_b);
    }
    return Div255(p.parameter * alpha) << 24 | r << 16 | g << 8 | b;
}
/// Prepares n source pixels (PreparedPixel each).
using SpanPrepareFunction = void (*)(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p);
void SpanScalarPrepare(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p);
void SpanSse2Prepare(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p);
void SpanAvx2Prepare(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p);
void SpanAvx512Prepare(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p);
/// A prepared pixel (PreparedPixel) weighted for the blend of modes 0 and
/// 1: each colour times the alpha a in bits 0..15 (blue), 16..31 (green),
/// 32..47 (red), and 255 - a in bits 48..63. The blend over a target
/// channel t is then (weighted + t * (255 - a)) / 255, one product less a
/// channel; a = 0 gives the target back.
inline uint64_t WeightedPixel(uint32_t prepared) {
    const uint64_t a = prepared >> 24;
    return (prepared & 255) * a | ((prepared >> 8) & 255) * a << 16 | ((prepared >> 16) & 255) * a << 32 |
           (255 - a) << 48;
}
/// Blends n weighted pixels over n target pixels (0x00RRGGBB, a 32-bit
/// screen): the colour rule of modes 0 and 1 for the pixels they were
/// prepared from.
using SpanWeightedFunction = void (*)(uint32_t* dst, const uint64_t* src, int n);
/// Weights n prepared pixels (WeightedPixel each).
using SpanWeighFunction = void (*)(uint64_t* dst, const uint32_t* src, int n);
void SpanScalarWeighted(uint32_t* dst, const uint64_t* src, int n);
void SpanScalarWeigh(uint64_t* dst, const uint32_t* src, int n);
void SpanAvx512Weighted(uint32_t* dst, const uint64_t* src, int n);
void SpanAvx512Weigh(uint64_t* dst, const uint32_t* src, int n);
/// The fastest loop this processor runs.
SpanFunction BestSpanFunction();
/// Loop levels: 0 scalar, 1 SSE2, 2 AVX2, 3 AVX-512. Tests and benchmarks
/// switch; a level the processor lacks gives the best one it has.
int BestSpanLevel();
void SetSpanLevel(int level);
int SpanLevel();
extern SpanFunction g_span;
extern SpanRowsFunction g_span_rows;
extern SpanPrepareFunction g_span_prepare;
/// The weighted blend at the level chosen; nullptr where the level has no
/// loop of its own for it (drawing then keeps to the prepared pixels).
extern SpanWeightedFunction g_span_weighted;
extern SpanWeighFunction g_span_weigh;

/// Gathers n source pixels of one row: out[i] = row[columns[i]], every
/// column inside the row.
using GatherFunction = void (*)(uint32_t* out, const uint32_t* row, const int* columns, int n);
/// The same for weighted pixels.
using GatherWeightedFunction = void (*)(uint64_t* out, const uint64_t* row, const int* columns, int n);
/// One row of a turned blit, in 32-bit fixed point (16.16): pixel i takes
/// the source pixel at u = u0 + i * du, v = v0 + i * dv (sums modulo 2^32),
/// column u >> 16, or last_column - (u >> 16) when mirrored, and row
/// v >> 16. Every position of the n is inside the picture, and row * pitch
/// + column fits in 31 bits.
struct RowWalk {
    const uint32_t* base;
    int pitch;
    bool mirrored;
    int last_column;
    uint32_t u0, v0, du, dv;
};
using WalkFunction = void (*)(uint32_t* out, const RowWalk& walk, int n);
void SpanAvx512Gather(uint32_t* out, const uint32_t* row, const int* columns, int n);
void SpanAvx512GatherWeighted(uint64_t* out, const uint64_t* row, const int* columns, int n);
void SpanAvx512Walk(uint32_t* out, const RowWalk& walk, int n);
/// The gathers and the walk at the level chosen; nullptr where the level has
/// no loop of its own for them (drawing then reads pixel by pixel).
extern GatherFunction g_gather;
extern GatherWeightedFunction g_gather_weighted;
extern WalkFunction g_walk;


/// Expands a colour value of the screen's format to 0xFFRRGGBB.
uint32_t ColorValueToPixel(int colour);
/// Quantises a pixel as a screen of this depth holds it.
uint32_t QuantizeToScreen(uint32_t rgb);

/// Side of a glyph mask: glyphs up to two pixels less, the rest is cut.
constexpr int kGlyphMaskSide = 64;

/// One glyph of the default font as bit masks, bit x of row y for pixel
/// (left + x, top + y) from the pen position at the top of the line.
struct GlyphMask {
    int left, top, width, height, advance;
    uint64_t glyph[kGlyphMaskSide];
    uint64_t edge[kGlyphMaskSide];  ///< the one-pixel ring around the glyph
};

/// Builds the default font if its settings changed; false when there is no
/// font. ascent: pixels from the top of the line to the baseline.
bool FontBegin(int* ascent, bool* edged);
/// The mask of one character (Unicode); false when there is no font.
bool FontGlyph(uint32_t codepoint, GlyphMask* out);
/// Discards the built font (EndMediaLayer); it is built again on use.
void FontRelease();
