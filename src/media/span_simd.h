/** @file span_simd.h
 * The row loop shared by the SSE2, AVX2 and AVX-512 builds of the colour
 * rule: four, eight or sixteen pixels at a time. Groups that are wholly
 * transparent are skipped; where every pixel of a group is either
 * transparent or fully opaque and the blend leaves no trace of the target
 * (modes 0 and 1 at parameter 255), the tinted source is stored without
 * reading the target; the rest is blended in 16-bit lanes (two pixels per
 * 128 bits, lanes B, G, R, A) with the exact truncating division by 255:
 * x / 255 == (x * 0x8081) >> 23 for every x below 65536.
 * Private to the span files; each includes it once.
 */
#pragma once

#include <immintrin.h>

#include "media/raster.h"

namespace {

#if defined(__AVX512BW__)
struct Avx512 {
    using V = __m512i;
    static constexpr int kPixels = 16;
    /// Row ends shorter than a group are drawn with masked loads and stores.
    static constexpr bool kMaskedTail = true;
    static V load(const uint32_t* p) { return _mm512_loadu_si512(p); }
    static V load_part(const uint32_t* p, uint32_t lanes) {
        return _mm512_maskz_loadu_epi32(__mmask16(lanes), p);
    }
    static void store(uint32_t* p, V v) { _mm512_storeu_si512(p, v); }
    static void store_part(uint32_t* p, V v, uint32_t lanes) {
        _mm512_mask_storeu_epi32(p, __mmask16(lanes), v);
    }
    static V set1_32(uint32_t x) { return _mm512_set1_epi32(int(x)); }
    static V set1_16(uint32_t x) { return _mm512_set1_epi16(short(x)); }
    static V set4_16(uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
        return _mm512_set1_epi64(
            static_cast<long long>(uint64_t(b) | uint64_t(g) << 16 | uint64_t(r) << 32 | uint64_t(a) << 48));
    }
    static V zero() { return _mm512_setzero_si512(); }
    static V and_(V a, V b) { return _mm512_and_si512(a, b); }
    static V or_(V a, V b) { return _mm512_or_si512(a, b); }
    static V srli32(V a, int n) { return _mm512_maskz_srli_epi32(__mmask16(0xffff), a, unsigned(n)); }
    static V slli32(V a, int n) { return _mm512_maskz_slli_epi32(__mmask16(0xffff), a, unsigned(n)); }
    /// One bit per pixel: lane equal to zero / equal to b.
    static uint32_t bits_zero32(V a) { return _mm512_testn_epi32_mask(a, a); }
    static uint32_t bits_eq32(V a, V b) { return _mm512_cmpeq_epi32_mask(a, b); }
    /// Pixels whose bit is set take r, the others t.
    static V pick(uint32_t bits, V r, V t) { return _mm512_mask_blend_epi32(__mmask16(bits), t, r); }
    static V lo8(V a) { return _mm512_unpacklo_epi8(a, zero()); }
    static V hi8(V a) { return _mm512_unpackhi_epi8(a, zero()); }
    static V pack(V lo, V hi) { return _mm512_packus_epi16(lo, hi); }
    static V mul16(V a, V b) { return _mm512_mullo_epi16(a, b); }
    static V add16(V a, V b) { return _mm512_add_epi16(a, b); }
    static V sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
    static V div255(V x) { return _mm512_srli_epi16(_mm512_mulhi_epu16(x, set1_16(0x8081)), 7); }
    static V alpha16(V x) {
        return _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)),
                                      _MM_SHUFFLE(3, 3, 3, 3));
    }
};

#elif defined(__AVX2__)
struct Avx2 {
    using V = __m256i;
    static constexpr int kPixels = 8;
    static constexpr bool kMaskedTail = false;
    static V load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static V load_part(const uint32_t* p, uint32_t) { return load(p); }
    static void store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    static void store_part(uint32_t* p, V v, uint32_t lanes) { store(p, pick(lanes, v, load(p))); }
    static V set1_32(uint32_t x) { return _mm256_set1_epi32(int(x)); }
    static V set1_16(uint32_t x) { return _mm256_set1_epi16(short(x)); }
    static V set4_16(uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
        return _mm256_set1_epi64x(
            static_cast<long long>(uint64_t(b) | uint64_t(g) << 16 | uint64_t(r) << 32 | uint64_t(a) << 48));
    }
    static V zero() { return _mm256_setzero_si256(); }
    static V and_(V a, V b) { return _mm256_and_si256(a, b); }
    static V or_(V a, V b) { return _mm256_or_si256(a, b); }
    static V srli32(V a, int n) { return _mm256_srli_epi32(a, n); }
    static V slli32(V a, int n) { return _mm256_slli_epi32(a, n); }
    static uint32_t bits_eq32(V a, V b) {
        return uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(a, b))));
    }
    static uint32_t bits_zero32(V a) { return bits_eq32(a, zero()); }
    static V pick(uint32_t bits, V r, V t) {
        const V lane = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
        const V m = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(int(bits)), lane), lane);
        return _mm256_blendv_epi8(t, r, m);
    }
    static V lo8(V a) { return _mm256_unpacklo_epi8(a, zero()); }
    static V hi8(V a) { return _mm256_unpackhi_epi8(a, zero()); }
    static V pack(V lo, V hi) { return _mm256_packus_epi16(lo, hi); }
    static V mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V div255(V x) { return _mm256_srli_epi16(_mm256_mulhi_epu16(x, set1_16(0x8081)), 7); }
    static V alpha16(V x) {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)),
                                      _MM_SHUFFLE(3, 3, 3, 3));
    }
};

#else
struct Sse2 {
    using V = __m128i;
    static constexpr int kPixels = 4;
    static constexpr bool kMaskedTail = false;
    static V load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static V load_part(const uint32_t* p, uint32_t) { return load(p); }
    static void store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static void store_part(uint32_t* p, V v, uint32_t lanes) { store(p, pick(lanes, v, load(p))); }
    static V set1_32(uint32_t x) { return _mm_set1_epi32(int(x)); }
    static V set1_16(uint32_t x) { return _mm_set1_epi16(short(x)); }
    static V set4_16(uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
        return _mm_setr_epi16(short(b), short(g), short(r), short(a), short(b), short(g), short(r), short(a));
    }
    static V zero() { return _mm_setzero_si128(); }
    static V and_(V a, V b) { return _mm_and_si128(a, b); }
    static V or_(V a, V b) { return _mm_or_si128(a, b); }
    static V srli32(V a, int n) { return _mm_srli_epi32(a, n); }
    static V slli32(V a, int n) { return _mm_slli_epi32(a, n); }
    static uint32_t bits_eq32(V a, V b) {
        return uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, b))));
    }
    static uint32_t bits_zero32(V a) { return bits_eq32(a, zero()); }
    static V pick(uint32_t bits, V r, V t) {
        const V lane = _mm_setr_epi32(1, 2, 4, 8);
        const V m = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(int(bits)), lane), lane);
        return _mm_or_si128(_mm_and_si128(m, r), _mm_andnot_si128(m, t));
    }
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

/// The constants of one span, made once per call.
template <typename S>
struct SpanConstants {
    using V = typename S::V;
    V rgb_mask = S::set1_32(0x00ffffffu);
    // What a 5-6-5 screen keeps of a result (see Quantize565).
    V keep565 = S::set1_32(0xf8fcf8u), low_rb = S::set1_32(0x070007u), low_g = S::set1_32(0x000300u);
    V opaque = S::set1_32(0xffu);
    V tint;
    V param;
    explicit SpanConstants(const SpanParams& p)
        : tint(S::set4_16(p.tint_b, p.tint_g, p.tint_r, 255)), param(S::set1_16(p.parameter)) {}

    /// What the target keeps of a result: 0x00RRGGBB, on a 5-6-5 screen the
    /// bits it holds.
    V out(V v, const SpanParams& p) const {
        if (!p.rgb565) return S::and_(v, rgb_mask);
        return S::or_(S::or_(S::and_(v, keep565), S::and_(S::srli32(v, 5), low_rb)),
                      S::and_(S::srli32(v, 6), low_g));
    }
    /// The source times the tint, channel by channel.
    V tinted(V s, const SpanParams& p) const {
        if (!p.tinted) return s;
        return S::pack(S::div255(S::mul16(S::lo8(s), tint)), S::div255(S::mul16(S::hi8(s), tint)));
    }
};

/// The parts of the colour rule a span takes, fixed for the whole loop so
/// that no group asks again: tinted source, keyed alpha, additive mode,
/// parameter 255.
template <bool kTinted, bool kKeyed, bool kAdditive, bool kFull>
struct Rule {
    static constexpr bool tinted = kTinted, keyed = kKeyed, additive = kAdditive, full = kFull;
    /// Opaque pixels replace the target in modes 0 and 1 at parameter 255:
    /// a = 255 * 255 / 255 = 255 leaves source * 255 / 255, the source.
    static constexpr bool replaces = !kAdditive && kFull;
};

/// Calls f.template operator()<R>() with the rule of p.
template <int I = 0, typename F>
inline void with_rule(const SpanParams& p, F&& f) {
    if constexpr (I < 16) {
        const int index = (p.tinted ? 8 : 0) | (p.keyed ? 4 : 0) | (p.mode == 2 ? 2 : 0) | (p.parameter == 255 ? 1 : 0);
        if (index == I)
            f.template operator()<Rule<(I & 8) != 0, (I & 4) != 0, (I & 2) != 0, (I & 1) != 0>>();
        else
            with_rule<I + 1>(p, f);
    }
}

/// Blends one half group (pixels in 16-bit lanes): s source, t target.
template <typename S, typename R>
inline typename S::V blend_half(typename S::V s, typename S::V t, const SpanConstants<S>& k) {
    using V = typename S::V;
    // Tint (the alpha lane is multiplied by 255, which leaves it as it was).
    if constexpr (R::tinted) s = S::div255(S::mul16(s, k.tint));
    // a = parameter * alpha / 255 in every lane of the pixel; at parameter
    // 255 that is the alpha itself.
    V a;
    if constexpr (!R::keyed) a = k.param;
    else if constexpr (R::full) a = S::alpha16(s);
    else a = S::div255(S::mul16(S::alpha16(s), k.param));
    if constexpr (R::additive) return S::add16(t, S::div255(S::mul16(s, a)));  // pack caps at 255
    V inv = S::sub16(S::set1_16(255), a);
    return S::div255(S::add16(S::mul16(s, a), S::mul16(t, inv)));
}

/// Draws one group of pixels; lanes has a bit for each pixel that exists
/// (all of them except at a masked row end).
template <typename S, typename R, bool kWhole>
inline void span_group(uint32_t* dst, const uint32_t* src, uint32_t lanes, const SpanConstants<S>& k,
                       const SpanParams& p) {
    using V = typename S::V;
    const V s = kWhole ? S::load(src) : S::load_part(src, lanes);
    // Pixels that draw: all, or those with some alpha.
    uint32_t drawn = lanes;
    uint32_t full = lanes;
    if constexpr (R::keyed) {
        const V alpha = S::srli32(s, 24);
        drawn = lanes & ~S::bits_zero32(alpha);
        if (drawn == 0) return;
        full = lanes & S::bits_eq32(alpha, k.opaque);
    }
    if (R::replaces && drawn == full) {
        // Every pixel drawn is opaque and the blend keeps nothing of the
        // target: the tinted source replaces it.
        const V v = k.out(R::tinted ? k.tinted(s, p) : s, p);
        if (kWhole && drawn == lanes) S::store(dst, v);
        else S::store_part(dst, v, drawn);
        return;
    }
    const V t = kWhole ? S::load(dst) : S::load_part(dst, lanes);
    const V lo = blend_half<S, R>(S::lo8(s), S::lo8(t), k);
    const V hi = blend_half<S, R>(S::hi8(s), S::hi8(t), k);
    const V result = k.out(S::pack(lo, hi), p);
    // Transparent pixels keep the target as it was: the blend at alpha 0
    // gives it back, but uncut only where they are not stored at all.
    if (kWhole && (drawn == lanes || (!p.rgb565 && !S::kMaskedTail))) S::store(dst, result);
    else S::store_part(dst, result, drawn);
}

/// Draws one row with the constants made.
template <typename S, typename R>
__attribute__((always_inline)) inline void span_row(uint32_t* dst, const uint32_t* src, int n, const SpanConstants<S>& k, const SpanParams& p) {
    constexpr uint32_t kAll = (uint32_t(1) << S::kPixels) - 1;
    int i = 0;
    for (; i + S::kPixels <= n; i += S::kPixels) span_group<S, R, true>(dst + i, src + i, kAll, k, p);
    if (i == n) return;
    if constexpr (S::kMaskedTail) {
        span_group<S, R, false>(dst + i, src + i, (uint32_t(1) << (n - i)) - 1, k, p);
    } else {
        SpanScalar(dst + i, src + i, n - i, p);
    }
}

template <typename S>
inline void span_loop(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p) {
    const SpanConstants<S> k(p);
    with_rule(p, [&]<typename R>() { span_row<S, R>(dst, src, n, k, p); });
}

template <typename S>
inline void span_rows_loop(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int n, int rows,
                           const SpanParams& p) {
    const SpanConstants<S> k(p);
    with_rule(p, [&]<typename R>() {
        for (int y = 0; y < rows; ++y, dst += dst_pitch, src += src_pitch) span_row<S, R>(dst, src, n, k, p);
    });
}

/// Prepares n source pixels for drawing untinted at parameter 255 with
/// their alpha honoured (see PreparedPixel).
template <typename S>
inline void prepare_loop(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p) {
    using V = typename S::V;
    const SpanConstants<S> k(p);
    // Alpha and parameter sit in the low 16 bits of each pixel's lane, the
    // high 16 bits stay zero through the product and the division.
    const V param = S::set1_32(p.parameter), all = S::set1_32(255);
    int i = 0;
    for (; i + S::kPixels <= n; i += S::kPixels) {
        const V s = S::load(src + i);
        const V alpha = p.keyed ? S::srli32(s, 24) : all;
        const V a = S::div255(S::mul16(alpha, param));
        S::store(dst + i, S::or_(S::and_(k.tinted(s, p), k.rgb_mask), S::slli32(a, 24)));
    }
    for (; i < n; ++i) dst[i] = PreparedPixel(src[i], p);
}

}  // namespace
