/** @file actor.cpp
 * The actor definition table, actor creation, the class-3 bookkeeping,
 * damage, death and its effects, removal, the clearing sweep and friction.
 */
#include "actors/actor.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "actors/blast.h"
#include "actors/combat_local.h"
#include "actors/generator.h"
#include "actors/item.h"
#include "actors/leaf.h"
#include "actors/player_slots.h"
#include "actors/spaceship.h"
#include "data/sheet_tables.h"
#include "io/sound.h"
#include "stage/map.h"
#include "world/object_table.h"
#include "world/object_update.h"

// clang-format off
const ActorDef kActorDefs[kActorTypeCount] = {
    // type  flags  draw shadow            hit points radius base sound     properties 32..39
    { 0, 0,         0, 0,                0,      0,  0,   0,       {0,  0, 0, 0, 0, 0, 0, 0}},  // 0 nothing
    { 1, 0x2800000, 0, 0,                1200,   32, 80,  0,       {60, 0, 0, 0, 0, 0, 0, 8}},  // 1 generator
    { 2, 0,         0, 0,                0,      0,  0,   0,       {0,  0, 0, 0, 0, 0, 0, 0}},  // 2 nothing
    { 3, 0x2002000, 0, 0,                0,      0,  0,   0,       {0,  0, 0, 0, 0, 0, 0, 0}},  // 3 stage device
    { 4, 0x2002000, 0, 0,                999999, 36, 100, 0,       {0, 0, 0, 0, 0, 0, 0, 6}},  // 4 floor switch, door, gate
    { 5, 0x2800000, 0, 0,                1200,   32, 80,  0,       {60, 0, 0, 0, 0, 0, 0, 6}},  // 5 pumpkin generator
    { 6, 0x2000000, 0, 0,                999999, 32, 0,   0,       {0,  0, 0, 0, 0, 0, 0, 1}},  // 6 blast seed
    { 7, 0x2003000, 0, SPR_SHADOW_SMALL, 999999, 24, 0,   0,       {0,  0, 0, 0, 0, 0, 0, 0}},  // 7 item
    { 8, 0x800000,  0, SPR_SHADOW_SMALL, 240,    24, 2,   SE_POOF, {0,  0, 0, 0, 0, 0, 0, 1}},  // 8 leaf actor
    { 9, 0x2800000, 0, 0,                1600,   32, 2,   0,       {0,  0, 0, 0, 0, 0, 0, 0}},  // 9 breakable block
    {10, 0x800000,  0, SPR_SHADOW_SMALL, 3200,   48, 80,  SE_POOF, {0,  0, 0, 0, 0, 0, 0, 12}},  // 10 spaceship
    {11, 0x800200,  0, SPR_SHADOW_SMALL, 240,    24, 2,   SE_POOF, {32, 0, 0, 0, 0, 0, 0, 1}},  // 11 pumpkin
    {12, 0x800100,  0, SPR_SHADOW_LARGE, 3200,   24, 80,  SE_POOF, {0,  0, 0, 0, 0, 0, 0, 1}},  // 12 inert target
    {13, 0x800100,  0, 0,                999999, 24, 0,   0,       {0,  0, 0, 0, 0, 0, 0, 0}},  // 13 stomper
    {14, 0x400,     0, 0,                32000,  80, 0,   0,       {0,  0, 0, 0, 0, 0, 0, 0}},  // 14 large boss body
    {15, 0x800000,  0, 0,                24,     24, 0,   SE_PEW,  {0,  0, 0, 0, 0, 0, 0, 0}},  // 15 (created by nothing)
};
// clang-format on
static_assert(sizeof kActorDefs / sizeof kActorDefs[0] == kActorTypeCount);

namespace {

constexpr int kSpawnAttempts = 20;
constexpr int kSpawnTypeLimit = 128;  // types above this fail at once
constexpr int kKindLimit = kActorKindCount;  // kinds 0..95 have handlers
constexpr int kDyingKindLast = 127;  // kinds 1..127 die
/// Actors whose maximum hit points are at most this die in one harmless
/// blast; tougher ones in their pattern.
constexpr int kSmallActorHitPoints = 999;
constexpr int kScoreItemFirstDropped = 17;  // a blast of level c drops type min(c / 4 + 17, 23)

int attack_level(int player) {
    return player >= 0 && player < kPlayerCount ? sys_get(SYS_ATTACK_FIRST + player) : 0;
}

bool is_player(int p) { return p >= 0 && p < kPlayerCount; }

// The first effect (class 5 or 6) that is not persistent goes, to make room
// for an actor; false when there is none.
bool drop_an_effect() {
    int slot = kFirstMarker + CLASS_OVERLAY - 1;  // the marker in front of class 5
    const int end = kFirstMarker + CLASS_EFFECT;  // the marker behind class 6
    for (int n = 0; n < kListWalkLimit && slot != end && slot != kListTail; ++n) {
        slot = prop_get(P_NEXT, slot);
        if (prop_get(P_TYPE, slot) == kMarkerType) continue;
        if (prop_get(P_FLAGS, slot) & static_cast<int>(kFlagPersistent)) continue;
        kill_object(slot);
        return true;
    }
    return false;
}

void request_death_topic(int type, int param) {
    if (type == ACTOR_LEAF) {
        const int variant = leaf_variant(param), topic = kLeafSubtypes[leaf_subtype(param)].topic;
        if (variant >= 1) request_tutorial(TOPIC_LEAF_VARIANT_FIRST + variant);
        else if (topic >= 0) request_tutorial(topic);
    } else if (type == ACTOR_PUMPKIN) {
        request_tutorial(TOPIC_PUMPKIN);
    }
}

void extend_chain() {
    sys_inc(SYS_CHAIN);
    sys_set(SYS_CHAIN_TIMER, kChainFrames);
}

}  // namespace

const ActorDef& actor_def(int type) {
    return type >= 0 && type < kActorTypeCount ? kActorDefs[type] : kActorDefs[0];
}

int spawn_actor(int x, int y, int layer, int type) {
    // Types beyond the definition table have no record to build from.
    if (type < 1 || type > kSpawnTypeLimit || type >= kActorTypeCount) return -1;
    const ActorDef& def = kActorDefs[type];
    int slot = -1;
    for (int attempt = 0; attempt < kSpawnAttempts && slot < 0; ++attempt) {
        if (attempt > 0 && !drop_an_effect()) break;
        slot = spawn_object(x, y, layer, def.draw_kind, kActorTypeBase + type);
    }
    if (slot < 0) return -1;
    if (def.draw_kind == 0) prop_set(P_SPRITE, slot, DK_ACTOR_FIRST + type);
    prop_set(P_HIT_RADIUS, slot, def.radius);
    prop_set(AP_DAMAGE, slot, sys_get(SYS_DANGER) + def.base_value);
    set_hit_points(slot, def.hit_points);
    prop_set_bits(P_FLAGS, slot, def.flags);
    for (int i = 0; i < 8; ++i) prop_set(AP_VALUE_FIRST + i, slot, def.values[i]);
    return slot;
}

void actor_class_update(int slot) {
    const int kind = actor_type_of(prop_get(P_TYPE, slot));
    if (kind < kKindLimit) {
        if (g_kind_table[kActorKindFirst + kind]) g_kind_table[kActorKindFirst + kind](slot);
    } else {
        prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagRemove));
    }
    if (prop_get(AP_HIT_FLASH, slot) > 0 && prop_dec_to_zero(AP_HIT_FLASH, slot) == 0)
        prop_zero(AP_BLAST_LEVEL, slot);
    if (!(prop_get(P_FLAGS, slot) & kActorNeverDies) && prop_get(P_HP, slot) < 1) actor_die(slot);
}

void actor_damage(int slot, int attacker, int damage, int level) {
    if (prop_get(P_FLAGS, slot) & kActorBlastOnly) {
        // Shots and the touch bounce off; the sweep does not.
        if (level < 1 && attacker > kNoAttacker) {
            play_se(SE_BLIP);
            return;
        }
        damage = static_cast<int>(static_cast<unsigned>(damage) + static_cast<unsigned>(level));
    } else {
        damage = std::max(damage - level / 4, 2);
    }
    prop_add(P_HP, slot, -damage);
    prop_set(AP_HIT_FLASH, slot, kHitFlashFrames);
    prop_set(AP_ATTACKER, slot, attacker);
    if (level < 1) {
        prop_zero(AP_BLAST_LEVEL, slot);
        sys_set(SYS_FLAGS, sys_get(SYS_FLAGS) | kSysFlagPlainHit);
    } else if (level > prop_get(AP_BLAST_LEVEL, slot)) {
        prop_set(AP_BLAST_LEVEL, slot, level);
    }
}

void actor_die(int slot) {
    const int type = actor_type_of(prop_get(P_TYPE, slot));
    if (type < 1 || type > kDyingKindLast) return;
    actor_death_effects(slot);
    const ActorDef& def = actor_def(type);
    if (def.death_sound > 0) play_se(def.death_sound);
    const int attacker = prop_get(AP_ATTACKER, slot);
    if (def.base_value > 0 && is_player(attacker) && player_has_lives(attacker))
        add_score(attacker, (prop_get(AP_BLAST_LEVEL, slot) / 4 + 1) * def.base_value);
    request_death_topic(type, prop_get(AP_PARAM, slot));
    actor_remove(slot);
}

void actor_death_effects(int slot) {
    const int level = prop_get(AP_BLAST_LEVEL, slot);
    const int attacker = prop_get(AP_ATTACKER, slot);
    const int pattern = prop_get(AP_PARAM, slot) & 0xf;
    const int drops = prop_get(AP_DROPS, slot);
    int x, y;
    get_xy(slot, &x, &y);
    if (level < 1) {
        if (prop_get(P_HP_MAX, slot) <= kSmallActorHitPoints) spawn_blast(x, y, BLAST_HARMLESS, 0);
        else blast_pattern(slot, attacker, pattern, BLAST_HARMLESS, 0, 0);
        // Kills by the invincible player's touch or its shots feed the chain.
        if (is_player(attacker) && player_has_lives(attacker) && player_get(attacker, PL_INVINCIBLE) > 0) {
            extend_chain();
            if (drops > 0) drop_items(x, y, drops, ITEM_SCORE_FIRST);
        }
    } else {
        // A kill by a player blast sets off the actor's own pattern, one
        // generation further.
        blast_pattern(slot, attacker, pattern, BLAST_FRIENDLY, 2 * attack_level(attacker) + 8, level + 1);
        if (drops > 0)
            drop_items(x, y, drops,
                       std::min(level / 4 + kScoreItemFirstDropped, static_cast<int>(ITEM_SCORE_LAST)));
        extend_chain();
    }
    play_se(SE_BLAST);
}

void actor_remove(int slot) {
    int x, y;
    get_xy(slot, &x, &y);
    map_unmark_at(x, y, static_cast<int>(kCellOccupied));
    // An actor that removed itself (exploded, burst, buried) and was killed
    // by a blast in the same frame is removed twice: its generator counts
    // the child gone once, so it never breeds past its budget.
    if (prop_get(P_FLAGS, slot) & kFlagRemove) return;
    prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagRemove));
    const int parent = parent_of(slot);
    if (parent > 0 && prop_get(AP_CHILDREN, parent) > 0) prop_add(AP_CHILDREN, parent, -1);
}

void clear_actors() {
    each_actor([](int slot) {
        if (prop_get(P_FLAGS, slot) & kActorSpared) return;
        prop_clear_bits(P_FLAGS, slot, kActorNeverDies);
        actor_damage(slot, kNoAttacker, 999999, 0);
    });
}

void slow_down(int a) {
    for (int n : {P_VX, P_VY}) {
        const long long v = cur_get(n);
        if (std::llabs(v) < a) cur_set(n, 0);
        else cur_set(n, static_cast<int>(v > 0 ? v - a : v + a));
    }
}
