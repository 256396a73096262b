/** @file platform.h
 * The narrow interface between the media layer and the platform underneath:
 * one table of functions per backend (SDL2 for the game, headless for tests
 * and tools). Private to the media layer.
 */
#pragma once

#include <cstdint>

#include "media/window.h"

/// What the window and display are created with.
struct VideoSettings {
    int width, height, bits;
    int windowed;          ///< 1 windowed, 0 borderless desktop-size window
    int vsync;
    int cursor_visible;
    int icon;              ///< 0 default icon, otherwise the game's own
    const char* caption;   ///< UTF-8
};

struct PlatformVideo {
    const char* name;
    /// Called by StartMediaLayer: creates the window and display; 0 or -1.
    int (*open)(const VideoSettings& settings);
    /// Called by EndMediaLayer: releases what open made.
    void (*close)();
    /// Called by ProcessMessage: handles pending events; 1 when the user
    /// asked to quit.
    int (*pump)();
    /// Called by PresentFrame: shows pixels (0x00RRGGBB, pitch in pixels).
    int (*present)(const uint32_t* pixels, int width, int height, int pitch);
    /// Called by ShowMessageBox, also before open; UTF-8 texts; returns a
    /// MessageBoxAnswer, or -1 when no box could be shown.
    int (*message_box)(const char* text, const char* caption, int buttons);
    /// Called by MillisecondClock: monotonic milliseconds, wrapping.
    uint32_t (*clock_ms)();
    /// Called by LocalDateTime.
    void (*local_time)(DateTime* out);
    /// Called by the waiting operations: sleeps (or lets time pass) n ms.
    void (*sleep_ms)(int ms);
    /// Called by GetDesktopSize, also before open; 0 or -1.
    int (*desktop_size)(int* width, int* height);
    /// Refresh rate of the display in hertz (60 when unknown).
    int (*refresh_rate)();
    /// Setting changes after open.
    void (*set_caption)(const char* utf8);
    void (*set_cursor_visible)(int visible);
    void (*set_vsync)(int on);
};

extern const PlatformVideo g_sdl_video;
extern const PlatformVideo g_headless_video;
