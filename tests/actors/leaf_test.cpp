// Leaf actors and pumpkins: the first frame with the variants, walking and
// the choice of direction, the attack decision with range, aim and sight,
// the explosion and the survivor's rhythm, holes with burial and climbing
// out, flying leaves turning into divers, freezing while the player waits,
// and pumpkins bursting by day.
#include <cmath>

#include "actors/blast.h"
#include "actors/leaf.h"
#include "support/play_fixture.h"
#include "world/game_math.h"

namespace {

class LeafTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_at(96, 96);
        sys_set(SYS_CHAIN, 1);
        player_set(0, PL_LIFE, 100);
        player_set(0, PL_LIFE_MAX, 100);
    }
    static void player_to(int x, int y) {
        player_set(0, P_X, x);
        player_set(0, P_Y, y);
        player_set(0, P_SUB_X, x * 256);
        player_set(0, P_SUB_Y, y * 256);
    }
    /// A leaf actor of param at (x, y) (a cell centre).
    static int leaf_at(int x, int y, int param, int type = ACTOR_LEAF) {
        const int a = spawn_actor(x, y, 9, type);
        prop_set(AP_PARAM, a, param);
        return a;
    }
    /// The same, holding still: a walk of no speed along direction.
    static int still_leaf_at(int x, int y, int param, int direction) {
        const int a = leaf_at(x, y, param);
        prop_set(LP_DIRECTION, a, direction);
        prop_set(LP_WALK, a, 100000);
        return a;
    }
    static std::vector<int> blasts() { return objects_of_type(kBlastType); }
    static bool alive(int slot, int type = 0x30000008) { return prop_get(P_TYPE, slot) == type; }
};

}  // namespace

TEST_F(LeafTest, TheFirstFrameLoadsTheSubtypeAndTheVariant) {
    struct Case {
        int param, hp, flags;
    } cases[] = {
        {0x00, 240, 0x800000},  {0x05, 960, 0x800000},  // subtypes 5 and 7: four times
        {0x10, 240, 0x800000},  // quick
        {0x20, 240, 0x800100},  // blast-only
        {0x30, 1920, 0x800200},  // tough: eight times, never falls
        {0x70, 240, 0x800200},  // a tough survivor keeps single hit points
        {0x37, 7680, 0x800200},  // both
    };
    for (const Case& c : cases) {
        const int a = still_leaf_at(640, 640, c.param, 1);
        frame();
        EXPECT_EQ(prop_get(P_HP, a), c.hp) << c.param;
        EXPECT_EQ(prop_get(P_HP_MAX, a), c.hp) << c.param;
        EXPECT_EQ(prop_get(P_FLAGS, a), c.flags) << c.param;
        const LeafSubtype& row = kLeafSubtypes[c.param & 15];
        EXPECT_EQ(prop_get(LP_RANGE, a), row.range);
        EXPECT_EQ(prop_get(AP_DAMAGE, a), row.damage);
        EXPECT_EQ(prop_get(LP_WINDUP, a), row.windup);
        EXPECT_EQ(prop_get(LP_AIM, a), row.aim);
        prop_set_bits(P_FLAGS, a, static_cast<int>(kFlagRemove));
        frame();
    }
    // The table's patterns are what the blast patterns lay out.
    for (int s = 0; s < kLeafSubtypeCount; ++s)
        EXPECT_EQ(kLeafSubtypes[s].pattern, pattern_kind(s, BLAST_HOSTILE)) << s;
}

TEST_F(LeafTest, ItWalksCellsAlongFreeWaysAndNeverOffTheMap) {
    // A corridor of ground blocks along row 5, closed at column 30 and open
    // at the map's east end.
    for (int c = 0; c < 40; ++c) {
        map_set_cell(c, 4, static_cast<int>(kCellGroundBlock));
        map_set_cell(c, 6, static_cast<int>(kCellGroundBlock));
    }
    map_set_cell(30, 5, static_cast<int>(kCellGroundBlock));
    const int a = leaf_at(1120, 160, 0x10);  // quick: 2 pixels a frame
    int turns = 0, last = 0;
    for (int n = 0; n < 2000; ++n) {
        frame();
        ASSERT_TRUE(alive(a));
        EXPECT_EQ(prop_get(P_Y, a), 160);  // never into the walls
        // Nor out through the open ends: the cell under it stays on the map.
        EXPECT_FALSE(map_cell_at(prop_get(P_X, a), 160) & static_cast<int>(kCellOutsideMark));
        EXPECT_GT(prop_get(P_X, a), 30 * 32);
        EXPECT_LE(prop_get(LP_WALK, a), 64);  // 1 to 4 cells of 16 frames
        if (prop_get(LP_DIRECTION, a) != last) ++turns, last = prop_get(LP_DIRECTION, a);
        EXPECT_EQ(prop_get(LP_SPEED, a), 2);
    }
    EXPECT_GT(turns, 4);  // it turns back at the ends
}

TEST_F(LeafTest, ASubtypeZeroNextToThePlayerExplodesOnTheFollowingFrame) {
    player_to(320, 248);
    const int a = leaf_at(320, 256, 0);
    frame();
    EXPECT_TRUE(alive(a));
    EXPECT_EQ(prop_get(LP_ATTACK, a), 1);
    EXPECT_EQ(prop_get(LP_TARGET, a), 0);
    EXPECT_TRUE(blasts().empty());
    frame();
    EXPECT_FALSE(alive(a));
    // A hostile ring: the centre and six blasts at radius 32.
    const std::vector<int> made = blasts();
    ASSERT_EQ(made.size(), 7u);
    int on_ring = 0;
    for (int b : made) {
        const double d = std::sqrt(double(distance2(320, 256, prop_get(P_X, b), prop_get(P_Y, b))));
        on_ring += std::fabs(d - 32) <= 1.5;
        EXPECT_EQ(prop_get(B_DAMAGE, b), 8);
    }
    EXPECT_EQ(on_ring, 6);
    EXPECT_EQ(sys_get(SYS_SHAKE), 16 - 1);
    frames(2);
    EXPECT_EQ(player_get(0, PL_LIFE), 100 - 8);  // danger 0 + damage 8
}

TEST_F(LeafTest, ASubtypeFourSeesOnlyAlongItsWayAndNotThroughAirBlocks) {
    struct Case {
        int px, py;
        bool block;
        bool attacks;
    } cases[] = {
        {420, 320, false, true},  // 100 pixels ahead
        {320, 420, false, false},  // 100 pixels below: outside 27000 of aim
        {420, 320, true, false},  // an air block between
        {450, 320, false, false},  // beyond its range of 120
        {410, 345, false, true},  // 15 degrees off: within the aim
    };
    for (const Case& c : cases) {
        reset_object_table();
        play_at(c.px, c.py);
        if (c.block) map_set_cell(12, 10, static_cast<int>(kCellAirBlock));
        const int a = still_leaf_at(320, 320, 4, 1);  // walking right
        prop_set(AP_ATTACKER, a, kNoAttacker);
        frame();
        EXPECT_EQ(prop_get(LP_ATTACK, a) > 0, c.attacks) << c.px << "," << c.py;
        // Only an attack takes the player as its target (and last attacker).
        EXPECT_EQ(prop_get(LP_TARGET, a), c.attacks ? 0 : kNoAttacker) << c.px << "," << c.py;
        if (c.attacks) {
            EXPECT_EQ(objects_with_sprite(197).size(), 1u);  // the warning
            EXPECT_FALSE(prop_get(P_FLAGS, a) & static_cast<int>(kActorCanBeHit));
            // Twenty frames of wind-up, then the line of blasts.
            frames(20);
            EXPECT_TRUE(alive(a));
            frame();
            EXPECT_FALSE(alive(a));
            EXPECT_FALSE(blasts().empty());
        }
    }
}

TEST_F(LeafTest, ASurvivorExplodesEverySixtyTwoFramesWhileThePlayerStays) {
    player_to(348, 320);  // in the next cell, 28 pixels away
    const int a = still_leaf_at(320, 320, kLeafSurvives, 1);
    std::vector<int> explosions;
    for (int n = 0; n < 300; ++n) {
        player_set(0, PL_INVULNERABLE, 0);
        player_set(0, PL_LIFE, 100);
        frame();
        ASSERT_TRUE(alive(a));
        if (prop_get(AP_COOLDOWN, a) == 60) explosions.push_back(n);
        // Living on, it can be shot again.
        if (prop_get(LP_ATTACK, a) == 0) {
            EXPECT_TRUE(prop_get(P_FLAGS, a) & static_cast<int>(kActorCanBeHit));
        }
    }
    ASSERT_GE(explosions.size(), 4u);
    for (size_t i = 1; i < explosions.size(); ++i) EXPECT_EQ(explosions[i] - explosions[i - 1], 62);
}

TEST_F(LeafTest, HolesTrapThemForThreeHundredFramesOrBuryThemForABonus) {
    struct Case {
        int trapped_frames;
        bool filled;
        int bonus;
    } cases[] = {{250, true, 30}, {20, true, 10}, {299, false, 0}};
    for (const Case& c : cases) {
        reset_object_table();
        play_at(96, 96);
        map_mark_at(640, 320, static_cast<int>(kCellHole));
        const int a = still_leaf_at(640, 320, 0x25, 1);
        frame();
        ASSERT_TRUE(prop_get(P_FLAGS, a) & kLeafInHole);
        EXPECT_FALSE(prop_get(P_FLAGS, a) & static_cast<int>(kActorCanBeHit));
        EXPECT_TRUE(map_cell_at(640, 320) & static_cast<int>(kCellActorMark));
        EXPECT_TRUE(sys_get(SYS_TUTORIAL_SEEN) & (1 << 9));  // "DIG HOLE"
        frames(c.trapped_frames);
        if (c.filled) {
            map_unmark_at(640, 320, static_cast<int>(kCellHole));
            frame();
            EXPECT_FALSE(alive(a));
            EXPECT_EQ(sys_get(SYS_SCORE_FIRST), c.bonus);
            const std::vector<int> seeds = objects_of_type(0x30000006);
            ASSERT_EQ(seeds.size(), 1u);
            EXPECT_EQ(prop_get(AP_PARAM, seeds[0]), 0x25);  // its pattern goes on
            EXPECT_TRUE(map_cell_at(640, 320) & static_cast<int>(kCellAirBlock));
            EXPECT_TRUE(sys_get(SYS_TUTORIAL_SEEN) & (1 << 12));  // "BLAST ATTACK"
            bool popup = false;
            for (int s : objects_with_sprite(5)) popup = popup || prop_get(64, s) == c.bonus * 10;
            EXPECT_TRUE(popup);
        } else {
            // Still in it; one frame more and it climbs out, the hole gone.
            EXPECT_TRUE(prop_get(P_FLAGS, a) & kLeafInHole);
            frame();
            EXPECT_FALSE(prop_get(P_FLAGS, a) & kLeafInHole);
            EXPECT_TRUE(prop_get(P_FLAGS, a) & static_cast<int>(kActorCanBeHit));
            EXPECT_EQ(map_cell_at(640, 320) & static_cast<int>(kCellHole | kCellActorMark), 0);
            EXPECT_EQ(prop_get(P_Z, a), 8);
        }
    }
}

TEST_F(LeafTest, ToughLeavesAndPumpkinsWalkOverHoles) {
    map_mark_at(640, 320, static_cast<int>(kCellHole));
    map_mark_at(640, 480, static_cast<int>(kCellHole));
    const int tough = still_leaf_at(640, 320, 0x30, 1);
    const int pumpkin = leaf_at(640, 480, 0, ACTOR_PUMPKIN);
    prop_set(LP_WALK, pumpkin, 100000);
    frames(3);
    EXPECT_FALSE(prop_get(P_FLAGS, tough) & kLeafInHole);
    EXPECT_FALSE(prop_get(P_FLAGS, pumpkin) & kLeafInHole);
}

TEST_F(LeafTest, AFlyingLeafDivesAtANearPlayerAndBlowsUpOnLanding) {
    player_to(96, 96);
    const int a = still_leaf_at(320, 320, 0x13, 1);  // a quick flyer
    frames(70);
    EXPECT_EQ(prop_get(P_Z, a), 64);
    EXPECT_EQ(prop_get(AP_PARAM, a), 0x13);
    player_to(320, 250);  // within 80 pixels
    frame();
    EXPECT_EQ(prop_get(AP_PARAM, a), 0x1f);  // a diver of the same variant
    EXPECT_FALSE(prop_get(P_FLAGS, a) & static_cast<int>(kActorCanBeHit));
    player_to(96, 96);
    int landed = -1;
    for (int n = 0; n < 300 && alive(a); ++n) {
        frame();
        if (landed < 0 && prop_get(P_Z, a) == 0) landed = n;
    }
    EXPECT_GT(landed, 0);
    EXPECT_FALSE(alive(a));
    EXPECT_FALSE(blasts().empty());  // a diver always attacks when it lands
}

TEST_F(LeafTest, EverythingButDiversStandsStillWhileThePlayerWaits) {
    const int walker = leaf_at(640, 320, 0);
    const int diver = leaf_at(640, 480, 13);
    select_object(diver);
    set_xyz(640, 480, 100);
    frame();
    sys_set(SYS_PHASE, PHASE_RESPAWN);
    player_set(0, PL_STUN, 1000);
    const int x = prop_get(P_X, walker), y = prop_get(P_Y, walker), z = prop_get(P_Z, diver);
    frames(100);
    EXPECT_EQ(prop_get(P_X, walker), x);
    EXPECT_EQ(prop_get(P_Y, walker), y);
    EXPECT_LT(prop_get(P_Z, diver), z);
}

TEST_F(LeafTest, PumpkinsWalkAtDawnAndBurstWhenMorningComes) {
    sys_set(SYS_SCHEME_OVERRIDE, 1);
    std::vector<int> pumpkins;
    for (int k = 0; k < 3; ++k) pumpkins.push_back(leaf_at(320 + 96 * k, 480, k, ACTOR_PUMPKIN));
    frames(60);
    for (int p : pumpkins) EXPECT_TRUE(alive(p, 0x3000000b));
    sys_set(SYS_SCHEME_OVERRIDE, 2);
    frames(2);
    for (int p : pumpkins) EXPECT_FALSE(alive(p, 0x3000000b));
    EXPECT_EQ(blasts().size(), 3u);  // one hostile blast each
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST), 0);
}

TEST_F(LeafTest, TurnsOntoAgreesWithTurnToward) {
    for (int a : {0, 1, 27000, 107999, 108000, 108001, 200000, 215999, -5, 216005})
        for (int target : {0, 54000, 108000, 162000, 215999, -54000})
            for (int n : {0, 2, 26999, 27000, 36000, 107999, 108000, 216000})
                EXPECT_EQ(turns_onto(a, target, n), turn_toward(a, target, n) == target)
                    << a << " " << target << " " << n;
}
