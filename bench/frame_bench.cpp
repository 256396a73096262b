/** @file frame_bench.cpp
 * bench_frame: whole game frames (input, object update with the screens'
 * drawing into the queue, timed commands, queue execution into the back
 * buffer) of the title screen and of the first stage in play (map layer
 * with fog, player, HUD), with the game's own data from `dat` in the
 * working directory, at 640 x 480 and 1920 x 1080, against the 16.7 ms a
 * frame may take at 60 frames per second.
 * Ends with one line per scene and size:
 *   whole-frame SCENE WxH: median A ms, best B ms, budget share P%, queue N entries
 * (the median and the best frame, so other work on the machine shows less)
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/app.h"
#include "io/input.h"
#include "io/record.h"
#include "media/headless.h"
#include "media/image.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "world/config.h"
#include "world/object_update.h"
#include "world/scheduler.h"
#include "world/screen.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kSettleFrames = 90;   // past the logo's landing, the window opening, the iris
constexpr int kMeasuredFrames = 600;

void execute_queue(void*) { execute_draw_queue(); }

void one_frame() {
    DrawInBands(execute_queue, nullptr);
    reset_draw_queue();
    input_update();
    if (config_get(CFG_MODE_BITS) & 0x10) record_frame();
    update_objects();
    run_scheduler();
}

bool run_scene(const char* name, int scene, int window_size) {
    config_defaults();
    config_set(CFG_SCREEN_MODE, 2);
    config_set(CFG_WINDOW_SIZE, window_size);
    apply_screen_settings();
    if (StartMediaLayer() != 0) {
        std::fprintf(stderr, "bench_frame: cannot start the media layer\n");
        return false;
    }
    load_resources();
    if (scene_setup(scene) < 0) {
        std::fprintf(stderr, "bench_frame: the %s scene could not be built\n", name);
        EndMediaLayer();
        return false;
    }
    for (int i = 0; i < kSettleFrames; ++i) one_frame();
    std::vector<double> ms(kMeasuredFrames);
    int entries = 0;
    for (double& t : ms) {
        entries = draw_queue_used();
        auto start = Clock::now();
        one_frame();
        t = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("whole-frame %s %dx%d: median %.3f ms, best %.3f ms, budget share %.1f%%, queue %d entries\n",
                name, GetScreenWidth(), GetScreenHeight(), median, ms.front(), 100.0 * median / kBudgetMs, entries);
    EndMediaLayer();
    return true;
}

}  // namespace

int main() {
    UseHeadlessBackend();
    SetLogOutput(0);
    bool ok = true;
    for (int window_size : {1, 6}) {  // 640 x 480 and 1920 x 1080
        ok = run_scene("title", SCENE_TITLE, window_size) && ok;
        ok = run_scene("play", SCENE_NEW_GAME, window_size) && ok;
    }
    return ok ? 0 : 1;
}
