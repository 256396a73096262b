/** @file headless_input.cpp
 * Headless keyboard and controllers: states scripted by the caller, read
 * back by the media layer as if they came from devices.
 */
#include <cstring>

#include "media/headless.h"
#include "media/input.h"
#include "media/media_local.h"

namespace {

/// A scripted controller, at rest until told otherwise.
struct ScriptedPad {
    // A pad starts centred on both axes (32767) with no button held, and HeadlessReleaseAll puts
    // every pad back to this state.
    int x = 32767, y = 32767;
    uint32_t buttons = 0;
};

struct HeadlessInput {
    // Indexed by scan code: 0x80 while the key is held, 0 when released, copied whole into the
    // caller's buffer on each keyboard read.
    uint8_t keys[kKeyCount] = {};
    ScriptedPad pads[kMaxControllers];
    int controller_count = 0;
    // Each scripted change sets these flags and each successful read clears them, so hl_signalled
    // reports new data even when the clock has not moved.
    bool keys_changed = false;
    bool pad_changed[kMaxControllers] = {};
    int failing_reads = 0;
    int keyboard_reads = 0;
    int mouse_x = 0, mouse_y = 0;
};

HeadlessInput g_hl_input;

// Marks every device as changed, so the first reads after a start fetch the scripted state. The
// returned count is the number of controllers found, so HeadlessSetControllerCount must be called
// before the start.
int hl_open() {
    g_hl_input.keys_changed = true;
    for (bool& c : g_hl_input.pad_changed) c = true;
    return g_hl_input.controller_count;
}

void hl_close() {}

int hl_read_keyboard(uint8_t* keys) {
    // Every call is counted, failed ones included. A failed read leaves the caller's buffer
    // untouched and keys_changed still set.
    ++g_hl_input.keyboard_reads;
    if (g_hl_input.failing_reads > 0) {
        --g_hl_input.failing_reads;
        return -1;
    }
    std::memcpy(keys, g_hl_input.keys, kKeyCount);
    g_hl_input.keys_changed = false;
    return 0;
}

int hl_reacquire_keyboard() { return 0; }

int hl_signalled(int index) {
    // A negative index asks about the keyboard. An index of kMaxControllers or more reports no new
    // data.
    if (index < 0) return g_hl_input.keys_changed ? 1 : 0;
    return index < kMaxControllers && g_hl_input.pad_changed[index] ? 1 : 0;
}

int hl_read_controller(int index, ControllerReading* out) {
    // Reads are bounded by controller_count, not kMaxControllers: with a count of 2, pad 3 fails
    // even if it has been scripted.
    if (index < 0 || index >= g_hl_input.controller_count) return -1;
    const ScriptedPad& p = g_hl_input.pads[index];
    *out = ControllerReading{p.x, p.y, p.buttons};
    g_hl_input.pad_changed[index] = false;
    return 0;
}

void hl_warp_mouse(int x, int y) {
    g_hl_input.mouse_x = x;
    g_hl_input.mouse_y = y;
}

// Setters check only against kMaxControllers, so pads past the current count can be scripted
// before they are found.
bool valid_pad(int index) { return index >= 0 && index < kMaxControllers; }

}  // namespace

const PlatformInput g_headless_input = {
    "headless",          hl_open,      hl_close,           hl_read_keyboard,
    hl_reacquire_keyboard, hl_signalled, hl_read_controller, hl_warp_mouse,
};

void HeadlessSetKey(int scan_code, bool down) {
    if (scan_code < 0 || scan_code >= kKeyCount) return;
    g_hl_input.keys[scan_code] = down ? 0x80 : 0;
    g_hl_input.keys_changed = true;
}

void HeadlessReleaseAll() {
    std::memset(g_hl_input.keys, 0, sizeof g_hl_input.keys);
    for (ScriptedPad& p : g_hl_input.pads) p = ScriptedPad{};
    g_hl_input.keys_changed = true;
    for (bool& c : g_hl_input.pad_changed) c = true;
}

void HeadlessSetControllerCount(int count) {
    g_hl_input.controller_count = count < 0 ? 0 : count > kMaxControllers ? kMaxControllers : count;
}

void HeadlessSetButton(int index, int button, bool down) {
    if (!valid_pad(index) || button < 1 || button > kControllerButtons) return;
    // Button n is bit n - 1: button 3 gives 1 << 2, which is 4.
    uint32_t bit = 1u << (button - 1);
    uint32_t& b = g_hl_input.pads[index].buttons;
    b = down ? (b | bit) : (b & ~bit);
    g_hl_input.pad_changed[index] = true;
}

void HeadlessSetStick(int index, int x, int y) {
    if (!valid_pad(index)) return;
    g_hl_input.pads[index].x = x;
    g_hl_input.pads[index].y = y;
    g_hl_input.pad_changed[index] = true;
}

void HeadlessFailKeyboardReads(int n) { g_hl_input.failing_reads = n < 0 ? 0 : n; }
int HeadlessKeyboardReadCount() { return g_hl_input.keyboard_reads; }

void HeadlessMousePosition(int* x, int* y) {
    if (x) *x = g_hl_input.mouse_x;
    if (y) *y = g_hl_input.mouse_y;
}
