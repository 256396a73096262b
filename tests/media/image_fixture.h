// Helpers for the drawing tests: a small running screen, images made from
// pixel lists, and reading the back buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "media/image.h"
#include "media/raster.h"
#include "media/window.h"

/// Starts a small 32-bit screen and resets the draw state; ends it after
/// and puts the screen mode back for the tests that follow.
class DrawTest : public testing::Test {
public:
    static constexpr int kW = 64, kH = 48;
    void SetUp() override {
        saved_w_ = GetScreenWidth();
        saved_h_ = GetScreenHeight();
        saved_bits_ = GetScreenBits();
        ASSERT_EQ(SetScreenMode(kW, kH, 32, 60), 0);
        ASSERT_EQ(StartMediaLayer(), 0);
        SetColorKey(0, 255, 0);
        SetBlendState(0, 255);
        SetTint(255, 255, 255);
        SetClipRect(0, 0, kW, kH);
        SelectDrawTarget(-2);
        Fill(0x00203040u);
    }
    void TearDown() override {
        EndMediaLayer();
        SetScreenMode(saved_w_, saved_h_, saved_bits_, -1);
    }
    int saved_w_ = 0, saved_h_ = 0, saved_bits_ = 0;

    static void Fill(uint32_t rgb) {
        for (int i = 0; i < g_media.back.pitch * g_media.back.height; ++i) g_media.back.pixels[i] = rgb;
    }
    static uint32_t At(int x, int y) { return g_media.back.pixels[y * g_media.back.pitch + x]; }
    static std::vector<uint32_t> Screen() {
        return std::vector<uint32_t>(g_media.back.pixels, g_media.back.pixels + g_media.back.pitch * g_media.back.height);
    }
    /// An image of the given 0xAARRGGBB pixels, row by row.
    static int MakeImage(int w, int h, const std::vector<uint32_t>& pixels) {
        int handle = CreateBlankImage(w, h);
        MediaImage* img = LookupImage(handle);
        if (!img) return -1;
        for (int i = 0; i < w * h; ++i) img->store->pixels[i] = pixels[size_t(i)];
        return handle;
    }
    /// An image whose every pixel differs (opaque), for placement tests.
    static int MakePattern(int w, int h) {
        std::vector<uint32_t> px(size_t(w * h));
        for (int i = 0; i < w * h; ++i) px[size_t(i)] = 0xff000000u | uint32_t(i * 2654435761u >> 8);
        return MakeImage(w, h, px);
    }
};
