/** @file input.cpp
 * Translation of keys and controllers into the game input word, and the
 * current and previous words the game's held and pressed tests read.
 */
#include "io/input.h"

#include "media/input.h"
#include "world/config.h"

namespace {

/// One assignable game bit and the configuration value holding its mask.
struct GameButton {
    int config;
    int bit;
};

// In the order the translation tests them.
constexpr int kGameButtonCount = 9;
const GameButton kGameButtons[] = {
    {5, GAME_SHOT},       // SHOT
    {6, GAME_SUBACTION},  // SUBACTION
    {7, GAME_DIRECTION},  // DIRECTION
    {8, GAME_MENU},       // MENU
    {9, GAME_SNAPSHOT},   // SNAPSHOT
    {10, GAME_EXTRA1},    // no label
    {13, GAME_EXTRA3},    // no label
    {12, GAME_EXTRA2},    // no label
    {11, GAME_CONFIRM},   // menu confirm
};
static_assert(sizeof kGameButtons / sizeof kGameButtons[0] == kGameButtonCount);

struct InputState {
    int current = 0;
    int previous = 0;
};

InputState g_input;

}  // namespace

int input_raw() {
    return ReadPadState(kPadKeyboard | 1) | ReadPadState(2) | ReadPadState(3) | ReadPadState(4);
}

int input_translate(int raw) {
    int word = raw & 0xf;
    for (const GameButton& b : kGameButtons)
        if (raw & config_get(b.config)) word |= b.bit;
    return word;
}

int input_now() { return input_translate(input_raw()); }

void input_update() {
    g_input.previous = g_input.current;
    g_input.current = input_now();
}

bool input_held(int mask) { return (g_input.current & mask) != 0; }

bool input_pressed(int mask) { return (g_input.previous & mask) == 0 && (g_input.current & mask) != 0; }
