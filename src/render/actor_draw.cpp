/** @file actor_draw.cpp
 * The shared actor drawing recipe, and draw kinds 38 (blast seed), 39
 * (item) and 44 (giant).
 */
#include "render/actor_draw.h"

#include "render/draw_queue.h"
#include "render/object_draw.h"
#include "world/object_table.h"
#include "world/screen.h"

namespace {

constexpr int kMirrored = 0x1000000;
constexpr int kWhite = -1;

constexpr int kPropSub = 31;
constexpr int kPropBlink = 46;
constexpr int kPropHurtFace = 45;
constexpr int kPropFacing = 18;  // 1..4 for walkers

constexpr int kShadowSmall = 7680;  // 32 x 16
constexpr int kShadowSeed = 7682;
constexpr int kShadowLarge = 7684;

constexpr int kSeedLayer = 9;
constexpr int kSeedShadowLayer = 6;
constexpr int kSeedKey = 24;
constexpr int kSeedStill = 2196;  // the seed of pattern 1
constexpr int kSeedPulsing = 2192;  // 2192..2195

constexpr int kItemFirst = 1408;  // picture of item type t is 1408 + t
constexpr int kItemKey = 8;
constexpr int kItemDrawTypeMask = 63;
constexpr int kItemHiddenBit = 0x40;
constexpr int kBubbleItem = 10;
constexpr int kBubble = 1418;
constexpr int kBubbleColour = static_cast<int>(0xFFFFFF80u);
constexpr int kBubbleShadowColour = 0x10003084;
constexpr int kFriendBody = 1120;  // 8 frames, 4 apart
constexpr int kFriendHead = 1184;

constexpr int kGiant = 2355;  // 96 x 128
constexpr int kGiantKey = 32;
constexpr int kWalkerKey = 84;
constexpr int kWalkerTorso = 2324;  // 2324..2327 by facing
constexpr int kWalkerLegs = 2329;  // 2329..2336, stepping
constexpr int kWalkerArms = 2337;  // 2337..2340
constexpr int kWalkerHead = 2215;
constexpr int kWalkerHurtHead = 2341;  // 2341..2346 while property 45 runs

}  // namespace

bool actor_screen_position(int* x, int* y) {
    *x = cur_get(P_X);
    *y = cur_get(P_Y);
    if (is_off_screen(*x, *y)) return false;
    to_screen(x, y);
    return true;
}

void actor_shadow_scaled(int x, int y, int layer, int sprite, int scale) {
    set_entry_colour(queue_sprite_scaled(x, y, layer, sprite, scale, 0), kShadowColour);
}

void actor_shadow(int x, int y, int layer, int sprite) { actor_shadow_scaled(x, y, layer, sprite, 1000); }

int actor_part(int x, int y, int layer, int sprite, int key, int colour) {
    const int e = queue_sprite_sorted(x, y, layer, sprite, key);
    set_entry_colour(e, colour);
    return e;
}

void draw_seed(int) {
    int x, y;
    if (!actor_screen_position(&x, &y)) return;
    const int c = lit_colour(&x);
    actor_shadow(x, y + 8, kSeedShadowLayer, kShadowSeed);
    const int sprite = (cur_get(kPropSub) & 15) == 1 ? kSeedStill : kSeedPulsing + ((cur_get(P_AGE) / 8) & 3);
    actor_part(x, y, kSeedLayer, sprite, y + kSeedKey, c);
}

void draw_item(int) {
    const int blink = cur_get(kPropBlink);
    if (blink > 0 && blink % 8 < 4) return;
    int x, y;
    if (!actor_screen_position(&x, &y)) return;
    const int z = cur_get(P_Z), age = cur_get(P_AGE), layer = cur_get(P_LAYER);
    const int sub = cur_get(kPropSub);
    const int type = sub & kItemDrawTypeMask;
    // Items are not lit: they show in their own colour (white, or fading
    // in when they jump out of the floor).
    const int colour = cur_get(P_COLOUR);
    if (type == kBubbleItem) {
        const int bz = z + wave_sin(age, 32, 4) + 4;
        actor_part(x, y - bz - 24, layer, kBubble, y + kItemKey, kBubbleColour);
        set_entry_colour(queue_sprite_scaled(x, y + 8, layer - 1, kShadowSmall, 1000, 0),
                         kBubbleShadowColour);
        actor_part(x, y - bz - 20, layer, kFriendBody + ((age / 8) & 7) * 4, y + kItemKey, kWhite);
        actor_part(x, y - bz - 44, layer, kFriendHead, y + kItemKey, kWhite);
        return;
    }
    if (sub & kItemHiddenBit) return;
    actor_part(x, y - z - 8, layer, kItemFirst + type, y + kItemKey, colour);
    actor_shadow(x, y + 8, layer - 1, kShadowSmall);
}

namespace {

// The walking giant: legs stepping, torso by facing, arms and head, drawn
// 64 up with its height halved; the right-hand parts are the left ones
// mirrored.
void draw_walking_giant(int x, int y, int z, int layer, int c) {
    const int age = cur_get(P_AGE);
    const int key = y + kWalkerKey;
    const int top = y - 64 - z / 2;
    actor_shadow_scaled(x, y, layer - 1, kShadowLarge, 2000 - 5 * z);
    const int step = age / 8;
    actor_part(x - 14, top + 40, layer, kWalkerLegs + (step & 7), key, c);
    actor_part(x + 14, top + 40, layer, (kWalkerLegs + ((step + 4) & 7)) | kMirrored, key, c);
    // Facing 1..4 (+x, +y, -x, -y); one that never walked faces the screen.
    const int f = cur_get(kPropFacing);
    const int facing = f >= 1 && f <= 4 ? f - 1 : 1;
    actor_part(x, top, layer, kWalkerTorso + facing, key + 1, c);
    const int arm = kWalkerArms + (step & 3);
    actor_part(x - 36, top + 4, layer, arm, key + 2, c);
    actor_part(x + 36, top + 4, layer, arm | kMirrored, key + 2, c);
    const int head = cur_get(kPropHurtFace) > 0 ? kWalkerHurtHead + (age / 4) % 6 : kWalkerHead;
    actor_part(x, top - 36, layer, head, key + 3, c);
}

}  // namespace

void draw_giant(int) {
    int x, y;
    if (!actor_screen_position(&x, &y)) return;
    const int c = lit_colour(&x);
    const int layer = cur_get(P_LAYER);
    if (cur_get(kPropSub) == 1) {
        draw_walking_giant(x, y, cur_get(P_Z), layer, c);
        return;
    }
    actor_shadow(x, y + 12, layer - 1, kShadowLarge);
    actor_part(x, y - 48, layer, kGiant, y + kGiantKey, c);
}
