/** @file actor_draw.cpp
 * The shared actor drawing recipe, and draw kinds 38 (blast seed), 39
 * (item) and 44 (giant).
 */
#include "render/actor_draw.h"

#include "actors/actor.h"
#include "data/sheet_tables.h"
#include "render/draw_queue.h"
#include "render/object_draw.h"
#include "world/object_table.h"
#include "world/screen.h"

namespace {

constexpr int kWhite = -1;

constexpr int kSeedLayer = 9;
constexpr int kSeedShadowLayer = 6;
constexpr int kSeedKey = 24;
constexpr int kSeedStill = SPR_HEAD_ROUND;  // the seed of pattern 1
constexpr int kSeedPulsing = SPR_HEAD_SPROUT_FIRST;  // four frames

constexpr int kItemKey = 8;
constexpr int kItemDrawTypeMask = 63;
constexpr int kBubbleItem = 10;
constexpr int kBubble = item_sprite(kBubbleItem);
constexpr int kBubbleColour = static_cast<int>(0xFFFFFF80u);
constexpr int kBubbleShadowColour = 0x10003084;

constexpr int kGiantKey = 32;
constexpr int kWalkerKey = 84;

}  // namespace

// The world position is tested before it is converted, so the visibility check uses world
// coordinates. Both outputs are written even when this returns false.
bool actor_screen_position(int* x, int* y) {
    *x = cur_get(P_X);
    *y = cur_get(P_Y);
    if (is_off_screen(*x, *y)) return false;
    to_screen(x, y);
    return true;
}

// The scale is in thousandths, so 1000 is natural size. The angle passed is 0.
void actor_shadow_scaled(int x, int y, int layer, int sprite, int scale) {
    set_entry_colour(queue_sprite_scaled(x, y, layer, sprite, scale, 0), kShadowColour);
}

void actor_shadow(int x, int y, int layer, int sprite) { actor_shadow_scaled(x, y, layer, sprite, 1000); }

// Returns the queue entry so callers can change it further.
int actor_part(int x, int y, int layer, int sprite, int key, int colour) {
    const int e = queue_sprite_sorted(x, y, layer, sprite, key);
    set_entry_colour(e, colour);
    return e;
}

void draw_seed(int) {
    int x, y;
    if (!actor_screen_position(&x, &y)) return;
    // lit_colour takes x by pointer and runs before any part is placed, so every part uses the x
    // it leaves behind.
    const int c = lit_colour(&x);
    actor_shadow(x, y + 8, kSeedShadowLayer, SPR_SHADOW_SEED);
    // Pattern 1 (the low four bits of the param) keeps one picture. Any other pattern cycles four
    // frames, one every 8 ticks of age: at age 20, 20/8 = 2 and 2 & 3 = 2, so it shows
    // kSeedPulsing + 2.
    const int sprite = (cur_get(AP_PARAM) & 15) == 1 ? kSeedStill : kSeedPulsing + ((cur_get(P_AGE) / 8) & 3);
    actor_part(x, y, kSeedLayer, sprite, y + kSeedKey, c);
}

void draw_item(int) {
    const int blink = cur_get(AP_BLINK);
    // While blink is positive, the item hides when blink % 8 is below 4. Blink 10 gives 2, so it
    // hides; blink 13 gives 5, so it shows. Zero or a negative blink always draws.
    if (blink > 0 && blink % 8 < 4) return;
    int x, y;
    if (!actor_screen_position(&x, &y)) return;
    const int z = cur_get(P_Z), age = cur_get(P_AGE), layer = cur_get(P_LAYER);
    const int sub = cur_get(AP_PARAM);
    // Only the low six bits give the type; the higher bits carry flags such as kParamHidden.
    const int type = sub & kItemDrawTypeMask;
    // Items are not lit: they show in their own colour (white, or fading
    // in when they jump out of the floor).
    const int colour = cur_get(P_COLOUR);
    // The bubble is handled before the hidden flag is checked, so a bubble draws even when that
    // flag is set.
    if (type == kBubbleItem) {
        // The bubble bobs on a sine of its age, on top of its height plus 4.
        const int bz = z + wave_sin(age, 32, 4) + 4;
        actor_part(x, y - bz - 24, layer, kBubble, y + kItemKey, kBubbleColour);
        set_entry_colour(queue_sprite_scaled(x, y + 8, layer - 1, SPR_SHADOW_SMALL, 1000, 0),
                         kBubbleShadowColour);
        // The body frames sit 4 pictures apart. At age 40, 40/8 = 5, so the picture is the first
        // plus 20.
        actor_part(x, y - bz - 20, layer, SPR_COMPANION_BODY_FIRST + ((age / 8) & 7) * 4, y + kItemKey, kWhite);
        actor_part(x, y - bz - 44, layer, SPR_COMPANION_HEAD_FIRST, y + kItemKey, kWhite);
        return;
    }
    if (sub & kParamHidden) return;
    actor_part(x, y - z - 8, layer, item_sprite(type), y + kItemKey, colour);
    actor_shadow(x, y + 8, layer - 1, SPR_SHADOW_SMALL);
}

namespace {

// The walking giant: legs stepping, torso by facing, arms and head, drawn
// 64 up with its height halved; the right-hand parts are the left ones
// mirrored.
void draw_walking_giant(int x, int y, int z, int layer, int c) {
    const int age = cur_get(P_AGE);
    const int key = y + kWalkerKey;
    // Half the height lifts the figure. For example, z 20 puts the top at y - 74.
    const int top = y - 64 - z / 2;
    // The shadow shrinks as the giant rises: twice natural size at z 0, one and a half times at z
    // 100.
    actor_shadow_scaled(x, y, layer - 1, SPR_SHADOW_LARGE, 2000 - 5 * z);
    const int step = age / 8;
    actor_part(x - 14, top + 40, layer, SPR_GIANT_LEGS_FIRST + (step & 7), key, c);
    // The right leg runs four steps ahead of the left and is mirrored, so the legs alternate.
    actor_part(x + 14, top + 40, layer, (SPR_GIANT_LEGS_FIRST + ((step + 4) & 7)) | static_cast<int>(kSpriteMirrored), key, c);
    // Facing 1..4 (+x, +y, -x, -y); one that never walked faces the screen.
    const int f = cur_get(AP_DIRECTION);
    const int facing = f >= 1 && f <= 4 ? f - 1 : 1;
    // Keys rise in order (legs, then torso, arms and head) so each part sorts over the one before.
    actor_part(x, top, layer, SPR_GIANT_TORSO_FIRST + facing, key + 1, c);
    const int arm = SPR_GIANT_ARMS_FIRST + (step & 3);
    actor_part(x - 36, top + 4, layer, arm, key + 2, c);
    actor_part(x + 36, top + 4, layer, arm | static_cast<int>(kSpriteMirrored), key + 2, c);
    // When hurt, the head cycles six frames, one every 4 ticks of age.
    const int head = cur_get(AP_HURT) > 0 ? SPR_GIANT_HURT_HEAD_FIRST + (age / 4) % 6 : SPR_DOME;
    actor_part(x, top - 36, layer, head, key + 3, c);
}

}  // namespace

void draw_giant(int) {
    int x, y;
    if (!actor_screen_position(&x, &y)) return;
    const int c = lit_colour(&x);
    const int layer = cur_get(P_LAYER);
    // Only sub 1 is the walking figure; any other value draws the single still giant.
    if (cur_get(AP_PARAM) == 1) {
        draw_walking_giant(x, y, cur_get(P_Z), layer, c);
        return;
    }
    actor_shadow(x, y + 12, layer - 1, SPR_SHADOW_LARGE);
    actor_part(x, y - 48, layer, SPR_GIANT, y + kGiantKey, c);
}
