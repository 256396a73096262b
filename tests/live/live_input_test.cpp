/** @file live_input_test.cpp
 * The real game window under an X server: synthetic key presses sent with
 * xdotool reach the key state, the pad word and the game input word, and
 * the mouse cursor lands where the game puts it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/config.h"
#include "io/input.h"
#include "media/input.h"
#include "media/sdl/sdl_backend.h"
#include "media/window.h"

// Last: the X11 headers behind it define macros (None, Bool) that clash
// with names in the headers above.
#include <SDL_syswm.h>

namespace {

unsigned long g_window_id = 0;

bool xdotool(const std::string& args) {
    std::string command = "xdotool " + args;
    return std::system(command.c_str()) == 0;
}

// Pumps the window's events until check() holds, for at most two seconds.
template <class Check>
bool wait_for(Check check) {
    uint32_t start = MillisecondClock();
    while (MillisecondClock() - start < 2000) {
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
        ASSERT_EQ(SetScreenMode(640, 480, 32, 60), 0);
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
    static void TearDownTestSuite() { EndMediaLayer(); }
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
