/** @file config.h
 * The configuration record: 1024 settings held masked in memory, stored
 * scrambled in "tolvarn.sav", backed up once a day into userdata.
 */
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kConfigCount = 1024;
constexpr int kConfigFileBytes = kConfigCount * 4;
/// A record whose version value is below this counts as missing.
constexpr int kConfigVersion = 8;

// Configuration values the game's code names.
enum ConfigValue {
    CFG_BUTTON_FIRST = 5,      // 5..13: button assignment
    CFG_INSTALL_NUMBER = 15,
    CFG_SCREEN_MODE = 16,      // 0 full screen 640x480, 1 full screen desktop, 2 windowed
    CFG_WINDOW_SIZE = 17,      // index into the window size table
    CFG_DRAW_RATE = 18,        // 0 60 FPS, 1 30 FPS, 2 20 FPS
    CFG_FRAME_PACING = 19,     // 0 vertical blank, 1 or more timer
    CFG_COLOUR_DEPTH = 20,     // 0 32-bit, 1 16-bit
    CFG_FOG_LEVEL = 21,
    CFG_MUSIC_VOLUME = 23,
    CFG_SE_VOLUME = 24,
    CFG_TUTORIAL_OFF = 26,
    CFG_SCRAMBLE_SEED = 29,
    CFG_RECORD_SEED_MIX = 30,
    CFG_HUD_DIGIT = 32,
    CFG_MODE_BITS = 33,        // mode bits of the running scene (kMode...)
    CFG_RECORD_HEADER = 34,
    CFG_PLAYER_CHARACTER = 35,
    CFG_START_STAGE = 36,
    CFG_RESTART_HEADER = 38,
    CFG_RESTART_CHARACTER = 39,
    CFG_RESTART_STAGE = 40,
    CFG_RECORD_VERSION = 47,
};

// Mode bits (configuration value 33) the frame loop acts on.
constexpr int kModePlayRuns = 0x10;
constexpr int kModeResumeRequest = 0x04;

/// Button assignment value meaning "no button": it matches no pad-word bit.
constexpr int kUnassigned = 0x40000000;
/// Button assignment values 5..13.
constexpr int kButtonValueCount = 9;

/// The mask value N is stored with: (N * 1103515245 + 13245) & 0x7fffffff.
uint32_t config_mask(int n);
int config_get(int n);
int config_set(int n, int value);
void config_add(int n, int d);

/// Reads or creates the configuration (asking the first-start questions);
/// 4096, or -1 when the player declined to create one.
int config_load();
/// Writes the record scrambled into "tolvarn.sav"; 4096 or -1.
int config_save();
/// Writes today's backup if missing and prunes the oldest ones.
void config_backup();
void config_defaults();
/// Sets the button assignment (configuration values 5..13) to its defaults.
void restore_default_buttons();

/// Reads a configuration file into the record. False when it cannot be
/// opened or is not exactly 4096 bytes long (the record is then untouched).
bool config_read_file(const char* game_path);
/// The same from the file's bytes in memory.
bool config_read_bytes(const unsigned char* data, size_t size);
/// Writes the record scrambled with seed s under a game path; 4096 or -1.
int config_write_file(const char* game_path, uint32_t seed);
/// The masked word N as held in memory.
uint32_t config_raw_word(int n);
