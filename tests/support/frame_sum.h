/** @file frame_sum.h
 * A fast 64-bit checksum of drawn pixels for the benchmarks and tests, so
 * that a faster rasterizer can be seen to draw the very same frames.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

/// Folds rows of 32-bit pixels into a running checksum: four independent
/// multiply-xor lanes over pixel pairs, mixed together at the end of each
/// row, so that a change of any pixel or of its place changes the result.
inline uint64_t FrameSum(uint64_t sum, const uint32_t* pixels, int width, int height, int pitch) {
    constexpr uint64_t kPrime = 0x100000001b3ull;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + size_t(y) * size_t(pitch);
        uint64_t lane[4] = {sum ^ 1, sum ^ 2, sum ^ 3, sum ^ 4};
        int x = 0;
        for (; x + 8 <= width; x += 8)
            for (int k = 0; k < 4; ++k) {
                uint64_t pair;
                std::memcpy(&pair, row + x + 2 * k, 8);
                lane[k] = (lane[k] ^ pair) * kPrime;
            }
        for (; x < width; ++x) lane[0] = (lane[0] ^ row[x]) * kPrime;
        sum = ((lane[0] * 31 + lane[1]) * 31 + lane[2]) * 31 + lane[3];
        sum = (sum ^ (sum >> 29)) * kPrime;
    }
    return sum;
}
