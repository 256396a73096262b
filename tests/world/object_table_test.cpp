// The object table: masked storage, allocation, the list, links, queries
// and the system object.
#include <climits>

#include "world_fixture.h"

namespace {

using ObjectTable = WorldTest;

// A spawned object's type word is the class shifted into the top four bits, so class 6 gives
// 0x60000000. Flags are written only for a positive slot, so a failed spawn writes nothing.
int spawn_class(int cls, int flags = 0) {
    int slot = spawn_object(100, 100, 0, 0, cls << 28);
    if (slot > 0) prop_set(P_FLAGS, slot, flags);
    return slot;
}

TEST_F(ObjectTable, PropertiesAreMaskedInMemoryAndReadBackUnchanged) {
    struct Case {
        // Property number, slot and value; the cases reach property 127, slot 1999 and extreme
        // values such as INT_MIN.
        int n, slot, value;
    } cases[] = {
        {4, 10, 0}, {0, 11, -7}, {3, 1999, INT_MIN}, {1, 5, 42}, {127, 1999, -1}, {61, 500, 0x3fffffff},
    };
    for (const Case& c : cases) {
        prop_set(c.n, c.slot, c.value);
        EXPECT_EQ(prop_get(c.n, c.slot), c.value) << c.n << " " << c.slot;
        // Properties 0 to 3 are stored as they are. Any other is XORed with n * slot * 1103515245
        // in wrapping 32-bit arithmetic, and prop_get must undo that so the value reads back
        // unchanged.
        uint32_t mask = c.n < 4 ? 0u : static_cast<uint32_t>(c.n) * static_cast<uint32_t>(c.slot) * 1103515245u;
        EXPECT_EQ(prop_raw(c.n, c.slot), static_cast<uint32_t>(c.value) ^ mask) << c.n << " " << c.slot;
    }
    // Worked case: 10 * 4 * 1103515245 = 44140609800, which wraps to 44140609800 - 10 * 2^32 =
    // 1190936840. With value 0 the stored word is the mask itself.
    EXPECT_EQ(prop_raw(4, 10), 44140609800u % 4294967296u);  // 10 * 4 * 1103515245
}

TEST_F(ObjectTable, AccessorArithmetic) {
    struct Case {
        int start;
        // The accessor under test; the new value it returns must also be what the property now
        // holds.
        int (*op)(int, int);
        int result;
    } cases[] = {
        {0, [](int n, int s) { return prop_dec_to_zero(n, s); }, 0},
        {-5, [](int n, int s) { return prop_dec_to_zero(n, s); }, -5},
        {3, [](int n, int s) { return prop_dec_to_zero(n, s); }, 2},
        {INT_MAX, [](int n, int s) { return prop_inc(n, s); }, INT_MIN},  // wraps
        {0x30, [](int n, int s) { return prop_clear_bits(n, s, 0x10); }, 0x20},
        {0x20, [](int n, int s) { return prop_clear_bits(n, s, 0x10); }, 0x20},
        {0x21, [](int n, int s) { return prop_clear_bits(n, s, 0x30); }, 0x01},  // only the set bit goes
        {0x01, [](int n, int s) { return prop_set_bits(n, s, 0x30); }, 0x31},
        {-3, [](int n, int s) { return prop_add(n, s, 10); }, 7},
        {99, [](int n, int s) { return prop_zero(n, s); }, 0},
    };
    // prop_dec_to_zero lowers only positive values: 3 becomes 2, while 0 and -5 stay. prop_inc
    // wraps INT_MAX to INT_MIN. prop_clear_bits removes only the bits that are set, so 0x21 less
    // 0x30 is 0x01.
    for (const Case& c : cases) {
        // Property 40 of slot 20 is masked, so each operation is checked through the stored XOR
        // and not on plain memory.
        prop_set(40, 20, c.start);
        EXPECT_EQ(c.op(40, 20), c.result) << c.start;
        EXPECT_EQ(prop_get(40, 20), c.result) << c.start;
    }
}

TEST_F(ObjectTable, NumbersOutsideTheTableReadZeroAndWriteNothing) {
    // Slot 2000 and property numbers 128 and -1 lie past the range the first test used (slot 1999,
    // property 127). Writes there are dropped and reads give 0.
    prop_set(5, 2000, 9);
    prop_set(128, 5, 9);
    prop_set(-1, 5, 9);
    EXPECT_EQ(prop_get(5, 2000), 0);
    EXPECT_EQ(prop_get(128, 5), 0);
    EXPECT_EQ(prop_get(5, -1), 0);
    // A damaged child reference cannot reach outside the table either.
    int parent = spawn_class(6);
    // A child reference far outside the slot range; child_of must read 0 for it rather than follow
    // it.
    prop_set(P_CHILD_FIRST, parent, 123456789);
    EXPECT_EQ(child_of(parent, 0), 0);
}

TEST_F(ObjectTable, FreshTableHasMarkersAndFirstAllocationIs11) {
    // The eight markers, slots 3 to 10, make up the whole list of an empty table. The head's
    // previous link and the tail's next link point back to themselves.
    std::vector<int> markers = {3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(list_order(), markers);
    EXPECT_EQ(prop_get(P_PREV, kListHead), kListHead);
    EXPECT_EQ(prop_get(P_NEXT, kListTail), kListTail);
    // Allocation starts at slot 11 and gives it serial 0.
    EXPECT_EQ(alloc_slot(), 11);
    EXPECT_EQ(prop_get(P_SERIAL, 11), 0);
    // Not yet typed or linked: the next search finds the same slot free.
    EXPECT_EQ(alloc_slot(), 11);
    EXPECT_EQ(prop_get(P_SERIAL, 11), 1);
}

TEST_F(ObjectTable, FullTableReturnsMinusOneAndThenReusesTheFreedSlot) {
    // Fills each slot from 11 to kLastAllocSlot with class 6 objects, each spawn taking the next
    // free slot in order.
    for (int i = 11; i <= kLastAllocSlot; ++i) ASSERT_EQ(spawn_class(6), i);
    // With no free slot, both the raw allocator and spawn_effect return -1.
    EXPECT_EQ(alloc_slot(), -1);
    EXPECT_EQ(spawn_effect(0, 0, 0, 200), -1);
    // Freeing one slot in the middle makes it the only free one, so the next spawn must find 700,
    // and the table is full again.
    kill_object(700);
    EXPECT_EQ(spawn_class(6), 700);
    EXPECT_EQ(alloc_slot(), -1);
    // The list then holds the eight markers plus one entry for each of the kLastAllocSlot - 10
    // objects.
    EXPECT_EQ(list_order().size(), 8u + (kLastAllocSlot - 10));
}

TEST_F(ObjectTable, SerialNumbersWrapAfter30Bits) {
    // The serial counter starts at the largest 30-bit value: the first object takes 0x3fffffff and
    // the next wraps to 0 rather than reaching 0x40000000.
    g_objects.next_serial = 0x3fffffff;
    int a = spawn_class(6);
    int b = spawn_class(6);
    EXPECT_EQ(prop_get(P_SERIAL, a), 0x3fffffff);
    EXPECT_EQ(prop_get(P_SERIAL, b), 0);
}

TEST_F(ObjectTable, ClassesKeepTheirSegmentsInCreationOrder) {
    int a3 = spawn_class(3);
    int a6 = spawn_class(6);
    int a1 = spawn_class(1);
    int b3 = spawn_class(3);
    int a0 = spawn_class(0);
    // Each class is linked at the end of its segment, just before marker class + 3. Class 0 goes
    // before 3, class 1 before 4, class 3 before 6 and class 6 before 9. A second class 3 object
    // lands after the first.
    std::vector<int> expected = {a0, 3, a1, 4, 5, a3, b3, 6, 7, 8, a6, 9, 10};
    EXPECT_EQ(list_order(), expected);
}

TEST_F(ObjectTable, ClearClassKeepsPersistentObjectsInOrder) {
    // keep2 also carries the removal flag, yet clear_class must keep it because it is persistent.
    int keep1 = spawn_class(3, static_cast<int>(kFlagPersistent));
    int gone1 = spawn_class(3);
    int keep2 = spawn_class(3, static_cast<int>(kFlagPersistent | kFlagRemove));
    int gone2 = spawn_class(3);
    int other = spawn_class(2);
    clear_class(3);
    // Class 3 is left with only its persistent objects, still in creation order, and the class 2
    // object is untouched.
    std::vector<int> expected = {3, 4, other, 5, keep1, keep2, 6, 7, 8, 9, 10};
    EXPECT_EQ(list_order(), expected);
    // Cleared objects have their type word set to 0, which is how these tests tell a free slot.
    EXPECT_EQ(prop_get(P_TYPE, gone1), 0);
    EXPECT_EQ(prop_get(P_TYPE, gone2), 0);
    clear_class(8);  // no such class: nothing happens
    // Here clear_play_objects removes the class 2 object but again keeps the two persistent class
    // 3 objects.
    clear_play_objects();
    expected = {3, 4, 5, keep1, keep2, 6, 7, 8, 9, 10};
    EXPECT_EQ(list_order(), expected);
}

TEST_F(ObjectTable, ChildLinksRejectReusedSlotsAndStaleParents) {
    int parent = spawn_class(3);
    int child = spawn_class(6);
    // link_child returns the child index it used. The child gets kFlagHasParent, and both
    // directions of the link read back.
    EXPECT_EQ(link_child(child, parent, 2), 2);
    EXPECT_EQ(child_of(parent, 2), child);
    EXPECT_EQ(parent_of(child), parent);
    EXPECT_TRUE(prop_get(P_FLAGS, child) & static_cast<int>(kFlagHasParent));
    EXPECT_EQ(child_of(parent, 3), 0);

    // The child's slot is freed and taken by an unrelated object of the
    // same type.
    kill_object(child);
    // The new object has the same slot and the same type as the old child, yet the parent's link
    // must not reach it.
    ASSERT_EQ(spawn_class(6), child);
    EXPECT_EQ(child_of(parent, 2), 0);

    // A parent freed and reused is no parent of its old children.
    int child2 = spawn_class(6);
    link_child(child2, parent, 0);
    kill_object(parent);
    // Moving the allocation cursor onto the freed slot makes the next spawn take it, as the ASSERT
    // checks.
    g_objects.cursor = parent;
    ASSERT_EQ(spawn_class(3), parent);
    // The new object has the same slot and class as the old parent, but parent_of must report no
    // parent.
    EXPECT_EQ(parent_of(child2), 0);

    // A child with a negative type word is refused with -1.
    prop_set(P_TYPE, child2, -5);
    EXPECT_EQ(link_child(child2, parent, 1), -1);
}

TEST_F(ObjectTable, KillChildrenMarksOnlyValidChildren) {
    int parent = spawn_class(3);
    int a = spawn_class(6);
    int b = spawn_class(6);
    link_child(a, parent, 0);
    link_child(b, parent, 15);
    // b's type is rewritten after linking. kill_children must then leave b unmarked while a gets
    // kFlagRemove.
    prop_set(P_TYPE, b, 0x60000005);  // changed type: no longer recognised
    kill_children(parent);
    EXPECT_TRUE(prop_get(P_FLAGS, a) & static_cast<int>(kFlagRemove));
    EXPECT_FALSE(prop_get(P_FLAGS, b) & static_cast<int>(kFlagRemove));
}

TEST_F(ObjectTable, FindTouchingTakesTheNewestObjectInReach) {
    struct Obj {
        int x, y, z, radius, flags;
    } objs[] = {
        {100, 100, 0, 10, 0x1},   // touching
        {105, 100, 0, 10, 0x1},   // touching
        {100, 130, 30, 10, 0x1},  // height 30 lifts it to y 100; newest of the touching
        {103, 100, 0, 10, 0x2},   // not in mask
        {120, 100, 0, 10, 0x1},   // d = 20 = radius + r: not strictly inside
    };
    std::vector<int> slots;
    for (const Obj& o : objs) {
        // All objects are class 3 and spawned in table order, so later entries are newer.
        int s = spawn_class(3, o.flags);
        prop_set(P_X, s, o.x);
        prop_set(P_Y, s, o.y);
        prop_set(P_Z, s, o.z);
        prop_set(P_HIT_RADIUS, s, o.radius);
        slots.push_back(s);
    }
    // An object touches when the distance from the query point to (x, y - z) is strictly less than
    // its hit radius plus the query radius. Of the three touching objects in mask 0x1, the newest,
    // slots[2], wins.
    EXPECT_EQ(find_touching(100, 100, 10, 0x1, 3), slots[2]);
    // Only slots[3] carries flag 0x2.
    EXPECT_EQ(find_touching(100, 100, 10, 0x2, 3), slots[3]);
    // None of these objects is class 2.
    EXPECT_EQ(find_touching(100, 100, 10, 0x1, 2), -1);
    // At x 140 the nearest object is slots[4], at distance 20, which equals 10 + 10, so nothing
    // touches.
    EXPECT_EQ(find_touching(140, 100, 10, 0x1, 3), -1);
    // At x 139 the distance to slots[4] is 19, which is inside; slots[0] to slots[2] are 34 or
    // more away.
    EXPECT_EQ(find_touching(139, 100, 10, 0x1, 3), slots[4]);
}

// The search over sixteen objects at a time gives what the walk gives, as
// the list changes between searches (objects come and go, a link is
// damaged so that the walk runs out of the table or to its step limit).
TEST_F(ObjectTable, WideSearchFindsWhatTheWalkFinds) {
    struct WideAgain {
        // Restores the wide search when the test ends, even when an ASSERT leaves early, so later
        // tests find it switched on.
        ~WideAgain() { set_wide_touching(true); }
    } wide_again;
    uint32_t seed = 7;
    // A fixed linear congruential generator, so each run sees the same objects and queries.
    // next(n) gives 0 to n - 1 from the upper bits of the seed.
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    std::vector<int> slots;
    auto spawn = [&] {
        // Flags are one of 1, 2 or 4, and about one object in three gets a height of up to 39.
        const int s = spawn_class(3, 1 << next(3));
        prop_set(P_X, s, next(200));
        prop_set(P_Y, s, next(200));
        prop_set(P_Z, s, next(3) == 0 ? next(40) : 0);
        prop_set(P_HIT_RADIUS, s, next(30));
        slots.push_back(s);
    };
    for (int i = 0; i < 150; ++i) spawn();
    // The wide search goes first, so that it meets the order the walk kept
    // before the list changed.
    auto compare = [&](const char* stage) {
        for (int q = 0; q < 200; ++q) {
            // Each query has two single-bit masks, which may be equal.
            const int x = next(200), y = next(200), r = next(20), masks[2] = {1 << next(3), 1 << next(3)};
            int walked[2], wide[2];
            set_wide_touching(true);
            find_touching_two(x, y, r, masks, 3, wide);
            const int wide_one = find_touching(x, y, r, masks[0], 3);
            set_wide_touching(false);
            find_touching_two(x, y, r, masks, 3, walked);
            ASSERT_EQ(walked[0], wide[0]) << stage << " search " << q;
            ASSERT_EQ(walked[1], wide[1]) << stage << " search " << q;
            // The single-mask search must agree with the wide result as well as the two-mask one.
            ASSERT_EQ(find_touching(x, y, r, masks[0], 3), wide_one) << stage << " search " << q;
        }
    };
    compare("fresh");
    // Random slots are freed, possibly the same one twice, and then new objects spawn into the
    // gaps.
    for (int i = 0; i < 20; ++i) free_slot(slots[static_cast<size_t>(next(150))]);
    for (int i = 0; i < 20; ++i) spawn();
    compare("changed");
    std::vector<int> live;
    for (int s : list_order())
        if (prop_get(P_TYPE, s) == 3 << 28) live.push_back(s);
    ASSERT_GT(live.size(), 100u);
    // One object moves, and another gets flags 7, which match any of the masks.
    prop_set(P_X, live[3], 100), prop_set(P_FLAGS, live[4], 7);
    compare("moved");
    // A next link past the end of the slot range: both searches must stop there the same way.
    prop_set(P_NEXT, live[60], kSlotCount + 5);
    compare("link out of the table");
    // Pointing live[60] back to an earlier object makes a loop, so both searches run to their step
    // limit.
    prop_set(P_NEXT, live[60], live[10]);
    compare("link in a loop");
}

TEST_F(ObjectTable, GeometryBetweenObjects) {
    int a = spawn_class(6);
    // b is 5 across and 5 down from a, so the squared distance is 25 + 25 = 50.
    int b = spawn_object(105, 105, 0, 0, 0x60000000);
    EXPECT_EQ(angle_between(a, b), 26999);
    EXPECT_EQ(distance2_between(a, b), 50);
    int x, y, z;
    select_object(b);
    // set_xyz acts on the selected object, b. The stored sub-positions are the coordinates times
    // 256, so -3 gives -768 and 9 gives 2304.
    set_xyz(-3, 7, 9);
    get_xyz(b, &x, &y, &z);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(z, 9);
    EXPECT_EQ(prop_get(P_SUB_X, b), -768);
    EXPECT_EQ(prop_get(P_SUB_Z, b), 2304);
}

TEST_F(ObjectTable, ScoreAndTutorialRequestsOnTheSystemObject) {
    make_system_object();
    // Player 0 starts with a score of 3.
    sys_set(SYS_SCORE_FIRST, 3);
    struct Case {
        int player, d, result;
    } cases[] = {
        {0, -5, 0}, {0, 9999990, 9999990}, {0, 100, 9999999}, {0, INT_MAX, 9999999},
        {3, 7, 7}, {4, 100, 0}, {-1, 100, 0},
    };
    // add_score returns the new score, clamped to 0..9999999. 3 - 5 gives 0, and adding INT_MAX
    // still gives 9999999. Players outside 0..3 get 0.
    for (const Case& c : cases) EXPECT_EQ(add_score(c.player, c.d), c.result) << c.player << " " << c.d;
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST + 0), 9999999);
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST + 3), 7);

    // A request stores the tutorial number plus one as pending, so 5 gives 6, and marks it in the
    // seen word.
    request_tutorial(5);
    EXPECT_EQ(sys_get(SYS_TUTORIAL_PENDING), 6);
    sys_set(SYS_TUTORIAL_PENDING, 0);
    // Tutorial 5 is already seen, so a second request leaves pending at 0.
    request_tutorial(5);
    EXPECT_EQ(sys_get(SYS_TUTORIAL_PENDING), 0);
    request_tutorial(31);
    EXPECT_EQ(sys_get(SYS_TUTORIAL_PENDING), 32);
    // Tutorial 32 changes neither pending nor the seen word, which holds only bit 31 and bit 5
    // from the earlier requests.
    request_tutorial(32);
    EXPECT_EQ(sys_get(SYS_TUTORIAL_PENDING), 32);
    EXPECT_EQ(static_cast<uint32_t>(sys_get(SYS_TUTORIAL_SEEN)), 0x80000020u);
}

TEST_F(ObjectTable, ResetForgetsTheSystemObject) {
    int sys = make_system_object();
    EXPECT_TRUE(game_object_present());
    reset_object_table();
    EXPECT_FALSE(game_object_present());
    // Whatever takes the old slot next is not written through the system
    // properties.
    int label = spawn_class(6);
    ASSERT_EQ(label, sys);
    // After the reset, sys_set no longer writes to the old slot, so the new object's property 65
    // keeps its value.
    prop_set(65, label, 3);
    sys_set(65, 0);
    EXPECT_EQ(prop_get(65, label), 3);
}

}  // namespace
