// The frame loop: warm-up, exit requests, pacing, reduced drawing rates,
// the frame-rate measurement, screenshots and the quit dialog, run on the
// headless backend with a pass hook standing in for the player.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/app.h"
#include "app/frame_loop.h"
#include "app/kind_registry.h"
#include "media/headless.h"
#include "media/input.h"
#include "media/window.h"
#include "ui/menu.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/screen.h"

namespace {

// What the hook does at each pass, and what it saw.
struct Script {
    std::function<bool(int)> on_pass;
    std::vector<uint32_t> present_clock;  // clock after each pass's presentation
    std::vector<uint64_t> presented;      // frames presented so far, per pass
};

Script* g_script = nullptr;
int g_first_pass = 0;

bool hook(int pass) {
    // Each pass's own work takes 1 ms, so timer pacing waits 15 or 16 more.
    HeadlessAdvanceClock(1);
    if (g_first_pass == 0) g_first_pass = pass;
    int local = pass - g_first_pass + 1;  // passes of this loop run, from 1
    g_script->present_clock.push_back(MillisecondClock() - 1);
    g_script->presented.push_back(PresentedFrameCount());
    return g_script->on_pass ? g_script->on_pass(local) : local < 400;
}

class FrameLoopTest : public testing::Test {
protected:
    void SetUp() override {
        config_defaults();
        config_set(CFG_SCREEN_MODE, 2);
        apply_screen_settings();
        ASSERT_EQ(StartMediaLayer(), 0);
        reset_object_table();
        HeadlessReleaseAll();
        HeadlessSetClock(1000);
        g_first_pass = 0;
        g_script = &script;
        set_frame_pass_hook(hook);
    }
    void TearDown() override {
        set_frame_pass_hook(nullptr);
        HeadlessReleaseAll();
        EndMediaLayer();
    }
    Script script;
};

}  // namespace

TEST_F(FrameLoopTest, ExitRequestsAreReadAfterTheWarmUp) {
    struct Case {
        int request, mode_value, raise_at, result, last_pass;
    } cases[] = {
        {kExitToTitle, 0, 5, SCENE_TITLE, 33},             // raised in the warm-up: pass 33
        {kExitToConfiguredScene, 1, 40, SCENE_NEW_GAME, 40},
        {kExitToConfiguredScene, 0, 40, SCENE_TITLE, 40},
        {kExitRestart, 0, 50, SCENE_RESTART, 50},
        {7, 0, 40, -1, 400},                               // not a request: runs on
    };
    for (const Case& c : cases) {
        reset_object_table();
        g_first_pass = 0;
        script = Script{};
        int last = 0;
        script.on_pass = [&](int pass) {
            last = pass;
            // Raised during pass `raise_at` (the hook runs after it), seen by
            // the next pass once the warm-up is over.
            if (pass == c.raise_at - 1) {
                sys_set(SYS_EXIT_REQUEST, c.request);
                config_set(CFG_MODE_BITS, c.mode_value);
            }
            return pass < 400;
        };
        EXPECT_EQ(frame_loop(), c.result) << c.request;
        EXPECT_EQ(last, c.last_pass) << c.request;
        sys_set(SYS_EXIT_REQUEST, 0);
    }
}

TEST_F(FrameLoopTest, TimerPacingPresentsLateFramesAtOnce) {
    config_set(CFG_FRAME_PACING, 1);
    script.on_pass = [&](int pass) {
        if (pass == 100) HeadlessAdvanceClock(40);  // pass 101 takes 40 ms
        return pass < 104;
    };
    frame_loop();
    const std::vector<uint32_t>& t = script.present_clock;
    // 16 + 17 + 17 ms over every three passes.
    EXPECT_EQ(t[95] - t[92], 50u);
    EXPECT_EQ(t[98] - t[95], 50u);
    // The late pass is presented as soon as it is done...
    EXPECT_EQ(t[100] - t[99], 41u);
    // ...and the next deadline counts from that moment.
    uint32_t step = t[101] - t[100];
    EXPECT_TRUE(step == 16u || step == 17u) << step;
}

TEST_F(FrameLoopTest, TimerPacingCountsThePresentationWithinTheFrame) {
    // Showing a frame takes 5 ms and a pass 1 ms: the frames still last
    // 16, 17 and 17 ms, not 5 ms more each.
    config_set(CFG_FRAME_PACING, 1);
    HeadlessSetPresentCost(5);
    script.on_pass = [](int pass) { return pass < 100; };
    frame_loop();
    HeadlessSetPresentCost(0);
    const std::vector<uint32_t>& t = script.present_clock;
    EXPECT_EQ(t[95] - t[92], 50u);
    EXPECT_EQ(t[98] - t[95], 50u);
}

TEST_F(FrameLoopTest, ReducedRatesSkipOddFrames) {
    for (int rate : {1, 2}) {
        for (int pacing : {0, 1}) {
            config_set(CFG_DRAW_RATE, rate);
            config_set(CFG_FRAME_PACING, pacing);
            SetVSyncWait(pacing < 1 ? 1 : 0);  // as start-up sets it
            g_first_pass = 0;
            script = Script{};
            script.on_pass = [](int pass) { return pass < 100; };
            frame_loop();
            const std::vector<uint64_t>& p = script.presented;
            // From the statistics reset at pass 33 on, one pass in two
            // presents.
            EXPECT_EQ(p[99] - p[39], 30u) << rate << " " << pacing;
            // Vertical-blank mode still waits on the skipped passes.
            EXPECT_GE(script.present_clock[99] - script.present_clock[39], 60u * 16u);
        }
    }
    config_set(CFG_DRAW_RATE, 0);
    SetVSyncWait(0);
    g_first_pass = 0;
    script = Script{};
    script.on_pass = [](int pass) { return pass < 100; };
    frame_loop();
    EXPECT_EQ(script.presented[99] - script.presented[39], 60u);
}

TEST_F(FrameLoopTest, RateIsMeasuredOverSixtyFrames) {
    reset_frame_statistics();
    uint32_t elapsed = 0;
    for (int i = 1; i < 60; ++i) {
        uint32_t step = i % 3 == 0 ? 16 : 17;
        HeadlessAdvanceClock(step);
        elapsed += step;
        EXPECT_EQ(frame_statistics(), 60);  // shown as 0 until the window ends
    }
    HeadlessAdvanceClock(1000 - elapsed);
    EXPECT_EQ(frame_statistics(), 6000);  // 60 frames in exactly 1000 ms
    for (int i = 0; i < 60; ++i) {
        HeadlessAdvanceClock(i < 59 ? 21 : 1250 - 59 * 21);
        int rate = frame_statistics();
        if (i < 59) EXPECT_EQ(rate, 6000);
        else EXPECT_EQ(rate, 4800);  // 60 frames in 1.25 s
    }
}

TEST_F(FrameLoopTest, ScreenshotsTakeTheDaysNextNumber) {
    std::system("rm -rf userdata && mkdir userdata");
    DateTime date{2009, 1, 5, 10, 0, 0};
    HeadlessSetDate(&date);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(take_screenshot());
    struct stat st;
    EXPECT_EQ(stat("userdata/tolvss0105000.bmp", &st), 0);
    EXPECT_EQ(stat("userdata/tolvss0105009.bmp", &st), 0);
    EXPECT_NE(stat("userdata/tolvss0105010.bmp", &st), 0);
    HeadlessSetDate(nullptr);
}

TEST_F(FrameLoopTest, QuitDialogAnswers) {
    // Escape after pass 49 opens the dialog; its own frames count on. NON
    // (Right, then Z) goes back to the loop, which runs to the end; YES (Z at
    // once) quits.
    for (bool choose_non : {true, false}) {
        g_first_pass = 0;
        script = Script{};
        int last = 0;
        script.on_pass = [&](int pass) {
            last = pass;
            HeadlessReleaseAll();
            if (pass == 49) HeadlessSetKey(KEY_ESCAPE, true);
            if (choose_non && pass == 51) HeadlessSetKey(KEY_RIGHT, true);
            if (pass == 53) HeadlessSetKey(KEY_Z, true);
            return pass < 80;
        };
        EXPECT_EQ(frame_loop(), -1);
        EXPECT_EQ(last, choose_non ? 80 : 53) << choose_non;
        const std::vector<uint64_t>& p = script.presented;
        EXPECT_EQ(p[last - 1] - p[40], static_cast<uint64_t>(last - 41));
    }
}

TEST_F(FrameLoopTest, MenuHeldDuringPlayPausesAfterPassThirty) {
    // MENU on controller button 9, held from the start; the menu opens at
    // pass 31 (counted from 0) and play stops until a resume request.
    register_kinds();
    g_world_hooks.menu_closed = menu_closed;
    menus_reset();
    EndMediaLayer();
    HeadlessSetControllerCount(1);
    ASSERT_EQ(StartMediaLayer(), 0);
    std::vector<int> active, mode;
    script.on_pass = [&](int pass) {
        active.push_back(active_menu());
        mode.push_back(config_get(CFG_MODE_BITS));
        HeadlessSetButton(0, 9, pass < 40);
        if (pass == 60) config_set(CFG_MODE_BITS, config_get(CFG_MODE_BITS) | kModeResumeRequest);
        return pass < 61;
    };
    config_set(CFG_MODE_BITS, kModePlayRuns);
    HeadlessSetButton(0, 9, true);
    frame_loop();
    HeadlessSetControllerCount(0);
    EXPECT_EQ(active[30], -1);  // pass 30
    EXPECT_GT(active[31], 0);   // pass 31
    EXPECT_EQ(mode[30], kModePlayRuns);
    EXPECT_EQ(mode[31], 0);
    EXPECT_EQ(prop_get(MP_ROW, active[31]), MENU_PAUSE * 6);
    EXPECT_EQ(prop_get(MP_CURSOR, active[31]), 1);
    EXPECT_EQ(active[39], active[31]);  // held on: no second menu
    EXPECT_EQ(mode[60], kModePlayRuns); // the resume request turned back into play
}
