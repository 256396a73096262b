/** @file enemy_local.h
 * Names shared by the enemies (leaf actors, pumpkins, generators, the
 * spaceship), private to src/actors: their sounds and tutorial topics.
 */
#pragma once

// Sound effects.
enum EnemySound {
    SE_GENERATOR_BACK = 7,  // a generator revives
    SE_HOLE_FALL = 8,  // an actor falls into a hole
    SE_LEAF = 10,  // leaf actors: climbing out, waiting for the player
    SE_DASH = 12,  // the spaceship dashes
    SE_CLUNK = 13,  // traps, captures
    SE_DIVER = 15,  // a diver drops
    SE_GENERATOR_DOWN = 17,  // a generator is destroyed, a ship crashes
    SE_BEAM = 23,  // the spaceship's beam
};

// Tutorial topics the enemies raise.
constexpr int kTopicGenerator = 4;
constexpr int kTopicDigHole = 9;
constexpr int kTopicBlastAttack = 12;
constexpr int kTopicSpaceship = 15;

// Colour schemes (system property 114): the time of day, or set by the
// map type.
enum Scheme {
    SCHEME_NIGHT = 0,
    SCHEME_DAWN = 1,
    SCHEME_MORNING = 2,
    SCHEME_DAY = 3,
    SCHEME_EVENING = 4,
    SCHEME_DUSK = 5,
    SCHEME_RED = 6,  // a map of type 7: generators breed madly
    SCHEME_DARK = 7,  // a map of type 6
};
/// Morning, day and evening: pumpkins burst and pumpkin generators sleep.
inline bool daylight(int scheme) { return scheme >= SCHEME_MORNING && scheme <= SCHEME_EVENING; }
