/** @file input.cpp
 * Keyboard and controller state over the selected backend: the refresh
 * rules, the pad word and the mouse cursor.
 */
#include "media/input.h"

#include <cstring>

#include "media/media_local.h"

namespace {

/// The keyboard's column of the pad word: the keys that set each bit.
struct PadKey {
    int bit;
    uint8_t keys[2];  ///< 0 = no second key
};

constexpr int kPadKeyCount = 14;
const PadKey kPadKeys[] = {
    {PAD_DOWN, {KEY_DOWN, KEY_NUMPAD2}},   // cursor down, keypad 2
    {PAD_LEFT, {KEY_LEFT, KEY_NUMPAD4}},   // cursor left, keypad 4
    {PAD_RIGHT, {KEY_RIGHT, KEY_NUMPAD6}}, // cursor right, keypad 6
    {PAD_UP, {KEY_UP, KEY_NUMPAD8}},       // cursor up, keypad 8
    {0x10, {KEY_Z, 0}},                    // button 1
    {0x20, {KEY_X, 0}},                    // button 2
    {0x40, {KEY_C, 0}},                    // button 3
    {0x80, {KEY_A, 0}},                    // button 4
    {0x100, {KEY_S, 0}},                   // button 5
    {0x200, {KEY_D, 0}},                   // button 6
    {0x400, {KEY_Q, 0}},                   // button 7
    {0x800, {KEY_W, 0}},                   // button 8
    {0x1000, {KEY_ESCAPE, 0}},             // button 9
    {0x2000, {KEY_SPACE, 0}},              // button 10
};
static_assert(sizeof kPadKeys / sizeof kPadKeys[0] == kPadKeyCount);

/// True when the device may be read again: the clock has moved on since
/// its last read, or it never was read, or it signalled new data.
bool due(bool read_before, uint32_t last_ms, int device) {
    return !read_before || MillisecondClock() != last_ms || g_media.input->signalled(device) != 0;
}

void refresh_keyboard() {
    MediaInputState& in = g_media.in;
    if (!g_media.started || !due(in.keys_read, in.keys_ms, -1)) return;
    uint8_t keys[kKeyCount];
    int result = g_media.input->read_keyboard(keys);
    // A lost keyboard is taken back and read once more; failing that, the
    // old state stays.
    if (result != 0 && g_media.input->reacquire_keyboard() == 0)
        result = g_media.input->read_keyboard(keys);
    if (result != 0) return;
    std::memcpy(in.keys, keys, sizeof in.keys);
    in.keys_read = true;
    in.keys_ms = MillisecondClock();
}

void refresh_controller(int index) {
    MediaInputState& in = g_media.in;
    if (!due(in.controller_read[index], in.controller_ms[index], index)) return;
    ControllerReading r{32767, 32767, 0};
    if (g_media.input->read_controller(index, &r) != 0) r = ControllerReading{32767, 32767, 0};
    in.controllers[index] = r;
    in.controller_read[index] = true;
    in.controller_ms[index] = MillisecondClock();
}

int controller_bits(const ControllerReading& r) {
    int x = ScaleAxisPosition(r.x), y = ScaleAxisPosition(r.y);
    int bits = 0;
    if (y > 0) bits |= PAD_DOWN;
    if (x < 0) bits |= PAD_LEFT;
    if (x > 0) bits |= PAD_RIGHT;
    if (y < 0) bits |= PAD_UP;
    // Buttons 1..24 sit on bits 4..27 in order.
    bits |= static_cast<int>((r.buttons & 0xffffffu) << 4);
    return bits;
}

}  // namespace

int ScaleAxisPosition(int p) {
    if (p < 0) p = 0;
    if (p > 65535) p = 65535;
    if (p < 24576) return (p - 24576) * 1000 / 24576;
    if (p > 40960) return (p - 40960) * 1000 / 24576;
    return 0;
}

void MediaOpenInput() {
    g_media.in = MediaInputState{};
    int count = g_media.input->open();
    g_media.in.controller_count = count < 0 ? 0 : count > kMaxControllers ? kMaxControllers : count;
}

void MediaCloseInput() {
    g_media.input->close();
    g_media.in = MediaInputState{};
}

int ReadPadState(int source) {
    MediaLock lock;
    int bits = 0;
    int index = (source & 0xfff) - 1;
    if (g_media.started && index >= 0 && index < g_media.in.controller_count) {
        refresh_controller(index);
        bits |= controller_bits(g_media.in.controllers[index]);
    }
    if (source & kPadKeyboard) {
        refresh_keyboard();
        for (const PadKey& k : kPadKeys)
            for (uint8_t key : k.keys)
                if (key != 0 && (g_media.in.keys[key] & 0x80)) bits |= k.bit;
    }
    return bits;
}

int IsKeyDown(int scan_code) {
    MediaLock lock;
    if (scan_code < 0 || scan_code >= kKeyCount) return 0;
    refresh_keyboard();
    return (g_media.in.keys[scan_code] & 0x80) ? 1 : 0;
}

int SetMousePosition(int x, int y) {
    MediaLock lock;
    if (!g_media.started) return 0;
    x = x < 0 ? 0 : x >= g_media.width ? g_media.width - 1 : x;
    y = y < 0 ? 0 : y >= g_media.height ? g_media.height - 1 : y;
    g_media.input->warp_mouse(x, y);
    return 0;
}
