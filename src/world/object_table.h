/** @file object_table.h
 * The object table: 2000 slots of 128 masked integer properties, the object
 * list with its class segments, parent-child links and the system object.
 */
#pragma once

#include <cstdint>

#include "world/system_object.h"
#include "world/table_check.h"

constexpr int kSlotCount = 2000;
constexpr int kPropCount = 128;

// Fixed slots of the object list.
constexpr int kListHead = 1;
constexpr int kListTail = 2;
constexpr int kFirstMarker = 3;     // marker of class k is slot k + 3
constexpr int kClassCount = 8;
constexpr int kFirstObjectSlot = 11;
constexpr int kLastAllocSlot = 1997;  // 1998 and 1999 are never handed out
/// A walk over the list never visits more slots than this.
constexpr int kListWalkLimit = 2001;

/// Type word of the list head, tail and class markers.
constexpr int kMarkerType = 0x70000000;

// Object classes (bits 28..30 of the type word); the update runs them in
// this order.
enum ObjectClass {
    CLASS_MENU = 1,  // menus and windows
    CLASS_PLAY = 2,  // the system object, map layer, players, shots, blasts
    CLASS_ACTOR = 3,  // enemies, items, generators, switches, devices
    CLASS_OVERLAY = 5,  // drawn only
    CLASS_EFFECT = 6,  // drawn only
};
/// Type word of plain effects.
constexpr int kEffectType = 0x60000000;
/// Type word of an overlay, which sprite bit 0x10000000 forces.
constexpr int kOverlayType = 0x50000003;

// Common property numbers.
enum Prop {
    P_TYPE = 0,
    P_PREV = 1,
    P_NEXT = 2,
    P_AGE = 3,
    P_LAYER = 4,
    P_X = 5,
    P_Y = 6,
    P_Z = 7,
    P_VX = 8,
    P_VY = 9,
    P_VZ = 10,
    P_SPIN = 13,  // added to the rotation every frame
    P_SUB_X = 14,
    P_SUB_Y = 15,
    P_SUB_Z = 16,
    P_SPEED = 17,
    P_HEADING = 18,
    P_ROTATION = 19,
    P_SPRITE = 20,
    P_SCALE = 21,
    P_STRETCH_X = 21,  // DK_STRETCHED: the far corner on the screen
    P_STRETCH_Y = 22,
    P_COLOUR = 23,
    P_FLAGS = 25,
    P_HIT_RADIUS = 52,
    P_HP = 54,
    P_HP_MAX = 55,
    P_SERIAL = 61,
    P_PARENT = 62,
    P_PARENT_SERIAL = 63,
    P_CHILD_FIRST = 64,       // 64..79 child slots
    P_SHOWN = 64,  // DK_LABEL, DK_FONT_LABEL, DK_NUMBER: the label or value shown
    P_SHOWN_DIGITS = 65,  // DK_NUMBER: digits shown
    P_CHILD_TYPE_FIRST = 80,  // 80..95 type words of the children
};

// Sprite word (property 20 of an object drawn by its sprite; the sprite of
// a draw entry).
constexpr uint32_t kSpriteIdMask = 0xffffff;  ///< bits 0..23: sprite id (SPR_... in the sheet tables)
constexpr uint32_t kSpriteMirrored = 0x1000000;  ///< bit 24: mirrored left-right
constexpr uint32_t kSpriteAdditive = 0x2000000;  ///< bit 25: additive list of the layer
/// At creation, makes the object an overlay (kOverlayType).
constexpr uint32_t kSpriteOverlay = 0x10000000u;
/// The bits of a sprite argument an object keeps and draws with.
constexpr uint32_t kSpriteWordBits = 0x0fffffffu;
/// The sprite word that draws sprite id on the layer's additive list.
constexpr int additive_sprite(int id) { return static_cast<int>(static_cast<uint32_t>(id) | kSpriteAdditive); }

// Flag word bits (property 25) that the object world acts on.
constexpr uint32_t kFlagRemove = 0x80000000u;
constexpr uint32_t kFlagRemoveOffScreen = 0x40000000u;
constexpr uint32_t kFlagAnimate = 0x20000000u;
constexpr uint32_t kFlagNoDraw = 0x10000000u;
constexpr uint32_t kFlagPersistent = 0x08000000u;
constexpr uint32_t kFlagAlwaysUpdate = 0x04000000u;
constexpr uint32_t kFlagHasParent = 0x00080000u;
constexpr uint32_t kFlagRotationFollowsHeading = 0x00020000u;
constexpr uint32_t kFlagScreenFixed = 0x00010000u;


/// The table itself, property-major, every value stored masked. Code reads
/// and writes it only through the accessors below.
extern uint32_t g_prop_table[kPropCount][kSlotCount];

/// The table's state besides the slots.
struct ObjectTableState {
    int cursor;       ///< where the next free-slot search starts
    int next_serial;  ///< 30-bit running number
    int current;      ///< slot of the cur_ accessors
    bool frozen;      ///< freeze flag: only always-update objects move
    int system_slot;  ///< slot of the system object; 0 while no game was set up
};
extern ObjectTableState g_objects;

/// The mask property n of slot s is stored with (0 for properties 0..3).
inline uint32_t prop_mask(int n, int slot) {
    if (n < 4) return 0;
    return static_cast<uint32_t>(n) * static_cast<uint32_t>(slot) * 1103515245u;
}

inline bool prop_in_table(int n, int slot) {
    return static_cast<unsigned>(n) < kPropCount && static_cast<unsigned>(slot) < kSlotCount;
}

// Accessors. A slot or property number outside the table reads 0 and is not
// written, so a stale or damaged slot reference can never reach outside it.
inline int prop_get(int n, int slot) {
    if (!prop_in_table(n, slot)) return 0;
    return static_cast<int>(g_prop_table[n][slot] ^ prop_mask(n, slot));
}
inline int prop_set(int n, int slot, int v) {
    if (prop_in_table(n, slot)) g_prop_table[n][slot] = static_cast<uint32_t>(v) ^ prop_mask(n, slot);
    return v;
}
/// The stored (masked) image of a property, as it sits in memory.
inline uint32_t prop_raw(int n, int slot) {
    return prop_in_table(n, slot) ? g_prop_table[n][slot] : 0;
}
inline int prop_zero(int n, int slot) { return prop_set(n, slot, 0); }
// Sums wrap as 32-bit two's complement numbers.
inline int prop_add(int n, int slot, int d) {
    return prop_set(n, slot,
                    static_cast<int>(static_cast<uint32_t>(prop_get(n, slot)) + static_cast<uint32_t>(d)));
}
inline int prop_inc(int n, int slot) { return prop_add(n, slot, 1); }
inline int prop_dec_to_zero(int n, int slot) {
    int v = prop_get(n, slot);
    return v > 0 ? prop_set(n, slot, v - 1) : v;
}
inline int prop_set_bits(int n, int slot, int mask) {
    return prop_set(n, slot, prop_get(n, slot) | mask);
}
/// Clears the bits of mask (the value is unchanged when none of them is set).
inline int prop_clear_bits(int n, int slot, int mask) {
    return prop_set(n, slot, prop_get(n, slot) & ~mask);
}

// The same on the current object.
inline int cur_get(int n) { return prop_get(n, g_objects.current); }
inline int cur_set(int n, int v) { return prop_set(n, g_objects.current, v); }
inline int cur_zero(int n) { return prop_zero(n, g_objects.current); }
inline int cur_add(int n, int d) { return prop_add(n, g_objects.current, d); }
inline int cur_inc(int n) { return prop_inc(n, g_objects.current); }
inline int cur_dec_to_zero(int n) { return prop_dec_to_zero(n, g_objects.current); }
inline int cur_set_bits(int n, int mask) { return prop_set_bits(n, g_objects.current, mask); }
inline int cur_clear_bits(int n, int mask) { return prop_clear_bits(n, g_objects.current, mask); }

inline void select_object(int slot) { g_objects.current = slot; }
inline int current_object() { return g_objects.current; }

/// Class of a type word (bits 28..30).
inline int type_class(int type) { return static_cast<int>((static_cast<uint32_t>(type) >> 28) & 7u); }

void get_xy(int slot, int* x, int* y);
void get_xyz(int slot, int* x, int* y, int* z);
/// Position of the current object with its sub-positions.
void set_xy(int x, int y);
void set_xyz(int x, int y, int z);
void set_xy_velocity(int x, int y, int vx, int vy);
void set_hit_points(int slot, int hp);

/// A free slot with a new serial number, not yet linked; -1 when full.
int alloc_slot();
/// Unlinks a live slot and zeroes all its properties.
void free_slot(int slot);
/// Frees every slot and sets up the empty list; empties the timed commands.
void reset_object_table();
/// Frees the class's objects that lack the persistent flag (k in 0..7).
void clear_class(int k);
void clear_all_classes();
/// Classes 2..6, the timed commands and the freeze flag.
void clear_play_objects();
void link_before(int anchor, int slot);

void set_freeze_flag(bool on);
bool freeze_flag();

int angle_between(int a, int b);
int distance2_between(int a, int b);
/// The most recently created object of class k whose flag word shares a bit
/// with mask and whose hit circle, grown by r, holds (x, y); -1 when none.
int find_touching(int x, int y, int r, int mask, int k);
/// find_touching for two masks in one walk: found[i] for masks[i].
void find_touching_two(int x, int y, int r, const int masks[2], int k, int found[2]);
/// Whether the searches above may look at sixteen objects at a time where
/// the processor can (on from the start); off, they follow the list's links
/// one object after another, the reference the faster search is held to.
/// True when the faster search is in use.
bool set_wide_touching(bool on);

int link_child(int child, int parent, int i);
int child_of(int parent, int i);
int parent_of(int child);
void kill_children(int parent);

int system_slot();
/// Made by the new-game set-up when it creates the system object.
void set_system_slot(int slot);
inline int sys_get(int n) { return prop_get(n, g_objects.system_slot); }
inline int sys_set(int n, int v) { return prop_set(n, g_objects.system_slot, v); }
inline int sys_add(int n, int d) { return prop_add(n, g_objects.system_slot, d); }
inline int sys_inc(int n) { return prop_inc(n, g_objects.system_slot); }
inline int sys_dec_to_zero(int n) { return prop_dec_to_zero(n, g_objects.system_slot); }
/// True while the system slot holds the system object of a running game.
inline bool game_object_present() { return sys_get(P_TYPE) == kSystemType; }

int add_score(int player, int d);
void request_tutorial(int topic);

/// Checks the table's rules: the list runs from the head through the class
/// markers in order to the tail with every link answered, each object lies
/// in its class's segment on a slot that is handed out, live objects have
/// distinct serial numbers, every slot outside the list reads all zero, and
/// the cursor, serial counter, current object and system slot are in range.
void check_object_table(TableCheck* check);
