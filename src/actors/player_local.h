/** @file player_local.h
 * Small helpers shared by the player's walk and its actions (private to
 * src/actors).
 */
#pragma once

#include "io/input.h"

/// One facing step of the player (PL_FACING), in angle units: 15 degrees.
constexpr int kFacingUnit = 9000;
/// The direction bits of the game input word.
constexpr int kDirectionKeys = GAME_DOWN | GAME_LEFT | GAME_RIGHT | GAME_UP;

/// v moved toward target by at most n.
inline int approach(int v, int target, int n) {
    if (v < target) return v + n < target ? v + n : target;
    return v - n > target ? v - n : target;
}

/// The centre of the cell v lies in: the nearest multiple of 32, halves up.
inline int cell_centre(int v) { return static_cast<int>((static_cast<long long>(v) + 16) / 32 * 32); }
