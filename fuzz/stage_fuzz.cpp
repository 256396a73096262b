/** @file stage_fuzz.cpp
 * Fuzz target: the stage file loader from any bytes, then every slot
 * selected and walked through the cell queries and marks, as map entry and
 * the map layer would after loading a damaged file; then a game on what was
 * loaded: every map entered in turn, with its actors created from its
 * cells, and played for a while with the keys held in a fixed script
 * (walking, volleys, digging and filling), on the headless backend.
 */
#include <cstdlib>

#include "app/app.h"
#include "app/kind_registry.h"
#include "director/stage_flow.h"
#include "io/input.h"
#include "io/record.h"
#include "media/headless.h"
#include "media/input.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "render/object_draw.h"
#include "stage/map.h"
#include "stage/stage_file.h"
#include "ui/menu.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"

namespace {

constexpr int kFramesPerMap = 24;

// Keys held by frame number: walks in all four directions with volleys, and
// digs and fills the cell in front now and then.
void hold_keys(int frame) {
    static const int kWalks[] = {KEY_RIGHT, KEY_DOWN, KEY_LEFT, KEY_UP};
    HeadlessReleaseAll();
    HeadlessSetKey(kWalks[(frame / 6) % 4], true);
    HeadlessSetKey(KEY_Z, frame % 5 != 0);
    HeadlessSetKey(KEY_X, frame % 7 == 3);
}

void play_frame(int frame) {
    hold_keys(frame);
    reset_draw_queue();
    input_update();
    record_frame();
    update_objects();
    run_scheduler();
}

bool start_once() {
    UseHeadlessBackend();
    HeadlessSetClock(0);
    config_defaults();
    config_set(CFG_SCREEN_MODE, 2);
    apply_screen_settings();
    if (StartMediaLayer() != 0) std::abort();
    register_kinds();
    connect_world_hooks();
    return true;
}

// Cells one row and column beyond each edge read the outside value and
// take no writes.
void walk_cells() {
    for (int slot = 0; slot < kMapSlotCount; ++slot) {
        map_select(slot);
        int w, h;
        map_size(&w, &h);
        if (w < 0 || h < 0 || static_cast<long>(w) * h > kMapCellCount) std::abort();
        for (int r = -1; r <= h; ++r)
            for (int c = -1; c <= w; ++c) {
                int cell = map_cell(c, r);
                map_set_cell(c, r, cell & 0x7f7fffce);
                map_mark_at(32 * c, 32 * r, 0x10);
                map_unmark_at(32 * c, 32 * r, 0x10);
            }
        map_header_word(kMapEntranceFirst);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = start_once();
    (void)started;
    int result = stage_load_bytes(data, size);
    if (result != 0 && result != -1) std::abort();
    walk_cells();
    if (result != 0) return 0;

    // A game on the stage as loaded (the walk above cleared no spawn cells).
    stage_load_bytes(data, size);
    menus_reset();
    reset_object_table();
    if (new_game() < 0) std::abort();
    int frame = 0;
    for (int slot = 0; slot < kMapSlotCount; ++slot) {
        sys_set(SYS_PHASE, PHASE_PLAY);
        sys_set(SYS_TIME_LEFT, 60000);
        map_enter(slot, slot % kMapEntranceCount);
        for (int n = 0; n < kFramesPerMap; ++n) play_frame(frame++);
    }
    return 0;
}
