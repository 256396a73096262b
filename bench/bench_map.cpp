/** @file bench_map.cpp
 * Cost of queueing the map layer for one frame (draw kind 7: every cell
 * around the camera, decorations with their shadows, edge overlays, three
 * fog layers) at 640 x 480 and 1920 x 1080, against the same number of
 * plain sprite entries queued in a loop, the draw queue's own floor. The
 * map is 64 x 64 cells with a decoration on every fifth cell and animated
 * water on every seventh; the camera sits near its top-left corner, so
 * part of the screen shows the void and its edges. Figures are per frame:
 * entries queued, the share of the 16.7 ms frame budget (budget_percent),
 * and for the map layer its cost over the plain loop's (ratio_to_plain,
 * from the two runs of the same size).
 */
#include <benchmark/benchmark.h>

#include <chrono>

#include "data/sheet_tables.h"
#include "render/draw_queue.h"
#include "render/map_layer.h"
#include "stage/map.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/screen.h"

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr int kSide = 64;

double g_plain_seconds[2];  // per frame, by size index

void set_up(int width, int height) {
    set_screen_size(width, height);
    reset_object_table();
    int system = alloc_slot();
    prop_set(P_TYPE, system, kSystemType);
    set_system_slot(system);
    sys_set(SYS_AMBIENT, 0x303060FF);  // night: the fog is on
    sys_set(112, 4);
    config_set(CFG_FOG_LEVEL, 3);
    map_reset();
    g_map_store[kStageHeaderWords + kMapWidth] = kSide;
    g_map_store[kStageHeaderWords + kMapHeight] = kSide;
    map_select(0);
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            int i = r * kSide + c;
            int graphic = i % 7 == 0 ? 192 : i % 16;
            int object = i % 5 == 0 ? 16 + 1 + i % 80 : 0;
            map_set_cell(c, r, graphic << kCellGraphicShift | object << kCellObjectShift);
        }
    g_draw_camera = DrawCamera{-100, -60};
    reset_draw_queue();
}

void report(benchmark::State& state, double seconds, int entries, bool plain) {
    double per_frame = seconds / static_cast<double>(state.iterations() ? state.iterations() : 1);
    state.counters["entries"] = entries;
    state.counters["budget_percent"] = 100.0 * per_frame / kFrameBudgetSeconds;
    int size = state.range(0) > 640 ? 1 : 0;
    if (plain) g_plain_seconds[size] = per_frame;
    else if (g_plain_seconds[size] > 0) state.counters["ratio_to_plain"] = per_frame / g_plain_seconds[size];
}

using Clock = std::chrono::steady_clock;

// The same number of entries as the map layer queues, as plain sprites.
void BM_PlainQueue(benchmark::State& state) {
    set_up(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    draw_map_layer(0);
    const int entries = draw_queue_used() - kListHeadCount;
    Clock::duration measured{};
    for (auto _ : state) {
        reset_draw_queue();
        Clock::time_point t0 = Clock::now();
        for (int i = 0; i < entries; ++i) set_entry_colour(queue_sprite(i & 1023, i >> 10, 5, SPR_MAP_TILE_FIRST), -1);
        measured += Clock::now() - t0;
    }
    report(state, std::chrono::duration<double>(measured).count(), entries, true);
}

void BM_MapLayer(benchmark::State& state) {
    set_up(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Clock::duration measured{};
    for (auto _ : state) {
        reset_draw_queue();
        Clock::time_point t0 = Clock::now();
        draw_map_layer(0);
        measured += Clock::now() - t0;
        sys_set(SYS_FRAME_COUNTER, sys_get(SYS_FRAME_COUNTER) + 1);
    }
    report(state, std::chrono::duration<double>(measured).count(), draw_queue_used() - kListHeadCount, false);
}

BENCHMARK(BM_PlainQueue)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapLayer)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
