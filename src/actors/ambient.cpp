/** @file ambient.cpp
 * The weather of a map, made by the map layer object every frame over the
 * visible part of the map.
 */
#include "actors/ambient.h"

#include "data/sheet_tables.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"
#include "world/screen.h"

namespace {

constexpr int kEffectLayer = 21;
constexpr int kSplashLayer = 7;
constexpr int kStreakSprite = additive_sprite(SPR_STREAK);
constexpr int kSplashSprite = SPR_PUFF;
constexpr int kMoteSprite = additive_sprite(SPR_STAR_SPARK);
constexpr int kDown = 54000;
constexpr int kStreakSpeed = 4096;        // 16 pixels a frame
constexpr int kMoteHeading = 48000;       // down and a little to the side
constexpr int kMoteSlant = 12000;
constexpr int kMoteSpeed = 128;           // half a pixel a frame
constexpr int kClear = static_cast<int>(0xffffff00u);  // white, alpha 0
constexpr int kPiecesPerFrame = 4;
constexpr int kScreenPerStartMote = 30720;  // a full screen of motes at the start

// A streak or splash: in for 8 frames, out for 8, gone at 16.
void flash(int slot) {
    if (slot < 0) return;
    prop_set(P_COLOUR, slot, kClear);
    schedule(slot, OP_ADD_ALPHA, 0, 8, 32);
    schedule(slot, OP_ADD_ALPHA, 8, 8, -32);
    schedule_once(slot, OP_KILL, 16);
}

void streaks_and_splashes(int cx, int cy, int w, int h) {
    // Each piece draws its y offset before its x offset.
    for (int i = 0; i < kPiecesPerFrame; ++i) {
        const int y = game_random(h) - 128;
        const int x = game_random(w);
        flash(spawn_effect_moving(cx + x, cy + y, kEffectLayer, kStreakSprite, kDown, kStreakSpeed));
    }
    for (int i = 0; i < kPiecesPerFrame; ++i) {
        const int y = game_random(h);
        const int x = game_random(w);
        const int slot = spawn_effect(cx + x, cy + y, kSplashLayer, kSplashSprite);
        if (slot >= 0) prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagAnimate));
        flash(slot);
    }
}

void motes(int cx, int cy, int w, int h, int age) {
    // The first frames of a game fill the screen at once.
    const int n = age <= 1 ? w * h / kScreenPerStartMote : kPiecesPerFrame;
    for (int i = 0; i < n; ++i) {
        const int slant = game_random(kMoteSlant);
        const int y = game_random(h);
        const int x = game_random(w);
        const int slot = spawn_effect_moving(cx + x, cy + y, kEffectLayer, kMoteSprite, kMoteHeading + slant, kMoteSpeed);
        if (slot < 0) continue;
        prop_set(P_ROTATION, slot, game_random(kFullTurn));
        prop_set(P_SCALE, slot, 100 + game_random(200));
        // In over 32 frames, out over 32 from frame 96, gone at 128.
        fade_in(slot, 0);
        schedule(slot, OP_ADD_ALPHA, 96, 32, -8);
        schedule_once(slot, OP_KILL, 128);
    }
}

}  // namespace

void ambient_update(int slot) {
    int w, h;
    screen_size(&w, &h);
    const int cx = sys_get(SYS_CAMERA_X), cy = sys_get(SYS_CAMERA_Y);
    switch (prop_get(kMapLayerEffect, slot)) {
        case AMBIENT_STREAKS:
            streaks_and_splashes(cx, cy, w, h);
            break;
        case AMBIENT_MOTES:
            motes(cx, cy, w, h, prop_get(P_AGE, slot));
            break;
        default:
            break;
    }
}
