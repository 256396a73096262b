/** @file stage_flow.h
 * The director of a game: the new-game set-up with its standing objects,
 * stage start and map entry with the stage caption, and the per-frame state
 * machine that runs a stage from its opening iris through play, time-up,
 * exits, the tally and the ending, with the stage clock and its colours.
 */
#pragma once

// Stage-flow phases (system property 26).
enum StagePhase {
    PHASE_LOAD = 0,
    PHASE_OPENING = 1,
    PHASE_CLOSING = 2,          // closing iris after an exit
    PHASE_CLOSING_SPECIAL = 3,  // the same after a special exit plate
    PHASE_PLAY = 5,
    PHASE_TIME_UP = 6,
    PHASE_RESPAWN = 7,          // driven by the player
    PHASE_ENDING = 9,
    PHASE_TALLY = 10,
};

// System properties of the stage flow besides those the object table names.
enum StageSysProp {
    SYS_DANGER = 64,            // 0..32
    SYS_EXIT_NUMBER = 30,       // the exit the player took
    SYS_LIFEMAXUP_FIRST = 92,   // 92 + player
    SYS_MAP_TYPE = 112,
    SYS_SCHEME = 114,
    SYS_SCHEME_OVERRIDE = 115,  // -1 automatic
    SYS_STAGE = 116,
    SYS_STAGE_FLAGS = 118,      // visited maps, doors, the evening flag
    SYS_SWITCHES = 119,
    SYS_MAP_LAYER = 121,        // slot of the map layer object
    SYS_ENDING_FRAMES = 125,
};

constexpr int kDangerMax = 32;
/// Stage flags: bit kVisitedFirst << s marks map slot s as visited.
constexpr int kVisitedFirst = 0x1000;
constexpr int kEveningFlag = 0x40000000;
/// System flag word bit set when an actor took damage at blast level 0.
constexpr int kSysFlagPlainHit = 0x10000000;
/// Type words of the standing objects.
constexpr int kMapLayerType = 0x20000002;
/// The map layer object's property holding its ambient effect: 2 falling
/// streaks with splashes, 3 drifting motes, 0 nothing.
constexpr int kMapLayerEffect = 26;
enum AmbientEffect { AMBIENT_NONE = 0, AMBIENT_STREAKS = 2, AMBIENT_MOTES = 3 };

/// The new-game set-up (scene 1) on an emptied object table: the system
/// object, the map layer object and player 0; the system object's slot, or
/// -1 when the table is full.
int new_game();
/// One frame of the state machine; the update cycle calls it after all
/// objects while a game runs.
void stage_director();

/// Loads the stage and resets the stage-wide state, then enters slot 0 at
/// entrance 0.
void stage_start(int stage);
/// Enters map slot (0..11) at an entrance: clears the previous map's
/// objects, walks the cells (creating their actors), places the players,
/// starts the music; at the very start of a stage shows the caption. A slot
/// of 12 or more clears the stage instead.
void map_enter(int slot, int entrance);
/// Extra-life step of a character (0..3) in points.
int extra_life_step(int character);

/// Registers the director, the player and their drawing with the world.
void register_play();
