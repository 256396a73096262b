/** @file leaf.cpp
 * Leaf actors and pumpkins: the subtype table, the first frame with the
 * variants, walking from cell to cell, holes with burial and climbing out,
 * flying leaves and divers, the attack decision with aim and sight, the
 * wind-up and the explosion; pumpkins bursting by day.
 */
#include "actors/leaf.h"

#include <cstdlib>

#include "actors/actor.h"
#include "actors/combat_local.h"
#include "actors/enemy_local.h"
#include "actors/item.h"
#include "actors/player_slots.h"
#include "data/sheet_tables.h"
#include "io/sound.h"
#include "media/window.h"
#include "stage/map.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/screen.h"
#include "world/sparks.h"
#include "world/system_object.h"

// clang-format off
const LeafSubtype kLeafSubtypes[kLeafSubtypeCount] = {
    // range damage windup aim     blast pattern             topic
    {32,  8,   0,  108000, PATTERN_RING,             16},  // 0 leaf person ("LEAF PEOPLE")
    {32,  8,   0,  108000, PATTERN_CROSS,            17},  // 1 clover leaf ("CLOVER LEAF")
    {32,  8,   20, 36000,  PATTERN_RING,             18},  // 2
    {0,   8,   0,  108000, PATTERN_CROSS,            19},  // 3 flying leaf ("FLYING LEAF")
    {120, 8,   20, 27000,  PATTERN_LINE,             20},  // 4
    {40,  70,  0,  108000, PATTERN_DOUBLE_RING,      21},  // 5
    {64,  16,  20, 36000,  PATTERN_DOUBLE_RING,      22},  // 6
    {0,   0,   0,  0,      PATTERN_CROSS,            23},  // 7
    {240, 8,   20, 36000,  PATTERN_LINE_DOUBLE_RING, 24},  // 8
    {192, 12,  20, 36000,  PATTERN_TARGETED_RING,    25},  // 9
    {120, 8,   20, 54000,  PATTERN_ENCIRCLING,       26},  // 10
    {32,  8,   20, 2,      PATTERN_CROSS,            27},  // 11
    {32,  8,   0,  216000, PATTERN_CROSS,            -1},  // 12
    {999, 20,  0,  216000, PATTERN_RING,             -1},  // 13 diver
    {999, 100, 0,  216000, PATTERN_DOUBLE_RING,      -1},  // 14 diver, sent at time-up
    {999, 8,   0,  216000, PATTERN_RING,             -1},  // 15 diver, dropped by ships and flying leaves
};
// clang-format on
static_assert(sizeof kLeafSubtypes / sizeof kLeafSubtypes[0] == kLeafSubtypeCount);

namespace {

// Cells a walker does not enter: ground block, air block, occupied; a flyer
// passes ground blocks. The outside of the map (the wall bit, which no cell
// inside a map carries) stops both, so nothing walks off an open edge.
constexpr int kWalkMask = static_cast<int>(kCellGroundBlock | kCellAirBlock | kCellOccupied | kCellWall);
constexpr int kFlyMask = static_cast<int>(kCellAirBlock | kCellOccupied | kCellWall);
/// How far ahead a new direction is tested, and a walk is stopped.
constexpr int kChooseProbe = 20;
constexpr int kWalkProbe = 16;
constexpr int kChoosePasses = 16;
constexpr int kCell = 32;

constexpr int kToughHitPoints = 8;  // variant 3
constexpr int kHeavyHitPoints = 4;  // subtypes 5 and 7

constexpr int kExplosionShake = 16;
constexpr int kRandomSparks = 16;
constexpr int kRandomSparkSpeed = 800;
constexpr int kRingSparks = 16;
constexpr int kRingSparkSpeed = 1200;
constexpr int kSurvivorCooldown = 60;

constexpr int kEscapeFrames = 300;
constexpr int kLongTrap = 60;  // a countdown below this: trapped over 240 frames
constexpr int kLongBurialBonus = 30;
constexpr int kBurialBonus = 10;
constexpr int kBurialPopupDx = -40;
constexpr int kClimbHeight = 8;
constexpr int kClimbFall = -8;

constexpr int kFlyHeight = 64;
constexpr int kDiveReach2 = 6400;  // 80 pixels
constexpr int kDiveFall = -4;
constexpr int kMaxFall = 8;
constexpr int kDiverFallPeriod = 8;
constexpr int kLandedRange = 999;

/// Ranges below this attack without looking.
constexpr int kLookRange = 40;
constexpr int kSightStep = 16;
constexpr int kWarningSprite = SPR_ALERT;
constexpr int kWarningLayer = 20;
constexpr int kWarningRise = 32;

constexpr int kPumpkinTurn = 3000;  // angle units a frame

void step_of(int direction, int* dx, int* dy) {
    *dx = direction == 1 ? 1 : direction == 3 ? -1 : 0;
    *dy = direction == 2 ? 1 : direction == 4 ? -1 : 0;
}

int cell_centre(int v) { return (v + kCell / 2) / kCell * kCell; }

int walk_mask(int subtype) { return subtype == kLeafFlyer ? kFlyMask : kWalkMask; }

// First frame: the subtype's record, then the tougher subtypes and the
// variants.
void first_frame(int slot, int param) {
    const int s = leaf_subtype(param), v = leaf_variant(param);
    const LeafSubtype& row = kLeafSubtypes[s];
    prop_set(LP_RANGE, slot, row.range);
    prop_set(AP_DAMAGE, slot, row.damage);
    prop_set(LP_WINDUP, slot, row.windup);
    prop_set(LP_AIM, slot, row.aim);
    int hp = prop_get(P_HP, slot);
    if (s == 5 || s == 7) hp *= kHeavyHitPoints;
    if (v == kLeafBlastOnly) prop_set_bits(P_FLAGS, slot, static_cast<int>(kActorBlastOnly));
    if (v == kLeafTough) {
        if (!(param & kLeafSurvives)) hp *= kToughHitPoints;
        prop_set_bits(P_FLAGS, slot, static_cast<int>(kActorNoFall));
    }
    set_hit_points(slot, hp);
}

// The actor buried in a filled hole: a bonus for player 0, and a blast
// seed that keeps its pattern.
void bury(int slot, int x, int y) {
    const int bonus = prop_get(LP_WALK, slot) < kLongTrap ? kLongBurialBonus : kBurialBonus;
    spawn_value_popup(x + kBurialPopupDx, y, bonus * 10, kPopupLayer, kLabelColour);
    add_score(0, bonus);
    play_se(SE_POOF);
    actor_remove(slot);
    const int seed = spawn_actor(x, y, kActorLayer, ACTOR_BLAST_SEED);
    if (seed > 0) prop_set(AP_PARAM, seed, prop_get(AP_PARAM, slot));
    map_mark_at(x, y, static_cast<int>(kCellAirBlock));
    request_tutorial(TOPIC_BLAST_ATTACK);
}

// The new walk: a direction that is free 20 pixels ahead (turning left,
// going straight or turning right at random, the reverse late, staying put
// last), 1 to 4 cells long, from the centre of the cell.
void choose_walk(int slot, int subtype, int param) {
    int x, y;
    get_xy(slot, &x, &y);
    const int old = prop_get(LP_DIRECTION, slot) - 1;
    int d;
    if (prop_get(P_AGE, slot) == 0) {
        d = RandomUpTo(3);
    } else {
        int i = 0;
        d = old;
        if (subtype == 1 || subtype == kLeafFlyer) {
            // Clover and flying leaves try the way toward player 0 first.
            d = (angle_to_player(0, x, y) + kFullTurn + kFullTurn / 8) % kFullTurn / kQuarterTurn;
            i = 1;
        }
        const int mask = walk_mask(subtype);
        while (i < kChoosePasses) {
            if (i > 0 && !(map_cell_toward(x, y, d + 1, kChooseProbe) & mask)) break;
            d = (old + RandomUpTo(2) + 3) & 3;
            ++i;
            if (i > kChoosePasses - 1) d = old;
            else if (i > kChoosePasses - 2) d = (old + 2) & 3;
        }
    }
    const int speed = leaf_variant(param) == kLeafQuick ? 2 : 1;
    prop_set(LP_DIRECTION, slot, d + 1);
    prop_set(LP_SPEED, slot, speed);
    prop_set(LP_WALK, slot, (RandomUpTo(3) + 1) * (kCell / speed));
    select_object(slot);
    set_xy(cell_centre(x), cell_centre(y));
}

void explode(int slot, int param) {
    int x, y;
    get_xy(slot, &x, &y);
    if (!is_off_screen(x, y)) {
        sys_set(SYS_SHAKE, kExplosionShake);
        play_se(SE_BLAST);
    }
    random_spark_burst(x, y, kSparkLayer, kSparkSprite, kRandomSparks, kRandomSparkSpeed);
    ring_spark_burst(x, y, kSparkLayer, kSparkSprite, kRingSparks, kRingSparkSpeed);
    if (param & kLeafSurvives) {
        prop_set(AP_COOLDOWN, slot, kSurvivorCooldown);
        prop_zero(LP_ATTACK, slot);
        // The wind-up made it unhittable; living on, it can be hit again.
        prop_set_bits(P_FLAGS, slot, static_cast<int>(kActorCanBeHit));
    } else {
        actor_remove(slot);
    }
    blast_pattern(slot, prop_get(LP_TARGET, slot), leaf_subtype(param), BLAST_HOSTILE,
                  prop_get(AP_DAMAGE, slot), 0);
}

}  // namespace

bool turns_onto(int a, int target, int n) {
    if (target < 0 || target >= kFullTurn) return false;  // turn_toward never ends there
    const int d = std::abs(target - normalize_angle(a));
    const int steps = d < kHalfTurn ? d : kFullTurn - d;
    return steps == 0 || steps <= n;
}

bool leaf_decide_attack(int slot) {
    if (prop_get(AP_COOLDOWN, slot) >= 1) return false;
    int x, y;
    get_xy(slot, &x, &y);
    const int range = prop_get(LP_RANGE, slot);
    const int direction = prop_get(LP_DIRECTION, slot);
    const long long range2 = static_cast<long long>(range) * range;
    bool seen = false;
    int target = prop_get(LP_TARGET, slot);
    for (int p = 0; p < kPlayerCount; ++p) {
        if (!player_can_be_hit(p) || distance2_to_player(p, x, y) >= range2) continue;
        target = p;
        if (range < kLookRange) {
            seen = true;
            continue;
        }
        const int facing = (direction - 1) * kQuarterTurn;
        if (!turns_onto(angle_to_player(p, x, y), facing, prop_get(LP_AIM, slot))) continue;
        bool blocked = false;
        for (int k = kSightStep; k < range && !blocked; k += kSightStep)
            blocked = map_cell_toward(x, y, direction, k) & static_cast<int>(kCellAirBlock);
        if (!blocked) seen = true;
    }
    if (leaf_is_diver(leaf_subtype(prop_get(AP_PARAM, slot)))) seen = true;
    if (!seen) return false;
    // The target is also the last attacker: it is written only when an
    // attack starts, so a leaf killed by someone else keeps its killer.
    prop_set(LP_TARGET, slot, target);
    prop_inc(LP_ATTACK, slot);
    if (prop_get(LP_WINDUP, slot) > 0) {
        spawn_pop(x, y - kWarningRise, kWarningLayer, kWarningSprite);
        prop_clear_bits(P_FLAGS, slot, static_cast<int>(kActorCanBeHit));
    }
    return true;
}

bool leaf_walk(int slot) {
    const int param = prop_get(AP_PARAM, slot);
    const int s = leaf_subtype(param);
    if (prop_get(P_AGE, slot) < 1) first_frame(slot, param);
    int x, y, z;
    get_xyz(slot, &x, &y, &z);
    map_unmark_at(x, y, static_cast<int>(kCellOccupied));
    const int cell = map_cell_at(x, y);

    if (sys_get(SYS_PHASE) == PHASE_RESPAWN && !leaf_is_diver(s)) {
        // Everything stands still while the player waits to come back.
        rustle_while_frozen(slot);
    } else if (prop_get(P_FLAGS, slot) & kLeafInHole) {
        if (!(cell & static_cast<int>(kCellHole))) {
            bury(slot, x, y);
            return false;
        }
        if (prop_get(LP_WALK, slot) >= 2) {
            prop_add(LP_WALK, slot, -1);
        } else {
            // Out it climbs, and the hole is gone.
            prop_set_bits(P_FLAGS, slot, static_cast<int>(kActorCanBeHit));
            map_unmark_at(x, y, static_cast<int>(kCellActorMark));
            map_unmark_at(x, y, static_cast<int>(kCellHole));
            prop_clear_bits(P_FLAGS, slot, kLeafInHole);
            play_se(SE_RUSTLE);
            z = kClimbHeight;
            prop_set(LP_FALL, slot, kClimbFall);
        }
    } else {
        const int mask = walk_mask(s);
        if (prop_get(LP_WALK, slot) > 0) {
            const int direction = prop_get(LP_DIRECTION, slot), speed = prop_get(LP_SPEED, slot);
            int dx, dy;
            step_of(direction, &dx, &dy);
            x += dx * speed;
            y += dy * speed;
            if (map_cell_toward(x, y, direction, kWalkProbe) & mask) prop_zero(LP_WALK, slot);
            else prop_add(LP_WALK, slot, -1);
        }

        int fall = prop_get(LP_FALL, slot);
        if (s == kLeafFlyer) {
            if (z < kFlyHeight) ++z;
            for (int p = 0; p < kPlayerCount; ++p) {
                if (!player_has_lives(p) || distance2_to_player(p, x, y) >= kDiveReach2) continue;
                prop_set(AP_PARAM, slot, leaf_variant(param) << kLeafVariantShift | kLeafDiver);
                prop_clear_bits(P_FLAGS, slot, static_cast<int>(kActorCanBeHit));
                play_se(SE_WARBLE);
                fall = kDiveFall;
            }
        } else if (leaf_is_diver(s)) {
            if (z > 0) {
                z -= fall;
                const int age = prop_get(P_AGE, slot);
                if (age > 0 && age % kDiverFallPeriod == 0 && fall < kMaxFall) ++fall;
            }
            if (z < 0) {
                z = 0;
                fall = 0;
                prop_set(LP_RANGE, slot, kLandedRange);
            }
        } else {
            if (z > 0) {
                z -= fall;
                if (fall < kMaxFall) ++fall;
            }
            if (z < 0) z = fall = 0;
        }
        prop_set(LP_FALL, slot, fall);

        if (z < 1) {
            const int under = map_cell_at(x, y);
            if ((under & static_cast<int>(kCellHole)) && !(under & static_cast<int>(kCellActorMark)) &&
                !(prop_get(P_FLAGS, slot) & static_cast<int>(kActorNoFall))) {
                // In it falls: it cannot be hit, and the hole holds no other.
                prop_clear_bits(P_FLAGS, slot, static_cast<int>(kActorCanBeHit));
                prop_set_bits(P_FLAGS, slot, kLeafInHole);
                prop_set(LP_WALK, slot, kEscapeFrames);
                map_mark_at(x, y, static_cast<int>(kCellActorMark));
                play_se(SE_FALL);
                x = cell_centre(x);
                y = cell_centre(y);
                request_tutorial(TOPIC_DIG_HOLE);
            } else {
                select_object(slot);
                set_xyz(x, y, z);
                if (!leaf_decide_attack(slot)) map_mark_at(x, y, static_cast<int>(kCellOccupied));
            }
        }
    }

    prop_dec_to_zero(AP_COOLDOWN, slot);
    select_object(slot);
    set_xyz(x, y, z);
    return true;
}

void leaf_update(int slot) {
    const int param = prop_get(AP_PARAM, slot);
    if (prop_get(LP_ATTACK, slot) > 0) {
        int x, y;
        get_xy(slot, &x, &y);
        map_mark_at(x, y, static_cast<int>(kCellOccupied));
        if (prop_get(LP_ATTACK, slot) <= prop_get(LP_WINDUP, slot)) prop_inc(LP_ATTACK, slot);
        else explode(slot, param);
        return;
    }
    leaf_walk(slot);
    const int s = leaf_subtype(param);
    if (leaf_is_diver(s) || prop_get(LP_WALK, slot) > 0) return;
    choose_walk(slot, s, param);
}

void pumpkin_update(int slot) {
    if (daylight(sys_get(SYS_SCHEME))) {
        int x, y;
        get_xy(slot, &x, &y);
        spawn_blast(x, y, BLAST_HOSTILE, 0);
        actor_remove(slot);
        return;
    }
    leaf_update(slot);
    const int facing = (prop_get(LP_DIRECTION, slot) - 1) * kQuarterTurn;
    prop_set(P_ROTATION, slot, turn_toward(prop_get(P_ROTATION, slot), facing, kPumpkinTurn));
}
