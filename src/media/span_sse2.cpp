/** @file span_sse2.cpp
 * The colour rule for rows of pixels, four pixels at a time (SSE2, the baseline).
 */
#include "media/span_simd.h"

void SpanSse2(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p) {
    span_loop<Sse2>(dst, src, n, p);
}

void SpanSse2Rows(uint32_t* dst, int dst_pitch, const uint32_t* src, int src_pitch, int n, int rows,
                  const SpanParams& p) {
    span_rows_loop<Sse2>(dst, dst_pitch, src, src_pitch, n, rows, p);
}

void SpanSse2Prepare(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p) {
    prepare_loop<Sse2>(dst, src, n, p);
}
