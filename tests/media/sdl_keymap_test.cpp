// The SDL keyboard's scan codes translated into the game's key codes.
#include <gtest/gtest.h>

#include <map>

#include "media/input.h"
#include "media/sdl/sdl_backend.h"

TEST(SdlKeyMap, NamedKeysAndNoCodeTwice) {
    const int kCases[][2] = {
        {SDL_SCANCODE_ESCAPE, KEY_ESCAPE}, {SDL_SCANCODE_RETURN, KEY_RETURN},
        {SDL_SCANCODE_Z, KEY_Z},           {SDL_SCANCODE_X, KEY_X},
        {SDL_SCANCODE_C, KEY_C},           {SDL_SCANCODE_A, KEY_A},
        {SDL_SCANCODE_S, KEY_S},           {SDL_SCANCODE_D, KEY_D},
        {SDL_SCANCODE_Q, KEY_Q},           {SDL_SCANCODE_W, KEY_W},
        {SDL_SCANCODE_SPACE, KEY_SPACE},   {SDL_SCANCODE_UP, KEY_UP},
        {SDL_SCANCODE_DOWN, KEY_DOWN},     {SDL_SCANCODE_LEFT, KEY_LEFT},
        {SDL_SCANCODE_RIGHT, KEY_RIGHT},   {SDL_SCANCODE_KP_2, KEY_NUMPAD2},
        {SDL_SCANCODE_KP_4, KEY_NUMPAD4},  {SDL_SCANCODE_KP_6, KEY_NUMPAD6},
        {SDL_SCANCODE_KP_8, KEY_NUMPAD8},  {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_RCTRL, 0x9D},        {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& c : kCases) EXPECT_EQ(SdlScancodeToKeyCode(c[0]), c[1]) << c[0];

    // Every key of the main block, function row, editing block and keypad
    // has a code, and no two keys share one (the ISO "#" key is the US
    // backslash key in another place of SDL's table).
    std::map<int, int> owner;
    int mapped = 0;
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        int code = SdlScancodeToKeyCode(sc);
        if (code == 0 || sc == SDL_SCANCODE_NONUSHASH) continue;
        ++mapped;
        EXPECT_TRUE(owner.emplace(code, sc).second) << "code " << code << " twice";
    }
    for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_KP_PERIOD; ++sc)
        EXPECT_NE(SdlScancodeToKeyCode(sc), 0) << "scan code " << sc;
    for (int sc = SDL_SCANCODE_LCTRL; sc <= SDL_SCANCODE_RGUI; ++sc)
        EXPECT_NE(SdlScancodeToKeyCode(sc), 0) << "scan code " << sc;
    EXPECT_GE(mapped, 110);
}
