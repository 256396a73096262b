/** @file map.cpp
 * The map store and its cell queries. Every query bounds-checks against the
 * width and height copied when the slot was selected, so a header rewritten
 * later can never lead a query outside the slot's 4096 cells.
 */
#include "stage/map.h"

#include <cstring>

int32_t g_map_store[kMapStoreWords];

namespace {

struct MapState {
    int slot;    ///< current slot 0..11
    int width;   ///< copied from the slot's header
    int height;
};
MapState g_map;

int32_t* slot_words(int slot) { return g_map_store + kStageHeaderWords + slot * kMapSlotWords; }

// Width and height of a slot as the queries may use them: a header whose
// size is not positive or covers more than the 4096 cells a slot holds
// reads as an empty map (0 x 0), so that no cell index can leave the slot.
void copy_size() {
    const int32_t* words = slot_words(g_map.slot);
    int w = words[kMapWidth], h = words[kMapHeight];
    bool fits = w > 0 && h > 0 && static_cast<int64_t>(w) * h <= kMapCellCount;
    g_map.width = fits ? w : 0;
    g_map.height = fits ? h : 0;
}

// Column and row of a world position; truncating division, so -47..15 is
// column 0.
int to_cell(int v) { return static_cast<int>((static_cast<int64_t>(v) + 16) / 32); }

int32_t* cell_ref(int column, int row) {
    if (column < 0 || column >= g_map.width || row < 0 || row >= g_map.height) return nullptr;
    return slot_words(g_map.slot) + kMapHeaderWords + row * g_map.width + column;
}

int32_t* cell_ref_at(int x, int y) { return cell_ref(to_cell(x), to_cell(y)); }

}  // namespace

int map_select(int slot) {
    if (slot < 0 || slot >= kMapSlotCount) return -1;
    g_map.slot = slot;
    copy_size();
    return slot;
}

int map_current() { return g_map.slot; }

void map_size(int* width, int* height) {
    *width = g_map.width;
    *height = g_map.height;
}

void map_refresh_size() { copy_size(); }

int map_header_word(int index) {
    if (index < 0 || index >= kMapSlotWords) return -1;
    return slot_words(g_map.slot)[index];
}

int stage_header_word(int index) {
    if (index < 0 || index >= kStageHeaderWords) return -1;
    return g_map_store[index];
}

int map_cell(int column, int row) {
    const int32_t* c = cell_ref(column, row);
    return c ? *c : kOutsideCell;
}

void map_set_cell(int column, int row, int value) {
    if (int32_t* c = cell_ref(column, row)) *c = value;
}

int map_cell_at(int x, int y) { return map_cell(to_cell(x), to_cell(y)); }

int map_cell_toward(int x, int y, int direction, int distance) {
    // Sums wrap as 32-bit two's complement numbers.
    uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y), d = static_cast<uint32_t>(distance);
    switch (direction) {
        case 1: ux += d; break;
        case 2: uy += d; break;
        case 3: ux -= d; break;
        case 4: uy -= d; break;
        default: break;
    }
    return map_cell_at(static_cast<int>(ux), static_cast<int>(uy));
}

void map_mark_at(int x, int y, int bits) {
    if (int32_t* c = cell_ref_at(x, y)) *c |= bits;
}

void map_unmark_at(int x, int y, int bit) {
    int32_t* c = cell_ref_at(x, y);
    if (c && (*c & bit)) *c &= ~bit;
}

void map_set_object_at(int x, int y, int value) {
    if (int32_t* c = cell_ref_at(x, y))
        *c = static_cast<int32_t>((static_cast<uint32_t>(*c) & ~kCellObjectMask) |
                                  ((static_cast<uint32_t>(value) & 0xffu) << kCellObjectShift));
}

void map_reset() {
    std::memset(g_map_store, 0, sizeof g_map_store);
    g_map = MapState{};
}
