/** @file bench_world.cpp
 * Cost of the object world's frame over the fullest table the game makes:
 * every slot a moving, animated spark with its scheduled fade and removal,
 * topped up after every frame; and a frame of combat: 200 actors with the
 * player's blasts going off among them, each blast searching the actors it
 * touches, the dying ones setting off their own patterns and dropping
 * items. Figures are per frame, with the share of the 16.7 ms frame budget
 * that the measured part takes (budget_percent).
 */
#include <benchmark/benchmark.h>

#include <chrono>

#include "actors/actor.h"
#include "actors/blast.h"
#include "app/kind_registry.h"
#include "data/sheet_tables.h"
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
    while (spawn_spark(320, 240, 20, additive_sprite(SPR_SPARK), game_random(kFullTurn), 64 + game_random(64),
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

constexpr int kCombatActors = 200;
constexpr int kCombatBlasts = 100;

int count_class(int k) {
    int n = 0;
    for (int s = prop_get(P_NEXT, kFirstMarker + k - 1); s != kFirstMarker + k && n < kListWalkLimit;
         s = prop_get(P_NEXT, s))
        ++n;
    return n;
}

// Actors on a 20 x 10 grid 32 pixels apart (inert targets and leaves, which
// take the blasts' damage and die), topped up to 200 with the class's own
// items counted; friendly blasts of level 1 to 4 among them, topped up to
// 100 (each lives 32 frames).
void top_up_combat(int* blasts_alive) {
    for (int n = count_class(CLASS_ACTOR); n < kCombatActors; ++n) {
        const int cell = game_random(kCombatActors - 1);
        const int a = spawn_actor(32 + 32 * (cell % 20), 32 + 32 * (cell / 20), kActorLayer,
                                  cell % 3 ? ACTOR_LEAF : ACTOR_TARGET);
        if (a > 0) prop_set(AP_PARAM, a, game_random(15));
    }
    int blasts = 0;
    for (int s = prop_get(P_NEXT, kFirstMarker + 1); s != kFirstMarker + 2 && blasts < kListWalkLimit;
         s = prop_get(P_NEXT, s))
        blasts += prop_get(P_TYPE, s) == kBlastType;
    for (; blasts < kCombatBlasts; ++blasts) {
        const int b = spawn_blast(32 + game_random(640), 32 + game_random(320), BLAST_FRIENDLY, game_random(8));
        if (b < 0) break;
        prop_set(B_LEVEL, b, 1 + game_random(3));
        prop_set(B_DAMAGE, b, 24);
    }
    *blasts_alive = blasts;
}

// A game's system object, which deaths and the kill chain write to.
void make_system_object() {
    const int system = alloc_slot();
    select_object(system);
    set_xy(0, 0);
    init_object(kSystemType, 24, 0);
    set_system_slot(system);
    sys_set(SYS_CHAIN, 1);
}

// The timed part is the update pass and the timed commands; topping the
// actors and blasts up again is left out.
void BM_CombatFrame200Actors(benchmark::State& state) {
    reset_object_table();
    // The actors' and blasts' handlers, without their drawing.
    register_kind_table(kind_table(KINDS_ACTOR));
    register_kind_table(kind_table(KINDS_CLASS2));
    register_class_handler(3, actor_class_update);
    make_system_object();
    int blasts = 0;
    top_up_combat(&blasts);
    Clock::duration measured{};
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        update_objects();
        run_scheduler();
        measured += Clock::now() - t0;
        state.PauseTiming();
        top_up_combat(&blasts);
        state.ResumeTiming();
    }
    report(state, measured);
    state.counters["objects"] = static_cast<double>(kCombatActors + blasts);
    reset_object_table();
}
BENCHMARK(BM_CombatFrame200Actors)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
