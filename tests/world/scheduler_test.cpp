// Timed commands: the opcodes, their timing by target age, the constructors,
// removal with the target, and the walk.
#include <climits>

#include "world_fixture.h"

namespace {

using Scheduler = WorldTest;

int target_at_age(int age, int colour = -1) {
    // A class 6 target with the given age and colour. Commands are timed against P_AGE, so the
    // tests set it directly.
    int slot = spawn_object(100, 100, 0, 0, 0x60000000);
    prop_set(P_AGE, slot, age);
    prop_set(P_COLOUR, slot, colour);
    return slot;
}

// Runs the walk once at each of the given ages of the target.
void run_at_ages(int slot, int from, int to) {
    // Both ends are inclusive, and the age is set before each run.
    for (int age = from; age <= to; ++age) {
        prop_set(P_AGE, slot, age);
        run_scheduler();
    }
}

// The low byte of the colour word is alpha.
int alpha(int slot) { return prop_get(P_COLOUR, slot) & 0xff; }

TEST_F(Scheduler, FadeTakesAlphaFrom0To255In33Steps) {
    // Colour 0xFFFFFF00: alpha 0, with the other bytes full.
    int t = target_at_age(0, static_cast<int>(0xFFFFFF00u));
    // Offsets 0 to 32 from age 0 run once at each age from 0 to 32, 33 runs adding 8 each.
    ASSERT_GT(schedule(t, OP_ADD_ALPHA, 0, 32, 8), 0);
    std::vector<int> seen;
    for (int age = 0; age <= 33; ++age) {
        prop_set(P_AGE, t, age);
        run_scheduler();
        seen.push_back(alpha(t));
    }
    // After the run at age i, alpha is 8 * (i + 1), up to 248. The next add gives 256, which is
    // clamped to 255, and the upper three bytes never change.
    for (int i = 0; i < 31; ++i) EXPECT_EQ(seen[i], 8 * (i + 1)) << i;
    EXPECT_EQ(seen[31], 255);  // 256 clamped on the 32nd step
    EXPECT_EQ(seen[32], 255);
    EXPECT_EQ(static_cast<uint32_t>(prop_get(P_COLOUR, t)) >> 8, 0xFFFFFFu);
    EXPECT_EQ(commands_for(t), 0);  // finished after the 33rd step
}

TEST_F(Scheduler, FadeConstructors) {
    int t = target_at_age(5);
    // fade_in sets alpha to 0 at once; by age 40 it has reached 255.
    fade_in(t, 2);
    EXPECT_EQ(alpha(t), 0);
    run_at_ages(t, 5, 40);
    EXPECT_EQ(alpha(t), 255);
    // Scheduled at age 40, the fade reaches 0 by age 72. The kill comes one age later, at 73, and
    // takes the last command with it.
    fade_out_and_kill(t, 0);  // age 40
    run_at_ages(t, 40, 72);
    EXPECT_EQ(alpha(t), 0);
    EXPECT_NE(prop_get(P_TYPE, t), 0);
    run_at_ages(t, 73, 73);
    EXPECT_EQ(prop_get(P_TYPE, t), 0);
    EXPECT_EQ(commands_for(t), 0);
    // Free targets get nothing.
    fade_in(t, 0);
    // The slot is free now (type 0, colour 0), so neither constructor schedules anything or
    // touches the colour.
    fade_out_and_kill(t, 0);
    EXPECT_EQ(commands_for(t), 0);
    EXPECT_EQ(prop_get(P_COLOUR, t), 0);
}

TEST_F(Scheduler, NegativeStartOffsetRunsOnceAtOnceAndLeavesNothing) {
    // Alpha starts at 0 in 0x10203000.
    int t = target_at_age(9, static_cast<int>(0x10203000u));
    select_object(5);
    // A negative start offset runs the opcode once inside schedule and leaves no entry, so end
    // offset 10 never matters. Slot 5 stays selected.
    schedule(t, OP_ADD_ALPHA, -1, 10, 8);
    EXPECT_EQ(alpha(t), 8);
    EXPECT_EQ(commands_for(t), 0);
    EXPECT_EQ(g_commands[kCommandHead].next, kCommandTail);
    EXPECT_EQ(current_object(), 5);
    run_at_ages(t, 9, 20);
    EXPECT_EQ(alpha(t), 8);
}

TEST_F(Scheduler, PeriodicStepOnTheLastAgeOfEachPeriod) {
    for (int b : {4, -4}) {
        int t = target_at_age(10);
        prop_set(100, t, 50);
        // At age 10, offsets 2 and 12 give ages 12 to 24. |b| = 4 is the period and its sign the
        // direction. The step comes on the last age of each whole period (15, 19 and 23); 24
        // starts a period that ends past the end age.
        schedule_command(t, OP_PERIODIC_STEP, 2, 12, 100, b);  // start 12, end 24
        std::vector<int> changed_at;
        for (int age = 10; age <= 30; ++age) {
            int before = prop_get(100, t);
            run_at_ages(t, age, age);
            if (prop_get(100, t) != before) {
                changed_at.push_back(age);
                EXPECT_EQ(prop_get(100, t) - before, b > 0 ? 1 : -1);
            }
        }
        EXPECT_EQ(changed_at, (std::vector<int>{15, 19, 23})) << b;
        kill_object(t);
    }
    int t = target_at_age(0);
    schedule_command(t, OP_PERIODIC_STEP, 0, 3, 100, 0);  // no period: no step
    // A period of 0, and INT_MIN as well, give no step.
    schedule_command(t, OP_PERIODIC_STEP, 0, 3, 101, INT_MIN);
    run_at_ages(t, 0, 3);
    EXPECT_EQ(prop_get(100, t), 0);
    EXPECT_EQ(prop_get(101, t), 0);
}

TEST_F(Scheduler, ColourOpcodesClampEachByte) {
    struct Case {
        int op, a;
        uint32_t before, after;
    } cases[] = {
        {OP_ADD_RED, 300, 0x64112233u, 0xFF112233u},   {OP_ADD_RED, -300, 0x64112233u, 0x00112233u},
        {OP_ADD_RED, 10, 0x64112233u, 0x6E112233u},    {OP_SET_RED, -9, 0x64112233u, 0x00112233u},
        {OP_SET_GREEN, 999, 0x64112233u, 0x64FF2233u}, {OP_ADD_GREEN, -0x12, 0x64112233u, 0x64002233u},
        {OP_SET_BLUE, 7, 0x64112233u, 0x64110733u},    {OP_ADD_BLUE, INT_MAX, 0x64112233u, 0x6411FF33u},
        {OP_SET_ALPHA, 128, 0xFFFFFFFFu, 0xFFFFFF80u}, {OP_ADD_ALPHA, INT_MIN, 0xFFFFFFFFu, 0xFFFFFF00u},
    };
    // The colour word holds red in the top byte, then green, blue, and alpha in the low byte. Each
    // opcode clamps only its own byte to 0..255: 0x64 + 10 = 0x6E, and 0x11 - 0x12 becomes 0.
    for (const Case& c : cases) {
        int t = target_at_age(0, static_cast<int>(c.before));
        // Start offset -1 runs at once.
        schedule(t, c.op, -1, 0, c.a);
        EXPECT_EQ(static_cast<uint32_t>(prop_get(P_COLOUR, t)), c.after) << c.op << " " << c.a;
        kill_object(t);
    }
}

TEST_F(Scheduler, PropertyAndFlagOpcodes) {
    struct Case {
        int op, a, b, prop, before, after;
    } cases[] = {
        {OP_SET_SPEED, 7, 0, P_SPEED, 1, 7},
        {OP_ADD_SPEED, 7, 0, P_SPEED, 1, 8},
        {OP_SET_SCALE, 500, 0, P_SCALE, 1000, 500},
        {OP_ADD_SCALE, -100, 0, P_SCALE, 1000, 900},
        {OP_SET_SPRITE, 300, 0, P_SPRITE, 200, 300},
        {OP_SET_ROTATION, 9, 0, P_ROTATION, 4, 9},
        {OP_ADD_ROTATION, 9, 0, P_ROTATION, 4, 13},
        {OP_SET_PROP, 99, -4, 99, 5, -4},
        {OP_ADD_PROP, 99, -4, 99, 5, 1},
        {OP_SET_PROP, 500, 1, 99, 5, 5},  // no such property: nothing
        {OP_SET_FLAGS, 0x30, 0, P_FLAGS, 0x101, 0x131},
        {OP_CLEAR_FLAGS, 0x30, 0, P_FLAGS, 0x121, 0x101},
        {OP_SCREEN_FIXED, 1, 0, P_FLAGS, 0x1, 0x10001},
        {OP_SCREEN_FIXED, 0, 0, P_FLAGS, 0x10001, 0x1},
        {OP_ROTATION_FOLLOWS, 5, 0, P_FLAGS, 0, 0x20000},
        {OP_ROTATION_FOLLOWS, 0, 0, P_FLAGS, 0x20000, 0},
        {OP_NOTHING, 5, 5, P_FLAGS, 3, 3},
        {OP_NOTHING_TOO, 5, 5, P_FLAGS, 3, 3},
        {31, 5, 5, P_FLAGS, 3, 3},
    };
    // OP_SET_PROP and OP_ADD_PROP take the property number in a and the value in b; property 500
    // changes nothing. OP_SCREEN_FIXED and OP_ROTATION_FOLLOWS set flag 0x10000 or 0x20000 for a
    // nonzero a and clear it for 0. The two no-op opcodes and opcode 31 change nothing.
    for (const Case& c : cases) {
        int t = target_at_age(0);
        prop_set(c.prop, t, c.before);
        schedule_command(t, c.op, -1, 0, c.a, c.b);
        EXPECT_EQ(prop_get(c.prop, t), c.after) << c.op << " " << c.a;
        kill_object(t);
    }
    int t = target_at_age(0);
    // The position opcode puts a into x and b into y, with the y sub-position at 40 * 256.
    schedule_command(t, OP_SET_POSITION, -1, 0, -3, 40);
    EXPECT_EQ(prop_get(P_X, t), -3);
    EXPECT_EQ(prop_get(P_SUB_Y, t), 40 * 256);
    schedule_command(t, OP_SET_VELOCITY, -1, 0, 5, 6);
    schedule_command(t, OP_ADD_VELOCITY, -1, 0, 5, 6);
    // Set to (5, 6), then (5, 6) is added.
    EXPECT_EQ(prop_get(P_VX, t), 10);
    EXPECT_EQ(prop_get(P_VY, t), 12);
}

TEST_F(Scheduler, HeadingChangeRecomputesVelocityExceptOnTheLastRun) {
    // Heading 0 at speed 512 moves along +x.
    int t = spawn_object_moving(100, 100, 0, 0, 0, 512, 0x60000000);
    EXPECT_EQ(prop_get(P_VX, t), 512);
    schedule(t, OP_SET_HEADING, 0, 1, 54000);  // runs at ages 0 and 1
    // On the first of the two runs, velocity is recomputed for heading 54000 and now points along
    // +y.
    run_at_ages(t, 0, 0);
    EXPECT_EQ(prop_get(P_VX, t), 0);
    EXPECT_EQ(prop_get(P_VY, t), 512);
    EXPECT_EQ(prop_get(P_ROTATION, t), 0);  // rotation does not follow without the flag
    // The speed changes before the last run, which does not recompute velocity, so vy stays 512.
    prop_set(P_SPEED, t, 1024);
    run_at_ages(t, 1, 1);
    EXPECT_EQ(prop_get(P_VY, t), 512);  // last run: not recomputed

    prop_set_bits(P_FLAGS, t, static_cast<int>(kFlagRotationFollowsHeading));
    // 54000 + 54000 = 108000. Rotation follows under the flag, and velocity uses speed 1024 along
    // -x.
    schedule(t, OP_ADD_HEADING, 0, 5, 54000);  // from age 1
    run_at_ages(t, 1, 1);
    EXPECT_EQ(prop_get(P_HEADING, t), 108000);
    EXPECT_EQ(prop_get(P_ROTATION, t), 108000);
    EXPECT_EQ(prop_get(P_VX, t), -1024);
    // Cancelled, so the heading opcode cannot run again at later ages.
    cancel_commands(t);
    schedule(t, OP_ADD_VELOCITY, 0, 0, 0);  // H only: rotation follows, no recomputation
    prop_set(P_HEADING, t, 7);
    prop_set(P_VX, t, 3);
    run_at_ages(t, 1, 1);
    // Rotation copies the heading set by hand; velocity is not checked here.
    EXPECT_EQ(prop_get(P_ROTATION, t), 7);
}

TEST_F(Scheduler, FrozenTargetsWaitUnlessTheyAlwaysUpdate) {
    int frozen = target_at_age(0);
    int awake = target_at_age(0);
    prop_set(P_FLAGS, awake, static_cast<int>(kFlagAlwaysUpdate));
    // Each command adds 1 to property 99 at every age from 0 to 100.
    for (int t : {frozen, awake}) schedule_command(t, OP_ADD_PROP, 0, 100, 99, 1);
    set_freeze_flag(true);
    // While frozen, the frozen target does not age, so its command waits; the awake one ages and
    // runs once per frame.
    for (int i = 0; i < 3; ++i) {
        update_objects();
        run_scheduler();
    }
    EXPECT_EQ(prop_get(P_AGE, frozen), 0);
    EXPECT_EQ(prop_get(99, frozen), 0);
    EXPECT_EQ(prop_get(99, awake), 3);
    set_freeze_flag(false);
    update_objects();
    run_scheduler();
    // Unfrozen, the target reaches age 1 and its command runs for the first time.
    EXPECT_EQ(prop_get(99, frozen), 1);
}

TEST_F(Scheduler, KillingRemovesAllPendingCommands) {
    enum How { BY_OPCODE, BY_REMOVAL_BIT, BY_KILL_OBJECT };
    for (How how : {BY_OPCODE, BY_REMOVAL_BIT, BY_KILL_OBJECT}) {
        int t = target_at_age(0);
        schedule(t, OP_ADD_PROP, 50, 10, 99);
        schedule(t, OP_ADD_ALPHA, 3, 10, -1);
        // The kill is due at age 1. update_objects advances the age from 0 to 1 before the walk,
        // so the kill runs in the same frame.
        if (how == BY_OPCODE) schedule_once(t, OP_KILL, 1);
        if (how == BY_REMOVAL_BIT) prop_set(P_FLAGS, t, static_cast<int>(kFlagRemove));
        if (how == BY_KILL_OBJECT) kill_object(t);
        update_objects();
        run_scheduler();
        EXPECT_EQ(prop_get(P_TYPE, t), 0) << how;
        EXPECT_EQ(commands_for(t), 0) << how;
        // No entry anywhere in the command table may still name the dead slot.
        for (const Command& c : g_commands) EXPECT_NE(c.target, t) << how;
        EXPECT_EQ(g_commands[kCommandHead].next, kCommandTail) << how;
    }
}

TEST_F(Scheduler, KillDuringTheWalkNeverRunsRemovedCommands) {
    int a = target_at_age(0);
    int b = target_at_age(0);
    schedule_command(b, OP_ADD_PROP, 0, 0, 99, 1);  // before the kill: runs
    schedule_once(a, OP_KILL, 0);
    // Added after the kill, these are removed by it before they run, while b's commands on both
    // sides still run.
    schedule_command(a, OP_SET_PROP, 0, 5, 99, 1);
    schedule_command(a, OP_SET_PROP, 0, 5, 99, 2);
    schedule_command(b, OP_SET_PROP, 0, 5, 100, 7);  // after the removed ones: runs
    // Whatever takes a's slot at once must not receive a's commands.
    run_scheduler();
    // The cursor points at a's freed slot, so the next spawn reuses it.
    g_objects.cursor = a;
    int reuse = spawn_object(0, 0, 0, 0, 0x60000000);
    ASSERT_EQ(reuse, a);
    // A second walk would run any entries left for a on the new object; there must be none.
    run_scheduler();
    EXPECT_EQ(prop_get(99, reuse), 0);
    EXPECT_EQ(prop_get(99, b), 1);
    EXPECT_EQ(prop_get(100, b), 7);
}

TEST_F(Scheduler, CommandForAFreedAndReusedSlotIsDroppedUnrun) {
    int t = target_at_age(0);
    schedule_command(t, OP_SET_PROP, 3, 10, 99, 5);
    free_slot(t);  // freed without its commands
    g_objects.cursor = t;
    int reuse = spawn_object(0, 0, 0, 0, 0x60000000);
    ASSERT_EQ(reuse, t);
    // The reused slot passes through the command's ages 3 to 10 here, yet the command must be
    // dropped unrun.
    run_at_ages(reuse, 0, 8);
    EXPECT_EQ(prop_get(99, reuse), 0);
    EXPECT_EQ(commands_for(reuse), 0);

    // A freed slot that nobody took: the command goes too.
    int u = target_at_age(0);
    schedule_command(u, OP_SET_PROP, -5 + 5, 10, 99, 5);
    // The slot is freed by clear_class and not reused; the walk still drops its command.
    clear_class(6);
    run_scheduler();
    EXPECT_EQ(prop_get(99, u), 0);
    EXPECT_EQ(commands_for(u), 0);
}

TEST_F(Scheduler, FullTableDropsNewCommands) {
    int t = target_at_age(0);
    // Each free entry from kFirstCommand to kLastCommand is handed out in order.
    for (int i = kFirstCommand; i <= kLastCommand; ++i) ASSERT_EQ(schedule_once(t, OP_NOTHING, 100), i);
    EXPECT_EQ(schedule_once(t, OP_NOTHING, 100), -1);
    EXPECT_EQ(commands_for(t), kLastCommand - kFirstCommand + 1);
    int free_target = 1500;
    // Slot 1500 holds no object, so nothing is scheduled and 0 is returned, unlike the -1 from a
    // full table.
    EXPECT_EQ(schedule_once(free_target, OP_NOTHING, 0), 0);
    cancel_commands(t);
    EXPECT_EQ(commands_for(t), 0);
    EXPECT_EQ(g_commands[kCommandHead].next, kCommandTail);
    // After the cancel, an entry can be had again.
    EXPECT_EQ(schedule_once(t, OP_NOTHING, 100) >= kFirstCommand, true);
    // The list's own entries survive any cancel.
    cancel_commands(kListHead);
    EXPECT_EQ(g_commands[kCommandTail].opcode, 31);
}

TEST_F(Scheduler, ScheduleOnceRunsTwiceAndTimesFollowTheTargetsAge) {
    int t = target_at_age(7);
    // At age 7 with offset 3, schedule_once sets start 10 and end 11, so it runs at both ages.
    int e = schedule_once(t, OP_ADD_PROP, 3);
    EXPECT_EQ(g_commands[e].start, 10);
    EXPECT_EQ(g_commands[e].end, 11);
    // The opcode's operands are written straight into the entry: add 1 to property 99.
    g_commands[e].a = 99;
    g_commands[e].b = 1;
    run_at_ages(t, 7, 20);
    // Ages 10 and 11 each add 1.
    EXPECT_EQ(prop_get(99, t), 2);
}

}  // namespace
