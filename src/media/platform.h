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
    /// With the vertical-blank wait on, it waits for the display's refresh
    /// itself when waits_for_refresh says so.
    int (*present)(const uint32_t* pixels, int width, int height, int pitch);
    /// Called by PresentFrame and WaitVerticalBlank: 1 when, with the
    /// vertical-blank wait on, present and present_again wait for the
    /// display's own refresh; 0 when the media layer times the refreshes
    /// on the clock instead.
    int (*waits_for_refresh)();
    /// Called by WaitVerticalBlank where waits_for_refresh is 1: shows the
    /// picture on screen once more, which takes one refresh; 0 or -1.
    int (*present_again)();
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
    /// Called by WaitVerticalBlank to time the blanks it waits for: the
    /// display's refresh rate in hertz (60 when unknown).
    int (*refresh_rate)();
    /// Called by SetWindowCaption once the window is open: the new caption.
    void (*set_caption)(const char* utf8);
    /// Called by SetCursorVisible once the window is open: 1 shows the
    /// mouse cursor over the window, 0 hides it.
    void (*set_cursor_visible)(int visible);
    /// Called by SetVSyncWait once the window is open: 1 makes presentation
    /// wait for the vertical blank, 0 stops the wait.
    void (*set_vsync)(int on);
};

extern const PlatformVideo g_sdl_video;
extern const PlatformVideo g_headless_video;

/// A controller as the platform reports it.
struct ControllerReading {
    /// Main stick positions 0..65535, centred at 32767 (0 left / up).
    int x, y;
    /// Bit n - 1 set while button n (1..24) is down.
    uint32_t buttons;
};

struct PlatformInput {
    const char* name;
    /// Called by StartMediaLayer after the window opened: opens the keyboard
    /// and enumerates the controllers; returns how many (0..8).
    int (*open)();
    /// Called by EndMediaLayer: releases the devices.
    void (*close)();
    /// Called by the keyboard refresh: fills 256 entries indexed by scan
    /// code (0x80 down, 0 up); -1 when the device was lost.
    int (*read_keyboard)(uint8_t* keys);
    /// Called by the keyboard refresh after a lost read: takes the
    /// keyboard back; 0 or -1.
    int (*reacquire_keyboard)();
    /// Called by the refreshes: 1 when the device has new data since its
    /// last read (keyboard: index -1), so a read within the same
    /// millisecond is not skipped.
    int (*signalled)(int index);
    /// Called by the controller refresh for controller index; 0, or -1 when
    /// it cannot be read (then it reads as idle).
    int (*read_controller)(int index, ControllerReading* out);
    /// Called by SetMousePosition with screen coordinates already clamped to
    /// the screen; the backend maps them into the window.
    void (*warp_mouse)(int x, int y);
};

extern const PlatformInput g_sdl_input;
extern const PlatformInput g_headless_input;

/// The audio output under sound playback: signed 16-bit stereo at the
/// mixer's rate, pulled from SoundMix.
struct PlatformAudio {
    const char* name;
    /// Called by StartMediaLayer: opens the output and starts pulling; 0, or
    /// -1 when there is none (the game then runs silently).
    int (*open)();
    /// Called by EndMediaLayer: stops pulling and closes the output.
    void (*close)();
    /// Called by StartSound while it waits for a sound to end: lets about
    /// ms milliseconds of playback pass.
    void (*idle)(int ms);
    /// True when streamed sounds are decoded ahead on a thread of their own;
    /// false when the output decodes them itself before each mix.
    bool decode_thread;
};

extern const PlatformAudio g_sdl_audio;
extern const PlatformAudio g_headless_audio;
