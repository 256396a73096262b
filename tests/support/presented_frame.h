/** @file presented_frame.h
 * Reading the last presented frame of the headless backend in tests.
 */
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "media/headless.h"

/// Pixel (x, y) of the last presented frame as 0x00RRGGBB; 0xdeadbeef when
/// there is none or the point lies outside it.
inline uint32_t presented_pixel(int x, int y) {
    const uint32_t* pixels;
    int width, height, pitch;
    if (!HeadlessPresentedFrame(&pixels, &width, &height, &pitch)) return 0xdeadbeef;
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xdeadbeef;
    return pixels[y * pitch + x];
}

/// Runs of non-black pixels along row y for x0 <= x < x1: (start, length).
inline std::vector<std::pair<int, int>> presented_runs(int y, int x0, int x1) {
    std::vector<std::pair<int, int>> out;
    for (int x = x0; x < x1; ++x) {
        if (presented_pixel(x, y) == 0) continue;
        if (!out.empty() && out.back().first + out.back().second == x) {
            ++out.back().second;
        } else {
            out.push_back({x, 1});
        }
    }
    return out;
}
