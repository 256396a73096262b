/** @file input.h
 * Keyboard and game controllers: the raw down-state of a key by its scan
 * code, the pad word that merges a controller with the keyboard, and the
 * mouse cursor position.
 */
#pragma once

#include <cstdint>

/// Keyboard scan codes (the DIK code set) of the keys the game names.
enum ScanCode {
    KEY_ESCAPE = 0x01,
    KEY_Q = 0x10,
    KEY_W = 0x11,
    KEY_RETURN = 0x1C,
    KEY_A = 0x1E,
    KEY_S = 0x1F,
    KEY_D = 0x20,
    KEY_Z = 0x2C,
    KEY_X = 0x2D,
    KEY_C = 0x2E,
    KEY_SPACE = 0x39,
    KEY_NUMPAD8 = 0x48,
    KEY_NUMPAD4 = 0x4B,
    KEY_NUMPAD6 = 0x4D,
    KEY_NUMPAD2 = 0x50,
    KEY_UP = 0xC8,
    KEY_LEFT = 0xCB,
    KEY_RIGHT = 0xCD,
    KEY_DOWN = 0xD0,
};

/// Number of entries of the keyboard state, one per scan code.
constexpr int kKeyCount = 256;
/// Controllers enumerated at most.
constexpr int kMaxControllers = 8;
/// Buttons a controller reports (1..24).
constexpr int kControllerButtons = 24;

/// Pad word bits.
enum PadBit {
    PAD_DOWN = 0x1,
    PAD_LEFT = 0x2,
    PAD_RIGHT = 0x4,
    PAD_UP = 0x8,
    PAD_BUTTON1 = 0x10,  ///< button n sets PAD_BUTTON1 << (n - 1)
};

/// ReadPadState's flag that adds the keyboard keys to a controller's word.
constexpr int kPadKeyboard = 0x1000;

/// The pad word of source (controller number 1..4, plus kPadKeyboard for
/// the keyboard keys). A controller that was not found at start gives no
/// bits. Devices are read at most once per millisecond.
int ReadPadState(int source);
/// 1 while the key with this scan code is down, else 0.
int IsKeyDown(int scan_code);
/// Moves the mouse cursor to screen coordinates (x, y), clamped to the
/// screen; returns 0.
int SetMousePosition(int x, int y);
