/** @file blast.cpp
 * The blast object with its delay and timing, its hits on actors and
 * players, the delayed burst, the warning marker and the blast seed.
 */
#include "actors/blast.h"

#include <initializer_list>

#include "actors/actor.h"
#include "actors/combat_local.h"
#include "actors/player.h"
#include "actors/player_slots.h"
#include "data/sheet_tables.h"
#include "io/sound.h"
#include "stage/map.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"
#include "world/screen.h"
#include "world/sparks.h"

namespace {

// Sprite words of the three blast types.
constexpr int kHarmlessSprite = SPR_BLAST_HARMLESS;
constexpr int kHostileSprite = SPR_BLAST_HOSTILE;
constexpr int kFriendlySprite = SPR_BLAST_FRIENDLY;
/// Depth-sort line of a blast below its centre.
constexpr int kBlastDepth = 48;
constexpr int kBlastRadius = 16;
constexpr int kHostileActiveFrames = 16;
/// Shown from the end of the delay: animated and depth-sorted.
constexpr int kBlastShownFlags = 0x20008000;

constexpr int kBurstSparkLayer = 20;

constexpr int kWarningLayer = 6;
constexpr int kWarningSprite = additive_sprite(SPR_WARNING_MARKER);

constexpr int kSeedLifetime = 3600;  // a minute, then it fizzles
constexpr int kSeedReach2 = 400;  // 20 pixels
constexpr int kSeedShake = 30;
constexpr int kBounceFrames = 32;
/// Cell bits a seed keeps for itself while it lies there.
constexpr int kSeedCellBits = static_cast<int>(kCellAirBlock | kCellOccupied | kCellActorMark);

}  // namespace

int spawn_blast(int x, int y, int type, int delay) {
    int slot;
    if (type == BLAST_HOSTILE) {
        slot = spawn_object(x, y, kBlastLayer, kHostileSprite, kBlastType);
        if (slot > 0) prop_set(B_DAMAGE, slot, kHostileBlastDamage);
    } else if (type == BLAST_FRIENDLY) {
        slot = spawn_object(x, y, kBlastLayer, kFriendlySprite, kBlastType);
    } else {
        slot = spawn_effect(x, y, kBlastLayer, kHarmlessSprite);
    }
    if (slot < 0) return -1;
    prop_set(P_Z, slot, y + kBlastDepth);
    if (delay > 0) {
        prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagNoDraw));
        schedule_command(slot, OP_CLEAR_FLAGS, delay, 0, static_cast<int>(kFlagNoDraw), 0);
    }
    schedule_command(slot, OP_SET_FLAGS, delay, 0, kBlastShownFlags, 0);
    schedule_once(slot, OP_KILL, delay + kBlastFrames);
    return slot;
}

void blast_update(int slot) {
    if ((prop_get(P_FLAGS, slot) & static_cast<int>(kFlagNoDraw)) ||
        prop_get(B_ACTIVE_FRAMES, slot) >= kHostileActiveFrames)
        return;
    prop_set(P_HIT_RADIUS, slot, kBlastRadius);
    int x, y;
    get_xy(slot, &x, &y);
    const int level = prop_get(B_LEVEL, slot), damage = prop_get(B_DAMAGE, slot);
    if (level > 0) {
        // Each search hits one actor: the hittable ones, then those only
        // player blasts reach (items). Both are found in one walk; the
        // second is looked for again only when the first hit changed the
        // actors.
        const int masks[2] = {static_cast<int>(kActorCanBeHit), static_cast<int>(kActorBlastReach)};
        int found[2];
        find_touching_two(x, y, kBlastRadius, masks, CLASS_ACTOR, found);
        if (found[0] > 0) {
            actor_damage(found[0], prop_get(B_ATTACKER, slot), damage, level);
            found[1] = find_touching(x, y, kBlastRadius, masks[1], CLASS_ACTOR);
        }
        if (found[1] > 0) actor_damage(found[1], prop_get(B_ATTACKER, slot), damage, level);
    } else if (damage > 0) {
        prop_inc(B_ACTIVE_FRAMES, slot);
        for (int p = 0; p < kPlayerCount; ++p) {
            if (player_has_lives(p) && player_can_be_hit(p) &&
                distance2_to_player(p, x, y) < kBlastRadius * kBlastRadius)
                player_damage(p, sys_get(SYS_DANGER) + damage);
        }
    }
}

int spawn_burst(int x, int y, int delay, int sparks) {
    if (delay <= 0) return -1;
    const int slot = spawn_object(x, y, kBlastLayer, 0, kBurstType);
    if (slot < 0) return -1;
    prop_set(B_DELAY, slot, delay);
    prop_set(B_SPARKS, slot, sparks);
    return slot;
}

void burst_update(int slot) {
    if (prop_get(P_AGE, slot) < prop_get(B_DELAY, slot)) return;
    int x, y;
    get_xy(slot, &x, &y);
    random_spark_burst(x, y, kBurstSparkLayer, kSparkSprite, prop_get(B_SPARKS, slot), kBurstSparkSpeed);
    play_se(SE_BLAST);
    sys_set(SYS_SHAKE, kBurstShake);
    prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagRemove));
}

int spawn_warning_marker(int x, int y, int gone_at) {
    const int slot = spawn_effect(x, y, kWarningLayer, kWarningSprite);
    if (slot < 0) return -1;
    prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagAnimate));
    schedule_once(slot, OP_KILL, gone_at);
    return slot;
}

namespace {

// The seed goes: the removal, and its cell is free again.
void seed_gone(int slot, int x, int y) {
    actor_remove(slot);
    map_unmark_at(x, y, static_cast<int>(kCellAirBlock));
    map_unmark_at(x, y, static_cast<int>(kCellOccupied));
    map_unmark_at(x, y, static_cast<int>(kCellActorMark));
}

}  // namespace

void seed_update(int slot) {
    int x, y;
    get_xy(slot, &x, &y);
    if (prop_get(P_AGE, slot) >= kSeedLifetime) {
        spawn_blast(x, y, BLAST_HARMLESS, 0);
        play_se(SE_BLAST);
        seed_gone(slot, x, y);
    }
    // Any player with life sets it off by touch, even one that cannot act.
    for (int p = 0; p < kPlayerCount; ++p) {
        if (player_get(p, PL_LIFE) <= 0 || distance2_to_player(p, x, y) >= kSeedReach2) continue;
        if (!is_off_screen(x, y)) {
            sys_set(SYS_SHAKE, kSeedShake);
            play_se(SE_BLAST);
        }
        seed_gone(slot, x, y);
        player_set(p, PL_ACTION, ACTION_BOUNCED);
        player_set(p, PL_ACTION_TIMER, kBounceFrames);
        blast_pattern(slot, p, prop_get(AP_PARAM, slot) & 0xf, BLAST_FRIENDLY,
                      2 * sys_get(SYS_ATTACK_FIRST + p) + 8, 1);
    }
}
