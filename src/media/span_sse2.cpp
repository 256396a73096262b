/** @file span_sse2.cpp
 * The colour rule for one row, four pixels at a time (SSE2, the baseline).
 */
#include "media/span_simd.h"

void SpanSse2(uint32_t* dst, const uint32_t* src, int n, const SpanParams& p) { span_loop<Sse2>(dst, src, n, p); }
