/** @file span_avx512.cpp
 * The colour rule for rows of pixels, sixteen pixels at a time. Built with AVX-512
 * (foundation and byte-word instructions) enabled and called only when the
 * processor reports both.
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
