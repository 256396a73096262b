/** @file object_table.cpp
 * Object slots: allocation, freeing, the list and its class segments,
 * parent-child links, touching queries and the system object.
 */
#include "world/object_table.h"

#include "world/game_math.h"
#include "world/scheduler.h"

uint32_t g_prop_table[kPropCount][kSlotCount];
ObjectTableState g_objects;

namespace {

// Sets up the empty list: head, the eight class markers, tail.
void init_object_table() {
    prop_set(P_TYPE, kListHead, kMarkerType);
    prop_set(P_TYPE, kListTail, kMarkerType);
    prop_set(P_PREV, kListHead, kListHead);
    prop_set(P_PREV, kListTail, kListHead);
    prop_set(P_NEXT, kListHead, kListTail);
    prop_set(P_NEXT, kListTail, kListTail);
    for (int k = 0; k < kClassCount; ++k) {
        prop_set(P_TYPE, kFirstMarker + k, kMarkerType);
        link_before(kListTail, kFirstMarker + k);
    }
    g_objects.cursor = 4;
    g_objects.next_serial = 0;
    g_objects.current = 0;
    g_objects.frozen = false;
    // No game runs in a fresh table: system properties then address slot 0,
    // which is never handed out, rather than whatever object took the old
    // system object's slot.
    g_objects.system_slot = 0;
    reset_scheduler();
}

// The table is usable from program start, before the first scene resets it.
struct InitAtStart {
    InitAtStart() { reset_object_table(); }
} g_init_at_start;

// First slot of class k's segment (exclusive): the head for class 0, marker
// k + 2 otherwise; the segment ends at marker k + 3.
int class_start(int k) { return k == 0 ? kListHead : kFirstMarker + k - 1; }

}  // namespace

void reset_object_table() {
    for (int slot = 0; slot < kSlotCount; ++slot) free_slot(slot);
    init_object_table();
}

int alloc_slot() {
    constexpr int kFirst = kFirstMarker;
    constexpr int kSpan = kLastAllocSlot - kFirst + 1;
    int slot = g_objects.cursor;
    if (slot < kFirst || slot > kLastAllocSlot) slot = kFirst;
    for (int tested = 0; tested < kSpan; ++tested) {
        if (prop_get(P_TYPE, slot) == 0) {
            g_objects.cursor = slot;
            prop_set(P_SERIAL, slot, g_objects.next_serial);
            g_objects.next_serial = (g_objects.next_serial + 1) & 0x3fffffff;
            return slot;
        }
        slot = slot == kLastAllocSlot ? kFirst : slot + 1;
    }
    return -1;
}

void free_slot(int slot) {
    if (static_cast<unsigned>(slot) >= kSlotCount) return;
    if (prop_get(P_TYPE, slot) >= 1) {
        int prev = prop_get(P_PREV, slot);
        int next = prop_get(P_NEXT, slot);
        prop_set(P_NEXT, prev, next);
        prop_set(P_PREV, next, prev);
    }
    for (int n = 0; n < kPropCount; ++n) prop_zero(n, slot);
}

void link_before(int anchor, int slot) {
    int prev = prop_get(P_PREV, anchor);
    prop_set(P_PREV, slot, prev);
    prop_set(P_NEXT, slot, anchor);
    prop_set(P_NEXT, prev, slot);
    prop_set(P_PREV, anchor, slot);
}

void clear_class(int k) {
    if (k < 0 || k >= kClassCount) return;
    int end = kFirstMarker + k;
    int slot = class_start(k);
    for (int steps = 0; slot != end && steps < kListWalkLimit; ++steps) {
        int next = prop_get(P_NEXT, slot);
        if (prop_get(P_TYPE, slot) != kMarkerType &&
            !(static_cast<uint32_t>(prop_get(P_FLAGS, slot)) & kFlagPersistent))
            free_slot(slot);
        slot = next;
    }
}

void clear_all_classes() {
    for (int k = 0; k < kClassCount; ++k) clear_class(k);
}

void clear_play_objects() {
    for (int k = 2; k <= 6; ++k) clear_class(k);
    reset_scheduler();
    g_objects.frozen = false;
}

void set_freeze_flag(bool on) { g_objects.frozen = on; }
bool freeze_flag() { return g_objects.frozen; }

void get_xy(int slot, int* x, int* y) {
    *x = prop_get(P_X, slot);
    *y = prop_get(P_Y, slot);
}

void get_xyz(int slot, int* x, int* y, int* z) {
    get_xy(slot, x, y);
    *z = prop_get(P_Z, slot);
}

void set_xy(int x, int y) {
    cur_set(P_X, x);
    cur_set(P_Y, y);
    cur_set(P_SUB_X, static_cast<int>(static_cast<uint32_t>(x) * 256u));
    cur_set(P_SUB_Y, static_cast<int>(static_cast<uint32_t>(y) * 256u));
}

void set_xyz(int x, int y, int z) {
    set_xy(x, y);
    cur_set(P_Z, z);
    cur_set(P_SUB_Z, static_cast<int>(static_cast<uint32_t>(z) * 256u));
}

void set_xy_velocity(int x, int y, int vx, int vy) {
    set_xy(x, y);
    cur_set(P_VX, vx);
    cur_set(P_VY, vy);
}

void set_hit_points(int slot, int hp) {
    prop_set(P_HP, slot, hp);
    prop_set(P_HP_MAX, slot, hp);
}

int angle_between(int a, int b) {
    return angle_of_vector(prop_get(P_X, a), prop_get(P_Y, a), prop_get(P_X, b), prop_get(P_Y, b));
}

int distance2_between(int a, int b) {
    return distance2(prop_get(P_X, a), prop_get(P_Y, a), prop_get(P_X, b), prop_get(P_Y, b));
}

namespace {

/// One walk of class k for n searches at once: found[i] is the last object
/// whose flag word shares a bit with masks[i] and whose hit circle, grown
/// by r, holds (x, y); -1 when none.
void touching_walk(int x, int y, int r, const int* masks, int n, int k, int* found) {
    for (int i = 0; i < n; ++i) found[i] = -1;
    if (k < 0 || k >= kClassCount) return;
    int any_mask = 0;
    for (int i = 0; i < n; ++i) any_mask |= masks[i];
    int end = kFirstMarker + k;
    int slot = class_start(k);
    for (int steps = 0; slot != end && steps < kListWalkLimit; ++steps) {
        const int flags = prop_get(P_FLAGS, slot);
        if (flags & any_mask) {
            int top = static_cast<int>(static_cast<uint32_t>(prop_get(P_Y, slot)) -
                                       static_cast<uint32_t>(prop_get(P_Z, slot)));
            uint32_t reach = static_cast<uint32_t>(prop_get(P_HIT_RADIUS, slot)) + static_cast<uint32_t>(r);
            if (distance2(x, y, prop_get(P_X, slot), top) < static_cast<int>(reach * reach))
                for (int i = 0; i < n; ++i)
                    if (flags & masks[i]) found[i] = slot;
        }
        slot = prop_get(P_NEXT, slot);
    }
}

}  // namespace

int find_touching(int x, int y, int r, int mask, int k) {
    int found;
    touching_walk(x, y, r, &mask, 1, k, &found);
    return found;
}

void find_touching_two(int x, int y, int r, const int masks[2], int k, int found[2]) {
    touching_walk(x, y, r, masks, 2, k, found);
}

int link_child(int child, int parent, int i) {
    int type = prop_get(P_TYPE, child);
    if (type < 0) return -1;
    prop_set(P_CHILD_FIRST + i, parent, child);
    prop_set(P_CHILD_TYPE_FIRST + i, parent, type);
    prop_set(P_PARENT, child, parent);
    prop_set(P_PARENT_SERIAL, child, prop_get(P_SERIAL, parent));
    prop_set_bits(P_FLAGS, child, static_cast<int>(kFlagHasParent));
    return i;
}

int child_of(int parent, int i) {
    int child = prop_get(P_CHILD_FIRST + i, parent);
    if (prop_get(P_PARENT, child) != parent) return 0;
    if (prop_get(P_TYPE, child) != prop_get(P_CHILD_TYPE_FIRST + i, parent)) return 0;
    return child;
}

int parent_of(int child) {
    int parent = prop_get(P_PARENT, child);
    return prop_get(P_PARENT_SERIAL, child) == prop_get(P_SERIAL, parent) ? parent : 0;
}

void kill_children(int parent) {
    for (int i = 0; i < 16; ++i) {
        int child = child_of(parent, i);
        if (child) prop_set_bits(P_FLAGS, child, static_cast<int>(kFlagRemove));
    }
}

int system_slot() { return g_objects.system_slot; }
void set_system_slot(int slot) { g_objects.system_slot = slot; }

int add_score(int player, int d) {
    if (player < 0 || player > 3) return 0;
    long long v = static_cast<long long>(sys_get(SYS_SCORE_FIRST + player)) + d;
    if (v < 0) v = 0;
    if (v > kScoreMax) v = kScoreMax;
    return sys_set(SYS_SCORE_FIRST + player, static_cast<int>(v));
}

void request_tutorial(int topic) {
    if (topic < 0 || topic > 31) return;
    int bit = static_cast<int>(1u << topic);
    if (sys_get(SYS_TUTORIAL_SEEN) & bit) return;
    sys_set(SYS_TUTORIAL_SEEN, sys_get(SYS_TUTORIAL_SEEN) | bit);
    sys_set(SYS_TUTORIAL_PENDING, topic + 1);
}
