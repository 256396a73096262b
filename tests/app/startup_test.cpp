// Start-up: screen settings, the scene set-up, the error boxes and the
// self-restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/app.h"
#include "media/headless.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"
#include "world/screen.h"

namespace {

// Polls for the path every 10 ms and gives up after 200 tries, so a file that never appears costs
// about two seconds; it returns true as soon as access finds the file.
bool wait_for_file(const char* path) {
    for (int i = 0; i < 200; ++i) {
        if (access(path, F_OK) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(ScreenSettings, FollowTheConfiguration) {
    struct Case {
        int mode, size, depth, pacing;
        int width, height, bits;
    } cases[] = {
        {0, 5, 0, 1, 640, 480, 32},     // full screen ignores the window size
        {1, 1, 1, 0, 1600, 900, 16},    // desktop size
        {2, 3, 0, 1, 1024, 768, 32},
        {2, 6, 0, 1, 1920, 1080, 32},
        {2, 42, 0, 1, 1920, 1200, 32},  // out of the table: clamped
        {2, -3, 0, 1, 320, 240, 32},
    };
    // The desktop size is fixed before the cases so that mode 1, which takes the desktop size, has
    // a known answer of 1600 x 900.
    HeadlessSetDesktopSize(1600, 900);
    for (const Case& c : cases) {
        config_defaults();
        config_set(CFG_SCREEN_MODE, c.mode);
        config_set(CFG_WINDOW_SIZE, c.size);
        config_set(CFG_COLOUR_DEPTH, c.depth);
        config_set(CFG_FRAME_PACING, c.pacing);
        apply_screen_settings();
        int w, h;
        screen_size(&w, &h);
        EXPECT_EQ(w, c.width) << c.mode << " " << c.size;
        EXPECT_EQ(h, c.height) << c.mode << " " << c.size;
        EXPECT_EQ(GetScreenWidth(), c.width);
        EXPECT_EQ(GetScreenBits(), c.bits);
        // The x margin is 64 pixels: x = -64 still counts as on screen and -65 does not. A y 200
        // rows below the bottom, with x = -64, is not counted as off screen.
        EXPECT_TRUE(is_off_screen(-65, 0));
        EXPECT_FALSE(is_off_screen(-64, c.height + 200));
        EXPECT_TRUE(is_off_screen(c.width + 65, 0));
    }
    // Puts back a 640 x 480, 32-bit screen so later tests do not inherit the last case's size.
    SetScreenMode(640, 480, 32, 60);
}

TEST(SceneSetup, StartsFromAnEmptyTableWithoutCommandsFreezeOrClipping) {
    reset_object_table();
    const int effect = spawn_effect(0, 0, 5, 100);
    ASSERT_GT(effect, 0);
    // A pending kill command, the freeze flag and a narrowed clip region are all set up so that
    // scene_setup has each of them to clear.
    schedule_once(effect, OP_KILL, 100);
    set_freeze_flag(true);
    set_clip_region(0, 5, 5, 6, 6);
    scene_setup(5);  // a scene that builds nothing
    // The walk is bounded by kListWalkLimit so a broken list cannot loop forever. Exactly
    // kClassCount visits with no non-marker object means only the list's marker entries remain.
    int objects = 0, visits = 0;
    for (int s = prop_get(P_NEXT, kListHead); s != kListTail && visits < kListWalkLimit; s = prop_get(P_NEXT, s), ++visits)
        objects += prop_get(P_TYPE, s) != kMarkerType;
    EXPECT_EQ(objects, 0);
    EXPECT_EQ(visits, kClassCount);
    EXPECT_EQ(commands_for(effect), 0);
    EXPECT_FALSE(freeze_flag());
    // Every layer's clip region is the whole screen again.
    int w, h, got[4];
    screen_size(&w, &h);
    clip_region(12, got);
    EXPECT_EQ(got[0], 0);
    EXPECT_EQ(got[1], 0);
    EXPECT_EQ(got[2], w);
    EXPECT_EQ(got[3], h);
}

TEST(StartupErrors, DeclinedConfigurationAndMissingDisplayShowTheirBoxes) {
    // With no save file and a NO answer queued, game_main shows two boxes and returns -1, the last
    // box carrying Error:0023.
    std::remove("tolvarn.sav");
    HeadlessClearAnswers();
    HeadlessQueueAnswer(MB_ANSWER_NO);
    EXPECT_EQ(game_main(), -1);
    EXPECT_EQ(HeadlessMessageBoxCount(), 2);
    EXPECT_STREQ(HeadlessLastMessageText(), "Error:0023");
    EXPECT_STREQ(HeadlessLastMessageCaption(),
                 "エラーが発生したのでアプリケーションを終了します");

    config_defaults();
    config_set(CFG_SCREEN_MODE, 2);
    // A saved configuration avoids the first error, so the failed media start gives the only box.
    ASSERT_EQ(config_save(), 4096);
    HeadlessClearAnswers();
    HeadlessFailNextStart(true);
    EXPECT_EQ(game_main(), -1);
    EXPECT_EQ(HeadlessMessageBoxCount(), 1);
    EXPECT_STREQ(HeadlessLastMessageText(), "Error:0126");
}

TEST(SceneLoop, ClosingTheWindowEndsTheProgramNormally) {
    config_defaults();
    config_set(CFG_SCREEN_MODE, 2);
    ASSERT_EQ(config_save(), 4096);
    HeadlessClearAnswers();
    // The close request is queued before game_main runs, and it still ends with 0.
    HeadlessRequestClose();
    EXPECT_EQ(game_main(), 0);
    EXPECT_EQ(scene_setup(SCENE_EXIT), SCENE_QUIT);
    EXPECT_EQ(scene_setup(5), 5);  // nothing built, number unchanged
}

TEST(Restart, StartsOneProcessForMinusTwoAndNoneOtherwise) {
    // A stand-in executable that leaves a mark, so the test sees the real
    // process start.
    FILE* f = std::fopen("restart_probe.sh", "w");
    std::fputs("#!/bin/sh\necho started >> restart_mark\n", f);
    std::fclose(f);
    chmod("restart_probe.sh", 0755);
    std::remove("restart_mark");
    char probe[4096];
    // The buffer keeps 32 bytes free for the script name appended next.
    ASSERT_NE(getcwd(probe, sizeof probe - 32), nullptr);
    std::strcat(probe, "/restart_probe.sh");

    // Only SCENE_RESTART starts the probe and returns 1; SCENE_QUIT and 0 return 0 without
    // starting it.
    EXPECT_EQ(program_finish(SCENE_QUIT, probe), 0);
    EXPECT_EQ(program_finish(0, probe), 0);
    EXPECT_EQ(program_finish(SCENE_RESTART, probe), 1);
    ASSERT_TRUE(wait_for_file("restart_mark"));
    // The extra wait gives a second, unwanted start time to add its line before the lines are
    // counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    FILE* mark = std::fopen("restart_mark", "r");
    char line[64];
    int lines = 0;
    while (std::fgets(line, sizeof line, mark)) ++lines;
    std::fclose(mark);
    EXPECT_EQ(lines, 1);
}

TEST(ArchiveKey, IsEightDigits) {
    char key[16];
    format_archive_key(key);
    EXPECT_EQ(std::strlen(key), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(key[i] >= '0' && key[i] <= '9');
}
