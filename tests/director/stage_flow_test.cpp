// The new-game set-up and the stage director: phases, iris, clock and
// colours, time-up, exits, tally, extra lives and the end of the game.
#include "support/play_fixture.h"

#include "actors/ambient.h"
#include "world/game_math.h"

namespace {

// Each test begins in play with the player placed by play_at(320, 224, 40, 30); the diver test
// measures its spawns from that same 320, 224 point.
class StageFlowTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_at(320, 224, 40, 30);
    }
    /// The director alone, as the update cycle calls it after the objects.
    static void direct(int n = 1) {
        for (int i = 0; i < n; ++i) stage_director();
    }
    // A nonzero t starts a test partway through a phase, for example at the tally's thirtieth
    // frame.
    static void enter_phase(int phase, int t = 0) {
        sys_set(SYS_PHASE, phase);
        sys_set(SYS_PHASE_FRAMES, t);
    }
    // The tests read the four values as left, top, right and bottom, so width is r[2] - r[0] and
    // height is r[3] - r[1].
    static void clip(int layer, int out[4]) { clip_region(layer, out); }
};

}  // namespace

// Character 0 starts with 3 lives and the next life at 100000; character 3 starts with 9 lives and
// the next life at 1000.
TEST_F(StageFlowTest, NewGameMakesTheStandingObjectsAndLivesByCharacter) {
    struct Case {
        int character, lives, next_life;
    } cases[] = {{0, 3, 100000}, {3, 9, 1000}};
    for (const Case& c : cases) {
        // Emptying the table first makes each new_game build its objects from nothing, not on top
        // of the previous case's objects.
        reset_object_table();
        config_set(CFG_PLAYER_CHARACTER, c.character);
        config_set(CFG_START_STAGE, 2);
        const int system = new_game();
        ASSERT_GT(system, 0);
        EXPECT_EQ(system_slot(), system);
        EXPECT_EQ(prop_get(P_TYPE, system), kSystemType);
        EXPECT_EQ(sys_get(SYS_LIVES_FIRST), c.lives);
        EXPECT_EQ(sys_get(SYS_NEXT_LIFE_FIRST), c.next_life);
        EXPECT_EQ(sys_get(SYS_LIFEMAXUP_FIRST), 1);
        EXPECT_EQ(sys_get(SYS_STAGE), 2);
        EXPECT_EQ(config_get(CFG_MODE_BITS), 16);
        const int layer = sys_get(SYS_MAP_LAYER);
        EXPECT_EQ(prop_get(P_TYPE, layer), kMapLayerType);
        EXPECT_EQ(prop_get(P_SPRITE, layer), 7);
        EXPECT_EQ(player_get(0, PL_LIFE), 10);
        EXPECT_EQ(player_get(0, PL_SHOWN_LIFE_MAX), 10);
        EXPECT_EQ(player_get(0, PL_CHARACTER), c.character);
        // The three survive a map change.
        clear_play_objects();
        for (int s : {system, layer, player_slot(0)}) EXPECT_NE(prop_get(P_TYPE, s), 0);
    }
    // A full table: no game.
    while (alloc_slot() > 0) prop_set(P_TYPE, g_objects.cursor, 0x60000000);
    EXPECT_EQ(new_game(), -1);
}

// The iris grows 16 pixels sideways and 12 vertically per frame, clamped to the 640 by 480 screen.
// At t = 40 that is 640 and 480 from the centre, so it is fully open wherever the player stands.
TEST_F(StageFlowTest, LoadThenIrisOpensBySixteenByTwelveAndFullyOnTheFortyFirstFrame) {
    stage_word(kStageTimeLimit, 1);
    sys_set(SYS_STAGE, 99);  // no such file: the stage in the store is played
    enter_phase(PHASE_LOAD);
    direct();
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_OPENING);
    int r[4];
    clip(9, r);
    EXPECT_EQ(r[2] - r[0], 1);
    clip(24, r);
    EXPECT_EQ(r[2], 640);  // the HUD is never clipped
    // The iris centres on the player as last drawn.
    const int cx = px() - g_draw_camera.x + 16, cy = py() - g_draw_camera.y + 16;
    for (int t = 0; t <= 40; ++t) {
        direct();
        clip(1, r);
        EXPECT_EQ(r[0], std::max(cx - 16 * t, 0)) << t;
        EXPECT_EQ(r[3], std::min(cy + 12 * t, 480)) << t;
        ASSERT_EQ(sys_get(SYS_PHASE), PHASE_OPENING) << t;
    }
    clip(23, r);
    EXPECT_EQ(r[2] - r[0], 640);  // fully open on the 41st frame
    EXPECT_EQ(r[3] - r[1], 480);
    // One frame after the 41 opening frames, the director switches to play.
    direct();
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_PLAY);
}

// With no time left, the first play frame goes straight to time-up with its frame count reset.
// With 2 left, one play frame passes before time-up.
TEST_F(StageFlowTest, TimeLimitZeroGoesToTimeUpOnTheFirstPlayFrame) {
    sys_set(SYS_TIME_LEFT, 0);
    enter_phase(PHASE_PLAY);
    direct();
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_TIME_UP);
    EXPECT_EQ(sys_get(SYS_PHASE_FRAMES), 0);
    sys_set(SYS_TIME_LEFT, 2);
    enter_phase(PHASE_PLAY);
    direct();
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_PLAY);
    direct();
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_TIME_UP);
}

// The spawn frames are multiples of an interval that drops by one every 300 frames: 30 × 9 = 270,
// 29 × 11 = 319, 29 × 12 = 348, and 12 × 499 = 5988.
TEST_F(StageFlowTest, TimeUpDiversComeEveryThirtyThenTwentyNineDownToTwelveFrames) {
    enter_phase(PHASE_TIME_UP);
    std::vector<int> at;
    // Only a growth in the actor count counts as a spawn, so each entry is the frame a diver
    // appeared.
    for (int t = 0; t < 6000; ++t) {
        const size_t before = actors().size();
        direct();
        if (actors().size() > before) at.push_back(t);
    }
    ASSERT_GT(at.size(), 20u);
    EXPECT_EQ(at[0], 0);
    EXPECT_EQ(at[1], 30);
    EXPECT_EQ(at[9], 270);
    EXPECT_EQ(at[10], 319);  // 29 is the first interval from 300 on
    EXPECT_EQ(at[11], 348);
    const size_t n = at.size();
    EXPECT_EQ(at[n - 1] - at[n - 2], 12);
    EXPECT_EQ(at[n - 1], 5988);
    const int diver = actors()[0];
    EXPECT_EQ(prop_get(P_TYPE, diver), 0x30000008);
    EXPECT_LE(distance2(prop_get(P_X, diver), prop_get(P_Y, diver), 320, 224), 121 * 121);
    EXPECT_EQ(prop_get(31, diver), 14);
    EXPECT_EQ(prop_get(56, diver), 100);
    EXPECT_EQ(prop_get(P_Z, diver), 120);
    // The diver's height is set in both units: 120 × 256 = 30720.
    EXPECT_EQ(prop_get(P_SUB_Z, diver), 30720);
    EXPECT_EQ(prop_get(P_FLAGS, diver) & 0x800000, 0);  // cannot be hit while it falls
    EXPECT_EQ(sys_get(SYS_TUTORIAL_PENDING), 14);  // topic 13
}

// Exit n reads the header word kMapExitFirst + 2n. For exit 1 that gives slot 3 and entrance 2.
// Exit 2 reads 12, which ends the stage. Exit 8 has no word and goes to the tally.
TEST_F(StageFlowTest, ClosingIrisTakesTheExitOrEndsTheStage) {
    make_map(3, 10, 10);
    header(3, kMapEntranceFirst + 2, (4 << 16) | 5);
    map_select(0);
    header(0, kMapExitFirst + 2, 3);  // exit 1 leads to slot 3, entrance 2
    header(0, kMapExitFirst + 3, 2);
    header(0, kMapExitFirst + 4, 12);  // exit 2 leaves the stage
    struct Case {
        int exit_number, phase_after, map_after;
    } cases[] = {{1, PHASE_OPENING, 3}, {8, PHASE_TALLY, 0}, {2, PHASE_TALLY, 0}};
    for (const Case& c : cases) {
        map_select(0);
        // A sprite-300 effect shows whether objects were cleared. Only exit 2, which ends the
        // stage without a map change, leaves it in place.
        const int leftover = spawn_effect(0, 0, 3, 300);
        sys_set(SYS_SWITCHES, 0x10000);
        sys_set(SYS_EXIT_NUMBER, c.exit_number);
        enter_phase(PHASE_CLOSING);
        // The closing iris lasts 41 frames; the 42nd acts on the exit.
        direct(41);
        EXPECT_EQ(sys_get(SYS_PHASE), PHASE_CLOSING) << c.exit_number;
        direct();
        EXPECT_EQ(sys_get(SYS_PHASE), c.phase_after) << c.exit_number;
        EXPECT_EQ(sys_get(SYS_PHASE_FRAMES), 0);
        EXPECT_EQ(map_current(), c.map_after) << c.exit_number;
        // Leaving for another map (or the stage's end) resets the switches.
        EXPECT_EQ(sys_get(SYS_SWITCHES), c.exit_number == 8 ? 0x10000 : 0) << c.exit_number;
        EXPECT_EQ(prop_get(P_SPRITE, leftover) == 300, c.exit_number == 2) << c.exit_number;
    }
    EXPECT_GT(prop_get(P_TYPE, player_slot(0)), 0);
}

// The first closing frame cuts a long invincibility down to 1. After 31 frames, the half-extents
// are 640 - 16 × 30 = 160 and 480 - 12 × 30 = 120 around the player.
TEST_F(StageFlowTest, ClosingIrisShrinksAndEndsAnInvincibility) {
    player_set(0, PL_INVINCIBLE, 500);
    enter_phase(PHASE_CLOSING_SPECIAL);
    direct();
    EXPECT_EQ(player_get(0, PL_INVINCIBLE), 1);
    direct(30);
    int r[4];
    clip(5, r);
    const int cx = px() - g_draw_camera.x + 16, cy = py() - g_draw_camera.y + 16;
    EXPECT_EQ(r[0], cx - (640 - 16 * 30));
    EXPECT_EQ(r[1], cy - (480 - 12 * 30));
}

// Only players 0 and 2 have lives, so each bonus is split two ways. Time: 605 / 60 = 10, × 300 =
// 3000, giving 1500 each. Lives: (1 + 2) × 500 = 1500, giving 750 each. Pickups: 3 × 10 = 30,
// giving 15 each.
TEST_F(StageFlowTest, TallySharesEachBonusAmongThePlayersWithLives) {
    sys_set(SYS_LIVES_FIRST, 1);
    sys_set(SYS_LIVES_FIRST + 2, 2);
    sys_set(SYS_TIME_LEFT, 605);
    sys_set(SYS_SCORE_ITEMS, 3);
    sys_set(SYS_FLAGS, 0x10000000);
    struct Step {
        int t, each;
    } steps[] = {
        {30, 1500},  // 605 / 60 x 300 = 3000
        {60, 750},   // 3 lives x 500
        {90, 15},    // 3 pickups x 10
        {120, 0},    // an actor was hit at blast level 0: no 1000
        {150, 0},
        {45, 0},     // only every 30 frames
    };
    for (const Step& s : steps) {
        // Scores are zeroed before each step, so each step shows a single award.
        for (int p = 0; p < 4; ++p) sys_set(SYS_SCORE_FIRST + p, 0);
        enter_phase(PHASE_TALLY, s.t);
        direct();
        EXPECT_EQ(sys_get(SYS_SCORE_FIRST), s.each) << s.t;
        EXPECT_EQ(sys_get(SYS_SCORE_FIRST + 2), s.each) << s.t;
        EXPECT_EQ(sys_get(SYS_SCORE_FIRST + 1), 0) << s.t;
    }
    // With player 1 given a life there are three sharers, and the 10-point pickup bonus gives each
    // 3 after integer division.
    sys_set(SYS_LIVES_FIRST + 1, 1);  // three players: 3 x 500 x ... / 3
    sys_set(SYS_SCORE_ITEMS, 1);
    enter_phase(PHASE_TALLY, 90);
    direct();
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST + 1), 3);  // 10 / 3
    enter_phase(PHASE_TALLY, 480);
    direct();
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_ENDING);
}

// The threshold moves up by 100000 even when the lives are capped at 9. A score one short of the
// threshold changes neither value.
TEST_F(StageFlowTest, ExtraLivesStopAtNineButTheThresholdMovesOn) {
    struct Case {
        int lives, score, next, lives_after, next_after;
    } cases[] = {
        {3, 100000, 100000, 4, 200000},
        {9, 250000, 200000, 9, 300000},
        {3, 99999, 100000, 3, 100000},
    };
    for (const Case& c : cases) {
        sys_set(SYS_LIVES_FIRST, c.lives);
        sys_set(SYS_SCORE_FIRST, c.score);
        sys_set(SYS_NEXT_LIFE_FIRST, c.next);
        direct();
        EXPECT_EQ(sys_get(SYS_LIVES_FIRST), c.lives_after);
        EXPECT_EQ(sys_get(SYS_NEXT_LIFE_FIRST), c.next_after);
    }
}

// The chain timer of 2 must run out first. On the second frame the chain resets to 1 and the
// game-over ending begins. The exit request to the title comes 601 director frames after that.
TEST_F(StageFlowTest, NoLivesEndsTheGameAndTheEndingReturnsToTheTitle) {
    sys_set(SYS_LIVES_FIRST, 0);
    sys_set(SYS_CHAIN_TIMER, 2);
    direct();
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_PLAY);  // the kill chain runs out first
    direct();
    EXPECT_EQ(sys_get(SYS_CHAIN), 1);
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_ENDING);
    direct(60);
    EXPECT_TRUE(objects_with_sprite(608).empty());
    direct();
    ASSERT_EQ(objects_with_sprite(609).size(), 1u);
    // 320 is the middle of the 640-pixel screen.
    EXPECT_EQ(prop_get(P_X, objects_with_sprite(609)[0]), 320);
    direct(539);
    EXPECT_EQ(sys_get(SYS_EXIT_REQUEST), 0);
    direct();
    EXPECT_EQ(sys_get(SYS_EXIT_REQUEST), kExitToTitle);
    EXPECT_EQ(sys_get(SYS_ENDING_FRAMES), 601);
}

// For map type 0 the results fit the scheme being (clock / 1600) mod 6; for example, (9600 + 6400)
// / 1600 = 10 gives 4. Types 3 to 7 ignore the clock, and an override of 0 or more wins.
TEST_F(StageFlowTest, ClockColoursAndTheRunOnToTheHour) {
    struct Case {
        int map_type, override_scheme, clock, scheme;
    } cases[] = {
        {0, -1, 0, 0}, {0, -1, 1600 * 3, 3}, {0, -1, 9600 + 1600 * 4, 4}, {3, -1, 4800, 0},
        {4, -1, 0, 1}, {5, -1, 0, 3},        {6, -1, 0, 7},               {7, -1, 0, 6},
        {0, 2, 0, 2},
    };
    for (const Case& c : cases) {
        sys_set(SYS_MAP_TYPE, c.map_type);
        sys_set(SYS_SCHEME_OVERRIDE, c.override_scheme);
        sys_set(SYS_STAGE_CLOCK, c.clock);
        enter_phase(PHASE_OPENING, 50);
        direct();
        EXPECT_EQ(sys_get(SYS_SCHEME), c.scheme) << "case " << (&c - cases);
    }
    // Before play the colour is set at once, in play it drifts a step a frame.
    sys_set(SYS_SCHEME_OVERRIDE, 3);
    enter_phase(PHASE_OPENING, 50);
    direct();
    EXPECT_EQ(static_cast<uint32_t>(sys_get(SYS_AMBIENT)), 0xffffffffu);
    sys_set(SYS_SCHEME_OVERRIDE, 0);
    direct();
    // Two channels step from 0xff to 0xfe, one step in a single frame.
    EXPECT_EQ(static_cast<uint32_t>(sys_get(SYS_AMBIENT)), 0xfefeffffu);
    // From the respawn wait on the clock runs on to the next hour only.
    enter_phase(PHASE_RESPAWN);
    // In the respawn wait, a clock of 1500 is left alone. A clock of 1598 advances but stops at
    // 1600 instead of reaching 1603.
    sys_set(SYS_STAGE_CLOCK, 800 + 700);
    direct();
    EXPECT_EQ(sys_get(SYS_STAGE_CLOCK), 1500);
    sys_set(SYS_STAGE_CLOCK, 1598);
    direct(5);
    EXPECT_EQ(sys_get(SYS_STAGE_CLOCK), 1600);
}

// 9600 + 6399 plus two frames crosses 6400 within the second 9600-frame day and sets the flag. Map
// type 3 at 6399 sets nothing.
TEST_F(StageFlowTest, EveningFlagIsSetAtSixFourHundredInPlay) {
    sys_set(SYS_MAP_TYPE, 0);
    sys_set(SYS_STAGE_CLOCK, 9600 + 6399);
    prop_set(P_AGE, system_slot(), 100);
    direct(2);
    EXPECT_TRUE(sys_get(SYS_STAGE_FLAGS) & kEveningFlag);
    sys_set(SYS_MAP_TYPE, 3);  // not under a roof
    sys_set(SYS_STAGE_FLAGS, 0);
    sys_set(SYS_STAGE_CLOCK, 6399);
    direct(2);
    EXPECT_FALSE(sys_get(SYS_STAGE_FLAGS) & kEveningFlag);
}
