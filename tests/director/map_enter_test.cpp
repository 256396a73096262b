// Map entry and stage start: the stage-clear slot, visits and the danger
// level, the cell walk with its actors, the entrance, and the caption.
#include "support/play_fixture.h"

namespace {

class MapEnterTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_at(0, 0, 10, 8);
        for (int s = 1; s < 12; ++s) make_map(s, 10, 8);
        map_select(0);
    }
    static int caption_glyphs() {
        int n = 0;
        for (int code = 1; code < 40; ++code) n += static_cast<int>(objects_with_sprite(544 + code).size());
        return n;
    }
};

}  // namespace

TEST_F(MapEnterTest, SlotTwelveClearsTheStageWithoutChangingTheMap) {
    map_select(4);
    map_enter(12, 0);
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_TALLY);
    EXPECT_EQ(sys_get(SYS_PHASE_FRAMES), 0);
    EXPECT_EQ(map_current(), 4);
    map_enter(-3, 0);  // a damaged destination ends the stage too
    EXPECT_EQ(map_current(), 4);
}

TEST_F(MapEnterTest, RevisitsRaiseTheDangerLevelAndFirstVisitsEaseIt) {
    struct Step {
        int slot, danger_before, danger_after;
    } steps[] = {
        {3, 0, 0},    // first visit at 0 stays 0
        {3, 0, 2},    // second visit: +2
        {4, 5, 4},    // first visit: -1
        {4, 31, 32},  // at most 32
        {0, 7, 7},    // the stage's start: no change, the caption instead
    };
    for (const Step& s : steps) {
        sys_set(SYS_DANGER, s.danger_before);
        map_enter(s.slot, 0);
        EXPECT_EQ(sys_get(SYS_DANGER), s.danger_after) << "slot " << s.slot;
        EXPECT_EQ(map_current(), s.slot);
        EXPECT_TRUE(sys_get(SYS_STAGE_FLAGS) & (0x1000 << s.slot));
    }
}

TEST_F(MapEnterTest, CellWalkClearsBitsAndAsksForTheCellsActors) {
    map_select(2);
    map_set_cell(0, 0, static_cast<int>(0xffffffffu & ~kCellSpawn & ~kCellObjectMask));
    map_set_cell(1, 0, cell_word(5, 0x45, 0, true));    // spawn field 5: type 8, a boss part
    map_set_cell(2, 0, cell_word(5, 0));                // device plate 5: type 3
    map_set_cell(3, 1, cell_word(4, 0));                // device plate 4: type 3
    map_set_cell(4, 1, cell_word(3, 0));                // a switch-on plate makes nothing
    map_set_cell(5, 1, cell_word(13, 1, 0, true));      // field 13: no actor
    map_set_cell(6, 1, cell_word(200, 1, 0, true));     // field 32 or more: no actor
    map_set_cell(7, 2, cell_word(0, 0, 0, true));       // an item taken earlier
    map_set_cell(8, 2, cell_word(31, 3, 0, true));      // field 31: item
    map_set_cell(9, 2, cell_word(2, 0x45, 0, true));    // field 2: type 9, which cannot die by hits
    map_set_cell(0, 3, cell_word(30, 0x42, 0, true));   // field 30: a large boss body, swaying
    map_set_cell(1, 3, cell_word(30, 0, 0, true));      // given no pose, it stays under the floor
    map_enter(2, 0);
    EXPECT_EQ(map_cell(0, 0), static_cast<int>(0x7f7fffceu & ~kCellSpawn & ~kCellObjectMask));
    const std::vector<int> made = actors();
    const struct {
        int x, y, type, param, kind, boss_bits;
    } expected[] = {
        {32, 0, 8, 0x45, 0, 0x600},  // param bit 0x40 makes a boss part
        {64, 0, 3, 0, 5, 0},
        {96, 32, 3, 0, 4, 0},
        {256, 64, 7, 3, 0, 0},
        {288, 64, 9, 0x45, 0, 0},  // never dies by hit points: no boss part
        // Nothing can hurt a boss body, so it is never a boss part (its own
        // definition and param bit 0x40 would make it one); property 26 is
        // its phase.
        {0, 96, 14, 0x42, 8, 0x200},
        {32, 96, 14, 0, 0, 0},
    };
    ASSERT_EQ(made.size(), 7u);
    for (size_t i = 0; i < made.size(); ++i) {
        const int a = made[i];
        EXPECT_EQ(prop_get(P_X, a), expected[i].x);
        EXPECT_EQ(prop_get(P_Y, a), expected[i].y);
        EXPECT_EQ(prop_get(P_LAYER, a), 9);
        EXPECT_EQ(prop_get(P_TYPE, a), 0x30000000 + expected[i].type);
        EXPECT_EQ(prop_get(31, a), expected[i].param);
        EXPECT_EQ(prop_get(26, a), expected[i].kind);
        EXPECT_EQ(prop_get(P_FLAGS, a) & 0x600, expected[i].boss_bits) << "actor " << i;
    }
}

TEST_F(MapEnterTest, EntryReplacesThePreviousMapsObjectsAndPlacesThePlayers) {
    spawn_effect(5, 5, 3, 200);
    header(5, kMapEntranceFirst + 3, (7 << 16) | 2);
    header(5, kMapMusic, 4);
    header(5, kMapType, 1);
    sys_set(SYS_CHAIN, 6);
    sys_set(SYS_CHAIN_TIMER, 30);
    map_enter(5, 3);
    EXPECT_TRUE(objects_with_sprite(200).empty());
    EXPECT_EQ(px(), 224);
    EXPECT_EQ(py(), 64);
    EXPECT_EQ(player_get(0, PL_CURSOR_X), 224);
    EXPECT_EQ(player_get(0, PL_CURSOR_Y), 64);
    EXPECT_EQ(sys_get(SYS_CHAIN), 1);
    EXPECT_EQ(sys_get(SYS_CHAIN_TIMER), 0);
    EXPECT_EQ(sys_get(SYS_MAP_TYPE), 1);
    EXPECT_EQ(prop_get(26, sys_get(SYS_MAP_LAYER)), 2);
    EXPECT_GT(prop_get(P_TYPE, system_slot()), 0);
    // An entrance number beyond 0..7 takes entrance 0.
    header(6, kMapEntranceFirst, (1 << 16) | 1);
    map_enter(6, 99);
    EXPECT_EQ(px(), 32);
}

TEST_F(MapEnterTest, StageStartResetsTheStageAndShowsTheCaption) {
    stage_word(kStageTimeLimit, 3);
    stage_word(kStageClockStart, 2);
    stage_word(kStageMinDanger, 6);
    stage_word(kStageTitleFirst, 3);
    stage_word(kStageTitleFirst + 1, 9);
    stage_word(kStageTitleFirst + 2, 5);
    sys_set(SYS_STAGE_FLAGS, 0x1000);
    sys_set(SYS_DANGER, 2);
    sys_set(SYS_STAGE, 4);
    stage_start(99);  // no such file: played on the store as it is
    EXPECT_EQ(sys_get(SYS_TIME_LEFT), 1800);
    EXPECT_EQ(sys_get(SYS_STAGE_CLOCK), 1600);
    EXPECT_EQ(sys_get(SYS_DANGER), 6);
    EXPECT_EQ(sys_get(SYS_SCHEME_OVERRIDE), -1);
    EXPECT_EQ(sys_get(SYS_STAGE_FLAGS), 0x1000);
    EXPECT_EQ(player_get(0, PL_FACING), 6);
    // The caption: the stage's number between its two words, the title's
    // glyphs 12 apart after a 3, 6 after a 9.
    ASSERT_EQ(objects_with_sprite(597 + 4).size(), 1u);
    const int g3 = objects_with_sprite(547)[0], g9 = objects_with_sprite(553)[0], g5 = objects_with_sprite(549)[0];
    EXPECT_EQ(prop_get(P_X, g3), 320);
    EXPECT_EQ(prop_get(P_X, g9), 332);
    EXPECT_EQ(prop_get(P_X, g5), 338);
    EXPECT_EQ(prop_get(P_Y, g5), 480 / 2 - 80 + 32);
    EXPECT_EQ(prop_get(P_SCALE, g5), 0);
    // It zooms in and is gone after 150 frames.
    frames(60);
    EXPECT_EQ(prop_get(P_SCALE, objects_with_sprite(606)[0]), 1000);
    frames(100);
    EXPECT_TRUE(objects_with_sprite(606).empty());
    EXPECT_EQ(caption_glyphs(), 0);
    EXPECT_TRUE(objects_with_sprite(2).empty());
}

TEST_F(MapEnterTest, TitleCodeZeroShowsNoGlyphs) {
    stage_word(kStageTitleFirst, 0);
    stage_word(kStageTitleFirst + 1, 7);
    stage_start(99);
    EXPECT_EQ(caption_glyphs(), 0);
    EXPECT_EQ(objects_with_sprite(606).size(), 1u);
}
