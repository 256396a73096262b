/** @file actor_draw_fixture.h
 * Class-3 actors drawn by one draw kind handler under a camera at (100, 50)
 * and an ambient colour that lights them 0xA0A0A0FF, and the layer a queued
 * entry hangs from.
 */
#pragma once

#include "hud_fixture.h"

class ActorDrawFixture : public WorldDrawTest {
protected:
    static constexpr int kCameraX = 100, kCameraY = 50;
    static constexpr int kLit = static_cast<int>(0xA0A0A0FFu);  // the ambient colour plus 96

    void SetUp() override {
        WorldDrawTest::SetUp();
        sys_set(SYS_CAMERA_X, kCameraX);
        sys_set(SYS_CAMERA_Y, kCameraY);
        sys_set(SYS_AMBIENT, static_cast<int>(0x404040FFu));
        g_draw_camera = DrawCamera{kCameraX, kCameraY};
        set_visible_rect(kCameraX - 32, kCameraY - 32, kCameraX + kWidth + 64, kCameraY + kHeight + 64);
    }
    /// An actor on layer 9 at (x, y) with param sub, drawn once by handler.
    static int draw(void (*handler)(int), int x, int y, int sub, int age = 0) {
        const int slot = make_object(0x30000000, x, y, 9, 0);
        prop_set(31, slot, sub);
        prop_set(P_AGE, slot, age);
        redraw(handler, slot);
        return slot;
    }
    /// A fresh queue holding what handler draws for the actor in slot.
    static void redraw(void (*handler)(int), int slot) {
        reset_draw_queue();
        select_object(slot);
        handler(slot);
    }
    /// The layer an entry was queued on: the list head it hangs from.
    static int layer_of(const DrawEntry* d) {
        int e = static_cast<int>(d - g_draw_queue);
        for (int n = 0; n < kDrawQueueSize && e >= kListHeadCount; ++n) e = g_draw_queue[e].prev;
        return e / 2;
    }
};
