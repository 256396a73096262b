/** @file window.cpp
 * Window, timing and presentation operations of the media layer, over the
 * selected platform backend.
 */
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "media/cp932.h"
#include "media/media_local.h"
#include "media/raster.h"
#include "media/sound_local.h"

MediaState g_media;

void MediaLog(const char* fmt, ...) {
    if (!g_media.log_output) return;
    va_list args;
    va_start(args, fmt);
    std::fputs("tolvarn media: ", stderr);
    std::vfprintf(stderr, fmt, args);
    std::fputc('\n', stderr);
    va_end(args);
}

namespace {

void free_surface(MediaSurface& s) {
    std::free(s.pixels);
    s = MediaSurface{};
}

bool alloc_surface(MediaSurface& s, int width, int height) {
    free_surface(s);
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    s.pixels = AllocPixels(count);
    if (!s.pixels) return false;
    std::memset(s.pixels, 0, count * sizeof(uint32_t));
    s.width = width;
    s.height = height;
    s.pitch = width;
    return true;
}

// The display's refreshes as the clock sees them: one every 1000 / hz ms
// from the refresh anchor on. A vertical blank begins with each and lasts
// the millisecond the refresh falls in.
double refresh_period() {
    int hz = g_media.video->refresh_rate();
    return 1000.0 / (hz > 0 ? hz : 60);
}

uint64_t refresh_index(uint32_t ms) {
    return static_cast<uint64_t>(static_cast<uint32_t>(ms - g_media.refresh_anchor) / refresh_period());
}

bool in_vertical_blank() {
    const uint32_t now = MillisecondClock();
    return refresh_index(now) != refresh_index(now - 1);
}

// Waits until the next refresh on the clock begins, pumping messages; -1
// as soon as the window is closed.
int wait_refresh_on_clock() {
    const uint64_t index = refresh_index(MillisecondClock());
    while (refresh_index(MillisecondClock()) == index) {
        if (ProcessMessage() != 0) return -1;
        g_media.video->sleep_ms(1);
    }
    return 0;
}

// True where the display waits for its own refreshes: the vertical-blank
// wait is on, the backend's presentation waits for the refresh, and a
// picture is on screen to show again.
bool display_keeps_refresh_time() {
    return g_media.vsync && g_media.video->waits_for_refresh() && g_media.presented > 0;
}

}  // namespace

MediaSurface& MediaFrontBuffer() { return g_media.front; }

MediaSurface& MediaDrawTarget() {
    return g_media.draw_target == -4 ? MediaFrontBuffer() : g_media.back;
}

int StartMediaLayer() {
    MediaLock lock;
    if (g_media.started) return 0;
    if (!alloc_surface(g_media.back, g_media.width, g_media.height) ||
        !alloc_surface(g_media.front, g_media.width, g_media.height)) {
        free_surface(g_media.back);
        free_surface(g_media.front);
        return -1;
    }
    char caption[1024];
    Cp932ToUtf8(g_media.caption, caption, sizeof caption);
    VideoSettings vs{g_media.width, g_media.height,     g_media.bits, g_media.windowed,
                     g_media.vsync, g_media.cursor_visible, g_media.icon, caption};
    if (g_media.video->open(vs) != 0) {
        free_surface(g_media.back);
        free_surface(g_media.front);
        return -1;
    }
    MediaOpenInput();
    g_media.started = true;
    g_media.closed = false;
    MediaSoundStart();
    g_media.presented = 0;
    g_media.draw_target = -2;
    return 0;
}

int EndMediaLayer() {
    MediaLock lock;
    if (!g_media.started) return 0;
    MediaSoundEnd();
    MediaCloseInput();
    g_media.video->close();
    ReleaseAllImages();
    free_surface(g_media.back);
    free_surface(g_media.front);
    g_media.started = false;
    return 0;
}

int ProcessMessage() {
    MediaLock lock;
    if (g_media.closed) return -1;
    if (g_media.started && g_media.video->pump()) g_media.closed = true;
    return g_media.closed ? -1 : 0;
}

int PostQuit() {
    MediaLock lock;
    g_media.closed = true;
    return 0;
}

int IsMediaClosed() { return g_media.closed ? 1 : 0; }

void* MainWindowHandle() { return g_media.started ? static_cast<void*>(&g_media) : nullptr; }

int ChangeWindowMode(int windowed) {
    MediaLock lock;
    if (g_media.started) return windowed == g_media.windowed ? 0 : -1;
    g_media.windowed = windowed ? 1 : 0;
    return 0;
}

int SetWindowCaption(const char* text) {
    MediaLock lock;
    std::snprintf(g_media.caption, sizeof g_media.caption, "%s", text ? text : "");
    if (g_media.started) {
        char utf8[1024];
        Cp932ToUtf8(g_media.caption, utf8, sizeof utf8);
        g_media.video->set_caption(utf8);
    }
    return 0;
}

int SetWindowIcon(int resource) {
    MediaLock lock;
    g_media.icon = resource;
    return 0;
}

int SetLogOutput(int on) {
    g_media.log_output = on ? 1 : 0;
    return 0;
}

int SetRunInBackground(int on) {
    g_media.run_in_background = on ? 1 : 0;
    return 0;
}

int SetCursorVisible(int visible) {
    MediaLock lock;
    g_media.cursor_visible = visible ? 1 : 0;
    if (g_media.started) g_media.video->set_cursor_visible(g_media.cursor_visible);
    return 0;
}

int SetScreenMode(int width, int height, int bits, int refresh) {
    MediaLock lock;
    int w = width == -1 ? g_media.width : width;
    int h = height == -1 ? g_media.height : height;
    int b = bits == -1 ? g_media.bits : bits;
    int r = refresh == -1 ? g_media.refresh : refresh;
    if (w <= 0 || h <= 0 || (b != 8 && b != 16 && b != 32)) return -1;
    // A screen larger than any window the platform can make is refused
    // rather than allocated.
    if (w > 16384 || h > 16384) return -1;
    if (g_media.started) {
        // The mode is fixed once the window exists; the game restarts itself
        // for a new one.
        return (w == g_media.width && h == g_media.height && b == g_media.bits) ? 0 : -1;
    }
    g_media.width = w;
    g_media.height = h;
    g_media.bits = b;
    g_media.refresh = r;
    return 0;
}

int SetVSyncWait(int on) {
    MediaLock lock;
    g_media.vsync = on ? 1 : 0;
    if (g_media.started) g_media.video->set_vsync(g_media.vsync);
    return 0;
}

int PresentFrame() {
    MediaLock lock;
    if (!g_media.started || !g_media.back.pixels) return -1;
    // A flip with the vertical-blank wait on shows the picture at the
    // next refresh: the backend waits for it itself, or the refresh is
    // timed on the clock here.
    const bool backend_waits = g_media.video->waits_for_refresh() != 0;
    if (g_media.vsync && !backend_waits) wait_refresh_on_clock();
    const MediaSurface& b = g_media.back;
    int result = g_media.video->present(b.pixels, b.width, b.height, b.pitch);
    // The flip ended with a refresh: the clock's refreshes fall on it.
    if (g_media.vsync && backend_waits) g_media.refresh_anchor = MillisecondClock();
    // The front buffer holds the picture on screen: what drawing to target
    // -4 and screen captures see, whatever the back buffer gets next.
    if (g_media.front.pixels && g_media.front.pitch == b.pitch && g_media.front.height == b.height)
        std::memcpy(g_media.front.pixels, b.pixels,
                    static_cast<size_t>(b.pitch) * b.height * sizeof(uint32_t));
    ++g_media.presented;
    // After a vertical-blank flip the call rests 1 ms, as the game's frame
    // pacing expects.
    if (g_media.vsync) g_media.video->sleep_ms(1);
    return result;
}

int WaitMilliseconds(int ms) {
    MediaLock lock;
    if (ProcessMessage() != 0) return 0;
    uint32_t start = MillisecondClock();
    while (static_cast<int>(MillisecondClock() - start) < ms) {
        g_media.video->sleep_ms(1);
        if (ProcessMessage() != 0) break;
    }
    return 0;
}

int WaitVerticalBlank(int count) {
    MediaLock lock;
    if (count >= 1 && display_keeps_refresh_time()) {
        // Showing the same picture again takes one real refresh each time,
        // whatever keeps the display's time.
        for (int i = 0; i < count; ++i) {
            if (ProcessMessage() != 0) return -1;
            g_media.video->present_again();
            g_media.refresh_anchor = MillisecondClock();
        }
        return ProcessMessage() != 0 ? -1 : 0;
    }
    // No blank status to poll: the blanks are the refreshes on the clock.
    // With a count of 0, only until the display is in a blank; otherwise,
    // each time, until it is out of the blank and the next one begins.
    if (count < 1) {
        if (!in_vertical_blank() && wait_refresh_on_clock() != 0) return -1;
    } else {
        for (int i = 0; i < count; ++i)
            if (wait_refresh_on_clock() != 0) return -1;
    }
    return ProcessMessage() != 0 ? -1 : 0;
}

uint32_t MillisecondClock() { return g_media.video->clock_ms(); }

int LocalDateTime(DateTime* out) {
    if (!out) return -1;
    g_media.video->local_time(out);
    return 0;
}

int SetArchiveLookup(int on) {
    MediaLock lock;
    g_media.archive_lookup = on ? 1 : 0;
    return 0;
}

int SetArchiveExtension(const char* ext) {
    MediaLock lock;
    if (!ext || !*ext || std::strlen(ext) >= sizeof g_media.archive_ext) {
        g_media.archive_ext[0] = '\0';
    } else {
        std::snprintf(g_media.archive_ext, sizeof g_media.archive_ext, "%s", ext);
    }
    return 0;
}

int SetArchiveKey(const char* key) {
    MediaLock lock;
    if (!key) {
        g_media.archive_key_set = false;
        g_media.archive_key[0] = '\0';
    } else {
        g_media.archive_key_set = true;
        std::snprintf(g_media.archive_key, 13, "%s", key);
    }
    return 0;
}

int ShowMessageBox(const char* text, const char* caption, int buttons) {
    MediaLock lock;
    char utf8_text[4096], utf8_caption[1024];
    Cp932ToUtf8(text, utf8_text, sizeof utf8_text);
    Cp932ToUtf8(caption, utf8_caption, sizeof utf8_caption);
    int answer = g_media.video->message_box(utf8_text, utf8_caption, buttons);
    if (answer < 0) {
        std::fprintf(stderr, "tolvarn: %s: %s\n", utf8_caption, utf8_text);
        answer = buttons == MB_BUTTONS_OK ? MB_ANSWER_OK
               : buttons == MB_BUTTONS_YES_NO ? MB_ANSWER_NO
                                              : MB_ANSWER_CANCEL;
    }
    return answer;
}

int GetScreenWidth() { return g_media.width; }
int GetScreenHeight() { return g_media.height; }
int GetScreenBits() { return g_media.bits; }
uint64_t PresentedFrameCount() { return g_media.presented; }

int GetDesktopSize(int* width, int* height) {
    MediaLock lock;
    int w = 640, h = 480;
    if (g_media.video->desktop_size(&w, &h) != 0 || w <= 0 || h <= 0) {
        w = 640;
        h = 480;
    }
    if (width) *width = w;
    if (height) *height = h;
    return 0;
}
