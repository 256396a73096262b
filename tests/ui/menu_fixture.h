/** @file menu_fixture.h
 * A started headless media layer with the menus registered, an empty object
 * table, default settings, and frames stepped with keys held.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "app/app.h"
#include "app/kind_registry.h"
#include "io/input.h"
#include "media/headless.h"
#include "media/input.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "ui/menu.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"
#include "world/screen.h"

class MenuTest : public testing::Test {
protected:
    void SetUp() override {
        config_defaults();
        config_set(CFG_SCREEN_MODE, 2);
        apply_screen_settings();
        ASSERT_EQ(StartMediaLayer(), 0);
        HeadlessReleaseAll();
        register_kinds();
        g_world_hooks.menu_closed = menu_closed;
        menus_reset();
        reset_object_table();
        reset_draw_queue();
        input_update();
        input_update();
    }
    void TearDown() override {
        HeadlessReleaseAll();
        EndMediaLayer();
    }

public:
    /// One frame with exactly these keys down (scan codes of media/input.h).
    static void frame(std::initializer_list<int> keys = {}) {
        HeadlessReleaseAll();
        for (int k : keys) HeadlessSetKey(k, true);
        reset_draw_queue();
        input_update();
        update_objects();
        run_scheduler();
    }
    /// A key pressed for one frame and released for the next.
    static void press(int key) {
        frame({key});
        frame();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    /// The first draw entry of this frame showing sprite id, -1 when none.
    static int find_sprite_entry(int sprite) {
        for (int i = 0; i < draw_queue_used(); ++i)
            if ((g_draw_queue[i].type & 0xff) != 0 && g_draw_queue[i].type < DRAW_TEXT &&
                (g_draw_queue[i].sprite & 0xffff) == sprite)
                return i;
        return -1;
    }
};
