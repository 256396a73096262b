// The player's walk: steps and facing by the keys, DIRECTION and SHOT,
// collision and push-out, plates, the camera, and the player queries.
#include "support/play_fixture.h"

#include "io/sound.h"

namespace {

class PlayerTest : public PlayTest {};

// Reports whether any of four probe points around (x, y) falls on a cell carrying any of the given
// bits. The probes sit 12 pixels left and right, from 4 above to 16 below, the same x + 12 reach
// the wall test checks. A player pushed clear of such a cell therefore gives false.
bool on_cell_with(int x, int y, int bits) {
    const int probes[4][2] = {{-12, -4}, {-12, 16}, {12, -4}, {12, 16}};
    for (const auto& p : probes)
        if (map_cell_at(x + p[0], y + p[1]) & bits) return true;
    return false;
}

}  // namespace

// The player from play_at is slot 0. player_create(0, 0, 5, 7) masks both numbers with 3: 5 AND 3
// = 1 gives slot 1, and 7 AND 3 = 3 gives type kPlayerType + 3 with that character's speed of 3.
TEST_F(PlayerTest, CreationSetsTheCharactersSpeedAndKeepsTheSlot) {
    play_at(320, 224);
    EXPECT_EQ(prop_get(P_TYPE, player()), kPlayerType);
    EXPECT_EQ(prop_get(P_SPRITE, player()), DK_PLAYER);
    EXPECT_EQ(prop_get(P_SPEED, player()), 4);
    EXPECT_EQ(prop_get(PL_FACING, player()), 6);
    const int second = player_create(0, 0, 5, 7);  // p AND 3, character AND 3
    EXPECT_EQ(second, player_slot(1));
    EXPECT_EQ(prop_get(P_TYPE, player_slot(1)), kPlayerType + 3);
    EXPECT_EQ(prop_get(P_SPEED, player_slot(1)), 3);
}

// Each case is one frame's displacement from (320, 224) for a set of held keys, at the default
// speed of 4.
TEST_F(PlayerTest, StepsFollowTheDirectionTableAtSpeedFour) {
    struct Case {
        std::initializer_list<int> keys;
        int dx, dy;
    } cases[] = {
        {{KEY_RIGHT}, 4, 0},
        {{KEY_RIGHT, KEY_DOWN}, 3, 3},          // diagonals are a pixel shorter
        {{KEY_LEFT, KEY_UP}, -3, -3},
        {{KEY_LEFT, KEY_RIGHT, KEY_DOWN}, 0, 4},  // three keys: the odd one out
        {{KEY_UP, KEY_DOWN, KEY_LEFT}, -4, 0},
        {{KEY_LEFT, KEY_RIGHT}, 0, 0},           // opposite keys cancel
        {{KEY_RIGHT, KEY_Z}, 3, 0},              // SHOT slows to 3
    };
    for (const Case& c : cases) {
        // Restarting at the same point each case keeps the displacements from adding up across
        // cases.
        play_at(320, 224);
        frame(c.keys);
        EXPECT_EQ(px() - 320, c.dx) << "case " << (&c - cases);
        EXPECT_EQ(py() - 224, c.dy) << "case " << (&c - cases);
    }
}

// Facing counts 24 steps of 15 degrees, with 6 down, 0 right and 18 up. With SHOT held it turns
// one step a frame by the shorter way, so going from 0 toward 18 runs 0, 23, 22.
TEST_F(PlayerTest, FacingTurnsFreelyOneStepWithShotAndNotWithDirection) {
    play_at(320, 224);
    frame({KEY_RIGHT});  // down (6) to right (0) at once: 90 degrees fit in one turn
    EXPECT_EQ(prop_get(PL_FACING, player()), 0);
    frame({KEY_UP, KEY_Z});  // up is 18: one 15-degree step a frame while aiming
    EXPECT_EQ(prop_get(PL_FACING, player()), 23);
    frame({KEY_UP, KEY_Z});
    EXPECT_EQ(prop_get(PL_FACING, player()), 22);
    const int x = px();
    frame({KEY_LEFT, KEY_C});  // DIRECTION keeps the facing while walking
    EXPECT_EQ(prop_get(PL_FACING, player()), 22);
    EXPECT_EQ(px(), x - 4);
    // Steering holds the facing of the last walk frame and drops to 0 on a frame without direction
    // keys.
    EXPECT_EQ(prop_get(PL_STEERING, player()), 4);
    frame();
    EXPECT_EQ(prop_get(PL_STEERING, player()), 0);
}

// Each frame pulls each axis up to 4 pixels toward (320, 224) and stops on it rather than
// overshooting. x runs 330, 326, 322, and y runs 219, 223, 224 because only one pixel remained.
TEST_F(PlayerTest, DirectionAlonePullsOntoTheCellCentre) {
    play_at(330, 219);
    frame({KEY_C});
    EXPECT_EQ(px(), 326);
    EXPECT_EQ(py(), 223);
    frame({KEY_C});
    EXPECT_EQ(px(), 322);
    EXPECT_EQ(py(), 224);
    frame({KEY_C, KEY_Z});  // not while SHOT is held
    EXPECT_EQ(px(), 322);
}

// Each case marks cell (10, 7), the one under the start, sets the height and runs four frames.
// Pushed means the player ends off every cell with those bits and away from the start, with its
// height unchanged. On the ground, air blocks and blast guards do not push; at height 20, air
// blocks do.
TEST_F(PlayerTest, PushOutByMaskOnTheGroundAndInTheAir) {
    struct Case {
        int z;
        uint32_t bits;
        bool pushed;
    } cases[] = {
        {0, kCellHole, true},         {0, kCellGroundBlock, true}, {0, kCellAirBlock, false},
        {20, kCellAirBlock, true},    {20, kCellHole, true},       {20, kCellGroundBlock, true},
        {0, kCellOccupied, true},     {20, kCellWall, true},       {0, kCellBlastGuard, false},
    };
    for (const Case& c : cases) {
        play_at(320, 224);
        map_set_cell(10, 7, static_cast<int>(c.bits));
        prop_set(P_Z, player(), c.z);
        frames(4);
        EXPECT_EQ(on_cell_with(px(), py(), static_cast<int>(c.bits)), !c.pushed) << "case " << (&c - cases);
        EXPECT_EQ(px() == 320 && py() == 224, !c.pushed) << "case " << (&c - cases);
        EXPECT_EQ(prop_get(P_Z, player()), c.z);
    }
}

TEST_F(PlayerTest, WallsStopTheWalk) {
    play_at(320, 224);
    // A full column of walls at column 14; sixty frames of walking right reach it well before they
    // run out.
    for (int r = 0; r < 30; ++r) map_set_cell(14, r, static_cast<int>(kCellWall));
    frames(60, {KEY_RIGHT});
    // The right probes (x + 12) stay short of column 14, which starts at 432.
    EXPECT_LT(px() + 12, 432);
    EXPECT_GE(px() + 12, 424);
    EXPECT_FALSE(on_cell_with(px(), py(), static_cast<int>(kCellWall)));
}

TEST_F(PlayerTest, PlatesSetTheExitOrTheSwitchesInPlayOnly) {
    struct Case {
        int phase;
        int cell;
        int exit_number, next_phase, switches;
    } cases[] = {
        {PHASE_PLAY, cell_word(2, 9), 8, PHASE_CLOSING, 0x10000},                 // exit 8 ends the stage
        {PHASE_TIME_UP, cell_word(2, 1, 55), 0, PHASE_CLOSING_SPECIAL, 0x10000},  // graphic 55: special exit
        {PHASE_PLAY, cell_word(3, 2), -5, PHASE_PLAY, 0x30000},                   // switch 2 on
        {PHASE_PLAY, cell_word(4, 1), -5, PHASE_PLAY, 0},                         // switch 1 off
        {PHASE_PLAY, cell_word(3, 0), -5, PHASE_PLAY, 0x10000},                   // there is no switch 0
        {PHASE_PLAY, cell_word(2, 3, 0, true), -5, PHASE_PLAY, 0x10000},          // a spawn cell is no plate
        {PHASE_OPENING, cell_word(2, 3), -5, PHASE_OPENING, 0x10000},             // not before play
    };
    // Exit -5 and switches 0x10000 are starting markers, so an unchanged marker shows the plate
    // did nothing. Calling player_move directly runs exactly one step of the walk. Switch n is bit
    // 15 + n: switch 2 adds 0x20000, giving 0x30000, and switch 1 clears 0x10000.
    for (const Case& c : cases) {
        play_at(320, 224);
        sys_set(SYS_PHASE, c.phase);
        sys_set(SYS_EXIT_NUMBER, -5);
        sys_set(SYS_SWITCHES, 0x10000);
        map_set_cell(10, 7, c.cell);
        select_object(player());
        player_move();
        EXPECT_EQ(sys_get(SYS_EXIT_NUMBER), c.exit_number) << "case " << (&c - cases);
        EXPECT_EQ(sys_get(SYS_PHASE), c.next_phase) << "case " << (&c - cases);
        EXPECT_EQ(sys_get(SYS_SWITCHES), c.switches) << "case " << (&c - cases);
    }
}

TEST_F(PlayerTest, CameraCentresSmallMapsAndClampsLargeOnes) {
    struct Case {
        int cells, x, camera;
    } cases[] = {
        {20, 300, -16},    // as wide as the screen: fixed at -16
        {10, 100, -176},   // smaller: centred
        {40, 100, 0},      // clamped at the left
        {40, 700, 380},    // x - 320
        {40, 2000, 608},   // 32 x 40 - 640 - 32
    };
    // The map is cells × 32 pixels wide against a 640-pixel screen. Ten cells, 320 pixels, centre
    // at -(640 - 320) / 2 - 16 = -176. Forty cells clamp at 1280 - 640 - 32 = 608. A second
    // argument of -1 places the camera at once.
    for (const Case& c : cases) {
        make_map(0, c.cells, 100);
        camera_follow_x(c.x, -1);
        EXPECT_EQ(sys_get(SYS_CAMERA_X), c.camera) << c.cells << " cells, x " << c.x;
    }
    make_map(0, 40, 100);
    sys_set(SYS_CAMERA_X, 100);
    // With a limit of 5, the camera moves at most 5 pixels toward its target of 380: from 100 to
    // 105.
    camera_follow_x(700, 5);
    EXPECT_EQ(sys_get(SYS_CAMERA_X), 105);
}

TEST_F(PlayerTest, CameraFollowsInPlayAndStopsInTheEnding) {
    // In play the camera sits at x - 320 = 480 and y - 240 = 360. In the ending it keeps that
    // place, and the walk key moves nothing.
    play_at(800, 600);
    frame();
    EXPECT_EQ(sys_get(SYS_CAMERA_X), 480);
    EXPECT_EQ(sys_get(SYS_CAMERA_Y), 600 - 240);
    sys_set(SYS_PHASE, PHASE_ENDING);
    select_object(player());
    set_xy(400, 400);
    frame({KEY_RIGHT});
    EXPECT_EQ(sys_get(SYS_CAMERA_X), 480);
    EXPECT_EQ(px(), 400);
}

TEST_F(PlayerTest, OnlyPlayAllowsActingAndTheRespawnWaitRevives) {
    play_at(320, 224);
    sys_set(SYS_PHASE, PHASE_OPENING);
    frame({KEY_RIGHT});
    EXPECT_EQ(px(), 320);
    // After a lost life: the stun runs out, then play resumes with full life.
    sys_set(SYS_PHASE, PHASE_RESPAWN);
    prop_set(PL_STUN, player(), 2);
    prop_set(PL_LIFE, player(), 0);
    prop_set(P_AGE, player(), 50);
    select_object(player());
    player_move();
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_RESPAWN);
    player_move();
    EXPECT_EQ(prop_get(PL_STUN, player()), 0);
    EXPECT_EQ(prop_get(P_AGE, player()), 0);
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_PLAY);
    EXPECT_EQ(prop_get(PL_LIFE, player()), 10);
}

TEST_F(PlayerTest, QueriesWithAndWithoutThePlayer) {
    // Without a player these queries give the fixed answers 108000 and 0x3fffffff. With one, (317,
    // 220) lies 3² + 4² = 25 away, and (220, 224) is straight left of it, at angle 0.
    EXPECT_EQ(angle_to_player(0, 0, 0), 108000);
    EXPECT_EQ(distance2_to_player(2, 0, 0), 0x3fffffff);
    EXPECT_FALSE(player_can_act(0));
    play_at(320, 224);
    EXPECT_EQ(distance2_to_player(0, 317, 220), 25);
    EXPECT_EQ(angle_to_player(0, 220, 224), 0);
    EXPECT_TRUE(player_can_be_hit(0));
    struct Case {
        int prop, value, phase;
        bool act, hit;
    } cases[] = {
        {PL_STUN, 1, PHASE_PLAY, false, false},
        {P_Z, 4, PHASE_PLAY, false, false},
        {PL_ACTION, ACTION_CAPTURED, PHASE_PLAY, false, false},
        {PL_INVULNERABLE, 1, PHASE_PLAY, true, false},
        {PL_ACTION, ACTION_DIGGING, PHASE_TIME_UP, true, true},
        {PL_STEERING, 0, PHASE_CLOSING, true, false},
    };
    // Each case changes one property and the phase, checks both queries, then restores the
    // property so the next case starts from the live player's state.
    for (const Case& c : cases) {
        const int old = prop_get(c.prop, player());
        prop_set(c.prop, player(), c.value);
        sys_set(SYS_PHASE, c.phase);
        EXPECT_EQ(player_can_act(0), c.act) << "case " << (&c - cases);
        EXPECT_EQ(player_can_be_hit(0), c.hit) << "case " << (&c - cases);
        prop_set(c.prop, player(), old);
    }
    // With no lives left the player cannot act even though every property is back in place.
    sys_set(SYS_LIVES_FIRST, 0);
    EXPECT_FALSE(player_can_act(0));
}
