// Stage devices: the boss core adopting and counting its boss parts and
// opening the way out, the kill gate, the switch cycler's window with its
// gates, the vent sealed and dug open again, doors opened by floor
// switches, breakable blocks and the stomper's timings and reach.
#include "actors/device.h"

#include <climits>

#include "actors/spaceship.h"
#include "io/sound.h"
#include "support/play_fixture.h"

namespace {

// Fixture for the device tests. Each test starts playing at (64, 64) with the kill chain at 1 and
// player 0 at 100 of 100 life, so a stomper's hit shows as a plain drop from 100.
class DeviceTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_at(64, 64);
        sys_set(SYS_CHAIN, 1);
        player_set(0, PL_LIFE, 100);
        player_set(0, PL_LIFE_MAX, 100);
    }
    // Spawns an actor of the given type on kActorLayer and records a failure, without stopping the
    // test, if no slot came back. It then stores param and ORs extra_flags into P_FLAGS on top of
    // whatever flags the spawn already set.
    static int actor(int type, int x, int y, int param = 0, int extra_flags = 0) {
        const int s = spawn_actor(x, y, kActorLayer, type);
        EXPECT_GT(s, 0);
        prop_set(AP_PARAM, s, param);
        prop_set_bits(P_FLAGS, s, extra_flags);
        return s;
    }
    // Moves player 0 by selecting its object and setting its position. It is used to walk onto
    // switches and the open core.
    static void player_to(int x, int y) {
        select_object(player());
        set_xy(x, y);
    }
    // True only when every bit of bits is set in the cell at (x, y). So has(x, y, kClosed) needs
    // both the ground block and the blast guard, and one of the two is not enough.
    static bool has(int x, int y, uint32_t bits) {
        return (static_cast<uint32_t>(map_cell_at(x, y)) & bits) == bits;
    }
    // Reads the open bit from the actor's flags. Cores, kill gates, vents, doors and gates all
    // report through it.
    static bool open(int s) { return prop_get(P_FLAGS, s) & kDeviceOpen; }
    // The pair of cell bits a shut door or gate, or a stomper down on the floor, leaves in its
    // cell.
    static constexpr uint32_t kClosed = kCellGroundBlock | kCellBlastGuard;
    // Flags that mark a target or ship as a boss part that does not fall. Tests pass them as
    // extra_flags.
    static constexpr int kBossPart = static_cast<int>(kActorBossPart | kActorNoFall);
};

}  // namespace

// Two parts with param 0x40, a leaf and a core. After one frame each part holds 19200 and the core
// holds their sum, 19200 + 19200 = 38400, while the leaf keeps its own 240.
TEST_F(DeviceTest, TheBossCoreAdoptsItsPartsAtSixTimesTheirLifeAndOpensWhenTheyAreGone) {
    const int a = actor(ACTOR_TARGET, 320, 320, 0x40, kBossPart);
    const int b = actor(ACTOR_TARGET, 480, 320, 0x40, kBossPart);
    const int leaf = actor(ACTOR_LEAF, 600, 600);  // not a part: swept away when the core opens
    const int core = actor(ACTOR_DEVICE, 400, 480, DEVICE_BOSS_CORE);
    frame();
    for (int part : {a, b}) {
        EXPECT_EQ(prop_get(P_HP, part), 19200);
        EXPECT_EQ(prop_get(P_HP_MAX, part), 19200);
        EXPECT_TRUE(prop_get(P_FLAGS, part) & static_cast<int>(kActorAdopted));
    }
    EXPECT_EQ(prop_get(P_HP, leaf), 240);
    EXPECT_EQ(prop_get(P_HP, core), 38400);
    EXPECT_EQ(prop_get(P_HP_MAX, core), 38400);
    // Later frames count what is left, without adopting again.
    prop_set(P_HP, a, 1000);
    // With a at 1000 and b below zero, the next total is 1000 + 0 = 1000. P_HP_MAX stays at the
    // 38400 set at adoption, so the core's maximum does not shrink as parts fall.
    prop_set(P_HP, b, -50);  // dies at its bookkeeping; counts nothing meanwhile
    frame();
    EXPECT_EQ(prop_get(P_HP, core), 1000);
    EXPECT_EQ(prop_get(P_HP_MAX, core), 38400);
    EXPECT_FALSE(open(core));

    // With the last part at 0 the core needs two frames: one for the part to go and one for the
    // core to find no parts left and open.
    prop_set(P_HP, a, 0);
    frames(2);
    EXPECT_TRUE(open(core));
    EXPECT_EQ(prop_get(P_TYPE, leaf), 0);  // the sweep
    // The opened core clears the ground block in its own cell but leaves it 32 pixels to either
    // side, at 368 and 432.
    EXPECT_TRUE(has(368, 480, kCellGroundBlock));
    EXPECT_TRUE(has(432, 480, kCellGroundBlock));
    EXPECT_FALSE(has(400, 480, kCellGroundBlock));
    // Opening alone does not end the stage; the phase changes only when the player touches the
    // core.
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_PLAY);

    // Touching the open core leaves the stage through exit 8.
    player_to(400, 470);
    // The player stands 10 pixels above the core. That frame moves to PHASE_CLOSING with exit 8
    // and music 1.
    frame();
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_CLOSING);
    EXPECT_EQ(sys_get(SYS_EXIT_NUMBER), 8);
    EXPECT_EQ(current_music(), 1);
}

TEST_F(DeviceTest, APartThatCannotDieByHitPointsCountsOneUntilItHasFinishedDying) {
    // A boss-part spaceship at its hovering height, brought down.
    const int ship = actor(ACTOR_SPACESHIP, 320, 320, 0x40, kBossPart);
    select_object(ship);
    set_xyz(320, 320, kShipHover);
    const int core = actor(ACTOR_DEVICE, 400, 480, DEVICE_BOSS_CORE);
    frame();
    // On the first frame the ship is adopted like any target part and gets the same 19200.
    EXPECT_EQ(prop_get(P_HP, ship), 19200);
    frame();  // adopted, it becomes immortal by hit points while it hovers
    EXPECT_TRUE(prop_get(P_FLAGS, ship) & static_cast<int>(kActorNeverDies));
    // Setting HP to 0 does not remove it: it goes to SHIP_DYING, and the core counts it as 1
    // rather than by its HP, so the core stays shut.
    prop_set(P_HP, ship, 0);
    frames(2);
    EXPECT_EQ(prop_get(SP_STATE, ship), SHIP_DYING);
    EXPECT_EQ(prop_get(P_HP, core), 1);
    EXPECT_FALSE(open(core));
    // Waits for the slot's type to clear. The loop is capped at 600 frames, so a ship that never
    // finishes dying fails the ASSERT instead of hanging the test.
    int n = 0;
    while (prop_get(P_TYPE, ship) != 0 && n++ < 600) frame();
    ASSERT_EQ(prop_get(P_TYPE, ship), 0);
    // One frame after the ship is gone, the core sees zero parts and opens.
    frame();
    EXPECT_TRUE(open(core));
}

TEST_F(DeviceTest, BossTotalsFromAbsurdHitPointsStopAtTheLargestNumber) {
    const int a = actor(ACTOR_TARGET, 320, 320, 0x40, kBossPart);
    const int b = actor(ACTOR_TARGET, 480, 320, 0x40, kBossPart);
    // Each part starts at INT_MAX / 2. Scaling at adoption would overflow, so the part stops at
    // INT_MAX, and the core's sum of two INT_MAX values stops there too.
    set_hit_points(a, INT_MAX / 2);
    set_hit_points(b, INT_MAX / 2);
    const int core = actor(ACTOR_DEVICE, 400, 480, DEVICE_BOSS_CORE);
    frame();
    EXPECT_EQ(prop_get(P_HP, a), INT_MAX);
    EXPECT_EQ(prop_get(P_HP, core), INT_MAX);
    EXPECT_FALSE(open(core));
    // A second core does not adopt the parts again.
    const int second = actor(ACTOR_DEVICE, 200, 480, DEVICE_BOSS_CORE);
    prop_set(P_HP, a, 100);
    frame();
    // The part keeps the 100 it was given, so the second core did not rescale it. That core's
    // total, 100 plus b's INT_MAX, is still clamped to INT_MAX.
    EXPECT_EQ(prop_get(P_HP, a), 100);
    EXPECT_EQ(prop_get(P_HP, second), INT_MAX);
}

TEST_F(DeviceTest, ACoreWithoutPartsOpensAtOnceAndClearsTheEveningFlag) {
    // With no boss parts on the stage the core opens on its first frame. Of the two stage flags,
    // only kEveningFlag is cleared.
    sys_set(SYS_STAGE_FLAGS, kEveningFlag | kVisitedFirst);
    const int core = actor(ACTOR_DEVICE, 400, 480, DEVICE_BOSS_CORE | 0x08);
    frame();
    EXPECT_TRUE(open(core));
    EXPECT_EQ(sys_get(SYS_STAGE_FLAGS), kVisitedFirst);
}

TEST_F(DeviceTest, AKillGateSetsItsSwitchOnceEveryMarkedActorIsDead) {
    const int a = actor(ACTOR_LEAF, 320, 320, 0x40);
    const int b = actor(ACTOR_LEAF, 480, 320, 0x40);
    actor(ACTOR_ITEM, 200, 200, 0x40);  // reached by blasts: not waited for
    // The switch number sits above the low three bits of the param: 3 << 3 makes this gate set
    // switch_bit(3).
    const int gate = actor(ACTOR_DEVICE, 400, 480, DEVICE_KILL_GATE | (3 << 3));
    frames(2);
    EXPECT_EQ(sys_get(SYS_SWITCHES), 0);
    // Killing one of the two marked leaves is not enough; the switch stays clear until both are
    // dead.
    prop_set(P_HP, a, 0);
    frames(2);
    EXPECT_EQ(sys_get(SYS_SWITCHES), 0);
    prop_set(P_HP, b, 0);
    frames(2);
    EXPECT_EQ(sys_get(SYS_SWITCHES), switch_bit(3));
    EXPECT_TRUE(open(gate));
    // Open, it never acts again.
    sys_set(SYS_SWITCHES, 0);
    // After SYS_SWITCHES is cleared by hand, the open gate does not set the bit again.
    frame();
    EXPECT_EQ(sys_get(SYS_SWITCHES), 0);
}

TEST_F(DeviceTest, TheCyclersWindowOfThreeSwitchesMovesEveryThirtyFramesAndGatesFollowIt) {
    const int cycler = actor(ACTOR_DEVICE, 0, 0, DEVICE_CYCLER);
    int gates[8];
    // Eight gates in a row, 32 pixels apart. Gate n follows switch kGateFirst + n, which the
    // checks below read as bit 16 + n of SYS_SWITCHES.
    for (int n = 0; n < 8; ++n) gates[n] = actor(ACTOR_SWITCH, 64 + 32 * n, 200, kGateFirst + n);
    // After the frame at age a, the window's bits.
    struct Case {
        int age, bits;
    };
    // The window grows 0x01, 0x03, 0x07 over the first 60 frames. It then slides one gate up every
    // 30 frames (0x0e at 90, 0x1c at 120, still 0x1c at 149, 0x38 at 150) and wraps past gate 7,
    // so at 240 it holds gates 6, 7 and 0 (0xc1).
    const Case cases[] = {
        {0, 0x01},   {30, 0x03},  {60, 0x07},  {90, 0x0e},  {120, 0x1c},
        {149, 0x1c}, {150, 0x38}, {210, 0xe0}, {240, 0xc1},
    };
    for (const Case& c : cases) {
        while (prop_get(P_AGE, cycler) <= c.age) frame();
        EXPECT_EQ(sys_get(SYS_SWITCHES) >> 16, c.bits) << "age " << c.age;
        // The gates follow within the frame (they come after the cycler).
        for (int n = 0; n < 8; ++n) {
            // A gate is open exactly when its bit is set, and an open gate's cell loses both
            // kClosed bits.
            EXPECT_EQ(open(gates[n]), ((c.bits >> n) & 1) != 0) << "age " << c.age << " gate " << n;
            EXPECT_EQ(has(64 + 32 * n, 200, kClosed), ((c.bits >> n) & 1) == 0) << "gate " << n;
        }
    }
}

TEST_F(DeviceTest, AVentIsSealedWhenFilledAndGoneWhenDugOpenAgain) {
    const int vent = actor(ACTOR_DEVICE, 320, 320, DEVICE_VENT);
    frame();
    // On its first frame the vent marks its cell with both the hole and the actor mark, and puts
    // out at least four objects of type 0x60000000.
    EXPECT_TRUE(has(320, 320, kCellHole | kCellActorMark));
    const size_t sparks = objects_of_type(0x60000000).size();
    EXPECT_GE(sparks, 4u);
    frame();
    EXPECT_FALSE(open(vent));

    map_unmark_at(320, 320, static_cast<int>(kCellHole));  // the player fills it
    frame();
    // Once the hole bit is cleared, the vent opens within the frame and its cell loses the actor
    // mark.
    EXPECT_TRUE(open(vent));
    EXPECT_FALSE(has(320, 320, kCellActorMark));
    EXPECT_EQ(objects_with_sprite(928).size(), 1u);  // a harmless blast
    frames(40);
    EXPECT_TRUE(objects_with_sprite(0x2000382 & 0xfffffff).empty());  // no more spouting

    map_mark_at(320, 320, static_cast<int>(kCellHole));  // dug open again
    // Marking the hole again removes the vent in one frame with a shake of 19. The next frame
    // shows the hole without the actor mark.
    frame();
    EXPECT_EQ(prop_get(P_TYPE, vent), 0);
    EXPECT_EQ(sys_get(SYS_SHAKE), 19);
    frame();
    EXPECT_TRUE(has(320, 320, kCellHole));
    EXPECT_FALSE(has(320, 320, kCellActorMark));
}

TEST_F(DeviceTest, AFloorSwitchOpensItsDoorForTheRestOfTheStage) {
    const int door = actor(ACTOR_SWITCH, 320, 160, 1);
    const int other_door = actor(ACTOR_SWITCH, 352, 160, 2);
    // Param 4 + 1 makes a floor plate for door 1, read as door_bit(1); the plain 1 and 2 are
    // doors. The next test uses 4 for door 0.
    const int plate = actor(ACTOR_SWITCH, 320, 320, 4 + 1);
    frame();
    EXPECT_FALSE(open(door));
    EXPECT_TRUE(has(320, 160, kClosed));
    // The plate's cell gets the air block and the blast guard but no ground block, unlike a door's
    // kClosed.
    EXPECT_TRUE(has(320, 320, kCellAirBlock | kCellBlastGuard));
    EXPECT_FALSE(has(320, 320, kCellGroundBlock));

    player_to(320 + 15, 320 - 15);  // within 16 on both axes
    // The press sets door_bit(1), a shake of 7 and tutorial bit 11 in that frame; the door itself
    // opens on the following frame.
    frame();
    EXPECT_TRUE(sys_get(SYS_STAGE_FLAGS) & door_bit(1));
    EXPECT_EQ(sys_get(SYS_SHAKE), 7);
    EXPECT_TRUE(sys_get(SYS_TUTORIAL_SEEN) & (1 << 11));  // "SWITCHES"
    frame();
    EXPECT_TRUE(open(door));
    EXPECT_FALSE(has(320, 160, kCellGroundBlock));
    EXPECT_FALSE(has(320, 160, kCellBlastGuard));
    // Only door 1 opens; door 2, with its own number, stays shut.
    EXPECT_FALSE(open(other_door));
    EXPECT_TRUE(has(352, 160, kClosed));
    (void)plate;
}

TEST_F(DeviceTest, APlayerJustOutsideTheSwitchDoesNotPressIt) {
    actor(ACTOR_SWITCH, 320, 320, 4);
    // 16 pixels off on x is already outside. A press needs both offsets below 16, as the 15 in the
    // test above shows.
    player_to(320 + 16, 320);
    frames(2);
    EXPECT_FALSE(sys_get(SYS_STAGE_FLAGS) & door_bit(0));
}

TEST_F(DeviceTest, GatesFollowTheirSwitchAndOnesBeyondFifteenNeverOpen) {
    const int gate = actor(ACTOR_SWITCH, 320, 320, kGateFirst + 5);
    // Param 127 lies beyond the switches a gate can follow, so this gate stays shut even with
    // every switch bit set.
    const int never = actor(ACTOR_SWITCH, 352, 320, 127);
    frame();
    EXPECT_TRUE(has(320, 320, kClosed));
    // An extra occupied mark on the gate's cell; opening clears it along with both kClosed bits.
    map_mark_at(320, 320, static_cast<int>(kCellOccupied));
    // -1 sets every bit of SYS_SWITCHES.
    sys_set(SYS_SWITCHES, -1);
    frame();
    EXPECT_TRUE(open(gate));
    EXPECT_FALSE(map_cell_at(320, 320) & static_cast<int>(kClosed | kCellOccupied));
    EXPECT_FALSE(open(never));
    EXPECT_TRUE(has(352, 320, kClosed));
    // Clearing the switches shuts the gate again within one frame. Unlike the doors, gates do not
    // stay open.
    sys_set(SYS_SWITCHES, 0);
    frame();
    EXPECT_FALSE(open(gate));
    EXPECT_TRUE(has(320, 320, kClosed));
}

TEST_F(DeviceTest, ABreakableBlockBlocksItsCellUntilItIsWornDown) {
    const int block = actor(ACTOR_BLOCK, 320, 320, 1);
    frame();
    EXPECT_TRUE(has(320, 320, kCellGroundBlock));
    // It takes two hits of 1000. After the first the block still exists; after the second it is
    // removed, its cell loses the ground block and the score becomes 2.
    actor_damage(block, 0, 1000, 0);
    frame();
    EXPECT_NE(prop_get(P_TYPE, block), 0);
    actor_damage(block, 0, 1000, 0);
    frame();
    EXPECT_EQ(prop_get(P_TYPE, block), 0);
    EXPECT_FALSE(has(320, 320, kCellGroundBlock));
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST), 2);
}

TEST_F(DeviceTest, StompersRiseHoldDropAndStrikeOnTheirTimings) {
    struct Case {
        int param;
        int first_z;  // height after the first frame
        int top;  // height while held up
        int strike;  // frame count (from the first) of the first strike
    };
    const Case cases[] = {
        {0, 1, 64, 128},  // slow: 64 frames up, 56 held, 8 down
        {1, 8, 64, 24},  // fast: 8 up, 8 held, 8 down
        {4, 64, 64, 32},  // slow, half a cycle ahead, starting up
        {5, 8, 64, 24},  // fast, three whole cycles ahead: on the floor
    };
    // Each case starts from a fresh object table and play position, so earlier stompers cannot
    // strike or block.
    for (const Case& c : cases) {
        reset_object_table();
        play_at(64, 64);
        const int s = actor(ACTOR_STOMPER, 320, 320, c.param);
        frame();
        EXPECT_EQ(prop_get(P_Z, s), c.first_z) << "param " << c.param;
        int n = 1, top = 0;
        // Counts frames until the cell shows kClosed, which it does at the strike. n starts at 1
        // for the first frame, so the loop ends with n = strike + 1; for example a fast stomper
        // striking at 24 leaves n = 25.
        while (!(has(320, 320, kClosed)) && n < 400) {
            top = std::max(top, prop_get(P_Z, s));
            frame();
            ++n;
        }
        EXPECT_EQ(top, c.top) << "param " << c.param;
        EXPECT_EQ(n, c.strike + 1) << "param " << c.param;
        // At the strike it sits at height 0 and can be hit.
        EXPECT_EQ(prop_get(P_Z, s), 0);
        EXPECT_TRUE(prop_get(P_FLAGS, s) & static_cast<int>(kActorCanBeHit));
        // Raised again, it neither blocks nor can be hit.
        while (prop_get(P_Z, s) <= 16 && n++ < 400) frame();
        // Once it has risen above 16, one more frame leaves its cell free and it can no longer be
        // hit.
        frame();
        EXPECT_FALSE(map_cell_at(320, 320) & static_cast<int>(kClosed));
        EXPECT_FALSE(prop_get(P_FLAGS, s) & static_cast<int>(kActorCanBeHit));
    }
}

TEST_F(DeviceTest, AStrikeHurtsPlayersWithinAReachThatGrowsWithTheDanger) {
    struct Case {
        int danger, distance;
        bool hurt;
    };
    // Reach is 24 at danger 0 and 40 at danger 32, and it excludes its limit: 23 hurts and 24 does
    // not, 39 and 40 likewise. A danger of 1000 keeps the reach at 40, and -5 acts like 0.
    const Case cases[] = {
        {0, 23, true}, {0, 24, false}, {32, 39, true}, {32, 40, false}, {1000, 40, false}, {-5, 23, true},
    };
    for (const Case& c : cases) {
        reset_object_table();
        play_at(64, 64);
        player_set(0, PL_LIFE, 100);
        sys_set(SYS_DANGER, c.danger);
        const int s = actor(ACTOR_STOMPER, 320, 320, 1);
        player_to(320 + c.distance, 320);
        while (!has(320, 320, kClosed) && prop_get(P_AGE, s) < 100) frame();
        // A hurt player drops from 100 to 80.
        EXPECT_EQ(player_get(0, PL_LIFE), c.hurt ? 80 : 100) << "danger " << c.danger << " at " << c.distance;
    }
    EXPECT_EQ(stomper_reach(0), 24);
    EXPECT_EQ(stomper_reach(32), 40);
    // Even INT_MAX danger gives a reach of 40.
    EXPECT_EQ(stomper_reach(INT_MAX), 40);
}
