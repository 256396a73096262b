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
