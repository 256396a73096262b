/** @file screen_fixture.h
 * Helpers for menu screen tests: a started headless media layer on a
 * windowed 640 x 480 screen with the menus registered, frames of the
 * menu objects run with keys held, and look-ups in the frame's draw queue.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>

#include "app/app.h"
#include "app/config.h"
#include "io/input.h"
#include "media/headless.h"
#include "media/input.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "ui/menu.h"
#include "world/object_table.h"
#include "world/object_update.h"

class ScreenTest : public testing::Test {
protected:
    void SetUp() override {
        config_defaults();
        config_set(CFG_SCREEN_MODE, 2);
        apply_screen_settings();
        ASSERT_EQ(StartMediaLayer(), 0);
        register_menus();
        HeadlessReleaseAll();
        HeadlessSetClock(1000);
        std::remove("tolvarn.sav");
    }
    void TearDown() override {
        HeadlessReleaseAll();
        EndMediaLayer();
    }

    /// One frame of the object update with exactly these keys held; the
    /// draw queue then holds what the frame queued.
    static void step(std::initializer_list<int> keys = {}) {
        HeadlessReleaseAll();
        for (int k : keys) HeadlessSetKey(k, true);
        reset_draw_queue();
        input_update();
        update_objects();
    }
    /// A key pressed for one frame and let go in the next.
    static void press(int key) {
        step({key});
        step();
    }
    static void press_times(int key, int n) {
        for (int i = 0; i < n; ++i) press(key);
    }

    /// The first entry of this frame's queue of the type with this sprite
    /// word (label + 1 for text, 1 for numbers and rectangles) at (x, y);
    /// nullptr when there is none.
    static const DrawEntry* queued(int type, int sprite, int x, int y) {
        for (int e = kListHeadCount; e < draw_queue_used(); ++e) {
            const DrawEntry& d = g_draw_queue[e];
            if (d.type == type && d.sprite == sprite && d.x == x && d.y == y) return &d;
        }
        return nullptr;
    }

    static bool config_file_exists() {
        FILE* f = std::fopen("tolvarn.sav", "rb");
        if (f) std::fclose(f);
        return f != nullptr;
    }
    /// Configuration value n as the file on disk holds it; the record in
    /// memory is left as it was.
    static int saved_value(int n) {
        int record[kConfigCount];
        for (int i = 0; i < kConfigCount; ++i) record[i] = config_get(i);
        int value = config_read_file("tolvarn.sav") ? config_get(n) : -12345;
        for (int i = 0; i < kConfigCount; ++i) config_set(i, record[i]);
        return value;
    }
};
