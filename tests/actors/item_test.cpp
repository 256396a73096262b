// Items: what each type does to the player who takes it, the popups,
// hidden items, score items that fly and vanish, and the dropped rings.
#include <cmath>

#include "actors/item.h"
#include "io/sound.h"
#include "support/play_fixture.h"
#include "world/game_math.h"

namespace {

// Fixture: play starts at (320, 224) with the kill chain at 1.
class ItemTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_at(320, 224);
        sys_set(SYS_CHAIN, 1);
    }
    /// An item of the given byte beside the player, taken in the next frame.
    static int take(int byte) {
        // The item appears 8 pixels to the right of (320, 224), close enough that one frame takes
        // it. The slot is returned so the test can check it was emptied.
        const int item = spawn_actor(328, 224, 9, ACTOR_ITEM);
        prop_set(AP_PARAM, item, byte);
        frame();
        return item;
    }
    /// Rising popups of a draw kind (5 numbers, 3 labels).
    static std::vector<int> popups(int draw_kind) { return objects_with_sprite(draw_kind); }
    // The number a popup shows is kept in its property 64.
    static int shown(int popup) { return prop_get(64, popup); }
};

}  // namespace

// Level 8 is the top. Below it a bottle raises the level by one and shows no number. At the top it
// scores instead: 1000 with a 10000 popup for attack and range, 500 with a 5000 popup for guard.
TEST_F(ItemTest, BottlesRaiseTheirLevelOrScoreAtTheTop) {
    struct Case {
        int type, level_prop, before, after, score, shown, colour;
    } cases[] = {
        {ITEM_ATTACK_UP, SYS_ATTACK_FIRST, 3, 4, 0, 0, 0},
        {ITEM_ATTACK_UP, SYS_ATTACK_FIRST, 8, 8, 1000, 10000, kValueColour},
        {ITEM_RANGE_UP, SYS_RANGE_FIRST, 8, 8, 1000, 10000, kValueColour},
        {ITEM_GUARD_UP, SYS_GUARD_FIRST, 0, 1, 0, 0, 0},
        {ITEM_GUARD_UP, SYS_GUARD_FIRST, 8, 8, 500, 5000, kLabelColour},
    };
    for (const Case& c : cases) {
        reset_object_table();
        play_at(320, 224);
        sys_set(c.level_prop, c.before);
        const int item = take(c.type);
        // Case index from the pointer difference, for the failure messages.
        const int n = static_cast<int>(&c - cases);
        EXPECT_EQ(prop_get(P_TYPE, item), 0) << "case " << n;
        EXPECT_EQ(sys_get(c.level_prop), c.after) << "case " << n;
        EXPECT_EQ(sys_get(SYS_SCORE_FIRST), c.score) << "case " << n;
        const std::vector<int> values = popups(5);
        ASSERT_EQ(values.size(), c.shown ? 1u : 0u) << "case " << n;
        if (c.shown) {
            EXPECT_EQ(shown(values[0]), c.shown);
            EXPECT_EQ(prop_get(P_COLOUR, values[0]), c.colour);
        }
        // The label rises beside it.
        ASSERT_EQ(popups(3).size(), 1u);
        // Every bottle also raises a label showing 176 plus its item type, on layer 22.
        EXPECT_EQ(shown(popups(3)[0]), 176 + c.type);
        EXPECT_EQ(prop_get(P_LAYER, popups(3)[0]), 22);
    }
}

TEST_F(ItemTest, LifeMaxUpFillsLifeUpToOneHundredThenGivesABonus) {
    player_set(0, PL_LIFE_MAX, 90);
    player_set(0, PL_LIFE, 12);
    sys_set(SYS_LIFEMAXUP_FIRST, 4);
    // Max life rises from 90 to 100 and life 12 fills up to it. The count goes from 4 to 5, with
    // no number popup.
    take(ITEM_LIFEMAXUP);
    EXPECT_EQ(player_get(0, PL_LIFE_MAX), 100);
    EXPECT_EQ(player_get(0, PL_LIFE), 100);
    EXPECT_EQ(sys_get(SYS_LIFEMAXUP_FIRST), 5);
    EXPECT_TRUE(popups(5).empty());
    player_set(0, PL_LIFE, 12);
    // At a max of 100, a second one leaves max and count unchanged but still refills life. It
    // scores 10000 with a 10000 popup on layer 24.
    take(ITEM_LIFEMAXUP);
    EXPECT_EQ(player_get(0, PL_LIFE_MAX), 100);
    EXPECT_EQ(player_get(0, PL_LIFE), 100);
    EXPECT_EQ(sys_get(SYS_LIFEMAXUP_FIRST), 5);
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST), 10000);
    ASSERT_EQ(popups(5).size(), 1u);
    EXPECT_EQ(shown(popups(5)[0]), 10000);
    EXPECT_EQ(prop_get(P_LAYER, popups(5)[0]), 24);
}

TEST_F(ItemTest, PoisonHurtsThroughTheInvulnerableTimeButNotThroughInvincibility) {
    player_set(0, PL_LIFE_MAX, 100);
    player_set(0, PL_LIFE, 100);
    player_set(0, PL_INVULNERABLE, 60);
    sys_set(SYS_GUARD_FIRST, 8);
    // Poison takes 34 of 100 life despite 60 frames of PL_INVULNERABLE and guard at level 8. It
    // scores 3000 with a 30000 popup, while with PL_INVINCIBLE set the second one costs nothing.
    take(ITEM_POISON);
    EXPECT_EQ(player_get(0, PL_LIFE), 100 - 34);
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST), 3000);
    EXPECT_EQ(shown(popups(5)[0]), 30000);
    player_set(0, PL_INVINCIBLE, 100);
    take(ITEM_POISON);
    EXPECT_EQ(player_get(0, PL_LIFE), 100 - 34);
}

TEST_F(ItemTest, TheOtherItems) {
    player_set(0, PL_LIFE_MAX, 40);
    player_set(0, PL_LIFE, 3);
    // Recovery fills life from 3 up to the max of 40.
    take(ITEM_RECOVERY);
    EXPECT_EQ(player_get(0, PL_LIFE), 40);

    sys_set(SYS_TIME_LEFT, 59000);
    take(ITEM_TIME_EXTEND);
    EXPECT_EQ(sys_get(SYS_TIME_LEFT), 59999 - 1);  // and the clock ran on in that frame

    sys_set(SYS_LIVES_FIRST, 8);
    // Lives go from 8 to 9. At 9, another extend leaves the lives alone and adds 3000 score
    // instead.
    take(ITEM_LIFE_EXTEND);
    EXPECT_EQ(sys_get(SYS_LIVES_FIRST), 9);
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST), 0);
    take(ITEM_LIFE_EXTEND);
    EXPECT_EQ(sys_get(SYS_LIVES_FIRST), 9);
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST), 3000);

    // Suka adds no score, only its label.
    take(ITEM_SUKA);
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST), 3000);
    EXPECT_EQ(shown(popups(3).back()), 176 + ITEM_SUKA);

    // Invincibility is set to 1000 frames, the music switches to track 2 and tutorial bit 7 is
    // set.
    take(ITEM_MUTEKING);
    EXPECT_EQ(player_get(0, PL_INVINCIBLE), 1000);
    EXPECT_EQ(current_music(), 2);
    EXPECT_TRUE(sys_get(SYS_TUTORIAL_SEEN) & (1 << 7));  // "INVINCIBLE"
}

TEST_F(ItemTest, ATakenMapItemIsGoneFromItsCellForGood) {
    const int item = spawn_actor(96, 96, 9, ACTOR_ITEM);
    prop_set(AP_PARAM, item, ITEM_RANGE_UP);
    // Cell (3, 3) holds (96, 96), cells being 32 pixels wide. It gets the spawn bit and object
    // field 7.
    map_set_cell(3, 3, static_cast<int>(kCellSpawn | (7u << kCellObjectShift)));
    frame();
    EXPECT_TRUE(map_cell(3, 3) & kCellAirBlock);  // walking actors keep off it
    select_object(player_slot(0));
    // The player stands 4 pixels below the item, close enough to take it.
    set_xy(96, 100);
    frame();
    EXPECT_EQ(prop_get(P_TYPE, item), 0);
    EXPECT_EQ(map_cell(3, 3), static_cast<int>(kCellSpawn));  // object field 0, air block gone
    EXPECT_EQ(sys_get(SYS_RANGE_FIRST), 1);
}

TEST_F(ItemTest, AScoreItemOfTypeSixteenCountsTheKillChain) {
    sys_set(SYS_CHAIN, 3);
    player_set(0, PL_LIFE_MAX, 10);
    player_set(0, PL_LIFE, 9);
    // With chain 3, the first score item scores 16 and raises a 160 popup drawn 40 pixels left of
    // the item at 328. It also counts one score item and raises life 9 to the max of 10.
    take(ITEM_SCORE_FIRST);
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST), 16);
    EXPECT_EQ(shown(popups(5)[0]), 160);
    EXPECT_EQ(prop_get(P_X, popups(5)[0]), 328 - 40);
    EXPECT_EQ(sys_get(SYS_SCORE_ITEMS), 1);
    EXPECT_EQ(player_get(0, PL_LIFE), 10);
    EXPECT_TRUE(popups(3).empty());  // no label for score items
    // The last score item adds 64 more, for 16 + 64, and life stays at the max of 10.
    take(ITEM_SCORE_LAST);
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST), 16 + 64);
    EXPECT_EQ(player_get(0, PL_LIFE), 10);
}

TEST_F(ItemTest, ScoreItemsFlyToANearPlayerAndVanishWhenNobodyComes) {
    // Two score items with param 20. The one 100 pixels away flies over and is taken within 40
    // frames for 32 score; the one 400 pixels away stays put.
    const int near = spawn_actor(320 + 100, 224, 9, ACTOR_ITEM);
    prop_set(AP_PARAM, near, 20);
    const int far = spawn_actor(320 + 400, 224, 9, ACTOR_ITEM);
    prop_set(AP_PARAM, far, 20);
    frames(40);
    EXPECT_EQ(prop_get(P_TYPE, near), 0);  // flew over and was taken
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST), 32);
    // At age 244 it starts to blink, and at age 300 it is removed.
    prop_set(P_AGE, far, 244);
    frame();
    EXPECT_EQ(prop_get(AP_BLINK, far), 1);
    prop_set(P_AGE, far, 300);
    frame();
    EXPECT_EQ(prop_get(P_TYPE, far), 0);
    // One on its way never expires.
    const int flying = spawn_actor(320 + 110, 224, 9, ACTOR_ITEM);
    prop_set(AP_PARAM, flying, 20);
    frame();
    // Once bit 0x4000 of its flags is set, even age 400 does not remove it.
    ASSERT_TRUE(prop_get(P_FLAGS, flying) & 0x4000);
    prop_set(P_AGE, flying, 400);
    frame();
    EXPECT_NE(prop_get(P_TYPE, flying), 0);
}

TEST_F(ItemTest, DroppingFifteenFillsTheCentreAndTheFirstTwoRings) {
    // Drops 15 items with param 18 around (640, 480).
    drop_items(640, 480, 15, 18);
    const std::vector<int> items = actors();
    ASSERT_EQ(items.size(), 15u);
    int at[3] = {0, 0, 0};
    for (int item : items) {
        EXPECT_EQ(prop_get(AP_PARAM, item), 18);
        EXPECT_EQ(prop_get(P_Z, item), 8);
        EXPECT_EQ(prop_get(AP_FALL, item), -7);
        const double d = std::sqrt(double(distance2(640, 480, prop_get(P_X, item), prop_get(P_Y, item))));
        // Ring index is the distance divided by 32, rounded; the tolerance allows for both
        // coordinates being truncated.
        const int ring = static_cast<int>(std::lround(d / 32));
        ASSERT_LT(ring, 3);
        EXPECT_NEAR(d, 32 * ring, 1.5);  // both coordinates truncated
        ++at[ring];
    }
    // Rings at 0, 32 and 64 pixels hold 1, 6 and 8 items: 1 + 6 + 8 = 15.
    EXPECT_EQ(at[0], 1);
    EXPECT_EQ(at[1], 6);
    EXPECT_EQ(at[2], 8);
    // A dropped item jumps: up, slowing, and back to the floor.
    int highest = 0;
    // Over 20 frames the first item rises above 20 and lands back at height 0.
    for (int n = 0; n < 20; ++n) {
        frame();
        highest = std::max(highest, prop_get(P_Z, items[0]));
    }
    EXPECT_GT(highest, 20);
    EXPECT_EQ(prop_get(P_Z, items[0]), 0);
}

TEST_F(ItemTest, AHiddenItemJumpsOutOfADugHoleAndTheHoleCloses) {
    // The item under the cell below the player; the dig cursor held on it
    // sparkles.
    const int item = spawn_actor(320, 256, 9, ACTOR_ITEM);
    prop_set(AP_PARAM, item, kParamHidden | ITEM_ATTACK_UP);
    player_set(0, PL_FACING, 6);
    // Holding KEY_C for three frames keeps the cursor on the item. That gives sparkle 30 and
    // tutorial bit 2, and leaves the cell without an air block.
    frames(3, {KEY_C});
    EXPECT_EQ(player_get(0, PL_SPARKLE), 30);
    EXPECT_TRUE(sys_get(SYS_TUTORIAL_SEEN) & (1 << 2));  // "HIDDEN ITEMS"
    EXPECT_EQ(map_cell_at(320, 256) & static_cast<int>(kCellAirBlock), 0);  // it can be dug
    frame({KEY_X});
    // After KEY_X digs, it waits at most 13 frames for the hidden bit to clear.
    for (int n = 0; n < 13 && (prop_get(AP_PARAM, item) & kParamHidden); ++n) frame();
    EXPECT_EQ(prop_get(AP_PARAM, item), ITEM_ATTACK_UP);
    EXPECT_EQ(map_cell_at(320, 256) & static_cast<int>(kCellHole), 0);  // closed at once
    // The item comes out at height 8, with its colour's low byte at 8.
    EXPECT_EQ(prop_get(P_Z, item), 8);
    EXPECT_EQ(prop_get(P_COLOUR, item) & 0xff, 8);  // fading in from nothing
}

TEST_F(ItemTest, OnlyAFirstGenerationBlastUncoversAHiddenItem) {
    const int item = spawn_actor(500, 300, 9, ACTOR_ITEM);
    prop_set(AP_PARAM, item, kParamHidden | ITEM_GUARD_UP);
    // Damage with 2 as the last argument leaves it hidden. After 30 frames, the same damage with 1
    // uncovers it.
    actor_damage(item, 0, 10, 2);
    frame();
    EXPECT_EQ(prop_get(AP_PARAM, item), kParamHidden | ITEM_GUARD_UP);
    frames(30);  // the flash runs out and the level with it
    actor_damage(item, 0, 10, 1);
    frame();
    EXPECT_EQ(prop_get(AP_PARAM, item), ITEM_GUARD_UP);
}
