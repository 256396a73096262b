/** @file span.cpp
 * The colour rule for one row of pixels: the scalar loop every faster loop
 * must match bit for bit, and the choice of loop for this processor.
 */
#include "media/raster.h"

// Skips pixels with alpha 0, leaving their target untouched. Scales the tinted colour by a =
// parameter * alpha / 255, so parameter 128 at alpha 255 gives Div255(32640) = 128. Mode 2 adds
// that colour to the target; every other mode mixes it with the target.
void SpanScalar(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p) {
    for (int i = 0; i < n; ++i) {
        uint32_t s = src[i];
        uint32_t alpha = p.keyed ? s >> 24 : 255u;
        if (alpha == 0) continue;
        uint32_t r = (s >> 16) & 255, g = (s >> 8) & 255, b = s & 255;
        if (p.tinted) {
            r = Div255(r * p.tint_r);
            g = Div255(g * p.tint_g);
            b = Div255(b * p.tint_b);
        }
        uint32_t a = Div255(p.parameter * alpha);
        uint32_t t = dst[i];
        uint32_t tr = (t >> 16) & 255, tg = (t >> 8) & 255, tb = t & 255;
        // A sum can pass 255 (target 200 plus 100), so each channel is capped to fit its byte.
        if (p.mode == 2) {
            r = tr + Div255(r * a);
            g = tg + Div255(g * a);
            b = tb + Div255(b * a);
            r = r > 255 ? 255 : r;
            g = g > 255 ? 255 : g;
            b = b > 255 ? 255 : b;
        } else {
            // The weights a and 255 - a add up to 255, so each channel stays within 0..255.
            r = Div255(r * a + tr * (255 - a));
            g = Div255(g * a + tg * (255 - a));
            b = Div255(b * a + tb * (255 - a));
        }
        // The result's top byte is zero whichever path is taken.
        dst[i] = p.rgb565 ? Quantize565(r << 16 | g << 8 | b) : r << 16 | g << 8 | b;
    }
}

// Pitches count uint32_t pixels, not bytes, because they step typed pointers.
void SpanScalarRows(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int n, int rows,
                    const SpanParams& p) {
    for (int y = 0; y < rows; ++y, dst += dst_pitch, src += src_pitch) SpanScalar(dst, src, n, p);
}

void SpanScalarPrepare(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p) {
    for (int i = 0; i < n; ++i) dst[i] = PreparedPixel(src[i], p);
}

void SpanScalarWeigh(uint64_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = WeightedPixel(src[i]);
}

// Each 64-bit source holds 255 - a in bits 48..63 and red, green and blue, already weighted, in
// the three 16-bit fields below it.
void SpanScalarWeighted(uint32_t* dst, const uint64_t* src, int n) {
    for (int i = 0; i < n; ++i) {
        const uint64_t w = src[i];
        const uint32_t inv = uint32_t(w >> 48), t = dst[i];
        const uint32_t r = Div255(uint32_t(w >> 32 & 0xffff) + ((t >> 16) & 255) * inv);
        const uint32_t g = Div255(uint32_t(w >> 16 & 0xffff) + ((t >> 8) & 255) * inv);
        const uint32_t b = Div255(uint32_t(w & 0xffff) + (t & 255) * inv);
        dst[i] = r << 16 | g << 8 | b;
    }
}

namespace {

// SSE2 is part of every x86-64 processor; AVX2 and AVX-512 are asked for
// (the answer also says whether the system saves their registers).
int best_level() {
    // The globals below call this during static initialisation, so the processor data is set up
    // first.
    __builtin_cpu_init();
    // Level 3 needs all three AVX-512 subsets, level 2 needs AVX2, and level 1 is SSE2; level 0 is
    // only reached through SetSpanLevel.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl"))
        return 3;
    return __builtin_cpu_supports("avx2") ? 2 : 1;
}

// Each table's index is the level, so the four entries must stay in level order.
constexpr SpanFunction kLevels[] = {SpanScalar, SpanSse2, SpanAvx2, SpanAvx512};
constexpr SpanRowsFunction kRowLevels[] = {SpanScalarRows, SpanSse2Rows, SpanAvx2Rows, SpanAvx512Rows};
constexpr SpanPrepareFunction kPrepareLevels[] = {SpanScalarPrepare, SpanSse2Prepare, SpanAvx2Prepare,
                                                  SpanAvx512Prepare};

}  // namespace

int BestSpanLevel() {
    static const int best = best_level();
    return best;
}

SpanFunction BestSpanFunction() { return kLevels[BestSpanLevel()]; }

SpanFunction g_span = BestSpanFunction();
SpanRowsFunction g_span_rows = kRowLevels[BestSpanLevel()];
SpanPrepareFunction g_span_prepare = kPrepareLevels[BestSpanLevel()];
// These functions exist only at level 3 and are null at every other level.
SpanWeightedFunction g_span_weighted = BestSpanLevel() == 3 ? SpanAvx512Weighted : nullptr;
SpanWeighFunction g_span_weigh = BestSpanLevel() == 3 ? SpanAvx512Weigh : nullptr;
GatherFunction g_gather = BestSpanLevel() == 3 ? SpanAvx512Gather : nullptr;
GatherWeightedFunction g_gather_weighted = BestSpanLevel() == 3 ? SpanAvx512GatherWeighted : nullptr;
WalkFunction g_walk = BestSpanLevel() == 3 ? SpanAvx512Walk : nullptr;

void SetSpanLevel(int level) {
    // Clamps the level into 0..best, so 5 on an AVX2 processor gives 2 and -1 gives the scalar
    // loops.
    level = level < 0 ? 0 : level > BestSpanLevel() ? BestSpanLevel() : level;
    g_span = kLevels[level];
    g_span_rows = kRowLevels[level];
    g_span_prepare = kPrepareLevels[level];
    g_span_weighted = level == 3 ? SpanAvx512Weighted : nullptr;
    g_span_weigh = level == 3 ? SpanAvx512Weigh : nullptr;
    g_gather = level == 3 ? SpanAvx512Gather : nullptr;
    g_gather_weighted = level == 3 ? SpanAvx512GatherWeighted : nullptr;
    g_walk = level == 3 ? SpanAvx512Walk : nullptr;
}

// Finds the level by matching g_span against the table; any other pointer reads as 0.
int SpanLevel() {
    for (int level = 0; level < 4; ++level)
        if (g_span == kLevels[level]) return level;
    return 0;
}
