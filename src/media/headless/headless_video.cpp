/** @file headless_video.cpp
 * Headless window, clock and message boxes: the same operations with no
 * display, driven by the caller.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "media/headless.h"
#include "media/media_local.h"

namespace {

struct HeadlessState {
    uint32_t clock = 0;
    bool date_set = false;
    DateTime date{};
    // Queued answers stay in the array; answer_next walks through them until HeadlessClearAnswers
    // rewinds both counters.
    int answers[64] = {};
    int answer_count = 0;
    int answer_next = 0;
    int boxes_shown = 0;
    char last_text[4096] = "";
    char last_caption[1024] = "";
    bool fail_start = false;
    bool close_requested = false;
    bool open = false;
    // Holds the last presented frame tightly packed, one row of frame_width pixels after another,
    // whatever pitch the caller used.
    uint32_t* frame = nullptr;
    int frame_width = 0, frame_height = 0;
    bool frame_valid = false;
    int desktop_width = 1280, desktop_height = 720;
    uint32_t present_cost = 0;
};

HeadlessState g_headless;

int hl_open(const VideoSettings& vs) {
    // A requested failure is consumed, so only the one start after HeadlessFailNextStart fails.
    if (g_headless.fail_start) {
        g_headless.fail_start = false;
        return -1;
    }
    // The multiply is done in size_t, so a large width times height does not wrap as an int
    // product could.
    size_t count = static_cast<size_t>(vs.width) * vs.height;
    g_headless.frame = static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t)));
    if (!g_headless.frame) return -1;
    g_headless.frame_width = vs.width;
    g_headless.frame_height = vs.height;
    // The calloc'd buffer is zeroed, but HeadlessPresentedFrame reports nothing until a present
    // succeeds.
    g_headless.frame_valid = false;
    g_headless.open = true;
    return 0;
}

void hl_close() {
    std::free(g_headless.frame);
    g_headless.frame = nullptr;
    g_headless.frame_valid = false;
    g_headless.open = false;
}

int hl_pump() {
    if (g_headless.close_requested) {
        g_headless.close_requested = false;
        return 1;
    }
    return 0;
}

int hl_present(const uint32_t* pixels, int width, int height, int pitch) {
    // A frame whose size differs from the one opened is refused, leaving the previous frame and
    // the clock unchanged.
    if (!g_headless.frame || width != g_headless.frame_width || height != g_headless.frame_height)
        return -1;
    // The copy goes row by row because the source pitch may exceed the width; each destination row
    // starts at y times width.
    for (int y = 0; y < height; ++y)
        std::memcpy(g_headless.frame + static_cast<size_t>(y) * width,
                    pixels + static_cast<size_t>(y) * pitch, static_cast<size_t>(width) * 4);
    g_headless.frame_valid = true;
    // Presenting costs present_cost milliseconds of clock time, which is 0 unless
    // HeadlessSetPresentCost was called.
    g_headless.clock += g_headless.present_cost;
    return 0;
}

int hl_message_box(const char* text, const char* caption, int buttons) {
    ++g_headless.boxes_shown;
    // Text longer than the buffer is cut short by snprintf, so HeadlessLastMessageText may return
    // a truncated string.
    std::snprintf(g_headless.last_text, sizeof g_headless.last_text, "%s", text);
    std::snprintf(g_headless.last_caption, sizeof g_headless.last_caption, "%s", caption);
    if (g_headless.answer_next < g_headless.answer_count)
        return g_headless.answers[g_headless.answer_next++];
    // With the queue used up, an OK box gets OK and any other box gets Yes.
    return buttons == MB_BUTTONS_OK ? MB_ANSWER_OK : MB_ANSWER_YES;
}

uint32_t hl_clock() { return g_headless.clock; }

void hl_local_time(DateTime* out) {
    if (g_headless.date_set) {
        *out = g_headless.date;
        return;
    }
    // Without a scripted date, the real local time is used, with year and month converted from
    // tm's offsets: tm_year 124 becomes 2024, tm_mon 0 becomes 1.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    *out = DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void hl_sleep(int ms) {
    // Sleeping only advances the clock and returns at once; zero or negative waits leave it
    // unchanged.
    if (ms > 0) g_headless.clock += static_cast<uint32_t>(ms);
}

int hl_desktop_size(int* width, int* height) {
    *width = g_headless.desktop_width;
    *height = g_headless.desktop_height;
    return 0;
}

int hl_refresh_rate() { return 60; }
// The headless display's refreshes are ticks of its clock.
int hl_waits_for_refresh() { return 0; }
int hl_present_again() { return -1; }
void hl_set_caption(const char*) {}
void hl_set_cursor_visible(int) {}
void hl_set_vsync(int) {}

}  // namespace

const PlatformVideo g_headless_video = {
    "headless",     hl_open,     hl_close,        hl_pump,         hl_present,
    hl_waits_for_refresh, hl_present_again,
    hl_message_box, hl_clock,    hl_local_time,   hl_sleep,        hl_desktop_size,
    hl_refresh_rate, hl_set_caption, hl_set_cursor_visible, hl_set_vsync,
};

void UseHeadlessBackend() {
    MediaLock lock;
    // All three groups are switched together under the media lock, so no call sees a mix of
    // backends.
    g_media.video = &g_headless_video;
    g_media.input = &g_headless_input;
    g_media.audio = &g_headless_audio;
    g_media.headless = true;
}

bool IsHeadlessBackend() { return g_media.headless; }

void HeadlessSetClock(uint32_t ms) { g_headless.clock = ms; }
void HeadlessSetPresentCost(uint32_t ms) { g_headless.present_cost = ms; }
void HeadlessAdvanceClock(uint32_t ms) { g_headless.clock += ms; }

void HeadlessSetDate(const DateTime* date) {
    // Passing nullptr only clears the flag; the stored date is kept but ignored.
    g_headless.date_set = date != nullptr;
    if (date) g_headless.date = *date;
}

void HeadlessQueueAnswer(int answer) {
    // Answers past the 64th are dropped, so those boxes get the default answer.
    if (g_headless.answer_count < 64) g_headless.answers[g_headless.answer_count++] = answer;
}

void HeadlessClearAnswers() {
    // Also resets the box count and the last text and caption, so the counters cover only what
    // follows.
    g_headless.answer_count = 0;
    g_headless.answer_next = 0;
    g_headless.boxes_shown = 0;
    g_headless.last_text[0] = '\0';
    g_headless.last_caption[0] = '\0';
}

int HeadlessMessageBoxCount() { return g_headless.boxes_shown; }
const char* HeadlessLastMessageText() { return g_headless.last_text; }
const char* HeadlessLastMessageCaption() { return g_headless.last_caption; }
void HeadlessFailNextStart(bool fail) { g_headless.fail_start = fail; }
void HeadlessRequestClose() { g_headless.close_requested = true; }

bool HeadlessPresentedFrame(const uint32_t** pixels, int* width, int* height, int* pitch) {
    if (!g_headless.frame_valid) return false;
    *pixels = g_headless.frame;
    *width = g_headless.frame_width;
    *height = g_headless.frame_height;
    *pitch = g_headless.frame_width;
    return true;
}

void HeadlessSetDesktopSize(int width, int height) {
    g_headless.desktop_width = width;
    g_headless.desktop_height = height;
}
