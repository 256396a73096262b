// The spaceship: rising out of reach, the beam that gives up over a
// blocked cell, captures a player and crushes it after the retract, the
// hole trap, diver drops by danger level, ships drifting apart, the dash,
// the revival of generators and the crash.
#include <set>

#include "actors/generator.h"
#include "actors/leaf.h"
#include "actors/spaceship.h"
#include "support/play_fixture.h"

namespace {

class ShipTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_at(64, 64);
        sys_set(SYS_CHAIN, 1);
    }
    static void player_to(int x, int y) {
        player_set(0, P_X, x);
        player_set(0, P_Y, y);
        player_set(0, P_SUB_X, x * 256);
        player_set(0, P_SUB_Y, y * 256);
    }
    /// A ship at (x, y), already at its hovering height.
    static int ship_at(int x, int y, int z = kShipHover) {
        const int s = spawn_actor(x, y, 9, ACTOR_SPACESHIP);
        select_object(s);
        set_xyz(x, y, z);
        return s;
    }
    static int state(int s) { return prop_get(SP_STATE, s); }
    static int t(int s) { return prop_get(SP_FRAMES, s); }
    /// Frames until the ship's state is `want` (at most limit).
    static bool run_until(int s, int want, int limit = 600) {
        for (int n = 0; n < limit; ++n) {
            if (state(s) == want) return true;
            frame();
        }
        return state(s) == want;
    }
    /// Frames until the ship's next frame is frame `want` of its state; false
    /// when the state changes first.
    static bool to_t(int s, int want) {
        const int st = state(s);
        while (t(s) < want && state(s) == st) frame();
        return state(s) == st && t(s) == want;
    }
    /// Runs the ship into its beam over a player standing 16 pixels below.
    static int beaming_ship() {
        player_to(320, 336);
        const int s = ship_at(320, 320);
        frame();
        EXPECT_EQ(state(s), SHIP_BEAM);
        return s;
    }
};

}  // namespace

TEST_F(ShipTest, ItRisesOutOfReachOfShots) {
    const int s = ship_at(640, 480, 0);
    frame();
    EXPECT_TRUE(prop_get(P_FLAGS, s) & static_cast<int>(kActorCanBeHit));
    frames(8);
    EXPECT_EQ(prop_get(P_Z, s), 9);
    EXPECT_FALSE(prop_get(P_FLAGS, s) & static_cast<int>(kActorCanBeHit));
    EXPECT_FALSE(map_cell_at(640, 480) & static_cast<int>(kCellOccupied));
    frames(200);
    EXPECT_EQ(prop_get(P_Z, s), kShipHover);
    EXPECT_TRUE(sys_get(SYS_TUTORIAL_SEEN) & (1 << 15));  // "SPACESHIP"
}

TEST_F(ShipTest, TheBeamGivesUpAtFortyOverABlockedCell) {
    for (int bits : {static_cast<int>(kCellHole), static_cast<int>(kCellGroundBlock),
                     static_cast<int>(kCellAirBlock), static_cast<int>(kCellActorMark)}) {
        reset_object_table();
        play_at(64, 64);
        map_set_cell(10, 11, bits);  // cell B, below (320, 320)
        const int s = beaming_ship();
        ASSERT_TRUE(to_t(s, 40)) << bits;
        EXPECT_EQ(prop_get(SP_BEAM, s), 0);
        frame();
        EXPECT_EQ(state(s), SHIP_HOVER) << bits;
        EXPECT_EQ(prop_get(SP_BEAM, s), 0);
    }
}

TEST_F(ShipTest, ACapturedPlayerIsCrushedWhenTheRetractingBeamRunsOut) {
    const int s = ship_at(330, 310);  // it settles on the grid
    player_to(330, 330);
    frame();
    ASSERT_EQ(state(s), SHIP_BEAM);
    player_to(64, 64);
    ASSERT_TRUE(to_t(s, 41));
    EXPECT_EQ(prop_get(P_X, s), 320);
    EXPECT_EQ(prop_get(P_Y, s), 288);
    EXPECT_EQ(prop_get(SP_BEAM, s), 3);
    ASSERT_TRUE(to_t(s, 80));
    EXPECT_EQ(prop_get(SP_BEAM, s), 120);
    ASSERT_TRUE(to_t(s, 85));
    player_to(320, 300);  // walks under the beam at t = 85
    frame();
    EXPECT_EQ(player_get(0, PL_ACTION), ACTION_CAPTURED);
    EXPECT_EQ(player_get(0, PL_STUN), 60);
    EXPECT_EQ(prop_get(SP_BEAM, s), 96);
    const int lives = sys_get(SYS_LIVES_FIRST);
    // Held until t = 180, then 32 frames of retracting.
    ASSERT_TRUE(to_t(s, 212));
    EXPECT_EQ(prop_get(SP_BEAM, s), 0);
    EXPECT_EQ(sys_get(SYS_LIVES_FIRST), lives);
    frame();
    EXPECT_EQ(state(s), SHIP_DROP);
    EXPECT_EQ(sys_get(SYS_LIVES_FIRST), lives - 1);  // 200 damage: the life is gone
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_RESPAWN);
}

TEST_F(ShipTest, AHoleUnderTheBeamArmsTheTrapAndFillingItBringsTheShipDown) {
    for (bool fill : {true, false}) {
        reset_object_table();
        play_at(64, 64);
        const int s = beaming_ship();
        ASSERT_TRUE(to_t(s, 50));
        map_mark_at(320, 352, static_cast<int>(kCellHole));  // dug in cell B after t = 40
        ASSERT_TRUE(to_t(s, 90));
        EXPECT_TRUE(prop_get(P_FLAGS, s) & kShipTrapArmed);
        EXPECT_NE(player_get(0, PL_ACTION), ACTION_CAPTURED);  // nobody caught over a hole
        // Filled after the capturing time, or left open.
        ASSERT_TRUE(to_t(s, 120));
        if (fill) map_unmark_at(320, 352, static_cast<int>(kCellHole));
        ASSERT_TRUE(to_t(s, 249));
        frame();
        if (!fill) {
            EXPECT_FALSE(prop_get(P_FLAGS, s) & kShipTrapArmed);
            EXPECT_EQ(state(s), SHIP_BEAM);
            EXPECT_TRUE(run_until(s, SHIP_DROP));
            continue;
        }
        EXPECT_EQ(state(s), SHIP_TRAPPED);
        frames(70);
        EXPECT_LT(prop_get(P_Z, s), 8);  // sunk to the floor: it can be shot
        EXPECT_TRUE(prop_get(P_FLAGS, s) & static_cast<int>(kActorCanBeHit));
        EXPECT_TRUE(run_until(s, SHIP_HOVER_ONLY));
        EXPECT_FALSE(prop_get(P_FLAGS, s) & kShipTrapArmed);
        EXPECT_EQ(objects_with_sprite(928).size(), 15u);  // the harmless double ring
    }
}

TEST_F(ShipTest, ItDropsDiversFasterAtHigherDanger) {
    struct Case {
        int danger, divers;
    } cases[] = {{0, 3}, {20, 8}, {32, 8}};
    for (const Case& c : cases) {
        reset_object_table();
        play_at(64, 64);
        sys_set(SYS_DANGER, c.danger);
        const int s = ship_at(640, 480);
        prop_set(SP_FRAMES, s, 180);  // restless: it drops divers next
        frame();
        ASSERT_EQ(state(s), SHIP_DROP);
        std::set<int> divers;  // by serial number
        for (int n = 0; n <= 150; ++n) {
            frame();
            for (int d : objects_of_type(0x30000008)) {
                EXPECT_EQ(prop_get(AP_PARAM, d), kLeafDiver);
                EXPECT_FALSE(prop_get(P_FLAGS, d) & static_cast<int>(kActorCanBeHit));
                divers.insert(prop_get(P_SERIAL, d));
            }
        }
        EXPECT_EQ(divers.size(), size_t(c.divers)) << c.danger;
        EXPECT_EQ(state(s), SHIP_HOVER);
    }
}

TEST_F(ShipTest, ShipsDriftApartWhileTheyRise) {
    const int a = ship_at(600, 480, 40), b = ship_at(680, 480, 40);
    frames(30);
    EXPECT_LT(prop_get(P_X, a), 600);
    EXPECT_GT(prop_get(P_X, b), 680);
    EXPECT_EQ(prop_get(P_Y, a), 480);
}

TEST_F(ShipTest, HoveringAtRestItDashesTowardItsTarget) {
    player_to(64, 480);
    const int s = ship_at(640, 470);
    frame();
    EXPECT_LT(prop_get(P_VX, s), -1000);  // west, straight along the larger distance
    EXPECT_EQ(prop_get(P_VY, s), 0);
    frames(30);
    EXPECT_LT(prop_get(P_X, s), 600);
}

TEST_F(ShipTest, ABossPartRevivesDestroyedGeneratorsWhenNoEnemyIsLeft) {
    header(0, kMapGeneratorBudget, 0);
    const int g = spawn_actor(320, 480, 9, ACTOR_GENERATOR);
    frame();
    actor_damage(g, 0, 5000, 0);
    frame();
    ASSERT_FALSE(prop_get(P_FLAGS, g) & static_cast<int>(kActorCanBeHit));
    const int s = ship_at(640, 480);
    prop_set_bits(P_FLAGS, s, static_cast<int>(kActorAdopted));
    // Its own first frame counts itself: it has not yet risen out of reach.
    frames(2);
    EXPECT_EQ(state(s), SHIP_REVIVE);
    EXPECT_TRUE(prop_get(P_FLAGS, s) & static_cast<int>(kActorNeverDies));
    frames(40);
    EXPECT_EQ(prop_get(GP_TIMER, g), 0);
    frames(90);  // 40 a frame from t = 40 to 129: 3600 reached
    frame();
    EXPECT_TRUE(prop_get(P_FLAGS, g) & static_cast<int>(kActorCanBeHit));
    EXPECT_TRUE(run_until(s, SHIP_HOVER_ONLY, 30));
}

TEST_F(ShipTest, ABossPartCrashesWithItsDeathEffectsAndAPlainShipDiesAtOnce) {
    const int plain = ship_at(320, 480, 0);
    actor_damage(plain, 0, 5000, 0);
    frame();
    EXPECT_EQ(prop_get(P_TYPE, plain), 0);
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST), 80);

    const int boss = ship_at(640, 480, 0);
    prop_set_bits(P_FLAGS, boss, static_cast<int>(kActorAdopted | kActorNeverDies));
    actor_damage(boss, 0, 5000, 0);
    frame();
    EXPECT_EQ(state(boss), SHIP_DYING);
    EXPECT_TRUE(run_until(boss, SHIP_DYING + 1000, 400) || prop_get(P_TYPE, boss) == 0);
    EXPECT_EQ(prop_get(P_TYPE, boss), 0);
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST), 80);  // no kill score for a boss part
}
