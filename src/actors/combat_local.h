/** @file combat_local.h
 * Names shared by the actor framework, blasts and items (private to
 * src/actors): the sound effects and effect sprite words they use.
 */
#pragma once

// Sound effects.
enum CombatSound {
    SE_BLIP = 0,  // a blast-only actor shrugs off a shot
    SE_CONFIRM = 1,  // an item taken
    SE_WHISTLE_UP = 6,  // a hidden item jumps out of the floor
    SE_POOF = 9,  // a death
    SE_BLAST = 11,
    SE_TICK = 14,  // a pattern takes aim
    SE_EXTRA_LIFE = 18,
    SE_POWER_UP = 27,  // a power item taken
    SE_RESTORE = 28,  // life or time restored
};

// Effect sprite words.
constexpr int kSparkSprite = 0x2000380;  ///< additive spark
constexpr int kStarSparkSprite = 0x2000388;  ///< additive star spark
constexpr int kSparkLayer = 20;
constexpr int kBurstSparkSpeed = 800;

/// Frames the screen shakes after a burst.
constexpr int kBurstShake = 20;
