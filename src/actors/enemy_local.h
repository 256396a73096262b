/** @file enemy_local.h
 * What the enemies (leaf actors, pumpkins, generators, the spaceship)
 * share, private to src/actors: the time of day they keep to, and the
 * rustle they make while everything stands still.
 */
#pragma once

#include "io/sound.h"
#include "world/object_table.h"

/// While everything stands still for a player's return, an enemy rustles
/// every 90 frames of its age, until the ending has run 300 frames.
inline void rustle_while_frozen(int slot) {
    constexpr int kPeriod = 90, kEndingQuiet = 300;
    if (prop_get(P_AGE, slot) % kPeriod == 0 && sys_get(SYS_ENDING_FRAMES) < kEndingQuiet) play_se(SE_RUSTLE);
}

/// Morning, day and evening: pumpkins burst and pumpkin generators sleep.
inline bool daylight(int scheme) { return scheme >= SCHEME_MORNING && scheme <= SCHEME_EVENING; }
