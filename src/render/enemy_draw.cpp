/** @file enemy_draw.cpp
 * Draw kinds 33 (generator), 37 (pumpkin generator), 40 (leaf person), 42
 * (spaceship) and 43 (pumpkin), and the leaf figure of legs, body, head and
 * feet that leaf people, the ship's pilot and the hint icons wear.
 */
#include "render/enemy_draw.h"

#include <algorithm>

#include "actors/actor.h"
#include "actors/generator.h"
#include "actors/leaf.h"
#include "actors/player_slots.h"
#include "actors/spaceship.h"
#include "data/sheet_tables.h"
#include "render/actor_draw.h"
#include "render/draw_queue.h"
#include "render/object_draw.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/system_object.h"

namespace {

constexpr int kMirrored = static_cast<int>(kSpriteMirrored);
constexpr int kAdditive = static_cast<int>(kSpriteAdditive);
constexpr int kWhite = -1;

constexpr int kMarkerLoop = SPR_WARNING_MARKER;  // 4 frames, 8 frames each

// Heads of variants 4..11 of the leaf figure and their height above the
// bob.
struct Head {
    int sprite, rise;
};
constexpr Head kHeads[] = {
    {SPR_HEAD_TOP_HAT, 24},  {SPR_HEAD_CROWN, 24},           {SPR_HEAD_HORNED, 24},
    {SPR_HEAD_STRAW_HAT, 24}, {SPR_HEAD_WIZARD, 44},         {SPR_HEAD_EARED_FIRST, 28},
    {SPR_HEAD_EARED_FIRST + 1, 28}, {SPR_HEAD_LANTERN, 60},
};

// The generator.
constexpr int kGeneratorKey = 32;
constexpr int kTopShown = 40;  // the top shows while the spawn timer is below this

// The pumpkin generator.
constexpr int kGlowLayer = 20;

// The spaceship.
constexpr int kCaughtPlayer = SPR_PLAYER_FIRST + 8;  // facing the screen
constexpr int kBeamGrowFrames = 80;
constexpr int kCyan = 0x00FFFFFF;
constexpr int kShipKey = 40;
constexpr int kSmallSaucer = 12;
constexpr int kPilotSub = 0;

// The pumpkin.
constexpr int kPumpkinFacings = 24;
constexpr int kPumpkinColours = 3;  // the sheet holds three colours
constexpr int kPumpkinKey = 24;

constexpr int kBuriedColour = static_cast<int>(0xC0C0C0FFu);

// Keeps the RGB bits and raises alpha by 8 per frame of age from 128 below the colour's own alpha,
// clamped to 0..255; for an opaque colour, age 0 gives 127 and age 16 onward gives 255.
int faded_in(int colour, int age) {
    const int alpha = std::clamp((colour & 0xff) + 8 * age - 128, 0, 255);
    return (colour & ~0xff) | alpha;
}

// The growing top of the generator, and of the leaf of subtype 12, chosen
// by t counting down toward it.
int sprout(int t, int age) {
    // t counts down, so the top steps from SPR_GENERATOR_SPROUT (33 and up) to
    // SPR_GENERATOR_LEAVES (25..32) to four looping sprout heads, 8 ages each. For subtype 12, t =
    // 40 - age: ages 0..7 sprout, 8..15 leaves, 16 onward loop.
    if (t > 32) return SPR_GENERATOR_SPROUT;
    if (t > 24) return SPR_GENERATOR_LEAVES;
    return SPR_HEAD_SPROUT_FIRST + ((age / 8) & 3);
}

}  // namespace

void draw_leaf_figure(int x, int y, int layer, int key, int sub, int facing, int age, int colour) {
    if (sub & kLeafSurvives) colour = kWhite;
    const int v = sub & kLeafSubtypeMask;
    // The mask makes a facing of -1 from draw_leaf_person (direction 0) come out as 3.
    const int f = facing & 3;
    if (v == 12) {
        actor_part(x, y - 8, layer, sprout(40 - age, age), key, colour);
        return;
    }
    // m runs 0..7, one step per 4 ages, and drives the leg and foot frames; its low two bits lift
    // the body by 0, 2, 4, then 2 pixels, since step 3 gives 6 - 4.
    const int m = (age / 4) & 7;
    const int bob = y - 2 * (m & 3) + ((m & 3) == 3 ? 4 : 0);
    // sub & 0x30 adds 0, 16, 32 or 48, picking a block of 16 body sprites: 4 facings of 4 frames,
    // each frame shown for 16 ages.
    const int body = SPR_LEAF_BODY_FIRST + ((age / 16) & 3) + (sub & 0x30) + 4 * f;
    // Subtypes 14 and up skip the legs, feet and bob: body at y, head 38 above, both keyed from
    // key.
    if (v >= 14) {
        // The ghostly divers: body and head, fading in.
        const int c = faded_in(colour, age);
        actor_part(x, y, layer, body, key, c);
        actor_part(x, y - 38, layer, SPR_HEAD_GHOST, key + 1, c);
        return;
    }
    // Facing 2 mirrors the legs and feet, and odd facings take the leg and foot set 8 sprites on.
    const int mirror = f == 2 ? kMirrored : 0;
    const int side = 8 * (f & 1);
    int body_key = key;
    int hx = x, hy = bob - 22, head = SPR_HEAD_SPROUT_FIRST + ((age / 8) & 3);
    if (v == 1) head = SPR_HEAD_ROUND;
    if (v == 2) {
        head = SPR_HEAD_ROUND;
        hx += wave_sin(age, 32, 2);
    }
    if (v == 3) {
        head = SPR_HEAD_SPINNING_FIRST + ((age / 2) & 3);
        // Subtype 3 sways the body and head keys with a sine of age, and it draws no legs or feet.
        body_key += wave_sin(age, 32, 4);
    }
    if (v >= 4 && v <= 11) {
        head = kHeads[v - 4].sprite;
        hy = bob - kHeads[v - 4].rise;
    }
    // When facing 3 the legs are keyed one below key, and the body and feet stay at key.
    if (v != 3) actor_part(x, y + 8, layer, (SPR_LEG_FIRST + m + side) | mirror, f == 3 ? key - 1 : key, colour);
    actor_part(x, bob, layer, body, body_key, colour);
    actor_part(hx, hy, layer, head, body_key + 1, colour);
    if (v == 2 && cur_get(AP_HURT) <= 0) actor_part(hx, hy - 14, layer, SPR_PROPELLER, body_key + 1, colour);
    if (v != 3) actor_part(x, y + 16, layer, (SPR_FOOT_FIRST + m + side) | mirror, key, colour);
}

void draw_leaf_icon(int x, int y, int layer, int sub, int age) {
    // The icon is keyed by its own y, faces 1 and is drawn white.
    draw_leaf_figure(x, y, layer, y, sub, 1, age, kWhite);
}

void draw_generator(int) {
    int x, y;
    if (!actor_screen_position(&x, &y)) return;
    const int c = lit_colour(&x);
    const int layer = cur_get(P_LAYER), age = cur_get(P_AGE);
    actor_shadow(x, y + 16, layer - 1, SPR_SHADOW_LARGE);
    if (cur_get(P_HP) > 0) {
        actor_part(x, y - 8, layer, SPR_GENERATOR, y + kGeneratorKey, c);
        const int timer = cur_get(GP_TIMER);
        // The top appears once the spawn timer drops below 40 and goes through the same steps as
        // sprout shows, by the timer's value.
        if (timer < kTopShown) actor_part(x, y - 24, layer, sprout(timer, age), y + kGeneratorKey + 1, c);
    } else {
        actor_part(x, y - 8, layer, SPR_GENERATOR_WRECK, y + 24, c);
    }
}

void draw_pumpkin_generator(int) {
    int x, y;
    if (!actor_screen_position(&x, &y)) return;
    const int c = lit_colour(&x);
    const int layer = cur_get(P_LAYER), age = cur_get(P_AGE);
    actor_shadow(x, y + 12, layer - 1, SPR_SHADOW_CONE);
    actor_part(x, y - 8, layer, SPR_PUMPKIN_GENERATOR, y + kGeneratorKey, c);
    const int puff = cur_get(GP_PUFF);
    if (puff <= 0) return;
    // Each frame of puff adds 8, up to 160 at 20, plus a wave_sin term of age, capped at 255. If
    // the sum is zero or less, no glow is queued.
    const int glow = std::min(wave_sin(age, 13, 40) + 8 * std::min(puff, 20), 255);
    if (glow <= 0) return;
    // The unsigned product keeps the remainder non-negative, so the scale stays in 400..699. For
    // age 2: 478 % 300 = 178, giving a scale of 578.
    const int scale = static_cast<int>(239u * static_cast<unsigned>(age) % 300u) + 400;
    set_entry_colour(queue_sprite_scaled(x, y - 24, kGlowLayer, SPR_GLOW | kAdditive, scale, 0),
                     static_cast<int>(0xFFFFFF00u) | glow);
}

void draw_leaf_person(int) {
    int x, y;
    if (!actor_screen_position(&x, &y)) return;
    const int layer = cur_get(P_LAYER), age = cur_get(P_AGE), sub = cur_get(AP_PARAM);
    if (cur_get(P_FLAGS) & kLeafInHole) {
        // Half its size in the hole, shaking; the mark warns that it is
        // about to climb out.
        const int e =
            actor_part(x, y + 2 * ((age / 4) & 1), 8, SPR_LEAF_BURIED_FIRST + (sub & 0x70), y + 32, kBuriedColour);
        make_entry_scaled(e, 500, 0);
        const int escape = cur_get(LP_WALK);
        // The mark shows only when the escape counter is under 60, and then on 4 frames of every
        // 8.
        if (escape < 60 && escape % 8 < 4) queue_sprite_scaled(x, y - 20, 22, SPR_AIM_MARK, 1000, 0);
        return;
    }
    const int c = lit_colour(&x);
    const int z = cur_get(P_Z);
    const int v = sub & kLeafSubtypeMask;
    // Subtype 12 has no shadow, and subtypes 12 and up get a looping marker: at y for 12, 24 below
    // for the rest.
    if (v != 12) actor_shadow(x, y + 24, layer - 1, SPR_SHADOW_SMALL);
    if (v >= 12) {
        // Where it will land, or spring up.
        const int marker = (kMarkerLoop + ((age / 8) & 3)) | kAdditive;
        queue_sprite_scaled(x, v == 12 ? y : y + 24, layer - 1, marker, 1000, 0);
    }
    // Subtype 13 is only the propeller, raised by half of z.
    if (v == 13) {
        actor_part(x, y - z / 2, layer, SPR_PROPELLER, y + 40, c);
        return;
    }
    // During the respawn phase every leaf person faces 1; otherwise facing is LP_DIRECTION - 1.
    const int facing = sys_get(SYS_PHASE) == PHASE_RESPAWN ? 1 : cur_get(LP_DIRECTION) - 1;
    // The key is y + 32 whatever z is, so a raised figure sorts by its ground position.
    draw_leaf_figure(x, y - z, layer, y + 32, sub, facing, age, c);
}

void draw_spaceship(int) {
    int x, y;
    if (!actor_screen_position(&x, &y)) return;
    const int c = lit_colour(&x);
    const int age = cur_get(P_AGE), z = cur_get(P_Z), sub = cur_get(AP_PARAM);
    const bool trap = cur_get(P_FLAGS) & kShipTrapArmed;
    // An armed trap shakes the ship one pixel left and right, swapping every 4 ages.
    if (trap) x += (age / 4) & 1 ? 1 : -1;
    const int layer = cur_get(P_LAYER);
    actor_shadow(x, y + 24, layer - 1, SPR_SHADOW_LARGE);
    // Above a height of 7, the ship's parts, beam and pilot go on the next layer up.
    const int parts = z > 7 ? layer + 1 : layer;
    const int key = y + kShipKey;
    const int beam = cur_get(SP_BEAM);
    if (sub == kSmallSaucer) {
        actor_part(x, y - z - 16, parts, SPR_DOME, key, c);
        actor_part(x - 1, y - z + 24, parts, SPR_LEAF_BURIED_FIRST, key, c);
        // Sparks show only when the trap is not armed and the beam is out: 16 sparks 4 pixels
        // apart, two per spark sprite. The rotation is worked in 64 bits so a large age cannot
        // overflow.
        if (!trap && beam <= 0)
            for (int i = 0; i < 16; ++i)
                queue_sprite_scaled(x, y + 4 * i - z + 48, 9, (SPR_SPARK + i / 2) | kAdditive, 1000,
                                    one_turn(int64_t{36000} * age + int64_t{9000} * i));
    } else {
        actor_part(x, y - z, parts, SPR_SHIP_HULL, key, c);
    }
    if (beam > 0 && z > 7) {
        const int t = cur_get(SP_FRAMES);
        // An armed trap draws no tip and lengthens the chain by 16.
        const int reach = trap ? beam + 16 : beam;
        if (!trap) {
            // For the first 80 beam frames the growing tip is drawn; after that the full tip is
            // drawn, blinking cyan 4 ages in 8.
            const int tip_colour = t >= kBeamGrowFrames && age % 8 < 4 ? kCyan : c;
            actor_part(x, y + beam - z + 20, parts, t < kBeamGrowFrames ? SPR_BEAM_TIP_GROWING : SPR_BEAM_TIP, y + 47,
                       tip_colour);
        }
        // Links are 6 pixels apart from the hull down to reach + 12. For a beam of 30 with no
        // trap, by goes from y - z to y - z + 42, which is 8 links.
        for (int by = y - z; by <= y + reach + 12 - z; by += 6)
            actor_part(x, by, parts, SPR_BEAM_LINK, y + 48, c);
        // Each player in an active slot whose action is captured adds the same sprite at the
        // beam's end, so several overlap.
        for (int p = 0; p < kPlayerCount; ++p)
            if (player_slot(p) > 0 && player_get(p, PL_ACTION) == ACTION_CAPTURED)
                actor_part(x, y + beam - z + 24, parts, kCaughtPlayer, y + 49, c);
    }
    // The pilot is keyed at y + 41, between the hull's y + 40 and the beam tip's y + 47.
    if (sub == kPilotSub) draw_leaf_figure(x, y - z - 32, parts, y + 41, kPilotSub, 1, age, c);
}

void draw_pumpkin(int) {
    int x, y;
    if (!actor_screen_position(&x, &y)) return;
    const int c = lit_colour(&x);
    const int layer = cur_get(P_LAYER), age = cur_get(P_AGE), z = cur_get(P_Z), sub = cur_get(AP_PARAM);
    const int h = wave_sin(age, 32, 8);
    actor_shadow(x, y + 16, layer - 1, SPR_SHADOW_SMALL);
    // Pumpkins of the fourth variant and the boss parts wear the last of
    // the three colours the sheet holds.
    const int colour_row = std::min((sub >> 4) & 7, kPumpkinColours - 1);
    // There are 24 facings of 9000 each, and 216000 is 24 × 9000. Subtracting 4500 centres each
    // facing on a multiple of 9000, and the +24 folds negative results back: rotation 13500 gives
    // 1, and -9000 gives -1 + 24 = 23.
    const int turn = ((cur_get(P_ROTATION) % 216000 - 4500) / 9000 + kPumpkinFacings) % kPumpkinFacings;
    actor_part(x, y - h - 8 - z, layer, SPR_PUMPKIN_FIRST + kPumpkinFacings * colour_row + turn,
               y - h + kPumpkinKey, c);
    const int v = sub & kLeafSubtypeMask, a8 = (age / 8) & 3;
    // Hats, subtypes 4..7, keep the default rise of -26.
    int top = 0, rise = -26;
    switch (v) {
        case 0:
            top = SPR_HEAD_SPROUT_FIRST + a8, rise = -24;
            break;
        case 1:
            top = SPR_HEAD_ROUND, rise = -24;
            break;
        case 2:
            top = SPR_HEAD_FLAME_FIRST + a8, rise = -40;
            break;
        case 3:
            top = SPR_HEAD_SPINNING_FIRST + ((age / 2) & 3), rise = -18;
            break;
        case 4:
            top = SPR_HEAD_TOP_HAT;
            break;
        case 5:
            top = SPR_HEAD_CROWN;
            break;
        case 6:
            top = SPR_HEAD_HORNED;
            break;
        case 7:
            top = SPR_HEAD_STRAW_HAT;
            break;
        case 14:
        case 15:
            // Subtypes 14 and 15 add only a fading ghost head, 40 above the body, and skip the
            // shared top.
            actor_part(x, y - h - 40 - z, layer, SPR_HEAD_GHOST, y - h + kPumpkinKey + 1, faded_in(c, age));
            return;
        default:
            return;  // 8..13: the body alone
    }
    actor_part(x, y + rise - h - z, layer, top, y - h + kPumpkinKey + 1, c);
}
