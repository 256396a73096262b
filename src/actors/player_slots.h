/** @file player_slots.h
 * The player slot table (the object slot of each player number 0..3, 0 when
 * that player has no object), the player's property numbers, and the player
 * queries every other behaviour uses.
 */
#pragma once

#include "world/object_table.h"

constexpr int kPlayerCount = 4;

// Player object properties besides the common ones of the object table.
enum PlayerProp {
    PL_FACING = 19,          // 0..23, the angle is facing x 9000 (kFacingDown: toward the screen)
    PL_ACTION = 26,          // action state (PlayerAction)
    PL_STEERING = 27,        // frames steered in a row
    PL_ACTION_TIMER = 28,
    PL_NUMBER = 30,
    PL_CHARACTER = 31,
    PL_LIFE = 54,
    PL_LIFE_MAX = 55,
    PL_STUN = 57,            // cannot act while above 0
    PL_INVULNERABLE = 58,    // after a hit
    PL_PREV_INPUT = 60,      // the input word acted on last frame
    PL_SPARKLE = 96,         // hidden-item sparkle timer
    PL_CURSOR_X = 97,        // dig cursor
    PL_CURSOR_Y = 98,
    PL_CURSOR_HOLD = 99,
    PL_INVINCIBLE = 101,     // invincibility item timer
    PL_SHOWN_LIFE = 102,     // what the HUD gauges draw
    PL_SHOWN_LIFE_MAX = 103,
};

/// The facing of a player that faces the screen.
constexpr int kFacingDown = 6;

// Action states (property 26).
enum PlayerAction {
    ACTION_NONE = 0,
    ACTION_DIGGING = 2,
    ACTION_FILLING = 3,
    ACTION_CAPTURED = 4,
    ACTION_BOUNCED = 5,
};

/// Written by player creation; never cleared during a game.
extern int g_player_slots[kPlayerCount];

inline int player_slot(int p) { return g_player_slots[p & (kPlayerCount - 1)]; }
// A player without an object (slot 0, or -1 after a failed creation) reads 0
// and takes no writes.
inline int player_get(int p, int n) { return player_slot(p) > 0 ? prop_get(n, player_slot(p)) : 0; }
inline int player_set(int p, int n, int v) { return player_slot(p) > 0 ? prop_set(n, player_slot(p), v) : 0; }
inline int player_add(int p, int n, int d) { return player_slot(p) > 0 ? prop_add(n, player_slot(p), d) : 0; }
inline void player_position(int p, int* x, int* y) {
    *x = player_get(p, P_X);
    *y = player_get(p, P_Y);
}

/// Angle from (x, y) to player p; half a turn when p has no object.
int angle_to_player(int p, int x, int y);
/// Squared distance from (x, y) to player p; 0x3fffffff when p has no object.
int distance2_to_player(int p, int x, int y);
/// Lives (system property 100 + p) above 0.
bool player_has_lives(int p);
/// Has lives, is not stunned, has life, stands on the ground, is not
/// captured: it may take items and act.
bool player_can_act(int p);
/// Can act, is not invulnerable after a hit, and the stage is in play or
/// time-up: actors and blasts may hurt it.
bool player_can_be_hit(int p);
