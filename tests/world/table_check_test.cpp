// The checks of the object table and the timed commands: a world that was
// used hard reads clean, and each kind of damage a stray write could do is
// found and named.
#include <functional>
#include <string>

#include "world_fixture.h"

namespace {

using TableChecks = WorldTest;

// Class type values handed to spawn_object. The class-damage case below relies on kActorType
// differing from kEffectType, so that retyping the actor puts it among the wrong class.
constexpr int kActorType = 0x30000008;
constexpr int kMenuType = 0x10000003;

// Slots returned by spawn_object for the objects the damage cases aim at, plus the id schedule
// returned for one command on the actor.
struct Built {
    int menu, actor, effect, other;
    int command;  ///< a command aimed at the actor
};

// Objects of several classes, some freed and made again, a parent with
// children, and commands on several targets, some run out or cancelled.
Built build_world() {
    Built b{};
    b.menu = spawn_object(0, 0, 24, 0, kMenuType);
    b.actor = spawn_object(10, 10, 5, 0, kActorType);
    // Forty effects with every third one freed (i = 0, 3, ..., 39, so 14 slots), which leaves
    // holes in the table before the later spawns.
    for (int i = 0; i < 40; ++i) {
        const int s = spawn_object(i, i, 5, 0, kEffectType);
        if (i % 3 == 0) free_slot(s);
    }
    b.effect = spawn_object(1, 1, 5, 0, kEffectType);
    b.other = spawn_object(2, 2, 5, 0, kActorType);
    link_child(b.other, b.actor, 0);
    b.command = schedule(b.actor, OP_ADD_ALPHA, 0, 32, 8);
    schedule(b.actor, OP_ADD_SCALE, 5, 10, 1);
    schedule(b.effect, OP_SET_ALPHA, 0, 0, 5);
    // The id is kept only to show that the schedule succeeded before cancel_commands removes the
    // other object's commands.
    const int gone = schedule(b.other, OP_ADD_VELOCITY, 0, 100, 1);
    schedule_once(b.effect, OP_NOTHING, -1);
    cancel_commands(b.other);
    EXPECT_GT(gone, 0);
    // Three frames of updates and scheduler runs, so the checks see the world after it has been
    // stepped, not only as built.
    for (int i = 0; i < 3; ++i) {
        update_objects();
        run_scheduler();
    }
    return b;
}

// Runs one checker on a fresh TableCheck and returns its first fault's text, with the fault count
// stored in *faults. The tests below expect an empty text together with a zero count on a sound
// world.
std::string check(void (*checker)(TableCheck*), int* faults) {
    TableCheck c;
    checker(&c);
    *faults = c.faults;
    return c.first;
}

}  // namespace

// A sound world must read clean at three points: when empty, after build_world, and after the
// table is filled to capacity and then cleared.
TEST_F(TableChecks, AWorldUsedHardReadsClean) {
    int faults = -1;
    EXPECT_EQ(check(check_object_table, &faults), "");
    EXPECT_EQ(faults, 0);
    build_world();
    EXPECT_EQ(check(check_object_table, &faults), "");
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(check(check_scheduler, &faults), "");
    EXPECT_EQ(faults, 0);
    // A full table, emptied again.
    while (spawn_object(0, 0, 5, 0, kEffectType) > 0) {
    }
    // The spawn loop above ends once spawn_object returns zero or less, which is taken here as a
    // full table. Clearing every class must then leave both the object list and the commands
    // consistent.
    clear_all_classes();
    EXPECT_EQ(check(check_object_table, &faults), "");
    EXPECT_EQ(check(check_scheduler, &faults), "");
}

// Each case starts from a fresh, rebuilt world and does one kind of damage. The chosen checker
// must then count at least one fault, and its first fault's text must contain the case's words.
TEST_F(TableChecks, EachKindOfDamageIsFoundAndNamed) {
    struct Case {
        const char* damage;
        void (*checker)(TableCheck*);
        std::function<void(const Built&)> harm;
        const char* words;  ///< in the first fault's text
    } cases[] = {
        {"a link skips an object", check_object_table,
         [](const Built& b) { prop_set(P_NEXT, b.actor, prop_get(P_NEXT, b.other)); }, "whose previous is"},
        {"a link leaves the table", check_object_table,
         [](const Built& b) { prop_set(P_NEXT, b.effect, 2500); }, "outside the table"},
        {"a stale write into a freed slot", check_object_table,
         [](const Built& b) {
             // The write lands in a slot that is no longer linked, and the table check must report
             // it with the words "not in the list".
             const int s = b.effect;
             free_slot(s);
             prop_set(P_HP, s, 7);
         },
         "not in the list"},
        {"two objects share a serial number", check_object_table,
         [](const Built& b) { prop_set(P_SERIAL, b.other, prop_get(P_SERIAL, b.actor)); }, "share serial"},
        {"an object among another class", check_object_table,
         [](const Built& b) { prop_set(P_TYPE, b.actor, kEffectType); }, "lies among class"},
        {"the cursor leaves the table", check_object_table, [](const Built&) { g_objects.cursor = 4000; },
         "allocation cursor"},
        {"a command aims outside the table", check_scheduler,
         [](const Built& b) { g_commands[b.command].target = 2400; }, "at slot 2400"},
        {"a command has an unknown opcode", check_scheduler,
         [](const Built& b) { g_commands[b.command].opcode = OPCODE_COUNT; }, "aims opcode 30"},
        {"a listed command moved to another target", check_scheduler,
         [](const Built& b) { g_commands[b.command].target = b.menu; }, "chained wrongly"},
        {"a free entry holds an operand", check_scheduler,
         [](const Built&) { g_commands[kLastCommand].a = 3; }, "not empty"},
        {"the command list loops", check_scheduler,
         [](const Built& b) {
             // A command whose next is itself turns the list into a loop. The checker must still
             // return and name the broken back link.
             const int e = b.command;
             g_commands[e].next = e;
         },
         "whose previous is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // Calling fresh_world before each build keeps damage from the previous case out of this
        // case's checks.
        fresh_world();
        const Built b = build_world();
        c.harm(b);
        int faults = 0;
        const std::string first = check(c.checker, &faults);
        EXPECT_GT(faults, 0);
        // On failure the first fault's text is printed, so a mismatch shows what the checker named
        // instead.
        EXPECT_NE(first.find(c.words), std::string::npos) << first;
    }
    fresh_world();
}
