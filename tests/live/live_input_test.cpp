/** @file live_input_test.cpp
 * The real game window under an X server: synthetic key presses sent with
 * xdotool reach the key state, the pad word and the game input word, the
 * mouse cursor lands where the game puts it, SDL's virtual controllers
 * (one with a game-controller mapping, one raw joystick) drive the pad word,
 * and window lists read the Japanese caption right.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "io/input.h"
#include "media/input.h"
#include "media/sdl/sdl_backend.h"
#include "media/window.h"
#include "world/config.h"

// Last: the X11 headers behind it define macros (None, Bool) that clash
// with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

unsigned long g_window_id = 0;
// The virtual devices: SDL handles and the game's controller numbers.
SDL_Joystick* g_mapped = nullptr;
SDL_Joystick* g_raw = nullptr;
int g_mapped_number = 0, g_raw_number = 0;

// Attaches a virtual device before the media layer enumerates controllers.
SDL_Joystick* attach(SDL_JoystickType type, int axes, int buttons, int hats, int* number) {
    int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
    if (index < 0) return nullptr;
    *number = index + 1;  // controllers are numbered in device order
    return SDL_JoystickOpen(index);
}

// The caption the game sets, in code page 932, and as UTF-8.
const char kCaptionCp932[] = "\x83\x67\x83\x8b\x83\x94\x83\x40\x81\x5b\x83\x93";
const char kCaptionUtf8[] = "トルヴァーン";

bool xdotool(const std::string& args) {
    std::string command = "xdotool " + args;
    return std::system(command.c_str()) == 0;
}

// Pumps the window's events until check() holds; the limit is generous,
// for a busy machine, and costs nothing when the event comes at once.
template <class Check>
bool wait_for(Check check) {
    uint32_t start = MillisecondClock();
    while (MillisecondClock() - start < 30000) {
        ProcessMessage();
        if (check()) return true;
        SDL_Delay(5);
    }
    return false;
}

class LiveWindow : public testing::Test {
protected:
    static void SetUpTestSuite() {
        config_defaults();
        SetLogOutput(0);
        ChangeWindowMode(1);
        SetWindowCaption(kCaptionCp932);
        ASSERT_EQ(SetScreenMode(640, 480, 32, 60), 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        g_mapped = attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                          SDL_CONTROLLER_BUTTON_MAX, 0, &g_mapped_number);
        g_raw = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 16, 1, &g_raw_number);
        ASSERT_TRUE(g_mapped && g_raw) << SDL_GetError();
        ASSERT_EQ(StartMediaLayer(), 0);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(SdlMainWindow(), &info));
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        g_window_id = static_cast<unsigned long>(info.info.x11.window);
        wait_for([] { return (SDL_GetWindowFlags(SdlMainWindow()) & SDL_WINDOW_SHOWN) != 0; });
        ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(g_window_id)));
        ASSERT_TRUE(wait_for([] { return SDL_GetKeyboardFocus() == SdlMainWindow(); }));
    }
    static void TearDownTestSuite() {
        EndMediaLayer();
        SDL_JoystickClose(g_mapped);
        SDL_JoystickClose(g_raw);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
};

}  // namespace

TEST_F(LiveWindow, KeyPressesReachTheGame) {
    struct Case {
        const char* keys;  // xdotool key names
        int scan_code;
        int pad;
        int game;
    };
    const Case kCases[] = {
        {"z", KEY_Z, 0x10, GAME_SHOT},
        {"Escape", KEY_ESCAPE, 0x1000, GAME_MENU},
        {"Return", KEY_RETURN, 0, 0},
        {"KP_Down", KEY_NUMPAD2, 0x1, GAME_DOWN},
        {"Left Right", KEY_LEFT, 0x6, GAME_LEFT | GAME_RIGHT},
    };
    for (const Case& c : kCases) {
        ASSERT_TRUE(xdotool(std::string("keydown ") + c.keys));
        EXPECT_TRUE(wait_for([&] { return IsKeyDown(c.scan_code) == 1; })) << c.keys;
        EXPECT_EQ(ReadPadState(kPadKeyboard | 1), c.pad) << c.keys;
        input_update();
        EXPECT_EQ(input_now(), c.game) << c.keys;
        EXPECT_TRUE(input_held(c.game) || c.game == 0) << c.keys;
        ASSERT_TRUE(xdotool(std::string("keyup ") + c.keys));
        EXPECT_TRUE(wait_for([&] { return ReadPadState(kPadKeyboard | 1) == 0; })) << c.keys;
        EXPECT_EQ(IsKeyDown(c.scan_code), 0) << c.keys;
    }
}

TEST_F(LiveWindow, MouseGoesWhereTheGameSays) {
    const int kCases[][2] = {{100, 50}, {639, 479}, {0, 0}};
    for (const auto& c : kCases) {
        EXPECT_EQ(SetMousePosition(c[0], c[1]), 0);
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(SdlMainWindow(), &wx, &wy);
        EXPECT_TRUE(wait_for([&] {
            int gx = -1, gy = -1;
            SDL_GetGlobalMouseState(&gx, &gy);
            return gx - wx == c[0] && gy - wy == c[1];
        })) << c[0] << "," << c[1];
    }
}

TEST_F(LiveWindow, ControllersDriveThePadWord) {
    // Each case sets one control of a virtual device, reads the pad word of
    // its controller, and puts the control back.
    enum Control { BUTTON, AXIS, HAT };
    struct Case {
        const char* what;
        bool mapped;
        Control control;
        int which, value, pad;
    };
    const Case kCases[] = {
        {"A", true, BUTTON, SDL_CONTROLLER_BUTTON_A, 1, 0x10},
        {"B", true, BUTTON, SDL_CONTROLLER_BUTTON_B, 1, 0x20},
        {"Y", true, BUTTON, SDL_CONTROLLER_BUTTON_Y, 1, 0x80},
        {"right shoulder", true, BUTTON, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1, 0x200},
        {"left trigger", true, AXIS, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000, 0x400},
        {"Start is button 9", true, BUTTON, SDL_CONTROLLER_BUTTON_START, 1, 0x1000},
        {"Back", true, BUTTON, SDL_CONTROLLER_BUTTON_BACK, 1, 0x2000},
        {"stick 20 % right", true, AXIS, SDL_CONTROLLER_AXIS_LEFTX, 6553, 0},
        {"stick half right", true, AXIS, SDL_CONTROLLER_AXIS_LEFTX, 16384, 0x4},
        {"stick up", true, AXIS, SDL_CONTROLLER_AXIS_LEFTY, -32768, 0x8},
        {"d-pad left", true, BUTTON, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1, 0x2},
        {"raw button 1", false, BUTTON, 0, 1, 0x10},
        {"raw button 12", false, BUTTON, 11, 1, 0x8000},
        {"raw axis 2 down", false, AXIS, 1, 30000, 0x1},
        {"raw axis 1 at 20 %", false, AXIS, 0, -6553, 0},
        {"raw hat left", false, HAT, 0, SDL_HAT_LEFT, 0x2},
    };
    for (const Case& c : kCases) {
        SDL_Joystick* j = c.mapped ? g_mapped : g_raw;
        const int number = c.mapped ? g_mapped_number : g_raw_number;
        auto set = [&](int value) {
            if (c.control == BUTTON) SDL_JoystickSetVirtualButton(j, c.which, static_cast<Uint8>(value));
            if (c.control == AXIS) SDL_JoystickSetVirtualAxis(j, c.which, static_cast<Sint16>(value));
            if (c.control == HAT) SDL_JoystickSetVirtualHat(j, c.which, static_cast<Uint8>(value));
        };
        // Virtual devices take a new value at SDL's next joystick update,
        // which every read past the next millisecond does.
        auto settle = [] {
            SDL_Delay(2);
            ProcessMessage();
        };
        set(c.value);
        settle();
        EXPECT_EQ(ReadPadState(number), c.pad) << c.what;
        // The keyboard flag adds nothing while no key is down.
        EXPECT_EQ(ReadPadState(kPadKeyboard | number), c.pad) << c.what;
        set(0);
        settle();
        EXPECT_EQ(ReadPadState(number), 0) << c.what;
    }
    // A controller number beyond the devices found at start reads nothing.
    EXPECT_EQ(ReadPadState(4), 0);
}

// The window's names as a window list reads them: WM_NAME decoded by its
// own encoding, and _NET_WM_NAME as UTF-8.
std::string wm_name(Display* display, Window window) {
    XTextProperty text;
    std::string name;
    if (!XGetWMName(display, window, &text)) return name;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display, &text, &list, &count) == Success && count > 0)
        name = list[0];
    if (list) XFreeStringList(list);
    XFree(text.value);
    return name;
}

std::string net_wm_name(Display* display, Window window) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success && data)
        name.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return name;
}

TEST_F(LiveWindow, WindowListsReadTheCaption) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SdlMainWindow(), &info));
    Display* display = info.info.x11.display;
    // As the window opened, then after a change while it is open.
    EXPECT_EQ(wm_name(display, g_window_id), kCaptionUtf8);
    EXPECT_EQ(net_wm_name(display, g_window_id), kCaptionUtf8);
    const char kCp932[] = "TOLVARN \x83\x5e\x83\x43\x83\x67\x83\x8b";  // TOLVARN タイトル
    SetWindowCaption(kCp932);
    EXPECT_EQ(wm_name(display, g_window_id), "TOLVARN タイトル");
    EXPECT_EQ(net_wm_name(display, g_window_id), "TOLVARN タイトル");
    SetWindowCaption(kCaptionCp932);
}
