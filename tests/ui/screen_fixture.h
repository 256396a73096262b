/** @file screen_fixture.h
 * The menu fixture for the settings screens: no configuration file at the
 * start, look-ups in the frame's draw queue, and the file's values.
 */
#pragma once

#include <cstdio>

#include "ui/menu_fixture.h"

class ScreenTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        HeadlessSetClock(1000);
        std::remove("tolvarn.sav");
    }

    /// The first entry of this frame's queue of the type with this sprite
    /// word (label + 1 for text, 1 for numbers and outlines, 2 for filled
    /// boxes) at (x, y); nullptr when there is none.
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
