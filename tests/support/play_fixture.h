/** @file play_fixture.h
 * A game on a small in-memory map: the headless media layer on a 640 x 480
 * screen (as the menu tests start it), the play registered, a new game set up, a map built through the
 * map store, and frames stepped with keys held.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "actors/actor.h"
#include "actors/player.h"
#include "actors/player_slots.h"
#include "app/app.h"
#include "app/kind_registry.h"
#include "director/stage_flow.h"
#include "io/input.h"
#include "io/record.h"
#include "media/headless.h"
#include "media/input.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "render/object_draw.h"
#include "stage/map.h"
#include "ui/menu_fixture.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"
#include "world/screen.h"

class PlayTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        map_reset();
        reset_clip_regions();
        for (ObjectHandler& h : g_kind_table) h = nullptr;
        g_world_hooks = WorldHooks{};
        g_draw_camera = DrawCamera{0, 0};
        register_kinds();
        g_world_hooks.stage_director = stage_director;
        for (int& s : g_player_slots) s = 0;
    }

public:

    /// Map slot s of w x h empty cells, selected; its header word n set by
    /// header(). Other slots keep what they hold.
    static void make_map(int s, int w, int h) {
        int32_t* words = g_map_store + kStageHeaderWords + s * kMapSlotWords;
        for (int i = 0; i < kMapSlotWords; ++i) words[i] = 0;
        words[kMapWidth] = w;
        words[kMapHeight] = h;
        map_select(s);
    }
    static void header(int s, int n, int value) { g_map_store[kStageHeaderWords + s * kMapSlotWords + n] = value; }
    static void stage_word(int n, int value) { g_map_store[n] = value; }
    static int cell_word(int object, int param, int graphic = 0, bool spawn = false) {
        return static_cast<int>(static_cast<uint32_t>(param) << kCellParamShift |
                                static_cast<uint32_t>(object) << kCellObjectShift |
                                static_cast<uint32_t>(graphic) << kCellGraphicShift | (spawn ? kCellSpawn : 0u));
    }

    /// A running game in phase 5 with player 0 at (x, y) on a w x h map in
    /// slot 0.
    static int play_at(int x, int y, int w = 40, int h = 30) {
        make_map(0, w, h);
        int system = new_game();
        sys_set(SYS_PHASE, PHASE_PLAY);
        sys_set(SYS_TIME_LEFT, 60000);
        select_object(player_slot(0));
        set_xy(x, y);
        return system;
    }
    static int player() { return player_slot(0); }
    static int px() { return player_get(0, P_X); }
    static int py() { return player_get(0, P_Y); }

    /// One game frame with exactly these keys down.
    static void frame(std::initializer_list<int> keys = {}) {
        HeadlessReleaseAll();
        for (int k : keys) HeadlessSetKey(k, true);
        reset_draw_queue();
        input_update();
        record_frame();
        update_objects();
        run_scheduler();
    }
    static void frames(int n, std::initializer_list<int> keys = {}) {
        for (int i = 0; i < n; ++i) frame(keys);
    }
    /// Objects whose type word is type.
    static std::vector<int> objects_of_type(int type) {
        std::vector<int> out;
        for (int s = prop_get(P_NEXT, kListHead); s != kListTail && out.size() < 2100; s = prop_get(P_NEXT, s))
            if (prop_get(P_TYPE, s) == type) out.push_back(s);
        return out;
    }
    /// The live actors (class 3), oldest first.
    static std::vector<int> actors() {
        std::vector<int> out;
        for (int s = prop_get(P_NEXT, kListHead); s != kListTail && out.size() < 2100; s = prop_get(P_NEXT, s))
            if (prop_get(P_TYPE, s) != kMarkerType && type_class(prop_get(P_TYPE, s)) == 3) out.push_back(s);
        return out;
    }
    /// Objects showing sprite id, in list order.
    static std::vector<int> objects_with_sprite(int sprite) {
        std::vector<int> out;
        for (int s = prop_get(P_NEXT, kListHead); s != kListTail && out.size() < 2100; s = prop_get(P_NEXT, s))
            if (prop_get(P_TYPE, s) != kMarkerType && prop_get(P_SPRITE, s) == sprite) out.push_back(s);
        return out;
    }
};
