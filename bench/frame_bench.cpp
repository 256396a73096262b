/** @file frame_bench.cpp
 * bench_frame: whole game frames (input, object update with the screens'
 * drawing into the queue, timed commands, queue execution into the back
 * buffer) of the title screen, of the first stage in play (map layer with
 * fog, player, HUD), and of a combat scene on that stage (a screen full of
 * actors and items with the player's blasts going off among them, dying
 * actors' patterns, and rising popups), and of a busy fight (generators
 * breeding at night, a spaceship, chains of blasts among the leaf people;
 * tests/support/fight_scene.h), with the game's own data from `dat` in the
 * working directory, at 640 x 480 and 1920 x 1080, against the 16.7 ms a
 * frame may take at 60 frames per second.
 * Ends with one line per scene and size:
 *   whole-frame SCENE WxH: median A ms, best B ms, budget share P%, queue N entries, frames F sum S, cpu C ms
 * (the median and the best frame, so other work on the machine shows less;
 * S is a checksum of all F frames drawn, which a faster rasterizer must keep;
 * C is the median processor time of a frame, all threads together, which
 * other work on a shared machine disturbs far less than the clock),
 * and after the fight its state digest, the same run after run:
 *   state digest fight WxH: DIGEST
 * Arguments, all optional, narrow a run down (for profilers):
 *   bench_frame [SCENE|all [WIDTH|0 [FRAMES]]]
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "support/frame_sum.h"

#include "actors/actor.h"
#include "actors/blast.h"
#include "actors/item.h"
#include "app/app.h"
#include "app/state_digest.h"
#include "io/input.h"
#include "io/record.h"
#include "media/headless.h"
#include "media/image.h"
#include "media/raster.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "support/fight_scene.h"
#include "world/config.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"
#include "world/screen.h"

namespace {

using Clock = std::chrono::steady_clock;

/// Processor time of the whole process (every thread) in milliseconds.
double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

constexpr double kBudgetMs = 1000.0 / 60.0;
using fight_scene::kSettleFrames;  // past the logo's landing, the window opening, the iris
constexpr int kMeasuredFrames = 600;
int g_measured_frames = kMeasuredFrames;

using fight_scene::game_frame;

/// Work done before each measured frame, outside the timing.
using Script = void (*)();

void no_script() {}

constexpr int kCombatSpacing = 48;

int count_objects(int cls, int type) {
    int n = 0;
    for (int s = prop_get(P_NEXT, kFirstMarker + cls - 1), visits = 0;
         s != kFirstMarker + cls && visits < kListWalkLimit; s = prop_get(P_NEXT, s), ++visits)
        n += type == 0 || prop_get(P_TYPE, s) == type;
    return n;
}

// Keeps the screen full: inert targets (the giant) and items on a grid
// every 48 pixels over the visible area, friendly blast patterns set off
// from a random actor every other frame, and two value popups a frame.
void combat_script() {
    int w, h;
    screen_size(&w, &h);
    const int cx = sys_get(SYS_CAMERA_X), cy = sys_get(SYS_CAMERA_Y);
    const int columns = w / kCombatSpacing, rows = h / kCombatSpacing;
    const int wanted = columns * rows;
    for (int n = count_objects(CLASS_ACTOR, 0); n < wanted; ++n) {
        const int cell = game_random(wanted - 1);
        const int x = cx + kCombatSpacing / 2 + kCombatSpacing * (cell % columns);
        const int y = cy + kCombatSpacing + kCombatSpacing * (cell / columns);
        const int a = spawn_actor(x, y, kActorLayer, cell % 4 ? ACTOR_ITEM : ACTOR_TARGET);
        // Items that leave the player standing: no poison, no invincibility.
        static const int kItems[] = {ITEM_ATTACK_UP, ITEM_RANGE_UP,    ITEM_LIFEMAXUP, ITEM_GUARD_UP,
                                     ITEM_RECOVERY,  ITEM_TIME_EXTEND, ITEM_SUKA,      10};
        if (a > 0) prop_set(AP_PARAM, a, cell % 4 ? kItems[game_random(7)] : game_random(15));
    }
    if (sys_get(SYS_FRAME_COUNTER) % 2 == 0) {
        int s = prop_get(P_NEXT, kFirstMarker + CLASS_ACTOR - 1);
        for (int skip = game_random(wanted - 1); skip > 0 && s != kFirstMarker + CLASS_ACTOR; --skip)
            s = prop_get(P_NEXT, s);
        if (s != kFirstMarker + CLASS_ACTOR) blast_pattern(s, 0, game_random(15), BLAST_FRIENDLY, 24, 1);
    }
    for (int i = 0; i < 2; ++i)
        spawn_value_popup(cx + game_random(w), cy + game_random(h), 100 * game_random(99), kPopupLayer,
                          kValueColour);
}

bool run_scene(const char* name, int scene, int window_size, Script script = no_script, bool digest = false) {
    if (!fight_scene::start(window_size, scene)) {
        std::fprintf(stderr, "bench_frame: the %s scene could not be built\n", name);
        return false;
    }
    // Every frame drawn goes into the checksum, outside the timing.
    uint64_t sum = 0;
    auto add_frame = [&] {
        const MediaSurface& b = g_media.back;
        sum = FrameSum(sum, b.pixels, b.width, b.height, b.pitch);
    };
    for (int i = 0; i < kSettleFrames; ++i) {
        game_frame();
        add_frame();
    }
    std::vector<double> ms(static_cast<size_t>(g_measured_frames)), cpu(ms.size());
    int entries = 0;
    for (size_t i = 0; i < ms.size(); ++i) {
        script();
        entries = draw_queue_used();
        const double cpu_start = process_cpu_ms();
        auto start = Clock::now();
        game_frame();
        ms[i] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        cpu[i] = process_cpu_ms() - cpu_start;
        add_frame();
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    const double median = ms[ms.size() / 2];
    std::printf(
        "whole-frame %s %dx%d: median %.3f ms, best %.3f ms, budget share %.1f%%, queue %d entries, frames %d sum "
        "%016llx, cpu %.3f ms\n",
        name, GetScreenWidth(), GetScreenHeight(), median, ms.front(), 100.0 * median / kBudgetMs, entries,
        kSettleFrames + g_measured_frames, static_cast<unsigned long long>(sum), cpu[cpu.size() / 2]);
    if (digest)
        std::printf("state digest %s %dx%d: %016llx\n", name, GetScreenWidth(), GetScreenHeight(),
                    static_cast<unsigned long long>(state_digest()));
    EndMediaLayer();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* only = argc > 1 && std::strcmp(argv[1], "all") != 0 ? argv[1] : nullptr;
    const int width = argc > 2 ? std::atoi(argv[2]) : 0;
    if (argc > 3) g_measured_frames = std::max(1, std::atoi(argv[3]));
    UseHeadlessBackend();
    SetLogOutput(0);
    bool ok = true;
    const struct {
        const char* name;
        int scene;
        Script script;
        bool digest;
    } scenes[] = {{"title", SCENE_TITLE, no_script, false},
                  {"play", SCENE_NEW_GAME, no_script, false},
                  {"combat", SCENE_NEW_GAME, combat_script, false},
                  {"fight", SCENE_NEW_GAME, fight_scene::script, true}};
    const struct {
        int width, window_size;
    } sizes[] = {{640, 1}, {1920, 6}};
    for (const auto& size : sizes) {
        if (width != 0 && width != size.width) continue;
        for (const auto& s : scenes)
            if (!only || std::strcmp(only, s.name) == 0)
                ok = run_scene(s.name, s.scene, size.window_size, s.script, s.digest) && ok;
    }
    return ok ? 0 : 1;
}
