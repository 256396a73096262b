/** @file bench_world.cpp
 * Cost of the object world's frame over the fullest table the game makes:
 * every slot a moving, animated spark with its scheduled fade and removal,
 * topped up after every frame. Figures are per frame, with the share of the
 * 16.7 ms frame budget that the measured part takes (budget_percent).
 */
#include <benchmark/benchmark.h>

#include <chrono>

#include "world/game_math.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"
#include "world/sparks.h"

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

// Fills every free slot with a spark near the screen's centre, each given a
// fresh fade-out and its removal after 16 frames as the game schedules them.
int fill_with_sparks() {
    int made = 0;
    while (spawn_spark(320, 240, 20, 0x2000380, game_random(kFullTurn), 64 + game_random(64),
                       1000 + game_random(1000)) > 0)
        ++made;
    return made;
}

using Clock = std::chrono::steady_clock;

// The measured part's wall time per frame as a share of the frame budget.
void report(benchmark::State& state, Clock::duration measured) {
    double per_frame = std::chrono::duration<double>(measured).count() /
                       static_cast<double>(state.iterations() ? state.iterations() : 1);
    state.counters["objects"] = static_cast<double>(kLastAllocSlot - kFirstObjectSlot + 1);
    state.counters["budget_percent"] = 100.0 * per_frame / kFrameBudgetSeconds;
}

// Runs frames over a full table; the timed part is the update pass, and
// with timed_commands also the timed commands after it. The rest of the
// frame (the commands when untimed, the top-up) is left out of the figure.
void run_frames(benchmark::State& state, bool timed_commands) {
    reset_object_table();
    fill_with_sparks();
    Clock::duration measured{};
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        update_objects();
        if (timed_commands) run_scheduler();
        measured += Clock::now() - t0;
        state.PauseTiming();
        if (!timed_commands) run_scheduler();
        fill_with_sparks();
        state.ResumeTiming();
    }
    report(state, measured);
    reset_object_table();
}

// The update pass alone: motion, the animation flag, dispatch, drawing
// hand-over, ageing and the removal of the sparks the commands killed.
void BM_UpdateObjectsFullTable(benchmark::State& state) { run_frames(state, false); }
BENCHMARK(BM_UpdateObjectsFullTable)->Unit(benchmark::kMicrosecond);

// The whole object-world frame: the update pass, then the timed commands
// (fades of every spark, the kills of those that reach 16 frames).
void BM_WorldFrameFullTable(benchmark::State& state) { run_frames(state, true); }
BENCHMARK(BM_WorldFrameFullTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
