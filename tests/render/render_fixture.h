/** @file render_fixture.h
 * Helpers for drawing tests: a started headless media layer on a 640 x 480
 * screen, white test images and pixel reads of the presented frame.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "media/headless.h"
#include "media/image.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "render/sprite_table.h"
#include "support/presented_frame.h"
#include "world/screen.h"

class RenderTest : public testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override {
        if (!IsMediaStarted()) {
            SetScreenMode(kWidth, kHeight, 32, 60);
            ASSERT_EQ(StartMediaLayer(), 0);
        }
        g_white = PackColor(255, 255, 255);
        g_black = PackColor(0, 0, 0);
        reset_clip_regions();
        reset_draw_queue();
        clear(0, 0, 0);
    }

    static bool IsMediaStarted() { return MainWindowHandle() != nullptr; }

    /// Fills the back buffer with one colour, draw state back to neutral.
    static void clear(int r, int g, int b) {
        SelectDrawTarget(-2);
        SetClipRect(0, 0, kWidth, kHeight);
        SetBlendState(0, 255);
        SetTint(255, 255, 255);
        DrawRectangle(0, 0, kWidth, kHeight, PackColor(r, g, b), 1);
    }

    /// A width x height image of opaque white.
    static int white_image(int width, int height) {
        clear(255, 255, 255);
        int image = CreateBlankImage(width, height);
        CaptureTargetRegion(0, 0, width, height, image, 1);
        clear(0, 0, 0);
        return image;
    }

    static uint32_t pixel(int x, int y) { return presented_pixel(x, y); }
    static std::vector<std::pair<int, int>> runs(int y, int x0, int x1) {
        return presented_runs(y, x0, x1);
    }
};
