/** @file system_object.h
 * The system object's vocabulary: the names of its properties (the game's
 * global variables, system property N), the stage phases, the exit
 * requests and the flag bits kept in them. Every layer reads them by these
 * names; nothing defines them again.
 */
#pragma once

#include <cstdint>

/// Type word of the system object (class 2, kind 1).
constexpr int kSystemType = 0x20000001;

// System property numbers.
enum SysProp {
    SYS_FRAME_COUNTER = 3,  // the system object's age
    SYS_AMBIENT = 23,  // ambient colour word
    SYS_FLAGS = 25,  // system flag word (kSysFlag...)
    SYS_PHASE = 26,  // stage phase (StagePhase)
    SYS_PHASE_FRAMES = 27,  // frames in the current phase
    SYS_EXIT_NUMBER = 30,  // the exit the player took
    SYS_DANGER = 64,  // 0..kDangerMax
    SYS_DUCK_FRAMES = 65,  // frames the music has been ducked
    SYS_TUTORIAL_PENDING = 66,  // topic + 1 of a hint to open, 0 none
    SYS_TUTORIAL_SEEN = 67,  // one bit per topic 0..31 already raised
    SYS_ATTACK_FIRST = 80,  // 80 + player: levels 0..8
    SYS_RANGE_FIRST = 84,  // 84 + player
    SYS_GUARD_FIRST = 88,  // 88 + player
    SYS_LIFEMAXUP_FIRST = 92,  // 92 + player
    SYS_SCORE_FIRST = 96,  // 96 + player
    SYS_LIVES_FIRST = 100,  // 100 + player
    SYS_NEXT_LIFE_FIRST = 104,  // 104 + player: next extra-life score
    SYS_SCORE_ITEMS = 109,
    SYS_CHAIN = 110,  // kill chain length, 1 at rest
    SYS_CHAIN_TIMER = 111,  // kill chain timer
    SYS_MAP_TYPE = 112,  // type of the current map
    SYS_STAGE_CLOCK = 113,  // 9600 frames a day
    SYS_SCHEME = 114,  // colour scheme of the day
    SYS_SCHEME_OVERRIDE = 115,  // -1 automatic
    SYS_STAGE = 116,
    SYS_STAGE_FLAGS = 118,  // visited maps, door keys, the evening flag (kStageFlag...)
    SYS_SWITCHES = 119,  // switch word: switch n is bit 0x10000 << (n - 1)
    SYS_TIME_LEFT = 120,  // frames
    SYS_MAP_LAYER = 121,  // slot of the map layer object
    SYS_CAMERA_X = 122,  // world position of the screen's top-left corner
    SYS_CAMERA_Y = 123,
    SYS_SHAKE = 124,  // screen-shake timer
    SYS_ENDING_FRAMES = 125,  // ending counter; the HUD shows it as the red flash
    SYS_EXIT_REQUEST = 127,  // ExitRequest, read by the frame loop
};

constexpr int kDangerMax = 32;
constexpr int kScoreMax = 9999999;

/// System flag word bit: an actor took damage at blast level 0 in this game
/// (it withholds the tally's last bonus).
constexpr int kSysFlagPlainHit = 0x10000000;

// Stage flag bits (system property 118).
/// Bit kVisitedFirst << s marks map slot s as visited.
constexpr int kVisitedFirst = 0x1000;
/// Bit kDoorKeyFirst << k: door key k (0..3) is held.
constexpr int kDoorKeyFirst = 0x1000000;
constexpr int kEveningFlag = 0x40000000;

// Colour schemes (system property 114): the time of day, or set by the map
// type.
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

// Tutorial topics (system properties 66 and 67): the hint window shows
// topic t with title label 232 + t and message text t.
enum TutorialTopic {
    TOPIC_ATTACK_UP = 0,  // "RED BOTTLE"
    TOPIC_LIFEMAXUP = 1,  // "GREEN BOTTLE"
    TOPIC_HIDDEN_ITEMS = 2,
    TOPIC_TIME_EXTEND = 3,  // "MOONPHASE ORB"
    TOPIC_GENERATOR = 4,
    TOPIC_RECOVERY = 5,  // "BANANA"
    TOPIC_RANGE_UP = 6,  // "BLUE BOTTLE"
    TOPIC_MUTEKING = 7,  // "INVINCIBLE"
    TOPIC_GUARD_UP = 8,  // "YELLOW BOTTLE"
    TOPIC_DIG_HOLE = 9,
    TOPIC_POISON = 10,
    TOPIC_SWITCHES = 11,
    TOPIC_BLAST_ATTACK = 12,
    TOPIC_TIME_UP = 13,
    TOPIC_SPACESHIP = 15,
    TOPIC_LEAF_FIRST = 16,  // 16 + leaf subtype 0..11: "LEAF PEOPLE", "CLOVER LEAF", ...
    TOPIC_PUMPKIN = 28,  // "SPACE KABOCHA"
    TOPIC_LEAF_VARIANT_FIRST = 28,  // 28 + leaf variant 1..3: "RED LEAF", ...
};

// Stage phases (system property 26).
enum StagePhase {
    PHASE_LOAD = 0,
    PHASE_OPENING = 1,
    PHASE_CLOSING = 2,  // closing iris after an exit
    PHASE_CLOSING_SPECIAL = 3,  // the same after a special exit plate
    PHASE_PLAY = 5,
    PHASE_TIME_UP = 6,
    PHASE_RESPAWN = 7,  // driven by the player
    PHASE_ENDING = 9,
    PHASE_TALLY = 10,
};

// Exit requests (system property 127), read by the frame loop.
constexpr int kExitToTitle = 80;
constexpr int kExitToConfiguredScene = 512;  // the scene in the mode word
constexpr int kExitRestart = 1024;
