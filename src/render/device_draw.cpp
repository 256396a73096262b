/** @file device_draw.cpp
 * Draw kinds 35 (boss core, sky layer, vortex), 36 (switch posts, doors and
 * floor switches), 41 (stump), 45 (hopper) and 46 (final boss).
 */
#include "render/device_draw.h"

#include <algorithm>
#include <cstdint>

#include "actors/actor.h"
#include "actors/device.h"
#include "actors/player_slots.h"
#include "data/sheet_tables.h"
#include "render/actor_draw.h"
#include "render/draw_queue.h"
#include "render/object_draw.h"
#include "world/config.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/screen.h"

namespace {

constexpr int kMirrored = static_cast<int>(kSpriteMirrored);
constexpr int kWhite = -1;

// The boss core and its life bar.
constexpr int kCoreLayer = 9;
constexpr int kCoreShadowLayer = 8;
constexpr int kBarLayer = 24;
constexpr int kBarHalfWidth = 200;
constexpr int kBarHalfWidthNarrow = 150;  // on screens narrower than 640
constexpr int kBarColour = static_cast<int>(0xFFC080FFu);
constexpr int kBarFrameColour = static_cast<int>(0x802020C0u);

// The sky layer.
constexpr int kFogTile = 256;
constexpr int kSkyLayer = 1;
constexpr int kSkyAlpha = 80;

// The vortex of an open vent.
constexpr int kSwirlFirst = SPR_SPARK + 1;  // 3 pictures
constexpr int kSwirlColour = static_cast<int>(0xFFFFFF80u);
constexpr int kFlatLayer = 6;

// Switch posts and doors.
constexpr int kPostShadowLayer = 7;

constexpr int kHopperHigh = 30;  // from this height its shadow is the small one

// The final boss.
constexpr int kBossKey = 32;
constexpr int kBelowFloorLayer = 2;
constexpr int kOverPlayersLayer = 10;
constexpr int kArmSegments = 3;
constexpr int kCollapseFill = 0x000010E0;
constexpr int kCollapseRings = 32;

// The depth key of a closed door of 0..3 and of everything of 4..7, and of
// an open door of 0..3 (it lies flat a little lower).
constexpr int kDoorKey = 40;
constexpr int kOpenDoorKey = 48;

void draw_core(int x, int y) {
    const int age = cur_get(P_AGE);
    if (cur_get(P_FLAGS) & kDeviceOpen) {
        int sx = x, sy = y;
        to_screen(&sx, &sy);
        actor_part(sx, sy - 16, kCoreLayer, SPR_BOSS_CORE, sy + 32, kWhite);
        actor_shadow(sx, sy + 24, kCoreShadowLayer, SPR_SHADOW_CORE);
    }
    // The boss gauge at the bottom of the screen, opening from the middle.
    int w, h;
    screen_size(&w, &h);
    int v = static_cast<int>(std::min<int64_t>(int64_t{age} * 4, kBarHalfWidth));
    if (w < 640) v = std::min(v, kBarHalfWidthNarrow);
    v = std::max(v, 0);
    const int life = cur_get(P_HP), most = cur_get(P_HP_MAX);
    const int n = most > 0 ? static_cast<int>(int64_t{life} * v * 2 / most) : 0;
    // Unsorted entries of a layer are drawn newest first: the fill is
    // queued before its frame to lie over it.
    if (n > 0)
        set_entry_colour(
            queue_rectangle(w / 2 - v, h - 63, std::min(w / 2 + n - v, w / 2 + v), h - 57, kBarLayer, 1),
            kBarColour);
    set_entry_colour(queue_rectangle(w / 2 - v - 1, h - 64, w / 2 + v + 1, h - 56, kBarLayer, 1),
                     kBarFrameColour);
}

// Fog textures tiled over the whole screen, each layer drifting at its own
// pace and a little warmer than the one before; the last one is opaque.
void draw_sky() {
    int w, h;
    screen_size(&w, &h);
    const int age = cur_get(P_AGE);
    const int fog = std::clamp(config_get(CFG_FOG_LEVEL), 0, 3);
    int colour = sys_get(SYS_AMBIENT);
    for (int j = 1; j <= fog + 1; ++j) {
        colour = colour_add(colour, 48, 32, 0);
        const int alpha = j <= fog ? kSkyAlpha : 255;
        const int c =
            static_cast<int>((static_cast<uint32_t>(colour) & 0xFFFFFF00u) | static_cast<uint32_t>(alpha));
        const int x0 = -((age / j + 64 * j) % kFogTile), y0 = -((64 * j) % kFogTile);
        for (int y = y0; y < h; y += kFogTile)
            for (int x = x0; x < w; x += kFogTile) set_entry_colour(queue_sprite(x, y, kSkyLayer, SPR_FOG), c);
    }
}

// The open vent: a hole with a swirl of sparks rising out of it; once
// sealed, only a shadow on the filled cell.
void draw_vortex(int x, int y) {
    to_screen(&x, &y);
    if (cur_get(P_FLAGS) & kDeviceOpen) {
        actor_shadow(x, y + 8, kFlatLayer, SPR_SHADOW_SMALL);
        return;
    }
    const int age = cur_get(P_AGE), layer = cur_get(P_LAYER);
    queue_sprite_scaled(x, y, kFlatLayer, SPR_HOLE, 1000, 0);
    for (int i = 0; i < 16; ++i) {
        const int sprite = kSwirlFirst + static_cast<int>((5 * static_cast<int64_t>(age) + i) % 3);
        const int angle = one_turn(int64_t{36000} * i + int64_t{83400} * age);
        set_entry_colour(
            queue_sprite_scaled_sorted(x, y + 6 * i - 84, layer, sprite, y + 32, 1000 + 50 * i, angle),
            kSwirlColour);
    }
}

}  // namespace

void draw_device(int) {
    const int x = cur_get(P_X), y = cur_get(P_Y);
    switch (device_role(cur_get(AP_PARAM))) {
        case DEVICE_BOSS_CORE:
            draw_core(x, y);
            break;
        case DEVICE_SKY:
            draw_sky();
            break;
        case DEVICE_VENT:
            draw_vortex(x, y);
            break;
        default:
            break;  // kill gates, cyclers and the plates' devices are not seen
    }
}

void draw_switch(int) {
    int x, y;
    if (!actor_screen_position(&x, &y)) return;
    const int c = lit_colour(&x);
    const int sub = cur_get(AP_PARAM), layer = cur_get(P_LAYER);
    if (sub >= kGateFirst) {
        // The post of a gate: flat while its switch is on, else standing.
        const bool on = sub <= kGateLast && (sys_get(SYS_SWITCHES) & switch_bit(sub - kGateFirst));
        if (on) {
            actor_part(x, y, kFlatLayer, SPR_GATE_POST_SUNK, y, c);
        } else {
            actor_part(x, y - 8, layer, SPR_GATE_POST, y + kDoorKey, c);
            set_entry_colour(queue_rectangle(x - 15, y - 4, x + 15, y + 28, kPostShadowLayer, 1),
                             kShadowColour);
        }
        return;
    }
    const bool open = sys_get(SYS_STAGE_FLAGS) & door_bit(sub);
    if (sub <= kDoorLast) {
        if (open) actor_part(x, y, kFlatLayer, SPR_DOOR_OPEN_FIRST + sub, y + kOpenDoorKey, c);
        else actor_part(x, y - 8, layer, SPR_DOOR_CLOSED_FIRST + sub, y + kDoorKey, c);
        actor_shadow(x, y + (open ? 4 : 16), kFlatLayer, SPR_SHADOW_DOOR);
    } else {
        actor_part(x, y, open ? kFlatLayer : layer, (open ? SPR_DOOR_OPEN_FIRST : SPR_DOOR_CLOSED_FIRST) + sub, y + kDoorKey, c);
        actor_shadow(x, y + 12, kFlatLayer, SPR_SHADOW_DOOR);
    }
}

void draw_stump(int) {
    int x, y;
    if (!actor_screen_position(&x, &y)) return;
    const int c = lit_colour(&x);
    set_entry_colour(queue_rectangle(x - 16, y - 4, x + 16, y + 28, 8, 1), kShadowColour);
    actor_part(x, y - 16, cur_get(P_LAYER), SPR_STUMP, y + 40, c);
}

void draw_hopper(int) {
    int x, y;
    if (!actor_screen_position(&x, &y)) return;
    const int c = lit_colour(&x);
    const int z = cur_get(P_Z), layer = cur_get(P_LAYER);
    actor_part(x, y - z - 24, layer, SPR_HOPPER, y + 32, c);
    // High up it leaves a small shadow; coming down, a large one that
    // shrinks as it falls.
    if (z >= kHopperHigh) actor_shadow(x, y + 8, layer - 1, SPR_SHADOW_SMALL);
    else actor_shadow_scaled(x, y + 8, layer, SPR_SHADOW_LARGE, 1000 - 20 * z);
}

int boss_body_layer(int phase, int own_layer) {
    if (phase == 4) return kOverPlayersLayer;
    if (phase < 8 || phase > 17) return kBelowFloorLayer;
    return own_layer;
}

namespace {

// Where the figure's parts sit, from its feet (x, y): a pumpkin-headed
// king in a cloak on two legs, arms of three joints hanging from spiked
// shoulders, a crown on top. Left-hand parts; the right ones mirror them.
struct BossPart {
    int sprite, dx, dy, key;
    bool paired;  // drawn twice, the right one mirrored
};
constexpr BossPart kBossFrame[] = {
    {SPR_KING_FOOT, -26, -14, 0, true},  {SPR_KING_LEG, -20, -58, 1, true},       {SPR_KING_CLOAK, -22, -104, 2, true},
    {SPR_KING_CHEST, 0, -150, 3, false}, {SPR_KING_SHOULDER, -50, -132, 4, true},
};
constexpr int kEyeDx = 15, kEyeDy = -160, kEyeScale = 500;
constexpr int kCrownDy = -200;
constexpr int kArmSpacing = 24;  // between the joints of an arm
constexpr int kArmHang = 72000;  // the left arm hangs down and out (angle units)

struct Figure {
    int x, y;  // screen position of the feet
    int layer, key, colour;
    int sway, hover;  // pixels
};

// One arm from its shoulder: three joints and the claw; side -1 left, +1
// right (its angles and its picture mirrored).
void draw_arm(const Figure& f, int side, int turn, int reach, int elbow, bool claw_mirrored) {
    int ax = f.x + f.sway + side * 50, ay = f.y - f.hover - 132;
    const int spacing = kArmSpacing + reach / kArmSegments;
    int angle = kArmHang + turn;
    for (int i = 0; i < kArmSegments; ++i) {
        if (i == 1) angle += elbow;
        int dx, dy;
        polar_offset(one_turn(angle), spacing, &dx, &dy);
        ax += side < 0 ? dx : -dx;
        ay += dy;
        actor_part(ax, ay, f.layer, SPR_KING_ARM, f.key + 5, f.colour);
    }
    int dx, dy;
    polar_offset(one_turn(angle), spacing, &dx, &dy);
    const int mirror = (side > 0) != claw_mirrored ? kMirrored : 0;
    actor_part(ax + (side < 0 ? dx : -dx), ay + dy + 16, f.layer, SPR_KING_CLAW | mirror, f.key + 6, f.colour);
}

void draw_jointed(const Figure& f) {
    const int phase = cur_get(BB_PHASE);
    for (const BossPart& part : kBossFrame) {
        // The legs and feet stay on the ground; the rest sways and hovers.
        const bool upper = part.sprite != SPR_KING_FOOT && part.sprite != SPR_KING_LEG;
        const int px = f.x + (upper ? f.sway : 0) + part.dx;
        const int py = f.y + part.dy - (upper ? f.hover : 0);
        actor_part(px, py, f.layer, part.sprite, f.key + part.key, f.colour);
        if (part.paired)
            actor_part(px - 2 * part.dx, py, f.layer, part.sprite | kMirrored, f.key + part.key, f.colour);
    }
    // Each arm turns by its own angle, which turns on by its rate each frame.
    const int left = cur_add(BB_TURN_LEFT, cur_get(BB_TURN_LEFT_RATE));
    const int right = cur_add(BB_TURN_RIGHT, cur_get(BB_TURN_RIGHT_RATE));
    const bool claws = cur_get(BB_CLAW_MIRROR) != 0;
    draw_arm(f, -1, left, cur_get(BB_REACH_LEFT), cur_get(BB_ELBOW), claws);
    draw_arm(f, +1, right, cur_get(BB_REACH_RIGHT), cur_get(BB_ELBOW), claws);

    const int cx = f.x + f.sway, top = f.y - f.hover;
    const int crown = phase >= 7 ? colour_add(sys_get(SYS_AMBIENT), 96, 96, 96) : f.colour;
    actor_part(cx, top + kCrownDy, f.layer, SPR_DOME, f.key + 7, crown);
    // The eyes look toward the player they follow and light up over time.
    int tx, ty;
    player_position(cur_get(BB_TARGET), &tx, &ty);
    const int look = std::clamp((tx - cur_get(P_X)) / 32, -8, 8);
    const int alpha =
        static_cast<int>(std::min<int64_t>(std::max<int64_t>(int64_t{cur_get(BB_PHASE_FRAMES)} * 4, 0), 255));
    const int eye_colour = static_cast<int>(0xFFFFFF00u | static_cast<uint32_t>(alpha));
    for (int side : {-1, 1}) {
        const int e =
            actor_part(cx + side * kEyeDx + look, top + kEyeDy, f.layer, SPR_KING_EYE, f.key + 8, eye_colour);
        make_entry_scaled(e, kEyeScale, 0);
    }
}

// From phase 19: the screen darkens, the floor glows in a grid, the parts
// fall apart and fade, and rings of orbs spiral out of the body.
void draw_collapse(const Figure& f) {
    const int t = std::max(cur_get(BB_PHASE_FRAMES), 0), age = cur_get(P_AGE);
    queue_screen_fill(0, kCollapseFill);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 17; ++i) {
            int gx = 64 + 32 * i, gy = 352 + 32 * j;
            to_screen(&gx, &gy);
            const int pulse = 128 + wave_sin(age + 4 * (i + j), 16, 127);
            set_entry_colour(queue_sprite(gx, gy, 5, SPR_FLOOR_GLOW), static_cast<int>(0xFFFFFF00u) | pulse);
        }
    const int fade = std::max(255 - 2 * t, 0);
    const int colour =
        static_cast<int>((static_cast<uint32_t>(f.colour) & 0xFFFFFF00u) | static_cast<uint32_t>(fade));
    if (fade > 0) {
        for (const BossPart& part : kBossFrame) {
            const int spread = part.dx * t / 32, fall = t * t / 64;
            const int py = f.y + part.dy + fall / (1 + part.key);
            actor_part(f.x + part.dx + spread, py, f.layer, part.sprite, f.key + part.key, colour);
            if (part.paired)
                actor_part(f.x - part.dx - spread, py, f.layer, part.sprite | kMirrored, f.key + part.key,
                           colour);
        }
    }
    for (int r = 0; r < kCollapseRings && 4 * r <= t; ++r) {
        const int life = t - 4 * r, alpha = 255 - 4 * life;
        if (alpha <= 0) continue;
        for (int k = 0; k < 8; ++k) {
            int dx, dy;
            polar_offset(one_turn(int64_t{27000} * k + int64_t{9000} * r + int64_t{1500} * life), 3 * life,
                         &dx, &dy);
            set_entry_colour(queue_sprite(f.x + dx, f.y - 120 + dy / 2, f.layer, SPR_KING_ARM),
                             static_cast<int>(0xFFFFFF00u | static_cast<uint32_t>(alpha)));
        }
    }
}

}  // namespace

void draw_boss_body(int) {
    int x = cur_get(P_X), y = cur_get(P_Y);
    to_screen(&x, &y);
    const int c = lit_colour(&x);
    const int phase = cur_get(BB_PHASE);
    Figure f{x, y, boss_body_layer(phase, cur_get(P_LAYER)), y + kBossKey, c, 0, 0};
    if (phase >= kBossCollapsePhase) {
        draw_collapse(f);
        return;
    }
    f.sway = wave_sin(cur_get(P_AGE), 64, cur_get(BB_SWAY));
    f.hover = cur_get(BB_HOVER);
    draw_jointed(f);
}
