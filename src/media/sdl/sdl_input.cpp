/** @file sdl_input.cpp
 * The SDL2 keyboard and game controllers: SDL scan codes translated into
 * the game's key codes, controllers read through SDL's game-controller
 * mappings where a device has one and as a raw joystick otherwise.
 */
#include <cstring>

#include "media/input.h"
#include "media/media_local.h"
#include "media/sdl/sdl_backend.h"

namespace {

/// One key of the keyboard: its SDL scan code and the game's key code.
struct KeyMapping {
    SDL_Scancode sdl;
    uint8_t code;
};

// Every key of a standard keyboard and keypad, with the Japanese keys.
// The game's codes are positional, like SDL's: the key in the place of
// the US "[" reports 0x1A on any layout.
constexpr int kKeyMappingCount = 123;
const KeyMapping kKeyMappings[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B},  // the same key on ISO keyboards
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},  // the extra key beside left shift
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},
    {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},  // katakana / hiragana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},  // ro ("\" beside right shift)
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},  // henkan (convert)
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},  // muhenkan (no convert)
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},  // yen
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_LANG5, 0x94},           // hankaku / zenkaku (kanji)
    {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_AUDIOMUTE, 0xA0},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
};
static_assert(sizeof kKeyMappings / sizeof kKeyMappings[0] == kKeyMappingCount);

// Game-controller buttons in the order they become buttons 1..n: the face
// buttons, shoulders and triggers first, then Start as button 9 so that it
// does what Escape does.
constexpr int kPadButtonOrderCount = 13;
const SDL_GameControllerButton kPadButtonOrder[] = {
    SDL_CONTROLLER_BUTTON_A,              // 1
    SDL_CONTROLLER_BUTTON_B,              // 2
    SDL_CONTROLLER_BUTTON_X,              // 3
    SDL_CONTROLLER_BUTTON_Y,              // 4
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,   // 5
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,  // 6
    SDL_CONTROLLER_BUTTON_INVALID,        // 7: left trigger
    SDL_CONTROLLER_BUTTON_INVALID,        // 8: right trigger
    SDL_CONTROLLER_BUTTON_START,          // 9
    SDL_CONTROLLER_BUTTON_BACK,           // 10
    SDL_CONTROLLER_BUTTON_LEFTSTICK,      // 11
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,     // 12
    SDL_CONTROLLER_BUTTON_GUIDE,          // 13
};
static_assert(sizeof kPadButtonOrder / sizeof kPadButtonOrder[0] == kPadButtonOrderCount);

struct SdlPad {
    SDL_GameController* controller = nullptr;  ///< when SDL has a mapping
    SDL_Joystick* joystick = nullptr;          ///< the device itself
    SDL_JoystickID id = -1;
};

struct SdlInput {
    bool subsystem = false;
    bool hooked = false;
    bool open = false;
    SdlPad pads[kMaxControllers];
    int count = 0;
    bool key_event = false;
    bool pad_event[kMaxControllers] = {};
};

SdlInput g_in;

// Marks the controller with this SDL instance id as having new data.
void pad_signalled(SDL_JoystickID id) {
    for (int i = 0; i < g_in.count; ++i)
        if (g_in.pads[i].id == id) g_in.pad_event[i] = true;
}

void on_event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        g_in.key_event = true;
        break;
    case SDL_CONTROLLERAXISMOTION:
        pad_signalled(e.caxis.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        pad_signalled(e.cbutton.which);
        break;
    case SDL_JOYAXISMOTION:
        pad_signalled(e.jaxis.which);
        break;
    case SDL_JOYHATMOTION:
        pad_signalled(e.jhat.which);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        pad_signalled(e.jbutton.which);
        break;
    case SDL_JOYDEVICEREMOVED:
        pad_signalled(e.jdevice.which);
        break;
    default:
        break;
    }
}

int sdl_in_open() {
    g_in.count = 0;
    g_in.key_event = false;
    for (bool& p : g_in.pad_event) p = false;
    g_in.open = true;
    if (!g_in.hooked) g_in.hooked = SdlAddEventHook(on_event);
    // Without a controller subsystem the game still runs on the keyboard.
    g_in.subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!g_in.subsystem) {
        MediaLog("no game controllers: %s", SDL_GetError());
        return 0;
    }
    int devices = SDL_NumJoysticks();
    for (int i = 0; i < devices && g_in.count < kMaxControllers; ++i) {
        SdlPad pad;
        if (SDL_IsGameController(i)) {
            pad.controller = SDL_GameControllerOpen(i);
            if (pad.controller) pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
        } else {
            pad.joystick = SDL_JoystickOpen(i);
        }
        if (!pad.joystick) continue;
        pad.id = SDL_JoystickInstanceID(pad.joystick);
        g_in.pads[g_in.count++] = pad;
    }
    return g_in.count;
}

void sdl_in_close() {
    for (int i = 0; i < g_in.count; ++i) {
        SdlPad& p = g_in.pads[i];
        if (p.controller)
            SDL_GameControllerClose(p.controller);
        else if (p.joystick)
            SDL_JoystickClose(p.joystick);
        p = SdlPad{};
    }
    g_in.count = 0;
    if (g_in.subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_in.subsystem = false;
    g_in.open = false;
}

int sdl_read_keyboard(uint8_t* keys) {
    std::memset(keys, 0, kKeyCount);
    if (!g_in.open) return 0;
    SDL_PumpEvents();
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (const KeyMapping& m : kKeyMappings)
        if (m.sdl < count && state[m.sdl]) keys[m.code] = 0x80;
    g_in.key_event = false;
    return 0;
}

// SDL's keyboard state cannot be lost; there is nothing to take back.
int sdl_reacquire_keyboard() { return 0; }

int sdl_signalled(int index) {
    if (index < 0) return g_in.key_event ? 1 : 0;
    return index < g_in.count && g_in.pad_event[index] ? 1 : 0;
}

// Stick value -32768..32767 as a position 0..65535.
int position(Sint16 v) { return static_cast<int>(v) + 32768; }

// The d-pad or first hat steers like the stick pushed to its end.
void apply_dpad(bool up, bool down, bool left, bool right, ControllerReading* out) {
    if (left) out->x = 0;
    if (right) out->x = 65535;
    if (up) out->y = 0;
    if (down) out->y = 65535;
}

int sdl_read_controller(int index, ControllerReading* out) {
    if (index < 0 || index >= g_in.count) return -1;
    const SdlPad& p = g_in.pads[index];
    SDL_JoystickUpdate();
    ControllerReading r{32767, 32767, 0};
    if (p.controller) {
        SDL_GameController* c = p.controller;
        r.x = position(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
        r.y = position(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
        for (int n = 0; n < kPadButtonOrderCount; ++n) {
            SDL_GameControllerButton b = kPadButtonOrder[n];
            bool down = b != SDL_CONTROLLER_BUTTON_INVALID && SDL_GameControllerGetButton(c, b);
            // Triggers count as buttons once pulled half way.
            if (n == 6) down = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16384;
            if (n == 7) down = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16384;
            if (down) r.buttons |= 1u << n;
        }
        apply_dpad(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP),
                   SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                   SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                   SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), &r);
    } else if (p.joystick) {
        SDL_Joystick* j = p.joystick;
        if (SDL_JoystickNumAxes(j) > 0) r.x = position(SDL_JoystickGetAxis(j, 0));
        if (SDL_JoystickNumAxes(j) > 1) r.y = position(SDL_JoystickGetAxis(j, 1));
        int buttons = SDL_JoystickNumButtons(j);
        for (int n = 0; n < buttons && n < kControllerButtons; ++n)
            if (SDL_JoystickGetButton(j, n)) r.buttons |= 1u << n;
        if (SDL_JoystickNumHats(j) > 0) {
            Uint8 hat = SDL_JoystickGetHat(j, 0);
            apply_dpad(hat & SDL_HAT_UP, hat & SDL_HAT_DOWN, hat & SDL_HAT_LEFT, hat & SDL_HAT_RIGHT,
                       &r);
        }
    }
    g_in.pad_event[index] = false;
    *out = r;
    return 0;
}

void sdl_warp_mouse(int x, int y) {
    SDL_Window* window = SdlMainWindow();
    int sw = g_media.width, sh = g_media.height;
    if (!window || sw <= 0 || sh <= 0) return;
    // Screen pixels land scaled inside the window; aim at the centre of the
    // window pixels that show screen pixel (x, y).
    SDL_Rect d = SdlScreenRect();
    int wx = d.x + static_cast<int>((static_cast<int64_t>(x) * 2 + 1) * d.w / (2 * sw));
    int wy = d.y + static_cast<int>((static_cast<int64_t>(y) * 2 + 1) * d.h / (2 * sh));
    SDL_WarpMouseInWindow(window, wx, wy);
}

}  // namespace

const PlatformInput g_sdl_input = {
    "sdl2",           sdl_in_open,          sdl_in_close,       sdl_read_keyboard,
    sdl_reacquire_keyboard, sdl_signalled, sdl_read_controller, sdl_warp_mouse,
};

int SdlScancodeToKeyCode(int scancode) {
    for (const KeyMapping& m : kKeyMappings)
        if (m.sdl == scancode) return m.code;
    return 0;
}
