/** @file table_checks.cpp
 * The list of the game's fixed tables and the check that runs over all of
 * them.
 */
#include "app/table_checks.h"

#include <cstdio>

#include "io/record.h"
#include "io/sound.h"
#include "render/draw_queue.h"
#include "world/object_table.h"
#include "world/scheduler.h"

namespace {

const GameTable kGameTables[] = {
    {"object table", check_object_table},   {"timed commands", check_scheduler},
    {"draw queue", check_draw_queue},       {"input record", check_input_record},
    {"sound manager", check_sound_manager},
};

}  // namespace

std::span<const GameTable> game_tables() { return kGameTables; }

int check_game_tables(char* report, int capacity) {
    int broken = 0;
    int used = 0;
    // An empty report is written first, so a run with no faults leaves a zero-length string; with
    // a capacity of 0 the buffer is not touched.
    if (capacity > 0) report[0] = '\0';
    for (const GameTable& table : kGameTables) {
        TableCheck check;
        table.check(&check);
        if (check.faults == 0) continue;
        ++broken;
        // snprintf returns the length it would have written, so after a cut-off line `used`
        // reaches or passes `capacity`; later broken tables are still counted but get no line.
        if (used >= capacity) continue;
        const int n =
            std::snprintf(report + used, static_cast<size_t>(capacity - used), "%s: %s (%d fault%s)\n",
                          table.name, check.first, check.faults, check.faults == 1 ? "" : "s");
        // A negative result, an encoding error, adds nothing to `used`.
        if (n > 0) used += n;
    }
    return broken;
}
