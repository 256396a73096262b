/** @file player_action.cpp
 * The player's kind handler: after the walk, volleys of shots while SHOT is
 * held, digging and filling holes on a fresh SUBACTION, and the dig cursor
 * that marks the cell in front.
 */
#include "actors/player.h"
#include "actors/player_local.h"
#include "actors/player_slots.h"
#include "io/input.h"
#include "io/sound.h"
#include "stage/map.h"
#include "world/game_math.h"
#include "world/object_table.h"

namespace {

constexpr int kShotSpacing = 9000;  // 15 degrees between the shots of a volley
constexpr int kBaseShots = 3;
constexpr int kBaseLifetime = 12;
constexpr int kVolleyCooldown = 6;
constexpr int kActionFrames = 12;
constexpr int kCursorStep = 4;
constexpr int kShotPlain = 1;

// A hole can be dug only where nothing stands or blocks, and not in a cell
// an actor keeps for itself.
constexpr uint32_t kUndiggable = kCellGroundBlock | kCellAirBlock | kCellOccupied | kCellWall | kCellActorMark;

void fire_volley(int p, int x, int y, int facing) {
    const int n = sys_get(SYS_ATTACK_FIRST + p) + kBaseShots;
    const int lifetime = kBaseLifetime + sys_get(SYS_RANGE_FIRST + p);
    int angle = facing * kFacingUnit - (n - 1) * kShotSpacing / 2;
    for (int i = 0; i < n; ++i, angle += kShotSpacing) spawn_shot(x, y, angle, lifetime, p, kShotPlain);
    cur_set(PL_ACTION_TIMER, kVolleyCooldown);
    play_se(SE_PEW);
}

// Fills the hole at (tx, ty) at once, or starts digging one that opens when
// the action timer has run out.
void dig_or_fill(int tx, int ty) {
    const uint32_t cell = static_cast<uint32_t>(map_cell_at(tx, ty));
    if (cell & kCellHole) {
        map_unmark_at(tx, ty, static_cast<int>(kCellHole));
        cur_set(PL_ACTION, ACTION_FILLING);
    } else if (!(cell & kUndiggable)) {
        cur_set(PL_ACTION, ACTION_DIGGING);
    } else {
        return;
    }
    cur_set(PL_ACTION_TIMER, kActionFrames);
    play_se(SE_PEW);
}

// The cursor holds on the cell in front while the player stands or aims,
// gliding there; while walking it jumps along.
void move_cursor(int input, int tx, int ty) {
    const bool holding = (input & GAME_DIRECTION) || !(input & kDirectionKeys);
    const int hold = holding ? cur_inc(PL_CURSOR_HOLD) : cur_set(PL_CURSOR_HOLD, 0);
    const int cx = cell_centre(tx), cy = cell_centre(ty);
    if (hold > 1) {
        cur_set(PL_CURSOR_X, approach(cur_get(PL_CURSOR_X), cx, kCursorStep));
        cur_set(PL_CURSOR_Y, approach(cur_get(PL_CURSOR_Y), cy, kCursorStep));
    } else {
        cur_set(PL_CURSOR_X, cx);
        cur_set(PL_CURSOR_Y, cy);
    }
}

}  // namespace

void player_update(int) {
    const int p = cur_get(PL_NUMBER) & (kPlayerCount - 1);
    const int previous = cur_get(PL_PREV_INPUT);
    const int input = player_move();
    const int x = cur_get(P_X), y = cur_get(P_Y);
    // A busy or invincible player neither shoots nor digs.
    if (cur_get(PL_ACTION_TIMER) > 0 || cur_get(PL_INVINCIBLE) > 0) return;

    const int facing = cur_get(PL_FACING);
    int tx, ty;
    player_target_point(x, y, facing, &tx, &ty);

    const bool fresh_sub = (input & GAME_SUBACTION) && !(previous & GAME_SUBACTION);
    if (!fresh_sub && (input & GAME_SHOT)) {
        fire_volley(p, x, y, facing);
    } else if (fresh_sub && !((input & GAME_SHOT) && (input & GAME_DIRECTION))) {
        dig_or_fill(tx, ty);
    }
    move_cursor(input, tx, ty);
}
