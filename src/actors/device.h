/** @file device.h
 * Stage devices: the stage device actor (boss core, kill gate, switch
 * cycler, vent), the switch actor (doors, floor switches, gates), the
 * breakable block, the stomper and the placed large boss body, with the
 * switch word and door bits they drive and the names their drawing reads.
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

// Properties of the large boss body: it has no behaviour of its own, and
// its figure (the final boss) reads them as they are given.
enum BossBodyProp {
    BB_PHASE = 26,  ///< below 19 the jointed figure, from 19 the collapse
    BB_PHASE_FRAMES = 27,  ///< the eyes grow brighter with it
    BB_TARGET = 30,  ///< the player the eyes follow
    BB_REACH_LEFT = 34,  ///< pixels the left arm reaches further
    BB_REACH_RIGHT = 35,
    BB_TURN_LEFT_RATE = 38,  ///< added to BB_TURN_LEFT every frame
    BB_TURN_LEFT = 39,  ///< angle units the left arm is turned by
    BB_TURN_RIGHT_RATE = 40,
    BB_TURN_RIGHT = 41,
    BB_ELBOW = 42,  ///< the forearms bend by this angle
    BB_CLAW_MIRROR = 43,  ///< non-zero: the claws face the other way
    BB_SWAY = 44,  ///< pixels the body sways from side to side
    BB_HOVER = 45,  ///< pixels the body hovers above its feet
};
/// The body's phase from which the figure collapses.
constexpr int kBossCollapsePhase = 19;
/// Gives a large boss body placed on a map the pose its param byte names
/// (AND 3: 0 none, so it stays under the floor; 1 standing; 2 swaying; 3
/// arms raised) and leaves it out of the boss core's count: nothing can
/// hurt it, so counted it would keep the core shut for good.
void boss_body_place(int slot);

/// Kind handler of the stage device (kind 131).
void device_update(int slot);
/// Kind handler of doors, floor switches and gates (kind 132).
void switch_update(int slot);
/// Kind handler of the breakable block (kind 137).
void block_update(int slot);
/// Kind handler of the stomper (kind 141).
void stomper_update(int slot);
