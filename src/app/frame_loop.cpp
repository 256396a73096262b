/** @file frame_loop.cpp
 * The frame loop: presents a frame per pass, paced to 16, 17, 17 ms, until
 * the window is closed.
 */
#include "app/frame_loop.h"

#include "io/sound.h"
#include "media/window.h"

namespace {
FramePassHook g_pass_hook = nullptr;
int g_passes_run = 0;
}  // namespace

void set_frame_pass_hook(FramePassHook hook) { g_pass_hook = hook; }

int frame_loop() {
    static const int kPacing[3] = {16, 17, 17};
    int phase = 0;
    uint32_t deadline = MillisecondClock();
    for (;;) {
        if (ProcessMessage() != 0) return -1;
        PresentFrame();
        deadline += static_cast<uint32_t>(kPacing[phase]);
        phase = (phase + 1) % 3;
        int32_t left = static_cast<int32_t>(deadline - MillisecondClock());
        if (left > 0) {
            WaitMilliseconds(left);
        } else {
            // Late: measure the next deadline from now.
            deadline = MillisecondClock();
        }
        sound_frame();
        ++g_passes_run;
        if (g_pass_hook && !g_pass_hook(g_passes_run)) return -1;
    }
}
