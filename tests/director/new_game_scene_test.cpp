// A new game from the title, the way a person starts one: the real program
// on the headless backend with the game's data set, Z on NEW GAME, the
// stage caption, a walk to the right with the camera following, and the
// same state digest from two runs of the same input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "actors/player_slots.h"
#include "app/app.h"
#include "app/frame_loop.h"
#include "app/state_digest.h"
#include "director/stage_flow.h"
#include "media/headless.h"
#include "media/input.h"
#include "media/window.h"
#include "stage/map.h"
#include "support/child_run.h"
#include "support/scratch_dir.h"
#include "world/object_table.h"
#include "world/screen.h"

namespace {

constexpr int kChooseNewGame = 60;   // Z on the title's first item
constexpr int kWalkFrom = 260;       // Right held from here to the end
constexpr int kLastPass = 380;

// What one run saw.
struct Seen {
    int caption_pass = 0;        // first pass with the stage caption up
    int play_pass = 0;           // first pass in the play phase
    int x_at_walk = 0, x_end = 0;
    int camera_at_walk = 0, camera_end = 0;
    int map_width = 0;
    uint64_t digest = 0;
};

Seen g_seen;

bool caption_up() {
    for (int s = prop_get(P_NEXT, kListHead), n = 0; s != kListTail && n < 2100; s = prop_get(P_NEXT, s), ++n)
        if (prop_get(P_TYPE, s) != kMarkerType && prop_get(P_SPRITE, s) == 606) return true;
    return false;
}

bool on_pass(int pass) {
    HeadlessAdvanceClock(1);
    if (game_object_present()) {
        if (!g_seen.caption_pass && caption_up()) g_seen.caption_pass = pass;
        if (!g_seen.play_pass && sys_get(SYS_PHASE) == PHASE_PLAY) g_seen.play_pass = pass;
        if (pass == kWalkFrom - 1) {
            g_seen.x_at_walk = player_get(0, P_X);
            g_seen.camera_at_walk = sys_get(SYS_CAMERA_X);
        }
    }
    if (pass >= kLastPass) {
        g_seen.x_end = player_get(0, P_X);
        g_seen.camera_end = sys_get(SYS_CAMERA_X);
        int h;
        map_size(&g_seen.map_width, &h);
        return false;
    }
    const int next = pass + 1;
    HeadlessReleaseAll();
    if (next == kChooseNewGame) HeadlessSetKey(KEY_Z, true);
    if (next >= kWalkFrom) HeadlessSetKey(KEY_RIGHT, true);
    return true;
}

// Runs the program in a fresh directory of its own, in a child process so
// that every run starts from the same program state; returns what it saw.
bool run_game(const std::string& dir, Seen* seen) {
    return run_in_child(dir, seen, [](Seen* out) {
        mkdir("userdata", 0755);
        HeadlessSetClock(0);
        // First start: create the configuration, windowed, no vertical-blank
        // wait.
        HeadlessQueueAnswer(MB_ANSWER_YES);
        HeadlessQueueAnswer(MB_ANSWER_NO);
        HeadlessQueueAnswer(MB_ANSWER_NO);
        set_frame_pass_hook(on_pass);
        game_main();
        g_seen.digest = state_digest();
        *out = g_seen;
        return 0;
    });
}

}  // namespace

TEST(NewGameSceneIsolated, FromTheTitleTheCaptionShowsAndThePlayerWalksRight) {
    const std::string base = make_scratch_dir("tolvarn_new_game");
    ASSERT_FALSE(base.empty());
    Seen one, two;
    const bool ran = run_game(base + "/one", &one) && run_game(base + "/two", &two);
    remove_scratch_dir(base);
    ASSERT_TRUE(ran);

    EXPECT_GT(one.caption_pass, kChooseNewGame);
    EXPECT_GT(one.play_pass, one.caption_pass);
    EXPECT_LT(one.play_pass, kWalkFrom);
    ASSERT_GT(one.map_width, 20) << "stage 00 is wider than the screen";
    EXPECT_GT(one.x_end, one.x_at_walk + 100);
    EXPECT_GT(one.camera_end, one.camera_at_walk);
    EXPECT_EQ(one.camera_end, std::min(one.x_end - 320, 32 * one.map_width - 640 - 32));
    EXPECT_EQ(one.digest, two.digest);
    EXPECT_EQ(one.x_end, two.x_end);
}
