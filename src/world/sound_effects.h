/** @file sound_effects.h
 * The game's 29 sound effects (files "dat\tolv3\seNN"), named by what each
 * one sounds like; the comments say where the game plays them.
 */
#pragma once

enum SoundEffect {
    SE_BLIP = 0,         // menu cursor, option value; a blast-only actor shrugs off a shot
    SE_CONFIRM = 1,      // confirm, item taken, button assigned
    SE_SIGH = 2,         // cancel, a menu or hint opens, button cleared
    SE_SHUTTER = 3,      // screenshot
    SE_POP = 4,          // spare
    SE_PEW = 5,          // a volley of shots, digging and filling, quit dialog cursor
    SE_WHISTLE_UP = 6,   // a hidden item jumps out of the floor
    SE_WIND_UP = 7,      // a generator revives
    SE_FALL = 8,         // an actor falls into a hole
    SE_POOF = 9,         // a death, a burial
    SE_RUSTLE = 10,      // leaf actors
    SE_BLAST = 11,       // a blast; the title logo lands
    SE_WHOOSH = 12,      // a dash, the special exit plate
    SE_CLUNK = 13,       // switches, traps, tally steps
    SE_TICK = 14,        // the time limit's last ten seconds
    SE_WARBLE = 15,      // a time-up diver drops; the title opens
    SE_EXIT = 16,        // an exit plate, the boss exit
    SE_CRASH = 17,       // a generator is destroyed
    SE_EXTRA_LIFE = 18,
    SE_FANFARE = 19,     // the title choice, a restart
    SE_THUD = 20,        // stompers and vents
    SE_EVENING_BELL = 21,  // the evening; the music ducks while it sounds
    SE_MORNING_CHIME = 22,
    SE_BEAM = 23,        // the saucer's beam
    SE_PING = 24,        // spare
    SE_BUBBLES = 25,     // spare
    SE_POWER_RISE = 26,  // spare
    SE_POWER_UP = 27,    // a power item taken
    SE_RESTORE = 28,     // life or time restored
    SE_COUNT = 29,
};
