/** @file player_slots.h
 * The player slot table (the object slot of each player number 0..3, 0 when
 * that player has no object) and the property reads through it.
 */
#pragma once

#include "world/object_table.h"

constexpr int kPlayerCount = 4;

/// Written by player creation; never cleared during a game.
extern int g_player_slots[kPlayerCount];

inline int player_slot(int p) { return g_player_slots[p & (kPlayerCount - 1)]; }
// A player without an object (slot 0, or -1 after a failed creation) reads 0.
inline int player_get(int p, int n) { return player_slot(p) > 0 ? prop_get(n, player_slot(p)) : 0; }
inline void player_position(int p, int* x, int* y) {
    *x = player_get(p, P_X);
    *y = player_get(p, P_Y);
}
