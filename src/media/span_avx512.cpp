/** @file span_avx512.cpp
 * The colour rule for rows of pixels, sixteen pixels at a time. Built with AVX-512
 * (foundation, byte-word and vector-length instructions) enabled and called
 * only when the processor reports all three.
 */
#include "media/span_simd.h"

void SpanAvx512(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p) {
    span_loop<Avx512>(dst, src, n, p);
}

void SpanAvx512Rows(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int n, int rows,
                    const SpanParams& p) {
    span_rows_loop<Avx512>(dst, dst_pitch, src, src_pitch, n, rows, p);
}

void SpanAvx512Prepare(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p) {
    prepare_loop<Avx512>(dst, src, n, p);
}

namespace {

/// Byte indices that copy each pixel's 255 - a (its top 16 bits) into all
/// four of its 16-bit lanes.
__m512i inverse_lanes() {
    return _mm512_maskz_broadcast_i32x4(
        __mmask16(0xffff), _mm_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15));
}

/// (weighted + target * (255 - a)) / 255 for eight pixels in 16-bit lanes.
__m512i weighted_blend(__m512i w, __m256i target, __m512i inverse, __m512i div) {
    const __m512i t = _mm512_cvtepu8_epi16(target);
    const __m512i sum = _mm512_add_epi16(_mm512_mullo_epi16(t, _mm512_shuffle_epi8(w, inverse)), w);
    return _mm512_srli_epi16(_mm512_mulhi_epu16(sum, div), 7);
}

/// Blends up to eight target pixels (all of them when kWhole, otherwise
/// those with a bit in lanes) with as many weighted ones: their channels
/// widened in order, blended, and narrowed back; the alpha lanes hold
/// (255 - a) / 255 and are cut off. Nothing outside the lanes is read or
/// written; whole groups go without masks, which costs less over long rows.
template <bool kWhole>
void weighted_group(uint32_t* dst, const uint64_t* src, __mmask8 lanes, __m512i inverse, __m512i div,
                    __m256i rgb) {
    __m256i* row = reinterpret_cast<__m256i*>(dst);
    const __m512i w = kWhole ? _mm512_loadu_si512(src) : _mm512_maskz_loadu_epi64(lanes, src);
    const __m256i t = kWhole ? _mm256_loadu_si256(row) : _mm256_maskz_loadu_epi32(lanes, dst);
    const __m256i out = _mm256_and_si256(
        _mm512_maskz_cvtepi16_epi8(__mmask32(0xffffffffu), weighted_blend(w, t, inverse, div)), rgb);
    if (kWhole) _mm256_storeu_si256(row, out);
    else _mm256_mask_storeu_epi32(dst, lanes, out);
}

}  // namespace

void SpanAvx512Weighted(uint32_t* dst, const uint64_t* src, int n) {
    const __m512i inverse = inverse_lanes(), div = _mm512_set1_epi16(short(0x8081));
    const __m256i rgb = _mm256_set1_epi32(0x00ffffff);
    int i = 0;
    for (; i + 8 <= n; i += 8) weighted_group<true>(dst + i, src + i, 0xff, inverse, div, rgb);
    // The last one to seven pixels of the row through masks.
    if (i < n) weighted_group<false>(dst + i, src + i, __mmask8((1u << (n - i)) - 1), inverse, div, rgb);
}

void SpanAvx512Weigh(uint64_t* dst, const uint32_t* src, int n) {
    const __m512i full = _mm512_set1_epi16(255);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m512i p = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
        const __m512i a = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)),
                                                 _MM_SHUFFLE(3, 3, 3, 3));
        // Colours times a; the alpha lane (every fourth) takes 255 - a.
        const __m512i w = _mm512_mask_blend_epi16(__mmask32(0x88888888u), _mm512_mullo_epi16(p, a),
                                                  _mm512_sub_epi16(full, a));
        _mm512_storeu_si512(dst + i, w);
    }
    if (i < n) SpanScalarWeigh(dst + i, src + i, n - i);
}

namespace {

// Gathers and shifts written with an explicit source and mask: GCC 12's
// plain forms start from an undefined register and warn about it.
// Lanes outside the mask are zero and read nothing.
__m512i gather32(__m512i at, const void* base, __mmask16 lanes = 0xffff) {
    return _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), lanes, at, base, 4);
}
__m512i gather64(__m256i at, const void* base, __mmask8 lanes = 0xff) {
    return _mm512_mask_i32gather_epi64(_mm512_setzero_si512(), lanes, at, base, 8);
}
__m512i srli32(__m512i a, unsigned n) { return _mm512_maskz_srli_epi32(__mmask16(0xffff), a, n); }
__m512i slli32(__m512i a, unsigned n) { return _mm512_maskz_slli_epi32(__mmask16(0xffff), a, n); }

}  // namespace

void SpanAvx512Gather(uint32_t* out, const uint32_t* row, const int* columns, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) _mm512_storeu_si512(out + i, gather32(_mm512_loadu_si512(columns + i), row));
    if (i < n) {
        const __mmask16 lanes = __mmask16((1u << (n - i)) - 1);
        const __m512i at = _mm512_maskz_loadu_epi32(lanes, columns + i);
        _mm512_mask_storeu_epi32(out + i, lanes, gather32(at, row, lanes));
    }
}

void SpanAvx512GatherWeighted(uint64_t* out, const uint64_t* row, const int* columns, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm512_storeu_si512(out + i, gather64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i)), row));
    if (i < n) {
        const __mmask8 lanes = __mmask8((1u << (n - i)) - 1);
        const __m256i at = _mm256_maskz_loadu_epi32(lanes, columns + i);
        _mm512_mask_storeu_epi64(out + i, lanes, gather64(at, row, lanes));
    }
}

void SpanAvx512Walk(uint32_t* out, const RowWalk& walk, int n) {
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i du = _mm512_set1_epi32(int(walk.du)), dv = _mm512_set1_epi32(int(walk.dv));
    // Positions wrap modulo 2^32 as the scalar sums do; the ones drawn are
    // inside the picture, so their values are the true ones.
    __m512i u = _mm512_add_epi32(_mm512_set1_epi32(int(walk.u0)), _mm512_mullo_epi32(lane, du));
    __m512i v = _mm512_add_epi32(_mm512_set1_epi32(int(walk.v0)), _mm512_mullo_epi32(lane, dv));
    const __m512i du16 = slli32(du, 4), dv16 = slli32(dv, 4);
    const __m512i pitch = _mm512_set1_epi32(walk.pitch);
    // Mirrored: last_column - c == (c ^ -1) + 1 + last_column.
    const __m512i flip = _mm512_set1_epi32(walk.mirrored ? -1 : 0);
    const __m512i edge = _mm512_set1_epi32(walk.mirrored ? walk.last_column + 1 : 0);
    auto index = [&] {
        const __m512i column = _mm512_add_epi32(_mm512_xor_si512(srli32(u, 16), flip), edge);
        return _mm512_add_epi32(_mm512_mullo_epi32(srli32(v, 16), pitch), column);
    };
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        _mm512_storeu_si512(out + i, gather32(index(), walk.base));
        u = _mm512_add_epi32(u, du16);
        v = _mm512_add_epi32(v, dv16);
    }
    if (i < n) {
        const __mmask16 lanes = __mmask16((1u << (n - i)) - 1);
        _mm512_mask_storeu_epi32(out + i, lanes, gather32(index(), walk.base, lanes));
    }
}
