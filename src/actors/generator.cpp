/** @file generator.cpp
 * Generators and pumpkin generators: the child emission they share, their
 * limits and pace by time of day, destruction with its blasts and items,
 * regeneration, and the pumpkin generator's daytime sleep and puffs.
 */
#include "actors/generator.h"

#include <algorithm>

#include "actors/actor.h"
#include "actors/combat_local.h"
#include "actors/enemy_local.h"
#include "actors/leaf.h"
#include "data/sheet_tables.h"
#include "io/sound.h"
#include "stage/map.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/screen.h"
#include "world/sparks.h"
#include "world/system_object.h"

namespace {

constexpr int kRainyMap = 1;  // map type 1: generators work twice as fast

constexpr int kChildMask = static_cast<int>(kCellGroundBlock | kCellAirBlock | kCellOccupied);
constexpr int kFlyerChildMask = static_cast<int>(kCellAirBlock | kCellOccupied);
constexpr int kChildHeight = 32;
constexpr int kChildHop = -8;
constexpr int kChildDamage = 8;

constexpr int kLeafProbe = 24;
constexpr int kPumpkinProbe = 16;
constexpr int kRedSchemeLimit = 32;

constexpr int kTopicFrame = 120;

constexpr int kDestroyedShake = 30;
constexpr int kDestroyedSparks = 16;
constexpr int kDestroyedRing = 64;
constexpr int kRingSparkSpeed = 1200;
constexpr int kGeneratorPattern = 14;  // double ring
constexpr int kPumpkinGeneratorPattern = 15;  // ring
constexpr int kToughenedBy = 3000;  // maximum hit points after each destruction

constexpr int kRegenFrames = 3600;
constexpr int kRedRegenFrames = 1200;
constexpr int kRegenSparkFrames = 300;  // the last frames of the wait sparkle
constexpr int kRegenSparkReach = 20;
constexpr int kRegenSparkScale = 300;
constexpr int kRegenSparkHeading = 162000;  // straight up
constexpr int kRegenSparkSpeed = 256;

constexpr int kPumpkinRegenPeriod = 1600;  // frames of the game clock
constexpr int kPuffSprite = SPR_STAR_SPARK + 1;
constexpr int kPuffSoonSprite = SPR_SPARK + 1;  // the spawn timer is nearly out
constexpr int kPuffFullSprite = SPR_SPARK + 2;  // all its children are out
constexpr int kPuffSoon = 30;
constexpr int kPuffRise = 8;
constexpr int kPuffLayer = 9;
constexpr int kPuffHeading = 159000;  // up, spread over 6000 units
constexpr int kPuffSpread = 6000;
constexpr int kPuffSpeed = 800;

int scheme() { return sys_get(SYS_SCHEME); }

// A generator just brought down: the crash, its sparks, and the death
// effects of the given pattern (harmless after shots; a player blast chains
// on and drops items).
void destroyed(int slot, int pattern) {
    prop_clear_bits(P_FLAGS, slot, static_cast<int>(kActorCanBeHit));
    play_se(SE_CRASH);
    sys_set(SYS_SHAKE, kDestroyedShake);
    int x, y;
    get_xy(slot, &x, &y);
    random_spark_burst(x, y, kSparkLayer, kStarSparkSprite, kDestroyedSparks, kBurstSparkSpeed);
    ring_spark_burst(x, y, kSparkLayer, kStarSparkSprite, kDestroyedRing, kRingSparkSpeed);
    const int param = prop_get(AP_PARAM, slot);
    prop_set(AP_PARAM, slot, pattern);
    actor_death_effects(slot);
    prop_set(AP_PARAM, slot, param);
    prop_zero(GP_TIMER, slot);
}

// Back to full strength, hittable again.
void revive(int slot) {
    prop_set(P_HP, slot, prop_get(P_HP_MAX, slot));
    prop_set_bits(P_FLAGS, slot, static_cast<int>(kActorCanBeHit));
    prop_zero(GP_TIMER, slot);
    int x, y;
    get_xy(slot, &x, &y);
    if (!is_off_screen(x, y)) play_se(SE_WIND_UP);
}

// The spawn timer after an emission: the interval, halved when stated.
void restart_timer(int slot, bool halved) {
    const int interval = prop_get(GP_INTERVAL, slot);
    prop_set(GP_TIMER, slot, halved ? interval / 2 : interval);
}

int leaf_limit(int s) {
    const int budget = generator_budget();
    if (s <= SCHEME_EVENING) return budget + s;
    return s == SCHEME_RED ? kRedSchemeLimit : budget;
}

// How much a destroyed generator's counter advances this frame.
int regen_step(int s) {
    if (sys_get(SYS_MAP_TYPE) == kRainyMap || s == SCHEME_RED) return 2;
    if (s == SCHEME_MORNING || s == SCHEME_DAY) return 2;
    if (s >= SCHEME_DAWN && s <= SCHEME_EVENING) return 1;
    return 0;  // night, dusk and the dark: it stays down
}

void generator_waits(int slot) {
    const int s = scheme();
    const int regen = s == SCHEME_RED ? kRedRegenFrames : kRegenFrames;
    const int counter = prop_get(GP_TIMER, slot);
    if (counter >= regen) {
        revive(slot);
        return;
    }
    if (counter > regen - kRegenSparkFrames) {
        // Sparks rise from it during the last frames of the wait.
        const int length = game_random(kRegenSparkReach);
        const int angle = game_random(kFullTurn);
        int dx, dy, x, y;
        polar_offset(angle, length, &dx, &dy);
        get_xy(slot, &x, &y);
        spawn_spark(x + dx, y + dy / 2 - 4, kSparkLayer, kStarSparkSprite, kRegenSparkHeading,
                    kRegenSparkSpeed, kRegenSparkScale);
    }
    if (prop_add(GP_TIMER, slot, regen_step(s)) >= regen) revive(slot);
}

}  // namespace

int generator_budget() { return std::clamp(map_header_word(kMapGeneratorBudget), 0, kBudgetMax); }

int emit_child(int type, int probe) {
    const int generator = current_object();
    int x, y;
    get_xy(generator, &x, &y);
    const int param = prop_get(AP_PARAM, generator) & kChildParamMask;
    const int mask = param == kLeafFlyer ? kFlyerChildMask : kChildMask;
    int blocked = 0;
    for (int direction = 1; direction <= 4; ++direction)
        if (map_cell_toward(x, y, direction, probe) & mask) ++blocked;
    if (blocked == 4) return -1;
    const int child = spawn_actor(x, y, kActorLayer, type);
    if (child < 0) return -1;
    link_child(child, generator, 0);
    prop_inc(AP_CHILDREN, generator);
    prop_set(AP_PARAM, child, param);
    select_object(child);
    set_xyz(x, y, kChildHeight);
    select_object(generator);
    prop_set(AP_FALL, child, kChildHop);
    prop_set(AP_DAMAGE, child, kChildDamage);
    return child;
}

void generator_update(int slot) {
    if (prop_get(P_AGE, slot) == kTopicFrame) request_tutorial(TOPIC_GENERATOR);
    if (sys_get(SYS_PHASE) == PHASE_PLAY) {
        const int s = scheme();
        if (prop_get(P_HP, slot) >= 1) {
            if (prop_get(GP_TIMER, slot) >= 1) {
                prop_add(GP_TIMER, slot, -1);
            } else if (prop_get(AP_CHILDREN, slot) < leaf_limit(s)) {
                // At the limit the timer stays out and the test repeats.
                emit_child(ACTOR_LEAF, kLeafProbe);
                restart_timer(slot, s > SCHEME_DAY || sys_get(SYS_MAP_TYPE) == kRainyMap);
            }
        } else if (prop_get(P_FLAGS, slot) & static_cast<int>(kActorCanBeHit)) {
            destroyed(slot, kGeneratorPattern);
            prop_add(P_HP_MAX, slot, kToughenedBy);
        } else {
            generator_waits(slot);
        }
    }
    int x, y;
    get_xy(slot, &x, &y);
    map_mark_at(x, y, static_cast<int>(kCellGroundBlock | kCellOccupied));
}

void pumpkin_generator_update(int slot) {
    int puff = 0;
    if (sys_get(SYS_PHASE) == PHASE_PLAY) {
        const int s = scheme();
        const int timer = prop_get(GP_TIMER, slot);
        puff = timer < kPuffSoon ? kPuffSoonSprite : kPuffSprite;
        if (prop_get(P_HP, slot) < 1) {
            puff = 0;
            if (prop_get(P_FLAGS, slot) & static_cast<int>(kActorCanBeHit))
                destroyed(slot, kPumpkinGeneratorPattern);
            else if (!daylight(s) && sys_get(SYS_FRAME_COUNTER) % kPumpkinRegenPeriod == 0) revive(slot);
        } else if (timer > 0) {
            prop_add(GP_TIMER, slot, -1);
        } else if (!daylight(s)) {
            if (prop_get(AP_CHILDREN, slot) < 2 * generator_budget()) {
                emit_child(ACTOR_PUMPKIN, kPumpkinProbe);
                restart_timer(slot, s > SCHEME_MORNING);
            } else {
                puff = kPuffFullSprite;
            }
        } else {
            // Morning has come: it sleeps until the next night, without a
            // score or effects.
            puff = 0;
            prop_zero(P_HP, slot);
            prop_clear_bits(P_FLAGS, slot, static_cast<int>(kActorCanBeHit));
        }
    }
    int x, y;
    get_xy(slot, &x, &y);
    map_mark_at(x, y, static_cast<int>(kCellOccupied));
    if (puff > 0) {
        spawn_spark(x, y - kPuffRise, kPuffLayer, additive_sprite(puff), kPuffHeading + game_random(kPuffSpread),
                    kPuffSpeed, 1000);
        prop_inc(GP_PUFF, slot);
    } else {
        prop_zero(GP_PUFF, slot);
    }
}
