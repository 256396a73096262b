/** @file hud_fixture.h
 * A fresh object table with a system object, on the 640 x 480 screen, and
 * lookups of the draw entries a frame queued, for tests of object drawing
 * and the HUD.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "actors/player_slots.h"
#include "app/kind_registry.h"
#include "render/draw_queue.h"
#include "render/hud.h"
#include "render/object_draw.h"
#include "render/sprite_table.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/screen.h"

class WorldDrawTest : public testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override {
        int w, h;
        screen_size(&w, &h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        reset_object_table();
        for (int& slot : g_player_slots) slot = 0;
        system_ = alloc_slot();
        ASSERT_GT(system_, 0);
        prop_set(P_TYPE, system_, kSystemType);
        set_system_slot(system_);
        config_set(CFG_MODE_BITS, 0);
        config_set(CFG_HUD_DIGIT, 0);
        register_kind_table(kind_table(KINDS_DRAW));
        g_world_hooks.advance_sprite = advance_sprite;
        g_world_hooks.draw_default = draw_default;
        g_world_hooks.draw_hud = draw_hud;
        reset_clip_regions();
        reset_draw_queue();
    }

    void TearDown() override {
        reset_object_table();
        for (int& slot : g_player_slots) slot = 0;
        reset_draw_queue();
        reset_clip_regions();
    }

    /// A live object of the given type at (x, y), linked into its class.
    static int make_object(int type, int x, int y, int layer, int sprite) {
        int keep = current_object();
        int slot = alloc_slot();
        EXPECT_GT(slot, 0);
        select_object(slot);
        set_xy(x, y);
        init_object(type, layer, sprite);
        select_object(keep);
        return slot;
    }

    /// Entries queued since the last reset, in the order they were added.
    static std::vector<const DrawEntry*> added() {
        std::vector<const DrawEntry*> out;
        for (int e = kListHeadCount; e < draw_queue_used(); ++e) out.push_back(&g_draw_queue[e]);
        return out;
    }

    /// Entries of one sprite id (sprite word's low 24 bits), in order added.
    static std::vector<const DrawEntry*> with_sprite(int id) {
        std::vector<const DrawEntry*> out;
        for (const DrawEntry* d : added())
            if ((d->sprite & 0xffffff) == id && d->type != DRAW_NUMBER && d->type != DRAW_TEXT) out.push_back(d);
        return out;
    }

    /// Number entries, in order added.
    static std::vector<const DrawEntry*> numbers() {
        std::vector<const DrawEntry*> out;
        for (const DrawEntry* d : added())
            if (d->type == DRAW_NUMBER) out.push_back(d);
        return out;
    }

    int system_ = 0;
};
