/** @file item.cpp
 * The item actor: its fall, hidden items revealed by a hole or a first
 * blast, score items that fly to a player and vanish when nobody comes,
 * what each type does to the player who takes it, the ring of dropped
 * items and the rising popups.
 */
#include "actors/item.h"

#include <algorithm>

#include "actors/actor.h"
#include "actors/combat_local.h"
#include "actors/player.h"
#include "actors/player_slots.h"
#include "io/sound.h"
#include "stage/map.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"
#include "world/sparks.h"

namespace {

constexpr int kLevelMax = 8;
constexpr int kLifeMaxStep = 10;
constexpr int kLifeMaxMost = 100;
constexpr int kLivesMost = 9;
constexpr int kTimeExtension = 1800;
constexpr int kTimeMost = 59999;
constexpr int kPoisonDamage = 50;
constexpr int kInvincibleFrames = 1000;
constexpr int kInvincibleMusic = 2;

constexpr int kJumpSpeed = -7;  // a revealed or dropped item jumps out
constexpr int kJumpHeight = 8;
constexpr int kRevealSparks = 32;
constexpr int kSparkleFrames = 30;
constexpr int kSparkleReach2 = 800;

constexpr int kFlying = kActorTypeBit;
constexpr int kTarget = 30;  // the player a score item flies to
constexpr int kFlyAccel = 256;
constexpr int kFlySpeedMost = 2048;
constexpr int kBlinkFrom = 240;
constexpr int kVanishAt = 300;
constexpr int kAttractReach2 = 14400;  // 120 pixels
constexpr int kTakeReach2 = 576;  // 24 pixels

constexpr int kDropRingSpacing = 32;

// Popups: where they appear relative to the item, how they rise and fade.
constexpr int kValueDx = -40, kValueDy = 24;
constexpr int kLabelDx = -50;
constexpr int kPopupFadeFrom = 8;
constexpr int kPopupGone = 36;
constexpr int kPopupRise = 256;  // a pixel a frame
constexpr int kPopupDigits = 5;
constexpr int kValueDrawKind = DK_NUMBER;
constexpr int kLabelDrawKind = DK_LABEL;
constexpr int kLifeMaxBonusLayer = 24;
constexpr int kLifeMaxBonus = 10000;

// Score items 16..23: the points they add.
constexpr int kScorePoints[ITEM_SCORE_LAST - ITEM_SCORE_FIRST + 1] = {4, 12, 16, 24, 32, 40, 50, 64};

/// A bottle's level and the tutorial topic of the first bottle of its kind.
struct Bottle {
    int first_sys;  ///< system property of player 0's level
    int topic;
    int bonus;  ///< score at the maximum level; the popup shows ten times it
    int bonus_colour;
};
constexpr Bottle kAttack = {SYS_ATTACK_FIRST, TOPIC_ATTACK_UP, 1000, kValueColour};
constexpr Bottle kRange = {SYS_RANGE_FIRST, TOPIC_RANGE_UP, 1000, kValueColour};
constexpr Bottle kGuard = {SYS_GUARD_FIRST, TOPIC_GUARD_UP, 500, kLabelColour};

// A value popup below the item showing `shown`, and points added.
void bonus(int p, int x, int y, int points, int shown, int layer, int colour) {
    spawn_value_popup(x + kValueDx, y + kValueDy, shown, layer, colour);
    add_score(p, points);
}

void take_bottle(const Bottle& b, int p, int x, int y) {
    request_tutorial(b.topic);
    if (sys_get(b.first_sys + p) < kLevelMax) sys_inc(b.first_sys + p);
    else bonus(p, x, y, b.bonus, 10 * b.bonus, kPopupLayer, b.bonus_colour);
    play_se(SE_POWER_UP);
}

void take_score_item(int type, int p, int x, int y) {
    player_set(p, PL_LIFE, std::min(player_get(p, PL_LIFE) + 1, player_get(p, PL_LIFE_MAX)));
    int points = kScorePoints[type - ITEM_SCORE_FIRST];
    if (type == ITEM_SCORE_FIRST) points *= sys_get(SYS_CHAIN) + 1;
    spawn_value_popup(x + kValueDx, y, points * 10, kPopupLayer, kValueColour);
    add_score(p, points);
    sys_inc(SYS_SCORE_ITEMS);
}

// What item type t does to player p, who takes it at (x, y).
void take(int t, int p, int x, int y) {
    switch (t) {
        case ITEM_ATTACK_UP:
            take_bottle(kAttack, p, x, y);
            break;
        case ITEM_RANGE_UP:
            take_bottle(kRange, p, x, y);
            break;
        case ITEM_GUARD_UP:
            take_bottle(kGuard, p, x, y);
            break;
        case ITEM_LIFEMAXUP: {
            request_tutorial(TOPIC_LIFEMAXUP);
            const int most = player_get(p, PL_LIFE_MAX) + kLifeMaxStep;
            if (most > kLifeMaxMost) {
                player_set(p, PL_LIFE_MAX, kLifeMaxMost);
                // The one popup that shows the bonus itself, not ten times it.
                bonus(p, x, y, kLifeMaxBonus, kLifeMaxBonus, kLifeMaxBonusLayer, kValueColour);
            } else {
                player_set(p, PL_LIFE_MAX, most);
                sys_inc(SYS_LIFEMAXUP_FIRST + p);
            }
            player_set(p, PL_LIFE, player_get(p, PL_LIFE_MAX));
            play_se(SE_POWER_UP);
            break;
        }
        case ITEM_POISON:
            request_tutorial(TOPIC_POISON);
            player_damage(p, kPoisonDamage);
            bonus(p, x, y, 3000, 30000, kPopupLayer, kValueColour);
            break;
        case ITEM_MUTEKING:
            request_tutorial(TOPIC_MUTEKING);
            request_music(kInvincibleMusic);
            player_set(p, PL_INVINCIBLE, kInvincibleFrames);
            break;
        case ITEM_RECOVERY:
            request_tutorial(TOPIC_RECOVERY);
            player_set(p, PL_LIFE, player_get(p, PL_LIFE_MAX));
            play_se(SE_RESTORE);
            break;
        case ITEM_LIFE_EXTEND:
            if (sys_get(SYS_LIVES_FIRST + p) < kLivesMost) sys_inc(SYS_LIVES_FIRST + p);
            else bonus(p, x, y, 3000, 30000, kPopupLayer, kLabelColour);
            play_se(SE_EXTRA_LIFE);
            break;
        case ITEM_TIME_EXTEND:
            request_tutorial(TOPIC_TIME_EXTEND);
            sys_set(SYS_TIME_LEFT, std::min(sys_get(SYS_TIME_LEFT) + kTimeExtension, kTimeMost));
            play_se(SE_RESTORE);
            break;
        default:
            if (t >= ITEM_SCORE_FIRST && t <= ITEM_SCORE_LAST) take_score_item(t, p, x, y);
            break;  // SUKA, the empty types and 24..31 do nothing
    }
}

// The hidden item jumps out of a dug hole or after a first-generation
// blast; a dig cursor held near it makes the player's cursor sparkle.
void hidden_item(int slot, int x, int y, int* z) {
    const int byte = prop_get(AP_PARAM, slot);
    if ((map_cell_at(x, y) & static_cast<int>(kCellHole)) || prop_get(AP_BLAST_LEVEL, slot) == 1) {
        prop_set(AP_PARAM, slot, byte & ~kParamHidden);
        fade_in(slot, 0);
        prop_set(AP_FALL, slot, kJumpSpeed);
        *z = kJumpHeight;
        play_se(SE_WHISTLE_UP);
        map_unmark_at(x, y, static_cast<int>(kCellHole));
        ring_spark_burst(x, y, kSparkLayer, kStarSparkSprite, kRevealSparks, kBurstSparkSpeed);
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        if (player_get(p, PL_CURSOR_HOLD) <= 0) continue;
        if (distance2(x, y, player_get(p, PL_CURSOR_X), player_get(p, PL_CURSOR_Y)) >= kSparkleReach2)
            continue;
        player_set(p, PL_SPARKLE, kSparkleFrames);
        request_tutorial(TOPIC_HIDDEN_ITEMS);
    }
}

// v accelerated toward the player's side, up to the flight speed.
int fly_toward(int v, int own, int player) {
    if (own > player && v > -kFlySpeedMost) return v - kFlyAccel;
    if (own < player && v < kFlySpeedMost) return v + kFlyAccel;
    return v;
}

// Score items fly to a player in reach, blink from age 240 and are gone at
// 300 unless one is on its way. False when the item is gone.
bool score_item(int slot, int x, int y, int z) {
    const int flags = prop_get(P_FLAGS, slot);
    if ((flags & kFlying) && z < 1) {
        const int p = prop_get(kTarget, slot);
        if (player_can_act(p)) {
            int px, py;
            player_position(p, &px, &py);
            prop_set(P_VX, slot, fly_toward(prop_get(P_VX, slot), x, px));
            prop_set(P_VY, slot, fly_toward(prop_get(P_VY, slot), y, py));
        } else {
            prop_clear_bits(P_FLAGS, slot, kFlying);
        }
        prop_zero(AP_BLINK, slot);
        return true;
    }
    const int age = prop_get(P_AGE, slot);
    if (age >= kBlinkFrom) prop_inc(AP_BLINK, slot);
    if (age >= kVanishAt) {
        prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagRemove));
        return false;
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        if (!player_can_act(p) || distance2_to_player(p, x, y) >= kAttractReach2) continue;
        prop_set_bits(P_FLAGS, slot, kFlying);
        prop_set(kTarget, slot, p);
        prop_zero(AP_BLINK, slot);
    }
    return true;
}

}  // namespace

void item_update(int slot) {
    int x, y, z;
    get_xyz(slot, &x, &y, &z);
    if (z > 0) {
        z -= prop_get(AP_FALL, slot);
        if (z < 1) {
            z = 0;
            prop_zero(AP_FALL, slot);
        } else {
            prop_inc(AP_FALL, slot);
        }
    }
    if (prop_get(AP_PARAM, slot) & kParamHidden) {
        hidden_item(slot, x, y, &z);
        set_xyz(x, y, z);
        return;
    }
    set_xyz(x, y, z);
    const int t = prop_get(AP_PARAM, slot) & kItemTypeMask;
    if (t < ITEM_SCORE_FIRST) map_mark_at(x, y, static_cast<int>(kCellAirBlock));
    if (t >= ITEM_SCORE_FIRST && t <= ITEM_SCORE_LAST && !score_item(slot, x, y, z)) return;

    for (int p = 0; p < kPlayerCount; ++p) {
        if (!player_can_act(p) || distance2_to_player(p, x, y) >= kTakeReach2) continue;
        take(t, p, x, y);
        play_se(SE_CONFIRM);
        prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagRemove));
        if (t < ITEM_SCORE_FIRST) {
            // Taken for good: the map entry will not bring it back.
            map_set_object_at(x, y, 0);
            map_unmark_at(x, y, static_cast<int>(kCellAirBlock));
            spawn_label_popup(x + kLabelDx, y, kItemLabelFirst + t, kPopupLayer, kLabelColour);
        }
    }
}

void drop_items(int x, int y, int count, int type) {
    int angle = kQuarterTurn, radius = 0, ring_size = 1, ring_end = 0;
    for (int i = 0; i < count; ++i) {
        int dx, dy;
        polar_offset(angle, radius, &dx, &dy);
        const int item = spawn_actor(x + dx, y + dy, kActorLayer, ACTOR_ITEM);
        if (item > 0) {
            prop_set(AP_PARAM, item, type);
            fade_in(item, 0);
            prop_set(AP_FALL, item, kJumpSpeed);
            prop_set(P_Z, item, kJumpHeight);
            prop_set(P_SUB_Z, item, kJumpHeight * 256);
        }
        angle += kFullTurn / ring_size;
        if (i == ring_end) {
            radius += kDropRingSpacing;
            ring_size = ring_size == 1 ? 6 : ring_size == 6 ? 8 : ring_size + 4;
            ring_end += ring_size;
        }
    }
}

namespace {

int rising_popup(int x, int y, int draw_kind, int shown, int layer, int colour) {
    const int slot = spawn_effect_moving(x, y, layer, draw_kind, 3 * kQuarterTurn, kPopupRise);
    if (slot < 0) return -1;
    prop_set(P_COLOUR, slot, colour);
    prop_set(P_SHOWN, slot, shown);
    prop_set(P_SHOWN_DIGITS, slot, kPopupDigits);
    schedule(slot, OP_ADD_ALPHA, kPopupFadeFrom, 32, -8);
    schedule_once(slot, OP_KILL, kPopupGone);
    return slot;
}

}  // namespace

int spawn_value_popup(int x, int y, int value, int layer, int colour) {
    return rising_popup(x, y, kValueDrawKind, value, layer, colour);
}

int spawn_label_popup(int x, int y, int label, int layer, int colour) {
    return rising_popup(x, y, kLabelDrawKind, label, layer, colour);
}
