/** @file span_avx2.cpp
 * The colour rule for one row, eight pixels at a time. Built with AVX2
 * enabled and called only when the processor reports AVX2.
 */
#include "media/span_simd.h"

void SpanAvx2(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p) { span_loop<Avx2>(dst, src, n, p); }
