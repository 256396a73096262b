/** @file frame_loop.cpp
 * The frame loop: one pass is one game frame of 1/60 s. It draws what the
 * previous pass queued, reads input, updates every object, runs the timed
 * commands, reacts to hints, pause and screenshots, checks for a scene
 * change and presents the frame at a paced time.
 */
#include "app/frame_loop.h"

#include <cstdio>

#include "app/app.h"
#include "io/input.h"
#include "io/record.h"
#include "io/sound.h"
#include "media/hostfile.h"
#include "media/image.h"
#include "media/input.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "render/sprite_table.h"
#include "ui/hint.h"
#include "ui/menu.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"
#include "world/screen.h"

namespace {

// Passes of warm-up at the start of every loop run, in which exit requests
// are not read.
constexpr int kWarmUpPasses = 32;
// The pause menu opens only after this pass.
constexpr int kPauseAfterPass = 30;

// The quit dialog's box.
constexpr int kQuitBoxWidth = 160;
constexpr int kQuitBoxHeight = 40;
constexpr int kLabelYes = 2;  // "YES", then "NON"
const char kQuitQuestion[] =
    "\x8f\x49\x82\xed\x82\xc2\x82\xc4\x82\xb5\x82\xdc\x82\xa4\x82\xcc\x82\xc5\x82\xb7\x82\xa9\x81"
    "\x48";  // 終わつてしまうのですか？

struct FrameStats {
    int window_count = 0;
    uint32_t window_start = 0;
    int rate = 60;  // frames per second x 100
};

struct Pacing {
    uint32_t last_present = 0;
    int odd_frame = 0;
};

FrameStats g_stats;
Pacing g_pacing;
bool g_capture = false;

FramePassHook g_pass_hook = nullptr;
int g_passes_run = 0;
bool g_hook_stop = false;

void execute_queue(void*) { execute_draw_queue(); }

// Draws the previous pass's queue into the back buffer, split into
// horizontal bands over the processor's cores.
void draw_frame() {
    if (!is_skipped_frame()) DrawInBands(execute_queue, nullptr);
}

// Presents the frame when its deadline has come: waits for the vertical
// blank, or in timer mode sleeps 1 ms at a time (16 rounds at most) until
// t ms after the last presentation.
void present_paced(int t) {
    const uint32_t deadline = g_pacing.last_present + static_cast<uint32_t>(t);
    if (config_get(CFG_FRAME_PACING) < 1) {
        if (is_skipped_frame()) WaitVerticalBlank(1);
        else PresentFrame();
        g_pacing.last_present = MillisecondClock();
        return;
    }
    for (int round = 0; round < 16; ++round) {
        if (static_cast<int32_t>(MillisecondClock() - deadline) >= 0) break;
        WaitMilliseconds(1);
    }
    // The frame's time is taken before presenting, so that what showing
    // the picture costs counts within the next frame's 16 or 17 ms rather
    // than after them. A frame on time (the wait may overrun the deadline
    // by the millisecond it slept into) keeps the rhythm from its
    // deadline; a late frame is not made up: the next deadline counts
    // from now.
    const uint32_t now = MillisecondClock();
    const int32_t late = static_cast<int32_t>(now - deadline);
    g_pacing.last_present = late >= 0 && late <= 1 ? deadline : now;
    if (!is_skipped_frame()) PresentFrame();
}

}  // namespace

void set_frame_pass_hook(FramePassHook hook) {
    g_pass_hook = hook;
    g_hook_stop = false;
}

bool is_skipped_frame() { return config_get(CFG_DRAW_RATE) >= 1 && g_pacing.odd_frame == 1; }

int frame_statistics() {
    ++g_stats.window_count;
    const uint32_t now = MillisecondClock();
    if (g_stats.window_count == 60) {
        // Frames per second x 100 over the last 60 frames, in single
        // precision and truncated.
        float seconds = static_cast<float>(now - g_stats.window_start) / 1000.0f;
        float rate = 6000.0f / seconds;
        g_stats.rate = (rate >= 2147483520.0f || rate != rate) ? 0x7fffffff : static_cast<int>(rate);
        g_stats.window_count = 0;
        g_stats.window_start = now;
    }
    return g_stats.rate;
}

void reset_frame_statistics() {
    g_stats.window_start = MillisecondClock();
    g_stats.window_count = 0;
    g_stats.rate = 60;
    g_pacing.odd_frame = 0;
}

void pace_and_present() {
    const int rate = frame_statistics();
    if (!is_skipped_frame()) draw_frame_rate(rate);
    present_paced(g_stats.window_count % 3 == 0 ? 16 : 17);
    g_pacing.odd_frame = 1 - g_pacing.odd_frame;
    sound_frame();
    ++g_passes_run;
    if (g_pass_hook && !g_pass_hook(g_passes_run)) g_hook_stop = true;
    // The game's floating-point results rely on conversions that truncate
    // toward zero and on single precision, which the conversions and float
    // arithmetic of this build give as they stand.
}

bool take_screenshot() {
    DateTime now{};
    LocalDateTime(&now);
    const int base = now.month * 100000 + now.day * 1000;
    char path[64];
    for (int k = 0; k < 1000; ++k) {
        std::snprintf(path, sizeof path, "userdata\\tolvss%07d.bmp", base + k);
        if (FILE* f = HostFileOpen(path, "rb")) {
            std::fclose(f);
            continue;
        }
        int width, height;
        screen_size(&width, &height);
        SaveScreenBmp(0, 0, width, height, path);
        return true;
    }
    return false;
}

bool quit_dialog() {
    capture_screen();
    int width, height;
    screen_size(&width, &height);
    const int x = (width - kQuitBoxWidth) / 2;
    const int y = (height - kQuitBoxHeight) / 2;
    int selection = 0;
    for (;;) {
        input_update();
        if (input_pressed(GAME_RIGHT)) {
            selection = 1;
            play_se(SE_PEW);
        }
        if (input_pressed(GAME_LEFT)) {
            selection = 0;
            play_se(SE_PEW);
        }
        if (!is_skipped_frame()) {
            SetTint(32, 32, 64);
            draw_sprite_now(0, 0, SPR_CAPTURE);
            SetTint(0, 0, 255);
            set_blend_cached(1, 128);
            draw_sprite_stretched_now(x, y, x + kQuitBoxWidth, y + kQuitBoxHeight, SPR_SOLID);
            reset_blend();
            tint_white();
            draw_sprite_stretched_now(x, y, x + kQuitBoxWidth, y + 16, SPR_SOLID);
            DrawRectangle(x, y, x + kQuitBoxWidth, y + kQuitBoxHeight, PackColor(255, 255, 255), 0);
            DrawTextLine(x + 4, y + 1, kQuitQuestion, PackColor(0, 0, 0), PackColor(255, 255, 255));
            for (int k = 0; k < 2; ++k) {
                if (k == selection) SetTint(255, 255, 255);
                else SetTint(64, 64, 64);
                draw_label(x + 24 + 72 * k, y + 20, kLabelYes + k);
            }
            tint_white();
        }
        if (IsKeyDown(KEY_RETURN) || input_pressed(GAME_SHOT)) return selection == 0;
        if (ProcessMessage() != 0) return true;
        pace_and_present();
        if (g_hook_stop) return true;
    }
}

int frame_loop() {
    g_hook_stop = false;
    int mode = config_get(CFG_MODE_BITS);
    reset_draw_queue();
    clear_play_objects();
    int warm_up = -kWarmUpPasses;
    int result = 0;
    for (int pass = 0; warm_up <= 0; ++pass) {
        if (warm_up > -kWarmUpPasses) draw_frame();
        g_capture = false;
        reset_draw_queue();
        mode = config_get(CFG_MODE_BITS);
        input_update();
        if (mode & kModePlayRuns) {
            if (input_pressed(GAME_SNAPSHOT)) {
                play_se(SE_SHUTTER);
                take_screenshot();
            }
            record_frame();
        }
        update_objects();
        run_scheduler();
        const int held = input_now();

        // A requested tutorial topic is taken: with hints on, the hint
        // window opens for it and play pauses until the window asks to
        // resume; with hints off the topic is dropped (it stays marked as
        // raised, so it never comes back in this game).
        if (const int topic = sys_get(SYS_TUTORIAL_PENDING); topic > 0) {
            // Play pauses only when the window could be made: with no window
            // nothing would ever ask to resume. Clearing the play bit (not
            // subtracting it) keeps the mode word whole if a topic comes up
            // while play is already held.
            if (config_get(CFG_TUTORIAL_OFF) < 1 && hint_open(topic) >= 0) {
                config_set(CFG_MODE_BITS, mode & ~kModePlayRuns);
                set_freeze_flag(true);
            }
            sys_set(SYS_TUTORIAL_PENDING, 0);
        }
        // MENU held during play opens the pause menu and freezes the game.
        if (pass > kPauseAfterPass && (mode & kModePlayRuns) && (held & GAME_MENU)) {
            pause_menu_open();
            set_freeze_flag(true);
            config_set(CFG_MODE_BITS, mode - kModePlayRuns);
        }
        if (mode & kModeResumeRequest) {
            set_freeze_flag(false);
            config_set(CFG_MODE_BITS, (mode - kModeResumeRequest) | kModePlayRuns);
        }
        if (ProcessMessage() != 0) return -1;
        if (warm_up == 0) {
            const int request = sys_get(SYS_EXIT_REQUEST);
            if (request == kExitToTitle) {
                result = SCENE_TITLE;
                warm_up = 1;
            } else if (request == kExitToConfiguredScene) {
                result = config_get(CFG_MODE_BITS);
                g_capture = true;
                warm_up = 1;
            } else if (request == kExitRestart) {
                result = SCENE_RESTART;
                warm_up = 1;
            }
        }
        if (ProcessMessage() != 0) return -1;
        if (warm_up != 0) ++warm_up;
        if (pass == kWarmUpPasses) reset_frame_statistics();
        pace_and_present();
        if (g_hook_stop) return -1;
        if (IsKeyDown(KEY_ESCAPE) && quit_dialog()) return -1;
        if (g_capture) capture_screen();
    }
    return result;
}
