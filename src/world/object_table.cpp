/** @file object_table.cpp
 * Object slots: allocation, freeing, the list and its class segments,
 * parent-child links, touching queries, the system object and the check of
 * the table's rules.
 */
#include "world/object_table.h"

#include <algorithm>

#include <immintrin.h>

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

/// One search of class k for n masks at once: found[i] is the last object
/// whose flag word shares a bit with masks[i] and whose hit circle, grown
/// by r, holds (x, y); -1 when none.
struct TouchingSearch {
    int x, y, r;
    const int* masks;
    int n;
    int any_mask;
    int* found;
};

/// The slots of the class searched last, in list order, with the end
/// marker after them (when the walk reached it), for the wide search.
struct ClassOrder {
    int k = -1;
    int count = 0;
    int slots[kListWalkLimit + 1];
};
ClassOrder g_class_order;
bool g_wide_touching = true;

/// The search following the links one object after another, the
/// reference; it also notes the order it walked for the wide search.
void touching_walk(const TouchingSearch& q, int k) {
    ClassOrder& order = g_class_order;
    order.k = k;
    order.count = 0;
    int end = kFirstMarker + k;
    int slot = class_start(k);
    for (int steps = 0; slot != end && steps < kListWalkLimit; ++steps) {
        order.slots[order.count++] = slot;
        const int flags = prop_get(P_FLAGS, slot);
        if (flags & q.any_mask) {
            int top = static_cast<int>(static_cast<uint32_t>(prop_get(P_Y, slot)) -
                                       static_cast<uint32_t>(prop_get(P_Z, slot)));
            uint32_t reach = static_cast<uint32_t>(prop_get(P_HIT_RADIUS, slot)) + static_cast<uint32_t>(q.r);
            if (distance2(q.x, q.y, prop_get(P_X, slot), top) < static_cast<int>(reach * reach))
                for (int i = 0; i < q.n; ++i)
                    if (flags & q.masks[i]) q.found[i] = slot;
        }
        slot = prop_get(P_NEXT, slot);
    }
    order.slots[order.count] = end;
}

/// Property n of sixteen slots, for the lanes of use that lie in the table
/// (0 in the others), unmasked as prop_get does.
__attribute__((target("avx512f"))) __m512i gather_property(int n, __m512i slots, __mmask16 use) {
    const __m512i stored =
        _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), use, slots, &g_prop_table[n][0], 4);
    if (n < 4) return stored;
    return _mm512_maskz_xor_epi32(use, stored,
                                  _mm512_mullo_epi32(slots, _mm512_set1_epi32(int(prop_mask(n, 1)))));
}

/// The search over the order kept from the last walk of class k, sixteen
/// objects at a time, with the same rule as the walk. Every object's link
/// is compared with the kept order; false when one differs (the list has
/// changed since), and found is then not to be used.
__attribute__((target("avx512f"))) bool touching_wide(const TouchingSearch& q, int k) {
    const ClassOrder& order = g_class_order;
    if (order.k != k) return false;
    const __m512i table_end = _mm512_set1_epi32(kSlotCount), any = _mm512_set1_epi32(q.any_mask);
    const __m512i x = _mm512_set1_epi32(q.x), y = _mm512_set1_epi32(q.y), r = _mm512_set1_epi32(q.r);
    __mmask16 differs = 0;
    for (int first = 0; first < order.count; first += 16) {
        const int left = order.count - first;
        const __mmask16 lanes = left >= 16 ? __mmask16(0xffff) : __mmask16((1u << left) - 1);
        const __m512i slots = _mm512_maskz_loadu_epi32(lanes, order.slots + first);
        const __mmask16 in_table = _mm512_mask_cmplt_epu32_mask(lanes, slots, table_end);
        // Each link leads to the next slot kept, the last one's to the end
        // marker; after a walk cut off by the step limit the last link is
        // not looked at.
        __mmask16 linked = lanes;
        if (order.count == kListWalkLimit && left <= 16) linked &= __mmask16(~(1u << (left - 1)));
        const __m512i next = gather_property(P_NEXT, slots, in_table);
        const __m512i expected = _mm512_maskz_loadu_epi32(linked, order.slots + first + 1);
        differs |= _mm512_mask_cmpneq_epi32_mask(linked, next, expected);
        const __m512i flags = gather_property(P_FLAGS, slots, in_table);
        const __mmask16 wanted = _mm512_mask_test_epi32_mask(in_table, flags, any);
        if (!wanted) continue;
        const __m512i top =
            _mm512_sub_epi32(gather_property(P_Y, slots, wanted), gather_property(P_Z, slots, wanted));
        const __m512i reach = _mm512_add_epi32(gather_property(P_HIT_RADIUS, slots, wanted), r);
        const __m512i dx = _mm512_sub_epi32(x, gather_property(P_X, slots, wanted)),
                      dy = _mm512_sub_epi32(y, top);
        const __m512i d2 = _mm512_add_epi32(_mm512_mullo_epi32(dx, dx), _mm512_mullo_epi32(dy, dy));
        const __mmask16 hit = _mm512_mask_cmplt_epi32_mask(wanted, d2, _mm512_mullo_epi32(reach, reach));
        if (!hit) continue;
        for (int i = 0; i < q.n; ++i) {
            const uint32_t mine = hit & _mm512_test_epi32_mask(flags, _mm512_set1_epi32(q.masks[i]));
            if (mine) q.found[i] = order.slots[first + 31 - __builtin_clz(mine)];
        }
    }
    return differs == 0;
}

bool wide_touching_possible() {
    static const bool possible = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f"));
    return possible;
}

/// The search for n masks over class k: over the kept order where the
/// processor has the sixteen-lane instructions and the list is unchanged
/// (the hit checks of a busy frame search the same class over and over),
/// by the walk otherwise.
void touching_search(int x, int y, int r, const int* masks, int n, int k, int* found) {
    for (int i = 0; i < n; ++i) found[i] = -1;
    if (k < 0 || k >= kClassCount) return;
    int any_mask = 0;
    for (int i = 0; i < n; ++i) any_mask |= masks[i];
    const TouchingSearch q{x, y, r, masks, n, any_mask, found};
    if (g_wide_touching && wide_touching_possible() && touching_wide(q, k)) return;
    for (int i = 0; i < n; ++i) found[i] = -1;
    touching_walk(q, k);
}

}  // namespace

int find_touching(int x, int y, int r, int mask, int k) {
    int found;
    touching_search(x, y, r, &mask, 1, k, &found);
    return found;
}

void find_touching_two(int x, int y, int r, const int masks[2], int k, int found[2]) {
    touching_search(x, y, r, masks, 2, k, found);
}

bool set_wide_touching(bool on) {
    g_wide_touching = on;
    return on && wide_touching_possible();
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

namespace {

bool in_table(int slot) { return slot >= 0 && slot < kSlotCount; }

bool is_marker_slot(int slot) { return slot >= kFirstMarker && slot < kFirstMarker + kClassCount; }

// Walks the list from the head to the tail, marking every slot it passes in
// linked; false (with a fault) when a link leaves the table, is not
// answered or loops.
bool walk_list(TableCheck* check, bool linked[kSlotCount]) {
    if (prop_get(P_TYPE, kListHead) != kMarkerType || prop_get(P_PREV, kListHead) != kListHead ||
        prop_get(P_TYPE, kListTail) != kMarkerType || prop_get(P_NEXT, kListTail) != kListTail) {
        table_fault(check, "the list's head or tail is not set up");
        return false;
    }
    int segment = 0;  // class of the segment being walked
    linked[kListHead] = true;
    for (int slot = kListHead; slot != kListTail;) {
        const int next = prop_get(P_NEXT, slot);
        if (next < kListHead || next >= kSlotCount) {
            table_fault(check, "slot %d links to %d, outside the table", slot, next);
            return false;
        }
        if (prop_get(P_PREV, next) != slot) {
            table_fault(check, "slot %d links to %d, whose previous is %d", slot, next, prop_get(P_PREV, next));
            return false;
        }
        if (linked[next]) {
            table_fault(check, "the list comes back to slot %d", next);
            return false;
        }
        linked[next] = true;
        slot = next;
        const int type = prop_get(P_TYPE, slot);
        if (slot == kListTail) break;
        if (is_marker_slot(slot)) {
            if (slot != kFirstMarker + segment || type != kMarkerType)
                table_fault(check, "class marker %d is out of order", slot - kFirstMarker);
            segment = slot - kFirstMarker + 1;
            continue;
        }
        if (slot < kFirstObjectSlot || slot > kLastAllocSlot) {
            table_fault(check, "slot %d is in the list but is never handed out", slot);
        } else if (type == 0 || type == kMarkerType) {
            table_fault(check, "slot %d is in the list with type word %08x", slot, static_cast<unsigned>(type));
        } else if (type_class(type) != segment && type != kOverlayType) {
            table_fault(check, "slot %d of class %d lies among class %d", slot, type_class(type), segment);
        }
    }
    if (segment != kClassCount) table_fault(check, "the list ends after class marker %d", segment - 1);
    return true;
}

}  // namespace

void check_object_table(TableCheck* check) {
    if (g_objects.cursor < kFirstMarker || g_objects.cursor > kLastAllocSlot)
        table_fault(check, "allocation cursor %d outside %d..%d", g_objects.cursor, kFirstMarker, kLastAllocSlot);
    if (g_objects.next_serial < 0 || g_objects.next_serial > 0x3fffffff)
        table_fault(check, "next serial number %d is not a 30-bit number", g_objects.next_serial);
    if (!in_table(g_objects.current)) table_fault(check, "current object %d outside the table", g_objects.current);
    if (!in_table(g_objects.system_slot))
        table_fault(check, "system slot %d outside the table", g_objects.system_slot);

    bool linked[kSlotCount] = {};
    if (!walk_list(check, linked)) return;

    // A slot outside the list is free, and a free slot reads all zero: a
    // write through a stale slot number would show here, and would hand the
    // next object made there a property it never set. Slot 0 is left out:
    // while no game runs, system properties address it.
    for (int slot = kListTail + 1; slot < kSlotCount; ++slot) {
        if (linked[slot]) continue;
        for (int n = 0; n < kPropCount; ++n) {
            if (prop_get(n, slot) == 0) continue;
            table_fault(check, "slot %d is not in the list but its property %d reads %d", slot, n,
                        prop_get(n, slot));
            break;
        }
    }

    // Live objects carry distinct serial numbers, or a stored reference
    // could be taken for another object.
    int by_serial[kSlotCount];
    int live = 0;
    for (int slot = kFirstObjectSlot; slot <= kLastAllocSlot; ++slot)
        if (linked[slot]) by_serial[live++] = slot;
    std::sort(by_serial, by_serial + live,
              [](int a, int b) { return prop_get(P_SERIAL, a) < prop_get(P_SERIAL, b); });
    for (int i = 1; i < live; ++i) {
        if (prop_get(P_SERIAL, by_serial[i]) == prop_get(P_SERIAL, by_serial[i - 1]))
            table_fault(check, "slots %d and %d share serial number %d", by_serial[i - 1], by_serial[i],
                        prop_get(P_SERIAL, by_serial[i]));
    }
}
