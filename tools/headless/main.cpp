/** @file main.cpp
 * tolvarn_headless: runs the real game (same scenes, same frame loop, same
 * dat/ and configuration file in the working directory) on the headless
 * backend. The headless clock moves only by the game's own waits, so every
 * pass takes 16, 17, 17 ms of its time and a run is reproducible.
 *
 *   --frames N           passes of the frame loop to run in all (default 600)
 *   --input FILE         lines "FROM-TO KEY...": keys held from pass FROM to
 *                        pass TO inclusive (Z, X, C, Escape, Return, Up, Down,
 *                        Left, Right, A, S, other letters and digits, Space;
 *                        Pad1..Pad24 for buttons of controller 1)
 *   --png N=FILE         writes the frame presented at pass N (repeatable)
 *   --answer A,B,...     answers to the message boxes in order (yes, no,
 *                        cancel, ok); unanswered boxes get Yes (OK)
 *   --sys LIST           after the run, prints "sys N=V" for each system
 *                        property listed
 *   --config LIST        after the run, prints "config N=V" for each
 *                        configuration value listed
 *   --hash               after the run, prints "state-hash" and a digest of
 *                        the game's state tables
 *   --checksum LIST      at each pass listed, prints "frame-checksum N" and a
 *                        digest of the frame presented at pass N
 *
 * When the game asks to restart itself (after the options changed a window
 * setting) the runner starts nothing: it prints "restart requested" and
 * ends as after a normal end. A game that ends before the passes asked for
 * (the title's EXIT, the quit dialog, a restart) makes the runner print
 * "ended at pass N" with the last pass run.
 */
#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/frame_loop.h"
#include "app/state_digest.h"
#include "common/png_write.h"
#include "headless/script.h"
#include "media/headless.h"
#include "media/window.h"
#include "world/config.h"
#include "world/screen.h"

namespace {

RunScript g_script;
bool g_png_failed = false;
int g_last_pass = 0;

// Holds exactly the keys the script names for this pass.
void apply_input(int pass) {
    HeadlessReleaseAll();
    for (const HeldRange& h : g_script.held) {
        if (pass < h.from || pass > h.to) continue;
        for (int key : h.keys) HeadlessSetKey(key, true);
        for (int button : h.buttons) HeadlessSetButton(0, button, true);
    }
}

void report_restart() { std::printf("restart requested\n"); }

bool after_pass(int pass) {
    // Each pass's own work counts 1 ms of the headless clock, so timer
    // pacing ends the passes at 16, 17, 17 ms as on a real machine.
    HeadlessAdvanceClock(1);
    g_last_pass = pass;
    const uint32_t* pixels;
    int w, h, pitch;
    for (const PngRequest& png : g_script.pngs) {
        if (png.pass != pass) continue;
        if (!HeadlessPresentedFrame(&pixels, &w, &h, &pitch) ||
            !WritePng(png.path.c_str(), pixels, w, h, pitch)) {
            std::fprintf(stderr, "tolvarn_headless: cannot write the frame of pass %d to %s\n",
                         pass, png.path.c_str());
            g_png_failed = true;
        }
    }
    for (int n : g_script.checksums) {
        if (n != pass) continue;
        // Nothing presented yet reads as the digest of an empty frame.
        if (!HeadlessPresentedFrame(&pixels, &w, &h, &pitch)) {
            pixels = nullptr;
            w = h = pitch = 0;
        }
        std::printf("frame-checksum %d %016llx\n", pass,
                    static_cast<unsigned long long>(frame_digest(pixels, w, h, pitch)));
    }
    if (pass >= g_script.frames) return false;
    apply_input(pass + 1);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    if (!parse_arguments(argc, argv, g_script, error)) {
        std::fprintf(stderr, "tolvarn_headless: %s\n", error.c_str());
        return 2;
    }
    UseHeadlessBackend();
    HeadlessSetClock(0);
    for (int answer : g_script.answers) HeadlessQueueAnswer(answer);
    if (g_script.uses_pad) HeadlessSetControllerCount(1);
    apply_input(1);
    set_frame_pass_hook(after_pass);
    set_restart_handler(report_restart);

    int result = game_main();

    // The game left on its own (the title's EXIT, the quit dialog) before
    // the passes asked for: say when, since later --png frames never came.
    if (g_last_pass < g_script.frames) std::printf("ended at pass %d\n", g_last_pass);

    for (int n : g_script.sys) std::printf("sys %d=%d\n", n, system_property_value(n));
    for (int n : g_script.config) std::printf("config %d=%d\n", n, config_get(n));
    if (g_script.hash) std::printf("state-hash %016llx\n", static_cast<unsigned long long>(state_digest()));
    std::fflush(stdout);
    if (g_png_failed) return 1;
    return result == 0 ? 0 : 1;
}
