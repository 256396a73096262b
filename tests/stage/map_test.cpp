// The map store: selecting a map, the bounds of cell queries and the marks.
#include <gtest/gtest.h>

#include "stage/map.h"

namespace {

constexpr int kSlotBase = kStageHeaderWords;

int32_t* slot_words(int slot) { return g_map_store + kSlotBase + slot * kMapSlotWords; }

// Slot with a w x h map whose cell (c, r) holds 1000 r + c.
void fill_slot(int slot, int w, int h) {
    int32_t* s = slot_words(slot);
    s[kMapWidth] = w;
    s[kMapHeight] = h;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) s[kMapHeaderWords + r * w + c] = 1000 * r + c;
}

class MapStore : public testing::Test {
protected:
    void SetUp() override {
        map_reset();
        fill_slot(2, 5, 4);
        fill_slot(11, 64, 64);
        ASSERT_EQ(map_select(2), 2);
    }
    void TearDown() override { map_reset(); }
};

}  // namespace

TEST_F(MapStore, SelectCopiesTheSizeAndRefusesSlotsOutsideTheStore) {
    int w, h;
    map_size(&w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(map_select(12), -1);
    EXPECT_EQ(map_select(-1), -1);
    EXPECT_EQ(map_current(), 2);
    map_size(&w, &h);
    EXPECT_EQ(w, 5);
    // Queries use the copied size until it is refreshed.
    slot_words(2)[kMapWidth] = 3;
    EXPECT_EQ(map_cell(4, 0), 4);
    map_refresh_size();
    EXPECT_EQ(map_cell(4, 0), kOutsideCell);
    EXPECT_EQ(map_cell(2, 1), 1000);  // rows are now 3 words long: cell word 5
}

TEST_F(MapStore, CellQueriesReturnTheOutsideValueOffTheMap) {
    struct Case {
        int column, row, cell;
    } cases[] = {
        {0, 0, 0}, {4, 3, 3004}, {-1, 0, kOutsideCell}, {5, 0, kOutsideCell}, {0, 4, kOutsideCell},
        {0, -1, kOutsideCell},
    };
    for (const Case& c : cases) EXPECT_EQ(map_cell(c.column, c.row), c.cell) << c.column << "," << c.row;

    // World positions: -47..15 is column 0, truncating toward zero.
    struct At {
        int x, y, cell;
    } ats[] = {
        {-40, 0, 0}, {-47, -47, 0}, {-48, 0, kOutsideCell}, {15, 15, 0}, {16, 16, 1001}, {128, 96, 3004},
        {144, 0, kOutsideCell},
    };
    for (const At& a : ats) EXPECT_EQ(map_cell_at(a.x, a.y), a.cell) << a.x << "," << a.y;

    // Direction 1 +x, 2 +y, 3 -x, 4 -y; anything else stays.
    EXPECT_EQ(map_cell_toward(32, 32, 1, 32), 1002);
    EXPECT_EQ(map_cell_toward(32, 32, 2, 32), 2001);
    EXPECT_EQ(map_cell_toward(32, 32, 3, 32), 1000);
    EXPECT_EQ(map_cell_toward(32, 32, 4, 32), 1);
    EXPECT_EQ(map_cell_toward(32, 32, 5, 32), 1001);
    EXPECT_EQ(map_cell_toward(0, 0, 3, 48), kOutsideCell);
}

TEST_F(MapStore, HeaderWordsAreBoundedByTheirTables) {
    g_map_store[kStageTimeLimit] = 18;
    EXPECT_EQ(stage_header_word(kStageTimeLimit), 18);
    EXPECT_EQ(stage_header_word(32), -1);
    EXPECT_EQ(stage_header_word(-1), -1);
    EXPECT_EQ(map_header_word(kMapWidth), 5);
    EXPECT_EQ(map_header_word(kMapHeaderWords + 6), 1001);  // cells by the header path
    EXPECT_EQ(map_header_word(4127), 0);
    EXPECT_EQ(map_header_word(4128), -1);
}

TEST_F(MapStore, MarksChangeOnlyTheCellUnderThePositionAndOnlyOnTheMap) {
    map_set_cell(1, 1, 0);
    map_mark_at(32, 32, kCellGroundBlock | kCellOccupied);
    EXPECT_EQ(map_cell(1, 1), 0x12);
    map_unmark_at(32, 32, kCellHole);  // not set: unchanged
    EXPECT_EQ(map_cell(1, 1), 0x12);
    map_unmark_at(32, 32, kCellOccupied);
    EXPECT_EQ(map_cell(1, 1), 0x2);

    map_set_cell(2, 2, static_cast<int>(0x7f000000u | kCellSpawn | (7u << kCellObjectShift) | 0x3fc0u | 1u));
    map_set_object_at(64, 64, 0);
    EXPECT_EQ(map_cell(2, 2), static_cast<int>(0x7f000000u | kCellSpawn | 0x3fc0u | 1u));
    map_set_object_at(64, 64, 200);
    EXPECT_EQ(cell_object(map_cell(2, 2)), 200);
    EXPECT_EQ(cell_param(map_cell(2, 2)), 127);

    // Off the map nothing is written anywhere in the store.
    int32_t before[kMapStoreWords];
    std::copy(g_map_store, g_map_store + kMapStoreWords, before);
    map_set_cell(5, 0, -1);
    map_set_cell(0, -1, -1);
    map_mark_at(-48, 0, 0x3f);
    map_unmark_at(0, 112, kCellWall);
    map_set_object_at(160, 0, 9);
    EXPECT_TRUE(std::equal(before, before + kMapStoreWords, g_map_store));
}

TEST_F(MapStore, AHeaderLargerThanTheSlotReadsAsAnEmptyMap) {
    // Slot 11 is the last in the store: a 100 x 100 header would reach past
    // its end, so such a map has no cells at all.
    slot_words(11)[kMapWidth] = 100;
    slot_words(11)[kMapHeight] = 100;
    ASSERT_EQ(map_select(11), 11);
    int w, h;
    map_size(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(map_cell(99, 99), kOutsideCell);
    map_set_cell(99, 99, 1);
    // So does a map of no rows, however wide.
    slot_words(11)[kMapWidth] = 1 << 26;
    slot_words(11)[kMapHeight] = 0;
    map_refresh_size();
    map_size(&w, &h);
    EXPECT_EQ(w, 0);
    slot_words(11)[kMapWidth] = 64;
    slot_words(11)[kMapHeight] = 64;
    map_refresh_size();
    EXPECT_EQ(map_cell(63, 63), 63063);
}
