// The player's fight: volleys by ATTACK level, digging and filling on a
// fresh SUBACTION, the dig cursor, shots hitting, stopping and expiring,
// and damage with guard, invincibility and lost lives.
#include <algorithm>

#include "support/play_fixture.h"
#include "world/game_math.h"

namespace {

class PlayerActionTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_at(320, 224);
    }
    /// Headings of the live shots, relative to the facing, sorted.
    static std::vector<int> shot_angles(int facing) {
        std::vector<int> out;
        for (int s : objects_of_type(0x2000000c)) out.push_back(prop_get(P_HEADING, s) - facing * 9000);
        std::sort(out.begin(), out.end());
        return out;
    }
    static void kill_shots() {
        for (int s : objects_of_type(0x2000000c)) kill_object(s);
    }
};

}  // namespace

TEST_F(PlayerActionTest, VolleySpreadsByAttackLevel) {
    struct Case {
        int attack;
        std::vector<int> angles;
    } cases[] = {
        {0, {-9000, 0, 9000}},
        {1, {-13500, -4500, 4500, 13500}},  // the middle of the fan has no shot
        {8, {-45000, -36000, -27000, -18000, -9000, 0, 9000, 18000, 27000, 36000, 45000}},
    };
    for (const Case& c : cases) {
        kill_shots();
        player_set(0, PL_FACING, 6);
        player_set(0, PL_ACTION_TIMER, 0);
        sys_set(SYS_ATTACK_FIRST, c.attack);
        sys_set(SYS_RANGE_FIRST, 2);
        frame({KEY_Z});
        EXPECT_EQ(shot_angles(6), c.angles) << "attack " << c.attack;
        EXPECT_EQ(player_get(0, PL_ACTION_TIMER), 6);
        EXPECT_EQ(player_get(0, PL_ACTION), ACTION_NONE);
        const int shot = objects_of_type(0x2000000c)[0];
        EXPECT_EQ(prop_get(28, shot), 14);  // 12 + RANGE
        EXPECT_EQ(prop_get(P_SPEED, shot), 3072);
    }
    // One volley every 6 frames while SHOT is held.
    kill_shots();
    sys_set(SYS_ATTACK_FIRST, 0);
    frames(12, {KEY_Z});
    EXPECT_EQ(objects_of_type(0x2000000c).size(), 6u);
}

TEST_F(PlayerActionTest, FreshSubactionDigsOrFillsAndShotPlusDirectionDoesNothing) {
    // Facing down: the target is the cell below, (10, 8).
    struct Case {
        std::initializer_list<int> keys;
        uint32_t cell;
        int action;
        size_t shots;
    } cases[] = {
        {{KEY_X}, 0, ACTION_DIGGING, 0},
        {{KEY_X, KEY_Z}, 0, ACTION_DIGGING, 0},             // fills or digs, no volley that frame
        {{KEY_X, KEY_Z, KEY_C}, 0, ACTION_NONE, 0},        // SHOT and DIRECTION: nothing at all
        {{KEY_X}, kCellHole | kCellOccupied, ACTION_FILLING, 0},  // any hole fills
        {{KEY_X}, kCellWall, ACTION_NONE, 0},
        {{KEY_X}, kCellAirBlock, ACTION_NONE, 0},
        {{KEY_X}, kCellOccupied, ACTION_NONE, 0},
        {{KEY_X}, kCellActorMark, ACTION_NONE, 0},
        {{KEY_X}, kCellBlastGuard, ACTION_DIGGING, 0},
    };
    for (const Case& c : cases) {
        play_at(320, 224);
        map_set_cell(10, 8, static_cast<int>(c.cell));
        frame(c.keys);
        EXPECT_EQ(player_get(0, PL_ACTION), c.action) << "case " << (&c - cases);
        EXPECT_EQ(objects_of_type(0x2000000c).size(), c.shots) << "case " << (&c - cases);
        if (c.action == ACTION_FILLING) {
            EXPECT_EQ(map_cell(10, 8) & 1, 0);
        }
    }
}

TEST_F(PlayerActionTest, TheHoleOpensOnTheThirteenthFrameAndHeldSubactionDoesNotDigAgain) {
    frame({KEY_X});  // the press: frame 0
    for (int n = 1; n <= 12; ++n) {
        frame({KEY_X});
        ASSERT_EQ(map_cell(10, 8) & 1, 0) << "frame " << n;
    }
    frame({KEY_X});  // the 13th frame after the press
    EXPECT_EQ(map_cell(10, 8) & 1, 1);
    EXPECT_EQ(player_get(0, PL_ACTION), ACTION_NONE);
    frames(3, {KEY_X});
    EXPECT_EQ(player_get(0, PL_ACTION), ACTION_NONE);  // held: no new fill
    frame({KEY_X, KEY_Z});
    EXPECT_EQ(objects_of_type(0x2000000c).size(), 3u);  // but volleys
}

TEST_F(PlayerActionTest, CursorGlidesWhileHoldingAndJumpsWhileWalking) {
    frame({KEY_C});  // the first frame of holding jumps onto the cell in front
    EXPECT_EQ(player_get(0, PL_CURSOR_X), 320);
    EXPECT_EQ(player_get(0, PL_CURSOR_Y), 256);
    player_set(0, PL_FACING, 0);  // now the cell to the right: (352, 224)
    frame({KEY_C});
    EXPECT_EQ(player_get(0, PL_CURSOR_X), 324);
    EXPECT_EQ(player_get(0, PL_CURSOR_Y), 252);
    frame({KEY_RIGHT});  // walking: jumps
    EXPECT_EQ(player_get(0, PL_CURSOR_HOLD), 0);
    EXPECT_EQ(player_get(0, PL_CURSOR_X), 352);
}

TEST_F(PlayerActionTest, ShotsHitTheLastTouchedActorStopOnGuardsAndExpire) {
    // A leaf actor (240 hit points, radius 24) with nothing of its own to do.
    const int actor = spawn_actor(320 + 16 + 40, 224, 9, ACTOR_LEAF);
    spawn_shot(320, 224, 0, 12, 0, 1);
    frames(3);
    EXPECT_EQ(prop_get(P_HP, actor), 240 - 80);
    EXPECT_EQ(prop_get(AP_ATTACKER, actor), 0);
    EXPECT_EQ(prop_get(AP_HIT_FLASH, actor), 30 - 3);  // hit in the first frame, counted down in each
    EXPECT_TRUE(sys_get(SYS_FLAGS) & kSysFlagPlainHit);
    EXPECT_TRUE(objects_of_type(0x2000000c).empty());  // a plain shot stops at the first hit

    kill_object(actor);
    map_set_cell(13, 7, static_cast<int>(kCellBlastGuard));
    spawn_shot(320, 224, 0, 30, 0, 1);
    frames(5);
    EXPECT_EQ(objects_of_type(0x2000000c).size(), 1u);
    frame();  // at x = 408, on the guard
    EXPECT_TRUE(objects_of_type(0x2000000c).empty());

    spawn_shot(320, 224, kHalfTurn, 5, 0, 2);
    frames(5);
    EXPECT_EQ(objects_of_type(0x2000000c).size(), 1u);
    frame();
    EXPECT_TRUE(objects_of_type(0x2000000c).empty());
}

TEST_F(PlayerActionTest, DamageLessGuardInvincibilityAndTheLastLife) {
    struct Case {
        int guard, invincible, life, damage, life_after, invulnerable_after;
    } cases[] = {
        {0, 0, 10, 3, 7, 120},
        {8, 0, 10, 8, 8, 120},   // an 8-point hit at GUARD 8 still costs 2
        {0, 50, 10, 30, 10, 0},  // invincible: nothing at all
    };
    for (const Case& c : cases) {
        sys_set(SYS_GUARD_FIRST, c.guard);
        player_set(0, PL_INVINCIBLE, c.invincible);
        player_set(0, PL_LIFE, c.life);
        player_set(0, PL_INVULNERABLE, 0);
        player_damage(0, c.damage);
        EXPECT_EQ(player_get(0, PL_LIFE), c.life_after) << "case " << (&c - cases);
        EXPECT_EQ(player_get(0, PL_INVULNERABLE), c.invulnerable_after) << "case " << (&c - cases);
    }
    EXPECT_EQ(objects_with_sprite(190).size(), 2u);  // a popup for each hit
    player_set(0, PL_INVINCIBLE, 0);
    sys_set(SYS_GUARD_FIRST, 0);
    sys_set(SYS_LIVES_FIRST, 1);
    sys_set(SYS_DANGER, 3);
    player_damage(0, 50);
    EXPECT_EQ(player_get(0, PL_LIFE), 0);
    EXPECT_EQ(player_get(0, PL_STUN), 120);
    EXPECT_EQ(player_get(0, PL_INVULNERABLE), 240);
    EXPECT_EQ(sys_get(SYS_LIVES_FIRST), 0);
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_RESPAWN);
    EXPECT_EQ(sys_get(SYS_DANGER), 0);
    // The wait ends without lives: the director ends the game.
    frames(125);
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_ENDING);
}
