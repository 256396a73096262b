// Blasts: their delay and timing, friendly blasts hurting actors and hostile
// ones players, the patterns with their wall rules, the blast seed, and a
// chain from a seed through actors one generation after another.
#include <cmath>

#include "actors/blast.h"
#include "support/play_fixture.h"
#include "world/game_math.h"

namespace {

class BlastTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_at(320, 224);
        sys_set(SYS_CHAIN, 1);
    }
    static std::vector<int> blasts() { return objects_of_type(kBlastType); }
    static bool hidden(int slot) { return prop_get(P_FLAGS, slot) & static_cast<int>(kFlagNoDraw); }
    static int visible_blasts() {
        int n = 0;
        for (int b : blasts()) n += !hidden(b);
        return n;
    }
    /// Blasts at distance r of (x, y), give or take the truncation of both
    /// coordinates.
    static int blasts_at_distance(int x, int y, int r) {
        int n = 0;
        for (int b : blasts()) {
            const double d = std::sqrt(double(distance2(x, y, prop_get(P_X, b), prop_get(P_Y, b))));
            n += std::fabs(d - r) <= 1.5;
        }
        return n;
    }
    /// A stand-in actor at (x, y) whose pattern is param.
    static int actor_at(int x, int y, int param) {
        const int a = spawn_actor(x, y, 9, ACTOR_TARGET);
        prop_set(AP_PARAM, a, param);
        return a;
    }
};

}  // namespace

TEST_F(BlastTest, ABlastWaitsHiddenForItsDelayThenShowsForThirtyTwoFrames) {
    const int b = spawn_blast(100, 100, BLAST_FRIENDLY, 8);
    ASSERT_GT(b, 0);
    EXPECT_EQ(prop_get(P_Z, b), 148);  // its depth line
    EXPECT_EQ(prop_get(P_SPRITE, b), 944);
    frames(7);
    EXPECT_TRUE(hidden(b));
    frame();
    EXPECT_FALSE(hidden(b));
    EXPECT_EQ(prop_get(P_FLAGS, b) & 0x20008000, 0x20008000);  // animated, depth-sorted
    frames(31);
    EXPECT_EQ(prop_get(P_TYPE, b), kBlastType);
    frame();
    EXPECT_EQ(prop_get(P_TYPE, b), 0);
    // Harmless blasts are plain effects; a full table gives -1.
    EXPECT_EQ(prop_get(P_TYPE, spawn_blast(0, 0, BLAST_HARMLESS, 0)), 0x60000000);
    EXPECT_EQ(prop_get(B_DAMAGE, spawn_blast(0, 0, BLAST_HOSTILE, 0)), 8);
    for (int s = alloc_slot(); s > 0; s = alloc_slot()) prop_set(P_TYPE, s, 0x60000000);
    EXPECT_EQ(spawn_blast(0, 0, BLAST_FRIENDLY, 0), -1);
}

TEST_F(BlastTest, AFriendlyBlastHurtsTheActorItSitsOnEveryFrameAndReachesItems) {
    const int target = spawn_actor(500, 300, 9, ACTOR_TARGET);  // blast-only: damage + level a hit
    const int item = spawn_actor(500, 300, 9, ACTOR_ITEM);
    const int b = spawn_blast(500, 300, BLAST_FRIENDLY, 0);
    prop_set(B_LEVEL, b, 1);
    prop_set(B_DAMAGE, b, 10);
    frames(40);
    EXPECT_EQ(prop_get(P_HP, target), 3200 - 32 * 11);
    EXPECT_EQ(prop_get(P_HP, item), 999999 - 32 * 10);
    // The centre blast of a friendly pattern has neither level nor damage:
    // it does nothing at all.
    spawn_blast(500, 300, BLAST_FRIENDLY, 0);
    frames(5);
    EXPECT_EQ(prop_get(P_HP, target), 3200 - 32 * 11);
}

TEST_F(BlastTest, AHostileBlastHurtsAPlayerItTouchesDuringItsFirstSixteenFrames) {
    player_set(0, PL_LIFE, 50);
    player_set(0, PL_LIFE_MAX, 50);
    sys_set(SYS_DANGER, 2);
    const int late = spawn_blast(320, 224, BLAST_HOSTILE, 5);
    frames(5);
    EXPECT_EQ(player_get(0, PL_LIFE), 50);
    frame();
    EXPECT_EQ(player_get(0, PL_LIFE), 50 - (2 + 8));
    EXPECT_EQ(player_get(0, PL_INVULNERABLE), 120);
    frames(20);
    EXPECT_EQ(prop_get(B_ACTIVE_FRAMES, late), 16);
}

TEST_F(BlastTest, AFriendlyRingOpensAwayFromThePlayerAndSkipsWalls) {
    const int a = actor_at(400, 224, 0);  // the player stands to its left
    blast_pattern(a, 0, 0, BLAST_FRIENDLY, 10, 1);
    std::vector<int> made = blasts();
    ASSERT_EQ(made.size(), 7u);  // the centre and the hexagon
    EXPECT_EQ(prop_get(B_LEVEL, made[0]), 0);  // the centre does nothing
    EXPECT_GT(prop_get(P_X, made[1]), 400 + 30);
    EXPECT_NEAR(prop_get(P_Y, made[1]), 224, 1);
    EXPECT_EQ(prop_get(B_LEVEL, made[1]), 1);
    EXPECT_EQ(prop_get(B_DAMAGE, made[1]), 10);
    EXPECT_EQ(blasts_at_distance(400, 224, 32), 6);
    // A wall cell on the right: that corner is left out.
    for (int b : made) kill_object(b);
    map_set_cell(14, 7, static_cast<int>(kCellAirBlock));  // under (432, 224)
    blast_pattern(a, 0, 0, BLAST_FRIENDLY, 10, 1);
    EXPECT_EQ(blasts_at_distance(400, 224, 32), 5);
}

TEST_F(BlastTest, AFriendlyCrossArmStopsAtItsSecondWallAndAHostileOneIgnoresWalls) {
    // The actor at (320, 224) with walls filling the row to its right; the
    // player to its left, so the friendly cross's first (and fifth) arm
    // runs right into the walls.
    const int a = actor_at(320, 224, 1);
    select_object(player_slot(0));
    set_xy(200, 224);
    for (int column = 11; column < 16; ++column) map_set_cell(column, 7, static_cast<int>(kCellAirBlock));
    auto right_arm = [] {
        int n = 0;
        for (int b : blasts()) n += prop_get(P_Y, b) == 224 && prop_get(P_X, b) > 320;
        return n;
    };
    blast_pattern(a, 0, 1, BLAST_FRIENDLY, 10, 1);
    EXPECT_EQ(right_arm(), 2);  // the first wall point in each of the two arms, then the end
    EXPECT_EQ(blasts().size(), 2u + 3 * 3);  // the three free arms are whole
    for (int b : blasts()) kill_object(b);
    blast_pattern(a, 0, 1, BLAST_HOSTILE, 10, 0);
    EXPECT_EQ(right_arm(), 3);
    EXPECT_EQ(blasts().size(), 5u * 3);  // the fifth arm repeats the first
}

TEST_F(BlastTest, AHostileLineIsSixteenBlastsGoingOffEightFramesApart) {
    const int a = actor_at(320, 64, 4);
    select_object(player_slot(0));
    set_xy(320, 600);
    blast_pattern(a, 0, 4, BLAST_HOSTILE, 12, 0);
    const std::vector<int> made = blasts();
    ASSERT_EQ(made.size(), 16u);
    for (size_t j = 0; j < made.size(); ++j) {
        EXPECT_EQ(prop_get(P_X, made[j]), 320);
        EXPECT_EQ(prop_get(P_Y, made[j]), 64 + 24 * static_cast<int>(j + 1));
        EXPECT_EQ(prop_get(B_DAMAGE, made[j]), 12);
    }
    frame();
    EXPECT_EQ(visible_blasts(), 1);
    frames(8);
    EXPECT_EQ(visible_blasts(), 2);
    frames(8);
    EXPECT_EQ(visible_blasts(), 3);
}

TEST_F(BlastTest, EncirclingRingsCloseRoundThePlayerWithMarkers) {
    const int a = actor_at(420, 224, 10);  // the player 100 pixels to its left
    blast_pattern(a, 0, 10, BLAST_HOSTILE, 20, 0);
    EXPECT_EQ(blasts_at_distance(420, 224, 100), 18);
    EXPECT_EQ(blasts_at_distance(420, 224, 132), 24);
    EXPECT_EQ(objects_with_sprite(0x2001e09).size(), 18u + 24u);
    EXPECT_EQ(objects_of_type(kBurstType).size(), 1u);
    frames(60);
    EXPECT_EQ(visible_blasts(), 18);  // the first ring; the centre went at 32
    frames(8);
    EXPECT_EQ(visible_blasts(), 18 + 24);
}

TEST_F(BlastTest, TheTargetedRingGoesOffAroundThePlayerAfterAWarning) {
    const int a = actor_at(500, 224, 9);
    blast_pattern(a, 0, 9, BLAST_HOSTILE, 12, 0);
    EXPECT_EQ(blasts_at_distance(320, 224, 32), 6);
    EXPECT_EQ(blasts_at_distance(320, 224, 0), 1);
    EXPECT_EQ(blasts_at_distance(500, 224, 0), 1);
    EXPECT_EQ(objects_with_sprite(0x2001e09).size(), 1u);
    frames(59);
    EXPECT_EQ(visible_blasts(), 0);  // the actor's own has come and gone
    frame();
    EXPECT_EQ(visible_blasts(), 1 + 3);  // the centre and the first half of the ring
}

TEST_F(BlastTest, PatternsByParam) {
    struct Case {
        int c, type;
        BlastPatternKind kind;
    } cases[] = {
        {0, BLAST_HOSTILE, PATTERN_RING},          {13, BLAST_HOSTILE, PATTERN_RING},
        {7, BLAST_HOSTILE, PATTERN_CROSS},         {4, BLAST_FRIENDLY, PATTERN_LINE},
        {14, BLAST_FRIENDLY, PATTERN_DOUBLE_RING}, {8, BLAST_HOSTILE, PATTERN_LINE_DOUBLE_RING},
        {8, BLAST_FRIENDLY, PATTERN_RING},         {11, BLAST_FRIENDLY, PATTERN_RING},
        {9, BLAST_HOSTILE, PATTERN_TARGETED_RING}, {9, BLAST_HARMLESS, PATTERN_RING},
        {10, BLAST_HOSTILE, PATTERN_ENCIRCLING},   {10, BLAST_FRIENDLY, PATTERN_RING},
    };
    for (const Case& c : cases) EXPECT_EQ(pattern_kind(c.c, c.type), c.kind) << c.c << " " << c.type;
}

TEST_F(BlastTest, TouchingASeedBouncesThePlayerAndSetsOffItsPattern) {
    sys_set(SYS_ATTACK_FIRST, 2);
    player_set(0, PL_STUN, 40);  // a stunned player still sets it off
    const int seed = spawn_actor(330, 224, 9, ACTOR_BLAST_SEED);
    prop_set(AP_PARAM, seed, 0x25);  // pattern 5: a double ring
    frame();
    EXPECT_EQ(prop_get(P_TYPE, seed), 0);
    EXPECT_EQ(player_get(0, PL_ACTION), ACTION_BOUNCED);
    EXPECT_EQ(player_get(0, PL_ACTION_TIMER), 32);  // the player moved before the seed
    EXPECT_EQ(sys_get(SYS_SHAKE), 30 - 1);
    const std::vector<int> made = blasts();
    ASSERT_EQ(made.size(), 1u + 6 + 8);
    EXPECT_EQ(prop_get(B_LEVEL, made[1]), 1);
    EXPECT_EQ(prop_get(B_DAMAGE, made[1]), 2 * 2 + 8);
    // A seed nobody touches fizzles after a minute.
    const int lone = spawn_actor(1000, 800, 9, ACTOR_BLAST_SEED);
    map_mark_at(1000, 800, static_cast<int>(kCellAirBlock | kCellOccupied));
    prop_set(P_AGE, lone, 3600);
    const size_t harmless = objects_with_sprite(928).size();
    frame();
    EXPECT_EQ(prop_get(P_TYPE, lone), 0);
    EXPECT_EQ(objects_with_sprite(928).size(), harmless + 1);
    EXPECT_EQ(map_cell_at(1000, 800), 0);
}

TEST_F(BlastTest, AChainRunsFromASeedThroughLeavesGenerationByGeneration) {
    // A seed with a row of leaf actors beyond it; each kill sets off the
    // leaf's own ring one level further and extends the kill chain.
    sys_set(SYS_ATTACK_FIRST, 8);
    const int seed = spawn_actor(336, 224, 9, ACTOR_BLAST_SEED);
    // Walks of no speed: they stand still.
    for (int k = 1; k <= 4; ++k) prop_set(AP_TIMER, spawn_actor(336 + 48 * k, 224, 9, ACTOR_LEAF), 1000);
    frame();
    ASSERT_EQ(prop_get(P_TYPE, seed), 0);
    int highest_level = 0, longest_chain = 0;
    for (int n = 0; n < 400; ++n) {
        frame();
        for (int b : blasts()) highest_level = std::max(highest_level, prop_get(B_LEVEL, b));
        longest_chain = std::max(longest_chain, sys_get(SYS_CHAIN));
    }
    EXPECT_TRUE(objects_of_type(0x30000008).empty()) << "every leaf died";
    EXPECT_EQ(highest_level, 5);  // the seed's level 1, then one more per leaf
    EXPECT_EQ(longest_chain, 5);
    // Scores (level / 4 + 1) x 2 for levels 1, 2, 3 and 4, and whatever
    // score items the player picked up.
    EXPECT_GE(sys_get(SYS_SCORE_FIRST), 2 + 2 + 2 + 4);
}
