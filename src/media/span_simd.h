/** @file span_simd.h
 * The row loop shared by the SSE2 and AVX2 builds of the colour rule,
 * four pixels at a time with SSE2 and eight with AVX2. Groups that are
 * wholly transparent are skipped, wholly opaque untinted groups are stored
 * without reading the target, the rest is blended in 16-bit lanes (two
 * pixels per 128 bits, lanes B, G, R, A) with the exact truncating division
 * by 255: x / 255 == (x * 0x8081) >> 23 for every x below 65536.
 * Private to the span files; each includes it once.
 */
#pragma once

#include <immintrin.h>

#include "media/raster.h"

namespace {

#ifdef __AVX2__
struct Avx2 {
    using V = __m256i;
    static constexpr int kPixels = 8;
    static V load(const uint32_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
    }
    static void store(uint32_t* p, V v) {
        _mm256_storeu_si256(reinterpret_cast<V*>(p), v);
    }
    static V set1_32(uint32_t x) { return _mm256_set1_epi32(int(x)); }
    static V set1_16(uint32_t x) { return _mm256_set1_epi16(short(x)); }
    static V set4_16(uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
        return _mm256_setr_epi16(short(b), short(g), short(r), short(a), short(b), short(g), short(r), short(a),
                                 short(b), short(g), short(r), short(a), short(b), short(g), short(r), short(a));
    }
    static V zero() { return _mm256_setzero_si256(); }
    static V and_(V a, V b) { return _mm256_and_si256(a, b); }
    static V or_(V a, V b) { return _mm256_or_si256(a, b); }
    static V andnot(V a, V b) { return _mm256_andnot_si256(a, b); }
    static V eq32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
    static V srli32(V a, int n) { return _mm256_srli_epi32(a, n); }
    static int all_zero32(V a) {
        return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero())) == -1;
    }
    static int all_eq32(V a, V b) {
        return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1;
    }
    static V lo8(V a) { return _mm256_unpacklo_epi8(a, zero()); }
    static V hi8(V a) { return _mm256_unpackhi_epi8(a, zero()); }
    static V pack(V lo, V hi) { return _mm256_packus_epi16(lo, hi); }
    static V mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V div255(V x) {
        return _mm256_srli_epi16(_mm256_mulhi_epu16(x, set1_16(0x8081)), 7);
    }
    static V alpha16(V x) {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    }
};

#else
struct Sse2 {
    using V = __m128i;
    static constexpr int kPixels = 4;
    static V load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static V set1_32(uint32_t x) { return _mm_set1_epi32(int(x)); }
    static V set1_16(uint32_t x) { return _mm_set1_epi16(short(x)); }
    static V set4_16(uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
        return _mm_setr_epi16(short(b), short(g), short(r), short(a), short(b), short(g), short(r), short(a));
    }
    static V zero() { return _mm_setzero_si128(); }
    static V and_(V a, V b) { return _mm_and_si128(a, b); }
    static V or_(V a, V b) { return _mm_or_si128(a, b); }
    static V andnot(V a, V b) { return _mm_andnot_si128(a, b); }
    static V eq32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
    static V srli32(V a, int n) { return _mm_srli_epi32(a, n); }
    static int all_zero32(V a) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, zero())) == 0xffff; }
    static int all_eq32(V a, V b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xffff; }
    static V lo8(V a) { return _mm_unpacklo_epi8(a, zero()); }
    static V hi8(V a) { return _mm_unpackhi_epi8(a, zero()); }
    static V pack(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
    static V mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V sub16(V a, V b) { return _mm_sub_epi16(a, b); }
    static V div255(V x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, set1_16(0x8081)), 7); }
    static V alpha16(V x) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    }
};

#endif

/// Blends one half group (pixels in 16-bit lanes): s source, t target.
template <typename S>
inline typename S::V blend_half(typename S::V s, typename S::V t,
                                                               typename S::V tint, typename S::V param,
                                                               const SpanParams& p) {
    using V = typename S::V;
    // Tint (the alpha lane is multiplied by 255, which leaves it as it was).
    if (p.tinted) s = S::div255(S::mul16(s, tint));
    // a = parameter * alpha / 255 in every lane of the pixel.
    V a = p.keyed ? S::div255(S::mul16(S::alpha16(s), param)) : param;
    if (p.mode == 2) return S::add16(t, S::div255(S::mul16(s, a)));  // pack caps at 255
    V inv = S::sub16(S::set1_16(255), a);
    return S::div255(S::add16(S::mul16(s, a), S::mul16(t, inv)));
}

template <typename S>
inline void span_loop(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p) {
    using V = typename S::V;
    const V rgb_mask = S::set1_32(0x00ffffffu);
    // What the target keeps of a result: 0x00RRGGBB, on a 5-6-5 screen the
    // bits it holds (see Quantize565).
    const V keep565 = S::set1_32(0xf8fcf8u), low_rb = S::set1_32(0x070007u), low_g = S::set1_32(0x000300u);
    auto out = [&](V v) {
        if (!p.rgb565) return S::and_(v, rgb_mask);
        return S::or_(S::or_(S::and_(v, keep565), S::and_(S::srli32(v, 5), low_rb)), S::and_(S::srli32(v, 6), low_g));
    };
    const V opaque = S::set1_32(0xffu);
    const V tint = S::set4_16(p.tint_b, p.tint_g, p.tint_r, 255);
    const V param = S::set1_16(p.parameter);
    // Opaque untinted pixels replace the target in modes 0 and 1.
    const bool copy_opaque = p.mode != 2 && !p.tinted && p.parameter == 255;
    int i = 0;
    for (; i + S::kPixels <= n; i += S::kPixels) {
        V s = S::load(src + i);
        if (p.keyed) {
            V alpha = S::srli32(s, 24);
            if (S::all_zero32(alpha)) continue;
            if (copy_opaque && S::all_eq32(alpha, opaque)) {
                S::store(dst + i, out(s));
                continue;
            }
        } else if (copy_opaque) {
            S::store(dst + i, out(s));
            continue;
        }
        V t = S::load(dst + i);
        V lo = blend_half<S>(S::lo8(s), S::lo8(t), tint, param, p);
        V hi = blend_half<S>(S::hi8(s), S::hi8(t), tint, param, p);
        V result = out(S::pack(lo, hi));
        if (p.rgb565 && p.keyed) {
            // Transparent pixels keep the target as it was, uncut.
            V clear = S::eq32(S::srli32(s, 24), S::zero());
            result = S::or_(S::and_(clear, t), S::andnot(clear, result));
        }
        S::store(dst + i, result);
    }
    if (i < n) SpanScalar(dst + i, src + i, n - i, p);
}

}  // namespace
