/** @file leaf.h
 * Leaf actors (actor type 8) and pumpkins (actor type 11): the walking
 * enemies. Their param byte, the subtype table, their properties, and the
 * handlers: walking from cell to cell, holes and burial, flying leaves and
 * divers, the attack decision, the wind-up and the explosion; pumpkins
 * burst by themselves in daylight.
 */
#pragma once

#include "actors/actor.h"
#include "actors/blast.h"

// The param byte (property 31) of a leaf actor or pumpkin.
constexpr int kLeafSubtypeMask = 0xf;  ///< subtype s: bits 0..3
constexpr int kLeafVariantShift = 4;  ///< variant v: bits 4..5
constexpr int kLeafVariantMask = 3;
/// Survives its own explosion and may attack again (a map-placed one is
/// also a boss part).
constexpr int kLeafSurvives = 0x40;
inline int leaf_subtype(int param) { return param & kLeafSubtypeMask; }
inline int leaf_variant(int param) { return (param >> kLeafVariantShift) & kLeafVariantMask; }

// Subtypes with a behaviour of their own.
constexpr int kLeafFlyer = 3;  ///< flies over holes and ground blocks, dives at players
constexpr int kLeafDiverFirst = 13;  ///< 13..15: divers, dropping from the air
constexpr int kLeafDiver = 15;  ///< what a flying leaf turns into
inline bool leaf_is_diver(int subtype) { return subtype >= kLeafDiverFirst; }

// Variants.
constexpr int kLeafQuick = 1;  ///< walks at 2 pixels a frame ("RED LEAF")
constexpr int kLeafBlastOnly = 2;  ///< shots and the touch bounce off
constexpr int kLeafTough = 3;  ///< eight times the hit points, never falls into holes

// Properties of leaf actors and pumpkins besides the actor framework's.
enum LeafProp {
    LP_SPEED = 17,  ///< pixels a frame: 1, 2 for the quick variant
    LP_DIRECTION = AP_DIRECTION,
    LP_WALK = 28,  ///< frames left of the current walk; in a hole: escape countdown
    LP_TARGET = 30,  ///< the player aimed at
    LP_RANGE = 32,  ///< attack range in pixels
    LP_WINDUP = 33,  ///< wind-up frames before exploding
    LP_ATTACK = 46,  ///< 0 idle, 1 and up while winding up
    LP_FALL = 47,  ///< fall speed (negative: rising)
    LP_AIM = 121,  ///< aim tolerance (angle units)
};
/// Flag word bit of a leaf actor that lies in a hole.
constexpr int kLeafInHole = 0x800;

/// One row of the subtype table, loaded into the actor on its first frame.
struct LeafSubtype {
    int range;  ///< property 32: a player nearer than this is attacked
    int damage;  ///< property 56: damage of its blasts
    int windup;  ///< property 33: frames between seeing and exploding
    int aim;  ///< property 121: how far off its walking direction it sees
    BlastPatternKind pattern;  ///< what blast_pattern lays out for the subtype
    int topic;  ///< tutorial topic of a variant-0 death, -1 none
};
constexpr int kLeafSubtypeCount = 16;
extern const LeafSubtype kLeafSubtypes[kLeafSubtypeCount];

/// Kind handler of leaf actors (kind 136).
void leaf_update(int slot);
/// First-frame set-up, freezing, holes, walking, height and the attack
/// check; called by leaf_update. False when the actor was buried.
bool leaf_walk(int slot);
/// Whether the actor starts an attack now: a player it can hit is within
/// range and, for a long range, in sight along its walking direction.
bool leaf_decide_attack(int slot);
/// Kind handler of pumpkins (kind 139).
void pumpkin_update(int slot);

/// Whether turn_toward(a, target, n) would end on target: the turn from a
/// to target, the way turn_toward takes it, is at most n units.
bool turns_onto(int a, int target, int n);
