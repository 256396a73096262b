/** @file stage_fuzz.cpp
 * Fuzz target: the stage file loader from any bytes, then every slot
 * selected and walked through the cell queries and marks, as map entry and
 * the map layer would after loading a damaged file.
 */
#include <cstdlib>

#include "stage/map.h"
#include "stage/stage_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int result = stage_load_bytes(data, size);
    if (result != 0 && result != -1) std::abort();
    for (int slot = 0; slot < kMapSlotCount; ++slot) {
        map_select(slot);
        int w, h;
        map_size(&w, &h);
        if (w < 0 || h < 0 || static_cast<long>(w) * h > kMapCellCount) std::abort();
        // One row beyond each edge: the outside value, and no write.
        for (int r = -1; r <= h; ++r)
            for (int c = -1; c <= w; ++c) {
                int cell = map_cell(c, r);
                map_set_cell(c, r, cell & 0x7f7fffce);
                map_mark_at(32 * c, 32 * r, 0x10);
                map_unmark_at(32 * c, 32 * r, 0x10);
            }
        map_header_word(kMapEntranceFirst);
    }
    return 0;
}
