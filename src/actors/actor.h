/** @file actor.h
 * The actor framework: what every class-3 object (enemies, items,
 * generators, switches, devices) shares. The actor definition table, the
 * actor property and flag names, creation with room-making, the bookkeeping
 * after each actor's own handler, damage, death with score, death blasts,
 * dropped items and the kill chain, removal, the clearing sweep and
 * friction.
 */
#pragma once

#include <cstdint>

#include "world/object_table.h"

// Actor types: the type word of an actor is kActorTypeBase + type, its kind
// handler is kind table entry kActorKindFirst + type and it is drawn by draw
// kind DK_ACTOR_FIRST + type unless its definition names another.
enum ActorType {
    ACTOR_GENERATOR = 1,
    ACTOR_DEVICE = 3,  ///< boss core, kill gate, switch cycler, vent
    ACTOR_SWITCH = 4,  ///< floor switch, door, gate
    ACTOR_PUMPKIN_GENERATOR = 5,
    ACTOR_BLAST_SEED = 6,
    ACTOR_ITEM = 7,
    ACTOR_LEAF = 8,
    ACTOR_BLOCK = 9,  ///< breakable block
    ACTOR_SPACESHIP = 10,
    ACTOR_PUMPKIN = 11,
    ACTOR_TARGET = 12,  ///< no behaviour of its own: an inert target
    ACTOR_STOMPER = 13,
    ACTOR_BOSS_BODY = 14,  ///< no behaviour of its own: a large boss body
};
constexpr int kActorTypeCount = 16;
constexpr int kActorTypeBase = 0x30000000;
/// Layer of every actor the game creates.
constexpr int kActorLayer = 9;

// Actor properties besides the common ones of the object table.
enum ActorProp {
    AP_STATE = 26,  ///< per type
    AP_STATE_FRAMES = 27,  ///< per type
    AP_TIMER = 28,  ///< per type
    AP_DIRECTION = 18,  ///< walkers: walking direction 1 +x, 2 +y, 3 -x, 4 -y
    AP_ATTACKER = 30,  ///< last attacking player; -2 after the clearing sweep
    AP_PARAM = 31,  ///< param byte: the map cell's param field, or the creator's
    AP_VALUE_FIRST = 32,  ///< 32..39: per-type values from the definition
    AP_DROPS = 39,  ///< items dropped at death
    AP_HURT = 45,  ///< while above 0 the giant shows its hurt head and a flying leaf its bare one
    AP_BLINK = 46,  ///< per type (score items: blink counter)
    AP_FALL = 47,  ///< fall speed of falling actors
    AP_DAMAGE = 56,  ///< damage dealt to players
    AP_HIT_FLASH = 57,  ///< hit flash timer, 30 after every hit
    AP_COOLDOWN = 58,  ///< attack cooldown
    AP_BLAST_LEVEL = 112,  ///< highest player-blast level since the flash last ran out
    AP_CHILDREN = 120,  ///< generators: living children
    AP_AIM = 121,  ///< aim tolerance (angle units)
};

// Actor flag word bits (property 25).
constexpr uint32_t kActorNeverDies = 0x2000000u;  ///< the bookkeeping skips its hit-point check
constexpr uint32_t kActorCanBeHit = 0x800000u;  ///< target of shots, player blasts, the invincible touch
constexpr uint32_t kActorTypeBit = 0x4000u;  ///< per type (score item flying, ...)
constexpr uint32_t kActorSpared = 0x2000u;  ///< spared by the clearing sweep
constexpr uint32_t kActorBlastReach = 0x1000u;  ///< also reached by the second blast search
constexpr uint32_t kActorStateBit = 0x800u;  ///< per type (in a hole, open, sealed)
constexpr uint32_t kActorBossPart = 0x400u;  ///< counted by the boss core
constexpr uint32_t kActorNoFall = 0x200u;  ///< does not fall into holes
constexpr uint32_t kActorBlastOnly = 0x100u;  ///< hits at blast level 0 do no damage
constexpr uint32_t kActorAdopted = 0x80u;  ///< boss part adopted by the boss core

/// Param bit of map-placed actors: a hidden item, or a boss part.
constexpr int kParamHidden = 0x40;

/// The attacker of the clearing sweep: no player.
constexpr int kNoAttacker = -2;
/// Frames of the hit flash.
constexpr int kHitFlashFrames = 30;
/// Frames the kill chain runs on after each kill that extends it.
constexpr int kChainFrames = 120;

/// One row of the actor definition table.
struct ActorDef {
    int type;  ///< actor type (the row's own number)
    int flags;  ///< ORed into the flag word
    int draw_kind;  ///< 0: draw kind DK_ACTOR_FIRST + type
    int shadow;  ///< shadow picture of the figure; not read
    int hit_points;  ///< properties 54 and 55
    int radius;  ///< property 52
    int base_value;  ///< damage base (plus the danger level) and kill score
    int death_sound;  ///< 0: none
    int values[8];  ///< initial properties 32..39 (39: items dropped)
};
extern const ActorDef kActorDefs[kActorTypeCount];

/// The definition of an actor type; the all-zero row 0 for a type outside
/// the table.
const ActorDef& actor_def(int type);
/// Actor type of a class-3 type word (its low 16 bits).
inline int actor_type_of(int type_word) { return type_word & 0xffff; }

/// Creates an actor of type 1..15 at (x, y) on layer from its definition;
/// in a full table, effects (classes 5 and 6) are dropped to make room.
/// Its slot, or -1 (any other type, or no room).
int spawn_actor(int x, int y, int layer, int type);
/// Class-3 handler: the kind handler of the actor's type, then the
/// bookkeeping (hit flash, death by hit points).
void actor_class_update(int slot);
/// Hurts an actor: attacker is a player number or kNoAttacker, level the
/// blast level (0 for shots, the touch and the sweep).
void actor_damage(int slot, int attacker, int damage, int level);
/// Death: effects, death sound, score, tutorial topics, removal.
void actor_die(int slot);
/// The blasts, dropped items and kill chain of a death (generators and the
/// spaceship call it on their own).
void actor_death_effects(int slot);
/// Removes an actor: its cell's occupied bit, the removal bit, and its
/// parent's child count.
void actor_remove(int slot);
/// The clearing sweep: every actor not spared dies at its bookkeeping.
void clear_actors();
/// Calls visit(slot) for every actor (the class-3 segment of the object
/// list), in list order; the walk is bounded like every walk of the list.
template <typename Visit>
void each_actor(Visit visit) {
    int slot = kFirstMarker + CLASS_ACTOR - 1;  // the marker in front of class 3
    const int end = kFirstMarker + CLASS_ACTOR;
    for (int n = 0; n < kListWalkLimit; ++n) {
        slot = prop_get(P_NEXT, slot);
        if (slot == end || slot == kListTail || slot <= 0) return;
        if (prop_get(P_TYPE, slot) != kMarkerType) visit(slot);
    }
}
/// Friction on the current object's velocity: each component nearer to 0
/// than a stops, the others move a toward 0.
void slow_down(int a);
