/** @file span_avx2.cpp
 * The colour rule for rows of pixels, eight pixels at a time. Built with AVX2
 * enabled and called only when the processor reports AVX2.
 */
#include "media/span_simd.h"

void SpanAvx2(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p) {
    span_loop<Avx2>(dst, src, n, p);
}

void SpanAvx2Rows(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int n, int rows,
                  const SpanParams& p) {
    span_rows_loop<Avx2>(dst, dst_pitch, src, src_pitch, n, rows, p);
}

void SpanAvx2Prepare(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p) {
    prepare_loop<Avx2>(dst, src, n, p);
}
