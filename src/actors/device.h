/** @file device.h
 * Stage devices: the stage device actor (boss core, kill gate, switch
 * cycler, vent), the switch actor (doors, floor switches, gates), the
 * breakable block and the stomper, with the switch word and door bits they
 * drive and the names their drawing reads.
 */
#pragma once

// Roles of the stage device (actor type 3), by param byte AND 7.
enum DeviceRole {
    DEVICE_BOSS_CORE = 1,
    DEVICE_KILL_GATE = 2,
    DEVICE_SKY = 3,  ///< no behaviour; drawn as the sky layer
    DEVICE_CYCLER = 4,
    DEVICE_VENT = 5,  ///< drawn as the vortex while it is open
};
constexpr int kDeviceRoleMask = 7;
inline int device_role(int param) { return param & kDeviceRoleMask; }

/// Flag word bit of a device that is open (door, gate, boss core, kill
/// gate) or sealed (vent).
constexpr int kDeviceOpen = 0x800;

// Switch actor (actor type 4) roles by param byte s.
constexpr int kDoorLast = 3;  ///< 0..3: door of door bit s
constexpr int kFloorSwitchLast = 7;  ///< 4..7: floor switch of door bit s AND 3
constexpr int kGateFirst = 8;  ///< 8..15: gate of switch bit s - 8
constexpr int kGateLast = 15;  ///< 16 and above: a gate that never opens
constexpr int kDoorBitMask = 3;

/// Door bit k (0..3) of the stage flags; set by a floor switch, cleared only
/// when a stage starts.
inline int door_bit(int k) { return 0x1000000 << (k & kDoorBitMask); }
/// Switch bit n (0..15) of the switch word.
inline int switch_bit(int n) { return 0x10000 << (n & 0xf); }

// The stomper's cycle.
struct StomperTiming {
    int step;  ///< pixels a frame while rising
    int rise;  ///< frames it rises
    int cycle;  ///< frames of one whole cycle
    int hold;  ///< frames it stays up
};
/// The slow stomper and the fast one (param byte AND 3 = 1).
constexpr StomperTiming kStomperSlow = {1, 64, 192, 56};
constexpr StomperTiming kStomperFast = {8, 8, 32, 8};
/// Frames of the drop, 8 pixels a frame.
constexpr int kStomperDropFrames = 8;
/// Damage of a stomper's strike.
constexpr int kStomperDamage = 20;
/// Radius in pixels within which a strike hurts at a danger level (0..32).
int stomper_reach(int danger);

/// Kind handler of the stage device (kind 131).
void device_update(int slot);
/// Kind handler of doors, floor switches and gates (kind 132).
void switch_update(int slot);
/// Kind handler of the breakable block (kind 137).
void block_update(int slot);
/// Kind handler of the stomper (kind 141).
void stomper_update(int slot);
