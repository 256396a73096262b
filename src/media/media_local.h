/** @file media_local.h
 * The window, screen, input and random state of the media layer, and the
 * helpers its modules share; private to src/media.
 *
 * The layer's state is not all in one place: each module keeps its own in
 * one record or table in its own file, reached only through that module's
 * operations.
 *
 *   window.cpp        `g_media` (MediaState, below): the backends in use, the start flags, the
 *                     screen and window settings, the back and front buffers, the archive settings,
 *                     the random source, the keyboard and controllers as last read.
 *   image.cpp         `g_raster` (RasterState, raster.h): the image handles, the colour key, the
 *                     draw state, the number of drawing threads.
 *   draw.cpp          `recording()`: the draw commands and texts DrawInBands has recorded.
 *   bands.cpp         `draw_threads()`: the drawing threads that draw recorded tiles.
 *   span.cpp          `g_span`: the span loop chosen for the processor.
 *   font.cpp          `font()` (FontState): the default font's settings, FreeType face and glyph
 *                     cache, under a mutex of its own.
 *   cp932.cpp         function statics: the code page 932 converters.
 *   lock.cpp          `global_lock()`: the layer's lock; `t_held`: the levels of it a thread holds.
 *   sound.cpp         `g_sound` (SoundState, sound_local.h): the sounds with their voices and
 *                     streaming feeds, the load mode, under the mix lock.
 *   sound_mix.cpp     `g_sum`: the mixer's sum buffer (under the mix lock).
 *   sound_stream.cpp  `g_decoder`: the thread that decodes streamed sounds ahead.
 *   datafile.cpp      `g_files`: the open data files; `g_archive_prefix`: the archive that
 *                     answered the last lookup; `g_last_fault`: what was wrong with the last
 *                     data file a loader took.
 *   archive.cpp       `g_archives`: the open archives and their tables.
 *   sdl/              `g_sdl` (window, renderer, texture, event hooks), `g_in` (keyboard and
 *                     controllers), `g_device` (audio device).
 *   headless/         `g_headless` (clock, date, message-box answers, last frame), `g_hl_input`
 *                     (scripted keys, pads, mouse), `g_headless_out` (audio output).
 *
 * Thread-local and lock state cannot join one record, the font and the
 * sounds carry locks of their own, and each backend's state is its own.
 */
#pragma once

#include <cstdint>

#include "media/platform.h"

/// A 32-bit pixel surface, 0x00RRGGBB, pitch counted in pixels.
struct MediaSurface {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

/// Keyboard and controllers as last read, with the clock reading of each
/// device's last read.
struct MediaInputState {
    uint8_t keys[256] = {};
    bool keys_read = false;
    uint32_t keys_ms = 0;
    int controller_count = 0;
    ControllerReading controllers[8] = {};
    bool controller_read[8] = {};
    uint32_t controller_ms[8] = {};
};

struct MediaState {
    const PlatformVideo* video = &g_sdl_video;
    const PlatformInput* input = &g_sdl_input;
    const PlatformAudio* audio = &g_sdl_audio;
    bool headless = false;
    bool started = false;
    bool closed = false;

    // Screen and window settings.
    int windowed = 1;
    int width = 640, height = 480, bits = 32, refresh = 60;
    char caption[512] = "";   ///< code page 932, as the game gave it
    int icon = 0;
    int cursor_visible = 1;
    int run_in_background = 0;
    int log_output = 1;
    int vsync = 0;
    uint64_t presented = 0;
    /// Clock reading at a refresh of the display: the refreshes on the
    /// clock fall on it and every refresh period after (0 where the
    /// display keeps no time of its own).
    uint32_t refresh_anchor = 0;

    // Back buffer (draw target -2) and front buffer (-4); the front buffer
    // holds the last presented picture.
    MediaSurface back, front;
    int draw_target = -2;  ///< -2 back buffer, -4 front buffer

    // Archive settings, read by the archive reader.
    int archive_lookup = 0;
    char archive_ext[64] = "";
    char archive_key[64] = "";
    bool archive_key_set = false;

    // Random source: MT19937.
    uint32_t mt[624] = {};
    int mti = 625;  ///< 625: never seeded

    MediaInputState in;
};

extern MediaState g_media;

/// Writes a line to standard error when the layer's log is on.
void MediaLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// Records what was wrong with the data file being loaded (a DataFault),
/// for LastDataFault; returns fault.
int NoteDataFault(int fault);

/// Lets go of every level of the global lock this thread holds, for the
/// lifetime of the object, and takes them back after (for waiting on a
/// thread of the layer that may need the lock meanwhile).
class MediaUnlock {
public:
    MediaUnlock();
    ~MediaUnlock();
    MediaUnlock(const MediaUnlock&) = delete;
    MediaUnlock& operator=(const MediaUnlock&) = delete;

private:
    int depth_;
};

/// The front buffer with the last presented picture in it.
MediaSurface& MediaFrontBuffer();
/// The surface drawing goes to (back or front buffer).
MediaSurface& MediaDrawTarget();

/// Writes pixels (0x00RRGGBB) as a bottom-up BMP: bits 24, or 8 with the
/// fixed 3-3-2 palette that 8-bit screens use. 0 or -1.
int WriteBmpFile(const char* host_path, const uint32_t* pixels, int pitch, int width, int height,
                 int bits);
/// Palette index of a colour on an 8-bit screen (3 bits red, 3 green, 2 blue).
inline uint8_t PaletteIndex332(uint32_t rgb) {
    return static_cast<uint8_t>(((rgb >> 16) & 0xe0) | ((rgb >> 11) & 0x1c) | ((rgb >> 6) & 0x03));
}

/// Called by StartMediaLayer and EndMediaLayer: opens and closes the input
/// devices and forgets their last state.
void MediaOpenInput();
void MediaCloseInput();
/// A raw stick position 0..65535 scaled to -1000..1000, with the middle
/// quarter of the travel (24576..40960) reading 0.
int ScaleAxisPosition(int position);
