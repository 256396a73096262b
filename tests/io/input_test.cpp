// The game input word: translation through the button assignment, held and
// pressed tests, and the key configuration's assignment rules.
#include <gtest/gtest.h>

#include <array>

#include "io/input.h"
#include "media/headless.h"
#include "media/input.h"
#include "media/window.h"
#include "world/config.h"

namespace {

// Short name for kUnassigned, so the value tables below stay readable.
constexpr int U = kUnassigned;

class InputTest : public testing::Test {
protected:
    // Starts every test from default settings with no keys or buttons held and one controller
    // attached. input_update runs twice so that both stored words are zero.
    // PressedOnlyOnTheFirstFrame shows that a press is reported only when the previous word lacks
    // the bit.
    void SetUp() override {
        config_defaults();
        HeadlessReleaseAll();
        HeadlessSetControllerCount(1);
        ASSERT_EQ(StartMediaLayer(), 0);
        input_update();
        input_update();
    }
    // Setting the controller count back to zero matters for the plain TEST cases, which run
    // without this fixture and would otherwise see a controller left over from an earlier test.
    void TearDown() override {
        EndMediaLayer();
        HeadlessReleaseAll();
        HeadlessSetControllerCount(0);
    }
};

}  // namespace

TEST_F(InputTest, DefaultAssignmentFromKeysAndController) {
    struct Case {
        int key, button, word;
    };
    // Each case holds a key, a button on controller 0 (zero meaning none) and the word expected.
    // KEY_S has no default assignment, so it expects 0.
    const Case kCases[] = {
        // what, values before, entry, raw input, values after, sound
        {KEY_Z, 0, GAME_SHOT},       {0, 1, GAME_SHOT},         {KEY_ESCAPE, 0, GAME_MENU},
        {0, 9, GAME_MENU},           {KEY_X, 0, GAME_SUBACTION}, {KEY_C, 0, GAME_DIRECTION},
        {KEY_S, 0, 0},               {KEY_UP, 0, GAME_UP},       {KEY_NUMPAD2, 0, GAME_DOWN},
    };
    for (const Case& c : kCases) {
        if (c.key) HeadlessSetKey(c.key, true);
        if (c.button) HeadlessSetButton(0, c.button, true);
        EXPECT_EQ(input_now(), c.word) << "key " << c.key << " button " << c.button;
        HeadlessReleaseAll();
    }
    // Opposite directions held together are both reported; neither cancels the other.
    HeadlessSetKey(KEY_LEFT, true);
    HeadlessSetKey(KEY_RIGHT, true);
    EXPECT_EQ(input_now(), GAME_LEFT | GAME_RIGHT);
}

// Value i goes on raw bit 0x10 << i, so each assignable value has its own button.
TEST(InputTranslate, EveryAssignableBitInItsOrder) {
    // Configuration values 5..13 each on a button of its own.
    for (int i = 0; i < 9; ++i) config_set(CFG_BUTTON_FIRST + i, 0x10 << i);
    // The game bits do not follow the raw order. Raw 0x400, the seventh value's button, gives
    // 0x1000, while 0x800 and 0x1000 give 0x400 and 0x800. The direction bits 0xf pass through
    // unchanged, and raw bits with no value give 0.
    const int kCases[][2] = {
        {0x10, 0x10},  {0x20, 0x20},   {0x40, 0x40},   {0x80, 0x80},
        {0x100, 0x100}, {0x200, 0x200}, {0x400, 0x1000}, {0x800, 0x400},
        {0x1000, 0x800}, {0x2000, 0},   {0xf, 0xf},     {0x40000000, 0},
    };
    for (const auto& c : kCases) EXPECT_EQ(input_translate(c[0]), c[1]) << std::hex << c[0];
    // A mask of several buttons answers to any of them.
    config_set(CFG_BUTTON_FIRST, 0x30);
    EXPECT_EQ(input_translate(0x20), 0x30);
    // This test edits the global configuration without a fixture, so the defaults are put back
    // before any later test runs.
    restore_default_buttons();
}

TEST_F(InputTest, PressedOnlyOnTheFirstFrame) {
    HeadlessSetKey(KEY_Z, true);
    input_update();
    EXPECT_TRUE(input_pressed(GAME_SHOT));
    EXPECT_TRUE(input_held(GAME_SHOT));
    input_update();
    EXPECT_FALSE(input_pressed(GAME_SHOT));
    EXPECT_TRUE(input_held(GAME_SHOT));
    // input_now reads afresh without moving the stored words.
    HeadlessSetKey(KEY_Z, false);
    // input_now reports the release at once, but input_held still answers from the stored word
    // until the next input_update.
    EXPECT_EQ(input_now(), 0);
    EXPECT_TRUE(input_held(GAME_SHOT));
    input_update();
    EXPECT_FALSE(input_held(GAME_SHOT));
    EXPECT_FALSE(input_pressed(GAME_SHOT));
}

// The media layer is restarted with no controller. Keyboard C then gives raw 0x40, the default
// DIRECTION button, and down gives 0x1, making 0x41.
TEST_F(InputTest, NoControllerLeavesTheKeyboard) {
    EndMediaLayer();
    HeadlessSetControllerCount(0);
    ASSERT_EQ(StartMediaLayer(), 0);
    HeadlessSetKey(KEY_C, true);
    HeadlessSetKey(KEY_DOWN, true);
    EXPECT_EQ(input_raw(), 0x41);
    EXPECT_EQ(input_now(), GAME_DIRECTION | GAME_DOWN);
}

using Values = std::array<int, 7>;
// Configuration values 5 to 11 in entry order: SHOT, SUBACTION, DIRECTION and MENU, then three
// values left unassigned.
const Values D = {16, 32, 64, 4096, U, U, U};  // the defaults

TEST(KeyAssign, Rules) {
    struct Case {
        const char* what;
        Values before;  // configuration values 5..11
        int entry, raw;
        Values after;
        int sound;
    };
    // Sound 1 marks an assignment or swap and 2 a clearing by right (raw 0x4). Sound 0 means
    // nothing changed: more than one button, a direction bit, an unassignable bit, the same
    // button, or an invalid entry. A clash swaps the two values, except where the cases show
    // DIRECTION sharing SHOT's button.
    const Case kCases[] = {
        // what, values before, entry, raw input, values after, sound
        {"swap", D, ASSIGN_SUBACTION, 0x10,
         {32, 16, 64, 4096, U, U, U}, 1},
        {"DIRECTION shares SHOT's", D, ASSIGN_DIRECTION, 0x10,
         {16, 32, 16, 4096, U, U, U}, 1},
        {"SHOT shares DIRECTION's", D, ASSIGN_SHOT, 0x40,
         {64, 32, 64, 4096, U, U, U}, 1},
        {"free button", D, ASSIGN_SNAPSHOT, 0x8000,
         {16, 32, 64, 4096, 0x8000, U, U}, 1},
        {"right clears", D, ASSIGN_SUBACTION, 0x4,
         {16, U, 64, 4096, U, U, U}, 2},
        {"right with a button clears", D, ASSIGN_MENU, 0x84,
         {16, 32, 64, U, U, U, U}, 2},
        {"right never clears SHOT", D, ASSIGN_SHOT, 0x4, D, 0},
        {"cleared already", D, ASSIGN_SNAPSHOT, 0x4, D, 0},
        {"two buttons", D, ASSIGN_SUBACTION, 0x30, D, 0},
        {"button 13", D, ASSIGN_SUBACTION, 0x10000, D, 0},
        {"direction only", D, ASSIGN_SUBACTION, 0x9, D, 0},
        {"button with a direction", D, ASSIGN_SUBACTION, 0x81, D, 0},
        {"same button", D, ASSIGN_SUBACTION, 0x20, D, 0},
        {"swap with value 11", {16, 32, 64, 4096, U, U, 0x800}, ASSIGN_SNAPSHOT, 0x800,
         {16, 32, 64, 4096, 0x800, U, U}, 1},
        {"tied SHOT moves MENU along", {16, 32, 64, 16, U, U, U}, ASSIGN_SHOT, 0x20,
         {32, 16, 64, 32, U, U, U}, 1},
        {"tied, DIRECTION takes SHOT's", {16, 32, 64, 16, U, U, U}, ASSIGN_DIRECTION, 0x10,
         {16, 32, 16, 64, U, U, U}, 1},
        {"tied without a clash", {16, 32, 64, 16, U, U, U}, ASSIGN_SHOT, 0x200,
         {0x200, 32, 64, 16, U, U, U}, 1},
        {"bad entry", D, 5, 0x200, D, 0},
    };
    for (const Case& c : kCases) {
        // Every case reloads its own starting values, since the case before it may have changed
        // them.
        for (int i = 0; i < 7; ++i) config_set(5 + i, c.before[i]);
        EXPECT_EQ(assign_button(c.entry, c.raw), c.sound) << c.what;
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(config_get(5 + i), c.after[i]) << c.what << ": value " << 5 + i;
    }
    // Restoring puts 5 to 11 back to D and also leaves 12 and 13 unassigned.
    restore_default_buttons();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(config_get(5 + i), D[i]);
    EXPECT_EQ(config_get(12), U);
    EXPECT_EQ(config_get(13), U);
}
