/** @file device_switch.cpp
 * Doors, floor switches and gates (the switch actor), the breakable block
 * and the stomper: the devices that block cells of the map and free them
 * again.
 */
#include <algorithm>
#include <cstdlib>

#include "actors/actor.h"
#include "actors/device.h"
#include "actors/player.h"
#include "actors/player_slots.h"
#include "data/sheet_tables.h"
#include "io/sound.h"
#include "stage/map.h"
#include "world/object_table.h"
#include "world/screen.h"
#include "world/sparks.h"

namespace {

constexpr int kClosedCell = static_cast<int>(kCellGroundBlock | kCellBlastGuard);
constexpr int kPressReach = 16;  // a player this near on both axes presses a floor switch
constexpr int kPressShake = 8;

constexpr int kStomperRaised = 16;  // above this height it neither blocks nor can be hit
constexpr int kStomperStartHeight = 64;  // a stomper placed half a cycle ahead starts up here
constexpr int kStomperAdvance = 96;  // half a slow cycle
constexpr int kStomperFastParam = 5;  // the fast stomper placed ahead starts on the floor
constexpr int kStomperSpeedMask = 3;
constexpr int kStomperFastBits = 1;
constexpr int kStrikeSpark = additive_sprite(SPR_SPARK);
constexpr int kStrikeSparkLayer = 8;
constexpr int kStrikeSparks = 16;
constexpr int kStrikeSparkSpeed = 800;
constexpr int kStrikeShake = 20;

void set_cell_bits(int slot, int bits, bool on) {
    int x, y;
    get_xy(slot, &x, &y);
    for (int bit = 1; bit != 0 && bit <= bits; bit <<= 1) {
        if (!(bits & bit)) continue;
        if (on) map_mark_at(x, y, bit);
        else map_unmark_at(x, y, bit);
    }
}

bool is_open(int slot) { return prop_get(P_FLAGS, slot) & kDeviceOpen; }

// Doors and gates: open while their bit is set, closed (blocking the ground
// and blasts) while it is clear and on their first frame. The result says
// whether the door or gate moved.
bool follow_bit(int slot, bool bit_set, int freed_bits) {
    if (bit_set && !is_open(slot)) {
        set_cell_bits(slot, freed_bits, false);
        prop_set_bits(P_FLAGS, slot, kDeviceOpen);
        return true;
    }
    if ((!bit_set && is_open(slot)) || prop_get(P_AGE, slot) == 0) {
        set_cell_bits(slot, kClosedCell, true);
        prop_clear_bits(P_FLAGS, slot, kDeviceOpen);
        return true;
    }
    return false;
}

void floor_switch(int slot, int key) {
    int x, y;
    get_xy(slot, &x, &y);
    // Actors and shots do not cross the plate; walking players do.
    if (prop_get(P_AGE, slot) == 0)
        set_cell_bits(slot, static_cast<int>(kCellAirBlock | kCellBlastGuard), true);
    for (int p = 0; p < kPlayerCount; ++p) {
        if (sys_get(SYS_STAGE_FLAGS) & door_bit(key)) return;
        if (player_slot(p) <= 0) continue;
        int px, py;
        player_position(p, &px, &py);
        if (std::abs(px - x) >= kPressReach || std::abs(py - y) >= kPressReach) continue;
        sys_set(SYS_STAGE_FLAGS, sys_get(SYS_STAGE_FLAGS) | door_bit(key));
        sys_set(SYS_SHAKE, kPressShake);
        play_se(SE_CLUNK);
        request_tutorial(TOPIC_SWITCHES);
    }
}

}  // namespace

int stomper_reach(int danger) { return std::clamp(danger, 0, kDangerMax) / 2 + 24; }

void switch_update(int slot) {
    const int s = prop_get(AP_PARAM, slot);
    if (s <= kDoorLast) {
        // Doors make no sound.
        follow_bit(slot, sys_get(SYS_STAGE_FLAGS) & door_bit(s), kClosedCell);
    } else if (s <= kFloorSwitchLast) {
        floor_switch(slot, s & kDoorBitMask);
    } else {
        const bool bit = s <= kGateLast && (sys_get(SYS_SWITCHES) & switch_bit(s - kGateFirst));
        const bool first = prop_get(P_AGE, slot) == 0;
        if (follow_bit(slot, bit, kClosedCell | static_cast<int>(kCellOccupied)) && !first)
            play_se(SE_CLUNK);
    }
}

void block_update(int slot) {
    // A block that belongs to another actor is that actor's business.
    if (parent_of(slot) > 0) return;
    if (prop_get(P_HP, slot) <= 0) {
        // Worn down: the bookkeeping lets it die in this same frame.
        prop_clear_bits(P_FLAGS, slot, static_cast<int>(kActorNeverDies));
        set_cell_bits(slot, static_cast<int>(kCellGroundBlock), false);
    } else if (prop_get(P_AGE, slot) == 0) {
        set_cell_bits(slot, static_cast<int>(kCellGroundBlock), true);
    }
}

void stomper_update(int slot) {
    int x, y, z;
    get_xyz(slot, &x, &y, &z);
    if (z > kStomperRaised) {
        set_cell_bits(slot, static_cast<int>(kCellOccupied | kCellGroundBlock | kCellBlastGuard), false);
        prop_clear_bits(P_FLAGS, slot, static_cast<int>(kActorCanBeHit));
    }
    const int param = prop_get(AP_PARAM, slot);
    if (param > 3 && prop_get(P_AGE, slot) == 0) {
        prop_add(P_AGE, slot, kStomperAdvance);
        if (param != kStomperFastParam) z = kStomperStartHeight;
    }
    const StomperTiming& t = (param & kStomperSpeedMask) == kStomperFastBits ? kStomperFast : kStomperSlow;
    const int p = prop_get(P_AGE, slot) % t.cycle;
    const int drop = t.rise + t.hold;
    if (p < t.rise) {
        z += t.step;
    } else if (p >= drop && p < drop + kStomperDropFrames) {
        z -= 8;
    } else if (p == drop + kStomperDropFrames) {
        ring_spark_burst(x, y, kStrikeSparkLayer, kStrikeSpark, kStrikeSparks, kStrikeSparkSpeed);
        if (!is_off_screen(x, y)) {
            play_se(SE_THUD);
            sys_set(SYS_SHAKE, kStrikeShake);
        }
        const int r = stomper_reach(sys_get(SYS_DANGER));
        for (int q = 0; q < kPlayerCount; ++q)
            if (player_has_lives(q) && player_can_be_hit(q) && distance2_to_player(q, x, y) < r * r)
                player_damage(q, kStomperDamage);
        set_cell_bits(slot, kClosedCell, true);
        prop_set_bits(P_FLAGS, slot, static_cast<int>(kActorCanBeHit));
    }
    select_object(slot);
    set_xyz(x, y, z);
}
