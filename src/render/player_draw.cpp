/** @file player_draw.cpp
 * Draw kind 8: the player's figure in eight directions with its walking and
 * action frames, its shadow, the dig cursor, the ghost of a lost life and
 * the invincibility icon and screen bands; draw kind 11, the second player
 * figure, with a bobbing head.
 */
#include <algorithm>

#include "actors/item.h"
#include "actors/player.h"
#include "actors/player_slots.h"
#include "data/sheet_tables.h"
#include "render/actor_draw.h"
#include "render/draw_queue.h"
#include "render/object_draw.h"
#include "stage/map.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/screen.h"

namespace {

constexpr int kInvincibleIcon = item_sprite(ITEM_MUTEKING);

constexpr int kBodyLayer = 9;
constexpr int kShadowLayer = 8;
constexpr int kCursorLayer = 7;
constexpr int kBandLayer = 20;

constexpr int kCursorBlockers = static_cast<int>(kCellGroundBlock | kCellAirBlock | kCellOccupied | kCellWall);
constexpr int kSparkleColour = static_cast<int>(0xFF3F3FFFu);
constexpr int kWhite = -1;
constexpr uint32_t kBodyRgb = 0xFFFFFF00u;
constexpr uint32_t kHitRgb = 0x7F7FFF00u;
constexpr int kIconFlashColour = static_cast<int>(0xFF00FFFFu);
constexpr int kGhostFrames = 120;

// The dig cursor on the cell in front, while the player holds still or
// aims; its frames show digging or filling while an action runs.
void draw_cursor(int x, int y, int facing, int state, int timer, int age) {
    int phase = sys_get(SYS_PHASE);
    if (cur_get(PL_CURSOR_HOLD) <= 0 || (phase != PHASE_PLAY && phase != PHASE_TIME_UP)) return;
    int tx, ty;
    player_target_point(x, y, facing, &tx, &ty);
    if (map_cell_at(tx, ty) & kCursorBlockers) return;
    int sprite = 0;
    int colour = kWhite;
    if (timer < 1) {
        sprite = SPR_TARGET_CURSOR_FIRST + ((age / 6) & 3);
        if (cur_get(PL_SPARKLE) > 0 && age % 4 < 2) colour = kSparkleColour;
    } else if (state == ACTION_DIGGING) {
        sprite = SPR_HOLE + timer / 4;
    } else if (state == ACTION_FILLING) {
        sprite = SPR_DIG_CURSOR - timer / 4;
    } else {
        return;
    }
    int cx = cur_get(PL_CURSOR_X), cy = cur_get(PL_CURSOR_Y);
    to_screen(&cx, &cy);
    set_entry_colour(queue_sprite_scaled(cx, cy, kCursorLayer, sprite, 1000, 0), colour);
}

// Bands of light sweeping the screen while the invincibility runs.
void draw_bands(int rgb, int v, int age) {
    int w, h;
    screen_size(&w, &h);
    const int colour = static_cast<int>((static_cast<uint32_t>(rgb) & 0xFFFFFF00u) |
                                        static_cast<uint32_t>(std::min(v * 4, 255)));
    int p = 3 * age;
    for (int row = 40; row < h; row += 160) {
        for (int bx = -(p % 480); bx < w + 192; bx += 480)
            set_entry_colour(queue_sprite(bx, row, kBandLayer, SPR_INVINCIBLE_BAND), colour);
        p += 160;
        for (int bx = p % 480 - 192; bx < w; bx += 480)
            set_entry_colour(queue_sprite(bx, row + 80, kBandLayer, SPR_INVINCIBLE_BAND), colour);
        p += 160;
    }
}

// The body picture: eight directions of four frames; the action frames
// while an action runs, else the walking frames.
int body_sprite(int first, int facing, int state, int timer, int walk) {
    const int group = ((facing + 1) % 24) / 3 * 4;
    const bool acting = timer > 0 && state != ACTION_BOUNCED && !(state == ACTION_NONE && walk >= 1);
    const int frame = acting ? ((timer / 2) + 1) & 3 : (walk / 6) & 3;
    return first + group + frame;
}

// White, pale blue in the blinking frames after a hit, fading in over the
// first 32 frames.
int body_colour(int age) {
    const uint32_t rgb = (cur_get(PL_INVULNERABLE) > 0 && age % 8 < 4) ? kHitRgb : kBodyRgb;
    return static_cast<int>(rgb | static_cast<uint32_t>(age >= 32 ? 255 : std::max(age, 0) * 8));
}

bool figure_hidden() { return sys_get(SYS_PHASE) == PHASE_ENDING || cur_get(PL_ACTION) == ACTION_CAPTURED; }

void figure_shadow(int x, int y) {
    set_entry_colour(queue_sprite_scaled(x, y + 16, kShadowLayer, SPR_SHADOW_SMALL, 1000, 0), kShadowColour);
}

}  // namespace

void draw_player(int) {
    if (figure_hidden()) return;
    int x = cur_get(P_X), y = cur_get(P_Y);
    const int z = cur_get(P_Z);
    const int state = cur_get(PL_ACTION), timer = cur_get(PL_ACTION_TIMER);
    const int walk = cur_get(PL_STEERING), facing = cur_get(PL_FACING);
    const int age = cur_get(P_AGE);

    draw_cursor(x, y, facing, state, timer, age);
    to_screen(&x, &y);

    // A lost life shows only its ghost rising and fading.
    const int k = kGhostFrames - cur_get(PL_STUN);
    if (k < kGhostFrames) {
        int e = queue_sprite_sorted(x + wave_sin(k, 32, 16), y - 16 - k, kBodyLayer, SPR_GHOST, y + 48);
        set_entry_colour(e, -1 - 2 * k);
        return;
    }

    figure_shadow(x, y);
    int colour = body_colour(age);
    const int body = body_sprite(SPR_PLAYER_FIRST, facing, state, timer, walk);
    set_entry_colour(queue_sprite_sorted(x, y - 4 - z, kBodyLayer, body, y + 32), colour);

    const int v = cur_get(PL_INVINCIBLE);
    if (v > 120 || v % 4 > 1) {
        colour = age % 8 < 4 ? kIconFlashColour : kWhite;
        set_entry_colour(queue_sprite_sorted(x, y - 32 - z, kBodyLayer, kInvincibleIcon, y + 33), colour);
    }
    if (v > 0) draw_bands(colour, v, age);
}

void draw_second_figure(int) {
    if (figure_hidden()) return;
    // While a life is lost nothing of it is seen.
    if (cur_get(PL_STUN) > 0) return;
    int x = cur_get(P_X), y = cur_get(P_Y);
    const int z = cur_get(P_Z), age = cur_get(P_AGE), walk = cur_get(PL_STEERING);
    to_screen(&x, &y);
    figure_shadow(x, y);
    const int colour = body_colour(age);
    const int body = body_sprite(SPR_COMPANION_BODY_FIRST, cur_get(PL_FACING), cur_get(PL_ACTION), cur_get(PL_ACTION_TIMER), walk);
    set_entry_colour(queue_sprite_sorted(x, y - z - 4, kBodyLayer, body, y + 32), colour);
    // The head bobs with the steps: 0, 1, 2, 1 pixels up.
    constexpr int kBob[4] = {0, 1, 2, 1};
    const int b = kBob[(walk / 6) & 3];
    const int head = SPR_COMPANION_HEAD_FIRST + ((walk / 8) & 3);
    set_entry_colour(queue_sprite_sorted(x, y - b - z - 28, kBodyLayer, head, y + 33), colour);
}
