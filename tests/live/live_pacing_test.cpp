/** @file live_pacing_test.cpp
 * Frame pacing in the real window under an X server: passes of the frame
 * loop's pacing step counted against the clock, at 60, 30 and 20 frames per
 * second, with vertical-blank and timer pacing, windowed and at full screen
 * (640 x 480 scaled twice onto the server's 1280 x 1024). The game must
 * update 60 times a second in every case and present every frame or every
 * second one. A run on a machine that leaves the game waiting for a
 * processor is run again, and the case skipped with the figures when the
 * machine stays that busy.
 */
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/frame_loop.h"
#include "media/image.h"
#include "media/sdl/sdl_backend.h"
#include "media/window.h"
#include "world/config.h"

namespace {

// Nanoseconds the threads of a process spent ready to run but waiting for
// a processor (the second figure of each thread's schedstat).
uint64_t run_delay_ns(const std::string& pid) {
    uint64_t total = 0;
    const std::string tasks = "/proc/" + pid + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return 0;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const std::string path = tasks + "/" + entry->d_name + "/schedstat";
        if (FILE* f = std::fopen(path.c_str(), "r")) {
            unsigned long long on_cpu = 0, waiting = 0;
            if (std::fscanf(f, "%llu %llu", &on_cpu, &waiting) == 2) total += waiting;
            std::fclose(f);
        }
    }
    closedir(dir);
    return total;
}

// The game's wait for a processor and the X server's (its process id comes
// from the script that started it).
uint64_t machine_delay_ns() {
    uint64_t total = run_delay_ns("self");
    if (const char* server = std::getenv("XVFB_PID")) total += run_delay_ns(server);
    return total;
}

struct PacingCase {
    const char* name;
    int draw_rate;  // configuration value 18: 0 60 FPS, 1 30 FPS, 2 20 FPS
    int pacing;  // configuration value 19: 0 vertical blank, 1 timer
    int screen_mode;  // configuration value 16: 0 full screen 640 x 480, 2 windowed
    bool renderer;  // through SDL's (software) renderer instead of the window's pixels
};

struct Measure {
    double updates_per_s = 0;
    double presents_per_s = 0;
    double busy_share = 0;  // time spent waiting for a processor / time measured
    bool renderer = false;
};

constexpr int kWarmUpPasses = 40;
constexpr int kMeasuredPasses = 150;  // two and a half seconds at 60 updates a second

// Starts the window as the game does for the case and runs passes of a
// frame: the picture is drawn on the passes that show one, then paced and
// presented.
Measure run_case(const PacingCase& c) {
    config_defaults();
    config_set(CFG_SCREEN_MODE, c.screen_mode);
    config_set(CFG_WINDOW_SIZE, 1);
    config_set(CFG_DRAW_RATE, c.draw_rate);
    config_set(CFG_FRAME_PACING, c.pacing);
    SdlKeepSoftwareRenderer(c.renderer);
    apply_screen_settings();
    SetLogOutput(0);
    Measure m;
    if (StartMediaLayer() != 0) {
        ADD_FAILURE() << c.name << ": the window did not open";
        return m;
    }
    SetVSyncWait(c.pacing < 1 ? 1 : 0);
    m.renderer = SdlUsesRenderer();
    reset_frame_statistics();
    uint32_t start = 0;
    uint64_t presented = 0, delay = 0;
    for (int pass = 0; pass < kWarmUpPasses + kMeasuredPasses; ++pass) {
        if (pass == kWarmUpPasses) {
            start = MillisecondClock();
            presented = PresentedFrameCount();
            delay = machine_delay_ns();
        }
        if (!is_skipped_frame()) DrawRectangle(0, 0, 640, 480, PackColor(pass & 0xff, 64, 128), 1);
        if (ProcessMessage() != 0) break;
        pace_and_present();
    }
    const double seconds = (MillisecondClock() - start) / 1000.0;
    m.updates_per_s = kMeasuredPasses / seconds;
    m.presents_per_s = static_cast<double>(PresentedFrameCount() - presented) / seconds;
    m.busy_share = static_cast<double>(machine_delay_ns() - delay) / 1e9 / seconds;
    EndMediaLayer();
    SdlKeepSoftwareRenderer(false);
    return m;
}

// Below this share of the measured time spent waiting for a processor, the
// machine had the time to run the game at full speed.
constexpr double kStarvedShare = 0.10;
// Runs again for cases measured on a starved machine, shared by all cases.
constexpr int kRetries = 10;

// A build with the address sanitizer runs the game too slowly to hold it to
// 60 updates a second; there only running too fast is judged.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kJudgeSlowness = false;
#else
constexpr bool kJudgeSlowness = true;
#endif

}  // namespace

TEST(LivePacing, GameUpdatesSixtyTimesASecondAtEveryRateAndPacing) {
    const PacingCase kCases[] = {
        {"60 FPS VSYNC window", 0, 0, 2, false},
        {"30 FPS VSYNC window", 1, 0, 2, false},
        {"20 FPS VSYNC window", 2, 0, 2, false},
        {"60 FPS TIMER window", 0, 1, 2, false},
        {"30 FPS TIMER window", 1, 1, 2, false},
        {"20 FPS TIMER window", 2, 1, 2, false},
        {"60 FPS VSYNC full screen", 0, 0, 0, false},
        {"30 FPS VSYNC full screen", 1, 0, 0, false},
        {"20 FPS VSYNC full screen", 2, 0, 0, false},
        {"60 FPS TIMER full screen", 0, 1, 0, false},
        {"30 FPS TIMER full screen", 1, 1, 0, false},
        {"20 FPS TIMER full screen", 2, 1, 0, false},
        // The renderer's own refresh wait (simulated by SDL where no
        // graphics processor keeps it) and its costlier presentation.
        {"30 FPS VSYNC window, renderer", 1, 0, 2, true},
        {"60 FPS TIMER window, renderer", 0, 1, 2, true},
        {"60 FPS VSYNC window, renderer", 0, 0, 2, true},
    };
    std::string starved;
    int retries = kRetries;
    for (const PacingCase& c : kCases) {
        Measure m;
        for (;;) {
            m = run_case(c);
            if (m.updates_per_s == 0) return;
            std::printf("%-32s %5.1f updates/s, %5.1f frames/s, %4.1f%% waiting for a processor%s\n", c.name,
                        m.updates_per_s, m.presents_per_s, 100 * m.busy_share,
                        m.renderer ? " (renderer)" : "");
            // Running too fast is a fault whatever the machine does.
            ASSERT_LT(m.updates_per_s, 68.0) << c.name;
            if (m.updates_per_s >= 50.0 || m.busy_share < kStarvedShare || retries == 0) break;
            --retries;
        }
        ASSERT_EQ(m.renderer, c.renderer) << c.name;
        const double frames_per_update = c.draw_rate == 0 ? 1.0 : 0.5;
        EXPECT_NEAR(m.presents_per_s, m.updates_per_s * frames_per_update, 1.5) << c.name;
        if (kJudgeSlowness && m.updates_per_s < 50.0) {
            if (m.busy_share >= kStarvedShare) {
                starved += std::string(" ") + c.name + ";";
                continue;
            }
            ADD_FAILURE() << c.name << ": " << m.updates_per_s
                          << " updates a second, though the game waited for "
                          << "a processor only " << 100 * m.busy_share << "% of the time";
        }
    }
    if (!starved.empty())
        GTEST_SKIP() << "the machine left the game waiting for a processor for more than "
                     << 100 * kStarvedShare << "% of the time in" << starved
                     << " those cases could not be judged";
}
