// The enemies where the map or the object table gives them no room: every
// kind of them, with params out of range, on a map of one cell, standing
// outside the map, and with the object table full, plays on without a
// crash, an endless loop or a write outside the map store's current slot.
#include <vector>

#include "actors/generator.h"
#include "actors/leaf.h"
#include "actors/spaceship.h"
#include "support/play_fixture.h"

namespace {

class EnemyBoundsTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_at(0, 0, 1, 1);
        header(0, kMapGeneratorBudget, 9999);
        player_set(0, PL_LIFE, 100000);
    }
    /// One of every enemy at (x, y), with params beyond their fields.
    static void every_enemy_at(int x, int y) {
        for (int param : {0, 3, 5, 9, 10, 13, 14, 15, 0x7f, 0xff, -1, 0x7fffffff}) {
            prop_set(AP_PARAM, spawn_actor(x, y, 9, ACTOR_LEAF), param);
            prop_set(AP_PARAM, spawn_actor(x, y, 9, ACTOR_PUMPKIN), param);
        }
        for (int type : {ACTOR_GENERATOR, ACTOR_PUMPKIN_GENERATOR, ACTOR_SPACESHIP})
            prop_set(AP_PARAM, spawn_actor(x, y, 9, type), -7);
    }
    /// The other map slots and the words after the current one's cells.
    static std::vector<int32_t> outside_slot_0() {
        return std::vector<int32_t>(g_map_store + kStageHeaderWords + kMapSlotWords,
                                    g_map_store + kMapStoreWords);
    }
};

}  // namespace

TEST_F(EnemyBoundsTest, OnAOneCellMapAndOutsideItTheyPlayOn) {
    for (int scheme : {0, 3, 6}) {
        sys_set(SYS_SCHEME_OVERRIDE, scheme);
        every_enemy_at(0, 0);
        every_enemy_at(-5000, 7000);
        const std::vector<int32_t> before = outside_slot_0();
        for (int n = 0; n < 400; ++n) {
            if (n % 50 == 0) map_mark_at(0, 0, static_cast<int>(kCellHole));
            if (n % 50 == 25) map_unmark_at(0, 0, static_cast<int>(kCellHole));
            frame();
        }
        EXPECT_EQ(outside_slot_0(), before) << scheme;
        EXPECT_GT(actors().size(), 0u);
    }
}

TEST_F(EnemyBoundsTest, WithTheObjectTableFullTheyMakeNothingAndGoOn) {
    play_at(320, 240);
    header(0, kMapGeneratorBudget, 3);
    every_enemy_at(640, 480);
    map_mark_at(640, 480, static_cast<int>(kCellHole));
    // Persistent effects, which no spawn may drop, fill every free slot.
    for (int s = spawn_effect(0, 0, 3, 200); s > 0; s = spawn_effect(0, 0, 3, 200))
        prop_set_bits(P_FLAGS, s, static_cast<int>(kFlagPersistent));
    ASSERT_EQ(alloc_slot(), -1);
    const size_t enemies = actors().size();
    for (int n = 0; n < 400; ++n) {
        if (n == 200)
            map_unmark_at(640, 480, static_cast<int>(kCellHole));  // buries, without room for a seed
        frame();
    }
    EXPECT_LE(actors().size(), enemies);
}
