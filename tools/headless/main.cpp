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
 *   --trace N            every N passes, prints a "trace" line: the phase,
 *                        the map, player 0's position, life and lives, the
 *                        time left, the danger level, the score, the score
 *                        items picked up, whether the game is paused (a hint
 *                        window or the menu) and the nearest actors that can
 *                        be hit, as type@x,y ("no game" outside a game)
 *   --branch N           at pass N, reads lines of further options (--input,
 *                        --frames, --png, --trace, --sys, --hash, ...) from
 *                        standard input; each line plays on from pass N in a
 *                        copy of the run (a child process) with those options
 *                        added, and "branch done" follows its output. A line
 *                        may give --branch again: that copy then reads the
 *                        lines that follow, until a line "up". The runner
 *                        ends at the end of the input. Writing a long route,
 *                        the passes before N are played only once. Frames
 *                        are then drawn in one band, on the one thread a
 *                        copy keeps.
 *   --bands N            draws each frame on N threads at once, each taking
 *                        bands of it in turn (1..8; the same frames for any N;
 *                        one thread with --branch)
 *   --soak SEED          the soak player plays (see headless/soak.h): every
 *                        10,000 passes it prints "rss PASS KIB" and checks
 *                        every table of the game, as at the last pass; a
 *                        broken table, a stuck player or an early end fails
 *
 * When the game asks to restart itself (after the options changed a window
 * setting) the runner starts nothing: it prints "restart requested" and
 * ends as after a normal end. A game that ends before the passes asked for
 * (the title's EXIT, the quit dialog, a restart) makes the runner print
 * "ended at pass N" with the last pass run.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/frame_loop.h"
#include "actors/actor.h"
#include "actors/player_slots.h"
#include "app/state_digest.h"
#include "app/table_checks.h"
#include "common/png_write.h"
#include "headless/script.h"
#include "headless/soak.h"
#include "media/headless.h"
#include "media/image.h"
#include "media/window.h"
#include "stage/map.h"
#include "world/config.h"
#include "world/screen.h"

namespace {

RunScript g_script;
bool g_png_failed = false;
int g_last_pass = 0;

/// Passes between the soak's memory samples and table checks.
constexpr int kSoakSamplePasses = 10000;
bool g_soak_failed = false;
int g_soak_checks = 0;

// Holds exactly the keys the script names for this pass.
void apply_input(int pass) {
    HeadlessReleaseAll();
    for (const HeldRange& h : g_script.held) {
        if (pass < h.from || pass > h.to) continue;
        for (int key : h.keys) HeadlessSetKey(key, true);
        for (int button : h.buttons) HeadlessSetButton(0, button, true);
    }
}

// One line of where the play stands, for writing and checking routes: the
// phase, the map, player 0, the score items picked up and, nearest first,
// up to four actors that can be hit (actor type @ position, h when the
// actor's state bit is set: a leaf in a hole, an open device).
void print_trace(int pass) {
    if (!game_object_present() || player_slot(0) <= 0) {
        std::printf("trace %d no game\n", pass);
        return;
    }
    const int px = player_get(0, P_X), py = player_get(0, P_Y);
    std::printf("trace %d phase=%d map=%d x=%d y=%d life=%d lives=%d time=%d danger=%d score=%d items=%d%s", pass,
                sys_get(SYS_PHASE), map_current(), px, py, player_get(0, PL_LIFE), sys_get(SYS_LIVES_FIRST),
                sys_get(SYS_TIME_LEFT), sys_get(SYS_DANGER), sys_get(SYS_SCORE_FIRST), sys_get(SYS_SCORE_ITEMS),
                (config_get(CFG_MODE_BITS) & kModePlayRuns) ? "" : " paused");
    constexpr int kNear = 4;
    int near[kNear], dist[kNear], count = 0;
    for (int s = prop_get(P_NEXT, kListHead), visits = 0; s != kListTail && visits < kListWalkLimit;
         s = prop_get(P_NEXT, s), ++visits) {
        if (type_class(prop_get(P_TYPE, s)) != type_class(kActorTypeBase) || !(prop_get(P_FLAGS, s) & kActorCanBeHit)) continue;
        const int dx = prop_get(P_X, s) - px, dy = prop_get(P_Y, s) - py;
        const int d = dx * dx + dy * dy;
        int at = count < kNear ? count++ : kNear;
        while (at > 0 && dist[at - 1] > d) {
            if (at < kNear) near[at] = near[at - 1], dist[at] = dist[at - 1];
            --at;
        }
        if (at < kNear) near[at] = s, dist[at] = d;
    }
    for (int i = 0; i < count; ++i)
        std::printf(" %d@%d,%d%s", prop_get(P_TYPE, near[i]) & 0xffff, prop_get(P_X, near[i]), prop_get(P_Y, near[i]),
                    (prop_get(P_FLAGS, near[i]) & 0x800) ? "h" : "");
    std::printf("\n");
}

bool g_branch_parent = false;

// Plays continuations of the run from this pass, one a line of standard
// input, each in a child process that takes the line's options on top of
// the run's own and goes on from here. True in a child, which plays on;
// false in the runner itself once the input ends.
bool serve_branches() {
    std::string line;
    while (std::getline(std::cin, line) && line != "up") {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child < 0) {
            std::perror("tolvarn_headless: fork");
            break;
        }
        if (child == 0) {
            std::vector<std::string> words{"branch"};
            std::istringstream in(line);
            for (std::string w; in >> w;) words.push_back(w);
            std::vector<char*> argv;
            for (std::string& w : words) argv.push_back(w.data());
            std::string error;
            g_script.branch = 0;
            if (!parse_arguments(static_cast<int>(argv.size()), argv.data(), g_script, error)) {
                std::fprintf(stderr, "tolvarn_headless: %s\n", error.c_str());
                std::fflush(stderr);
                _exit(2);
            }
            return true;
        }
        int status = 0;
        waitpid(child, &status, 0);
        std::printf("branch done\n");
        std::fflush(stdout);
    }
    g_branch_parent = true;
    return false;
}

void report_restart() { std::printf("restart requested\n"); }

// The soak's pass: every 10,000 passes and at the last one, the resident
// memory and a check of every table; then the player's keys for the next
// pass. False ends the run.
bool soak_pass(int pass) {
    const bool last = pass >= g_script.frames;
    if (pass % kSoakSamplePasses == 0) {
        std::printf("rss %d %ld\n", pass, resident_kib());
        std::fflush(stdout);
    }
    if (pass % kSoakSamplePasses == 0 || last) {
        char report[1024];
        ++g_soak_checks;
        if (check_game_tables(report, sizeof report) > 0) {
            std::fprintf(stderr, "tolvarn_headless: broken tables at pass %d (seed %u):\n%s", pass,
                         g_script.soak_seed, report);
            g_soak_failed = true;
            return false;
        }
    }
    if (last) return false;
    char why[200];
    if (!soak_input(pass + 1, why, sizeof why)) {
        std::fprintf(stderr, "tolvarn_headless: the soak player is stuck (seed %u): %s\n", g_script.soak_seed,
                     why);
        g_soak_failed = true;
        return false;
    }
    return true;
}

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
    if (g_script.trace > 0 && pass % g_script.trace == 0) print_trace(pass);
    if (g_script.branch > 0 && pass == g_script.branch && !serve_branches()) return false;
    if (g_script.soak) return soak_pass(pass);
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
    if (g_script.bands > 0) SetDrawBands(g_script.bands);
    // A forked copy has only the thread that forked: draw on that one.
    if (g_script.branch > 0) SetDrawBands(1);
    for (int answer : g_script.answers) HeadlessQueueAnswer(answer);
    if (g_script.uses_pad) HeadlessSetControllerCount(1);
    if (g_script.soak) {
        soak_begin(g_script.soak_seed);
        char why[200];
        soak_input(1, why, sizeof why);
    } else {
        apply_input(1);
    }
    set_frame_pass_hook(after_pass);
    set_restart_handler(report_restart);

    int result = game_main();
    if (g_branch_parent) return result == 0 ? 0 : 1;

    // The game left on its own (the title's EXIT, the quit dialog) before
    // the passes asked for: say when, since later --png frames never came.
    if (g_last_pass < g_script.frames) std::printf("ended at pass %d\n", g_last_pass);
    if (g_script.soak) {
        // The soak player never leaves: a game that ended early failed.
        if (g_last_pass < g_script.frames && !g_soak_failed) {
            std::fprintf(stderr, "tolvarn_headless: the game ended at pass %d of the soak (seed %u)\n",
                         g_last_pass, g_script.soak_seed);
            g_soak_failed = true;
        }
        const SoakCounts& c = soak_counts();
        std::printf(
            "soak %d passes: %d new games, %d titles, %d pauses, %d options, %d key configurations, "
            "%d hints; the record wrapped %d times; tables checked %d times: %s\n",
            g_last_pass, c.new_games, c.titles, c.pauses, c.options, c.key_configs, c.hints, c.record_wraps,
            g_soak_checks, g_soak_failed ? "FAILED" : "no fault");
    }

    for (int n : g_script.sys) std::printf("sys %d=%d\n", n, system_property_value(n));
    for (int n : g_script.config) std::printf("config %d=%d\n", n, config_get(n));
    if (g_script.hash) std::printf("state-hash %016llx\n", static_cast<unsigned long long>(state_digest()));
    std::fflush(stdout);
    if (g_png_failed || g_soak_failed) return 1;
    return result == 0 ? 0 : 1;
}
