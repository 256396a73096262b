/** @file present_bench.cpp
 * bench_present: what showing a frame costs in the real window (upload,
 * scaling, presentation) with the 640 x 480 screen windowed and at full
 * screen (scaled onto the desktop), through the window's own pixels and
 * through SDL's renderer, against the 16.7 ms a frame may take at 60
 * frames per second. Needs an X display (run it under Xvfb where there is
 * none); the vertical-blank wait is off, so the figures are the work alone.
 * One line per case:
 *   present PATH MODE WxH->DWxDH: median A ms, best B ms, processor C ms a frame (P% of the budget)
 * (the processor time counts every thread of the game, a software
 * renderer's included, but not the X server's)
 */
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "media/image.h"
#include "media/sdl/sdl_backend.h"
#include "media/window.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kSettleFrames = 30;
constexpr int kMeasuredFrames = 300;

double clock_ms(clockid_t id) {
    timespec t;
    clock_gettime(id, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

bool run(bool renderer, bool windowed) {
    SdlKeepSoftwareRenderer(renderer);
    ChangeWindowMode(windowed ? 1 : 0);
    SetScreenMode(640, 480, 32, 60);
    SetVSyncWait(0);
    SetLogOutput(0);
    if (StartMediaLayer() != 0) {
        std::fprintf(stderr, "bench_present: the window did not open (no X display?)\n");
        return false;
    }
    const bool used_renderer = SdlUsesRenderer();
    const SDL_Rect dest = SdlScreenRect();
    std::vector<double> wall(kMeasuredFrames);
    double processor = 0;
    for (int i = 0; i < kSettleFrames + kMeasuredFrames; ++i) {
        DrawRectangle(0, 0, 640, 480, PackColor(i & 0xff, 96, 160), 1);
        ProcessMessage();
        const double w0 = clock_ms(CLOCK_MONOTONIC), c0 = clock_ms(CLOCK_PROCESS_CPUTIME_ID);
        PresentFrame();
        const double w1 = clock_ms(CLOCK_MONOTONIC), c1 = clock_ms(CLOCK_PROCESS_CPUTIME_ID);
        if (i >= kSettleFrames) {
            wall[i - kSettleFrames] = w1 - w0;
            processor += c1 - c0;
        }
    }
    EndMediaLayer();
    SdlKeepSoftwareRenderer(false);
    std::sort(wall.begin(), wall.end());
    processor /= kMeasuredFrames;
    std::printf(
        "present %s %s 640x480->%dx%d: median %.3f ms, best %.3f ms, processor %.3f ms a frame (%.1f%% of "
        "the budget)\n",
        used_renderer ? "renderer" : "window-pixels", windowed ? "windowed" : "full-screen", dest.w, dest.h,
        wall[wall.size() / 2], wall.front(), processor, 100.0 * processor / kBudgetMs);
    return true;
}

}  // namespace

int main() {
    bool ok = true;
    for (bool windowed : {true, false})
        for (bool renderer : {false, true}) ok = run(renderer, windowed) && ok;
    return ok ? 0 : 1;
}
