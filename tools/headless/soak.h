/** @file soak.h
 * The soak player of the headless runner: a seeded random player that
 * starts new games, walks, shoots, digs, pauses, and opens the options and
 * the key configuration and leaves them without a restart, pass after pass;
 * one game of the run is played long enough for its input record to wrap.
 */
#pragma once

#include <cstdint>

/// What the player did in a run, counted as the game showed it.
struct SoakCounts {
    int new_games = 0;  ///< NEW GAME chosen on the title, or the stage restarted from the pause menu
    int pauses = 0;  ///< pause menus opened
    int options = 0;  ///< options screens opened
    int key_configs = 0;  ///< key configuration screens opened
    int hints = 0;  ///< tutorial hints that opened
    int titles = 0;  ///< title screens reached
    int record_wraps = 0;  ///< times the input record wrapped
};

/// Starts a player whose every choice follows from `seed`.
void soak_begin(uint32_t seed);
/// Holds the keys and buttons of pass `pass` on the headless input. False
/// when the game has stood in one menu or screen longer than any visit
/// takes (the player is stuck), with the reason in `why`.
bool soak_input(int pass, char* why, int capacity);
const SoakCounts& soak_counts();
/// The process's resident memory in KiB, or -1 where it cannot be read.
long resident_kib();
