/** @file options.h
 * The options screen, scene 7: display, frame-rate, fog, tutorial and
 * volume settings, and the way to the key configuration.
 */
#pragma once

/// Entries of the options screen, in list order.
enum OptionEntry {
    OPT_EXIT = 0,
    OPT_SCREEN_MODE = 1,
    OPT_WINDOW_SIZE = 2,
    OPT_COLOUR_MODE = 3,
    OPT_FRAME_CONTROL = 4,
    OPT_FRAME_RATE = 5,
    OPT_FOG_LEVEL = 6,
    OPT_TUTORIAL = 7,
    OPT_VOLUME_BGM = 8,
    OPT_VOLUME_SE = 9,
    OPT_KEY_ASSIGN = 10,
};
constexpr int kOptionEntryCount = 11;

/// The options menu's screen (kind 227).
void options_screen(int slot);
