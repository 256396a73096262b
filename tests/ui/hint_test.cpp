/** @file hint_test.cpp The tutorial hint window in the real frame loop on
 * the headless backend: once per game, nothing with TUTRIAL off, closing by
 * itself or on SHOT, the resume request after the closing, what it draws. */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/frame_loop.h"
#include "app/kind_registry.h"
#include "media/headless.h"
#include "media/input.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "stage/scramble.h"
#include "stage/texts.h"
#include "ui/hint.h"
#include "ui/menu.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/screen.h"

namespace {

// P_TYPE value that marks the hint window object; hint_slot scans the table for it.
constexpr int kHintType = 0x1000000e;

// Per-test callback, given the pass counted from 1; the tests return false from it to end the run,
// as in "return pass < 412".
std::function<bool(int)> g_on_pass;
// Pass number the loop reported on the first hook call; SetUp sets it back to 0 so each test
// counts its own passes from 1.
int g_first_pass = 0;

// Each pass moves the headless clock on by one tick, then hands the callback a relative pass: if
// the loop's first pass is 57, pass 57 arrives as 1 and pass 96 as 40.
bool hook(int pass) {
    HeadlessAdvanceClock(1);
    if (g_first_pass == 0) g_first_pass = pass;
    return g_on_pass(pass - g_first_pass + 1);
}

// Slot of the hint window, 0 when there is none.
int hint_slot() {
    // The scan starts at kFirstObjectSlot, so slot 0 is never a match and can stand for "no
    // window".
    for (int s = kFirstObjectSlot; s < kSlotCount; ++s)
        if (prop_get(P_TYPE, s) == kHintType) return s;
    return 0;
}

// Text t: (t + 2) % 4 + 1 closed lines "T<t> L<i>", then an unclosed one.
void load_test_texts() {
    // Closed lines end in "@n" and every text ends in "@e". Text 0 gets (0 + 2) % 4 + 1 = 3 closed
    // lines and text 5 gets 7 % 4 + 1 = 4, which are the HP_LINES values the tests expect.
    std::string plain;
    for (int t = 0; t < kTextCount; ++t) {
        for (int i = 0; i < (t + 2) % 4 + 1; ++i) plain += "T" + std::to_string(t) + " L" + std::to_string(i) + "@n";
        plain += "unclosed@e";
    }
    std::vector<uint8_t> bytes(plain.begin(), plain.end());
    // The store is loaded from scrambled bytes, so the plain text is scrambled with kTextSeed
    // first.
    scramble_bytes(bytes.data(), bytes.size(), kTextSeed);
    texts_load_bytes(bytes.data(), bytes.size());
}

// Entries of this frame's draw queue, in the order they were queued.
struct Queued {
    // Messages are text entries of kind TEXT_MESSAGE, titles text entries of kind TEXT_BITMAP, and
    // sprites every sprite entry.
    std::vector<DrawEntry> messages, titles, sprites;
};
Queued queued() {
    Queued q;
    // Entries below kListHeadCount are list heads, not queued drawing, so they are skipped.
    for (int e = kListHeadCount; e < draw_queue_used(); ++e) {
        const DrawEntry& d = g_draw_queue[e];
        // The text kind is read from the entry's angle field.
        if (d.type == DRAW_TEXT && d.angle == TEXT_MESSAGE) q.messages.push_back(d);
        if (d.type == DRAW_TEXT && d.angle == TEXT_BITMAP) q.titles.push_back(d);
        if (d.type == DRAW_SPRITE) q.sprites.push_back(d);
    }
    return q;
}

// Each test runs the real frame loop with a persistent system object and play running, so a hint
// request has to stop play and then give it back.
class HintTest : public testing::Test {
protected:
    void SetUp() override {
        config_defaults();
        config_set(CFG_SCREEN_MODE, 2);
        apply_screen_settings();
        ASSERT_EQ(StartMediaLayer(), 0);
        HeadlessReleaseAll();
        HeadlessSetClock(1000);
        reset_object_table();
        menus_reset();
        register_kinds();
        // Without this hook a closed menu would not hand activity back.
        g_world_hooks.menu_closed = menu_closed;
        load_test_texts();
        // The system object is persistent and always updated, and registered as the system slot
        // that sys_get and sys_set act on.
        const int system = spawn_object(0, 0, 24, 0, kSystemType);
        prop_set(P_FLAGS, system, static_cast<int>(kFlagPersistent | kFlagAlwaysUpdate));
        set_system_slot(system);
        config_set(CFG_MODE_BITS, kModePlayRuns);
        g_first_pass = 0;
        // g_first_pass is cleared before the hook is installed, so the first pass of this test
        // counts as 1.
        set_frame_pass_hook(hook);
    }
    void TearDown() override {
        // The hook and the drawer are removed here because both call lambdas that capture this
        // test's locals by reference.
        set_frame_pass_hook(nullptr);
        set_hint_figure_drawer(nullptr);
        HeadlessReleaseAll();
        EndMediaLayer();
        set_system_slot(0);
        reset_object_table();
    }
    // Play counts as running while kModePlayRuns is set and the freeze flag is clear; an open hint
    // window clears one of the two.
    static bool playing() { return (config_get(CFG_MODE_BITS) & kModePlayRuns) && !freeze_flag(); }
};

}  // namespace

TEST_F(HintTest, ShownOncePerGameClosingAfter300FramesThenResuming) {
    // The request is made in pass 40 and the window exists from pass 41 on.
    constexpr int kRaise = 40, kOpen = kRaise + 1;
    // Updated from the pass after it opened: shown for ages 0..300, then 15
    // more closing frames.
    constexpr int kGone = kOpen + 1 + kHintShowFrames + kHintClosingFrames;
    int w, h;
    screen_size(&w, &h);
    g_on_pass = [&](int pass) -> bool {
        const int slot = hint_slot();
        // Pass 400 asks again for topic 0, already shown by then, and pass 410 asks for topic 5.
        if (pass == kRaise || pass == 400) request_tutorial(0);
        if (pass == 410) request_tutorial(5);
        if (pass < kOpen) {
            EXPECT_EQ(slot, 0) << pass;
        }
        if (pass == kOpen) {
            EXPECT_NE(slot, 0);
            EXPECT_EQ(active_menu(), slot);
            EXPECT_EQ(prop_get(HP_TOPIC, slot), 0);
            EXPECT_EQ(prop_get(HP_LINES, slot), 3);  // the unclosed line is not counted
            EXPECT_FALSE(playing());
            EXPECT_EQ(sys_get(SYS_TUTORIAL_PENDING), 0);
        }
        // A hundred passes into the showing phase the window has settled, so its drawing can be
        // checked against fixed offsets.
        if (pass == kOpen + 1 + 100) {
            // Full size: half width 116, half height 8 x 3 + 6; title fully
            // risen and opaque, three lines, the red bottle.
            const int x0 = w / 2 - 116, y0 = h / 2 - 30;
            Queued q = queued();
            // Returning false ends the run here instead of indexing vectors of the wrong size
            // below.
            if (q.messages.size() != 3u || q.titles.size() != 1u || q.sprites.size() != 1u) {
                ADD_FAILURE() << q.messages.size() << " lines, " << q.titles.size() << " titles, "
                              << q.sprites.size() << " sprites";
                return false;
            }
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(q.messages[size_t(i)].sprite, i + 1);  // message line i
                EXPECT_EQ(q.messages[size_t(i)].x, x0 + 8);
                EXPECT_EQ(q.messages[size_t(i)].y, y0 + 8 + 16 * i);
            }
            EXPECT_EQ(q.titles[0].sprite, 232 + 1);
            EXPECT_EQ(q.titles[0].y, y0 - 16);
            EXPECT_EQ(q.titles[0].colour, int(0xffcf7fffu));
            EXPECT_EQ(q.sprites[0].sprite, 1408);
            EXPECT_EQ(q.sprites[0].x, x0 - 24);
        }
        if (pass > kOpen && pass < kGone) {
            EXPECT_NE(slot, 0) << pass;
            EXPECT_FALSE(playing()) << pass;
            EXPECT_EQ(config_get(CFG_MODE_BITS) & kModeResumeRequest, 0) << pass;
        }
        // On the last pass with a window, the closing counter has reached kHintClosingFrames.
        if (pass == kGone - 1) {
            EXPECT_EQ(prop_get(HP_CLOSING, slot), kHintClosingFrames);
        }
        // Once the window is gone, a resume request is left in the mode bits; the next pass
        // consumes it, restarting play and clearing the bit.
        if (pass == kGone) {
            EXPECT_EQ(slot, 0);
            EXPECT_NE(config_get(CFG_MODE_BITS) & kModeResumeRequest, 0);
        }
        if (pass == kGone + 1) {
            EXPECT_TRUE(playing());
            EXPECT_EQ(config_get(CFG_MODE_BITS) & kModeResumeRequest, 0);
        }
        // The same topic again: nothing; another topic: its own window.
        if (pass == 401) {
            EXPECT_EQ(slot, 0);
            EXPECT_TRUE(playing());
        }
        if (pass == 411) {
            EXPECT_NE(slot, 0);
            EXPECT_EQ(prop_get(HP_TOPIC, slot), 5);
            EXPECT_EQ(prop_get(HP_LINES, slot), 4);
        }
        // Stops the run after the checks of pass 411.
        return pass < 412;
    };
    frame_loop();
}

// With the tutorial off, a request still marks its topic as seen (bit 1 << 2 for topic 2), so
// switching the tutorial on later opens a window only for a topic not seen yet.
TEST_F(HintTest, TutorialOffShowsNothingAndTurningItOnLaterDoesNotBringItBack) {
    config_set(CFG_TUTORIAL_OFF, 1);
    g_on_pass = [&](int pass) -> bool {
        if (pass == 40) request_tutorial(2);
        if (pass == 41) {
            EXPECT_EQ(hint_slot(), 0);
            EXPECT_EQ(sys_get(SYS_TUTORIAL_PENDING), 0);
            EXPECT_EQ(sys_get(SYS_TUTORIAL_SEEN), 1 << 2);
            EXPECT_TRUE(playing());
            config_set(CFG_TUTORIAL_OFF, 0);
        }
        if (pass == 50) request_tutorial(2);
        if (pass == 51) {
            EXPECT_EQ(hint_slot(), 0);
        }
        if (pass == 60) request_tutorial(3);
        if (pass == 61) {
            EXPECT_NE(hint_slot(), 0);
        }
        return pass < 62;
    };
    frame_loop();
}

TEST_F(HintTest, PlayGoesOnWhenTheWindowCannotBeMade) {
    g_on_pass = [&](int pass) -> bool {
        if (pass == 40) {
            // Every free slot taken: the window has no room.
            while (spawn_object(0, 0, 5, 0, 0x50000001) > 0) {
            }
            request_tutorial(1);
        }
        if (pass == 41) {
            EXPECT_EQ(hint_slot(), 0);
            EXPECT_EQ(sys_get(SYS_TUTORIAL_PENDING), 0);
            EXPECT_TRUE(playing());
        }
        return pass < 42;
    };
    frame_loop();
}

TEST_F(HintTest, ShotPressStartsTheClosing) {
    int press_pass = 0, gone_pass = 0;
    g_on_pass = [&](int pass) -> bool {
        if (pass == 40) request_tutorial(7);
        if (pass == 100) {
            // The key goes down inside pass 100's callback, so pass 101 is the first to read it.
            HeadlessSetKey(KEY_Z, true);
            press_pass = pass + 1;  // read by the next pass
        }
        if (pass == 101) HeadlessSetKey(KEY_Z, false);
        // Records the first pass after the window opened in which it no longer exists.
        if (pass > 41 && gone_pass == 0 && hint_slot() == 0) gone_pass = pass;
        return pass < 200;
    };
    frame_loop();
    // Closing starts in the pressing pass; 15 closing frames follow.
    EXPECT_EQ(gone_pass, press_pass + kHintClosingFrames);
    EXPECT_TRUE(playing());
}

TEST_F(HintTest, FigureIconsGoThroughTheLeafDrawerHook) {
    struct Call {
        int x, y, layer, sub, age;
    };
    // The drawer lambda captures nothing, so it can reach the vector only because the vector is
    // static.
    static std::vector<Call> calls;
    calls.clear();
    int slot_x0 = 0;
    g_on_pass = [&](int pass) -> bool {
        if (pass == 40) request_tutorial(29);
        if (pass == 70) {
            // Without a drawer the topic shows no icon at all.
            EXPECT_TRUE(queued().sprites.empty());
            EXPECT_TRUE(calls.empty());
            // The drawer is installed only at pass 70, after the first check has shown that
            // nothing is drawn without it.
            set_hint_figure_drawer([](int x, int y, int layer, int sub, int age) {
                calls.push_back({x, y, layer, sub, age});
            });
        }
        if (pass == 80) {
            int x, y;
            get_xy(hint_slot(), &x, &y);
            // The window is centred on its slot's position, so its left edge lies 116 left of it;
            // the icon is expected 24 further left.
            slot_x0 = x - 116;
        }
        return pass < 80;
    };
    frame_loop();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().sub, 16);  // red leaf: variant 1
    EXPECT_EQ(calls.back().layer, 25);
    EXPECT_EQ(calls.back().x, slot_x0 - 24);
    // Each call's age is one more than the call before, so the drawer ran once per frame without a
    // gap.
    EXPECT_EQ(calls.back().age, calls.front().age + int(calls.size()) - 1);
}
