// Keyboard and controller state on the headless backend: the pad word,
// the stick's dead zone, key reads and the once-per-millisecond refresh.
#include <gtest/gtest.h>

#include "media/headless.h"
#include "media/input.h"
#include "media/media_local.h"
#include "media/window.h"

namespace {

class PadTest : public testing::Test {
protected:
    void start(int controllers) {
        HeadlessReleaseAll();
        HeadlessSetControllerCount(controllers);
        ASSERT_EQ(StartMediaLayer(), 0);
    }
    void TearDown() override {
        EndMediaLayer();
        HeadlessReleaseAll();
        HeadlessSetControllerCount(0);
    }
};

struct KeyBit {
    int key;
    int bit;
};

// The keyboard column of the pad word, every key of it.
const KeyBit kKeyBits[] = {
    {KEY_DOWN, 0x1},     {KEY_NUMPAD2, 0x1},  {KEY_LEFT, 0x2},  {KEY_NUMPAD4, 0x2},
    {KEY_RIGHT, 0x4},    {KEY_NUMPAD6, 0x4},  {KEY_UP, 0x8},    {KEY_NUMPAD8, 0x8},
    {KEY_Z, 0x10},       {KEY_X, 0x20},       {KEY_C, 0x40},    {KEY_A, 0x80},
    {KEY_S, 0x100},      {KEY_D, 0x200},      {KEY_Q, 0x400},   {KEY_W, 0x800},
    {KEY_ESCAPE, 0x1000}, {KEY_SPACE, 0x2000}, {KEY_RETURN, 0},  {0x2F /* V */, 0},
};

}  // namespace

TEST_F(PadTest, KeyboardColumnWithoutControllers) {
    start(0);
    for (const KeyBit& k : kKeyBits) {
        HeadlessSetKey(k.key, true);
        EXPECT_EQ(ReadPadState(kPadKeyboard | 1), k.bit) << "key " << k.key;
        EXPECT_EQ(IsKeyDown(k.key), 1);
        // Controller sources without the keyboard flag see nothing.
        EXPECT_EQ(ReadPadState(1), 0);
        EXPECT_EQ(ReadPadState(2), 0);
        HeadlessSetKey(k.key, false);
        EXPECT_EQ(IsKeyDown(k.key), 0);
    }
    HeadlessSetKey(KEY_LEFT, true);
    HeadlessSetKey(KEY_RIGHT, true);
    EXPECT_EQ(ReadPadState(kPadKeyboard | 1), 0x6);
    EXPECT_EQ(IsKeyDown(-1), 0);
    EXPECT_EQ(IsKeyDown(256), 0);
}

TEST_F(PadTest, ControllerButtonsAndSources) {
    start(2);
    const int kButtonBits[][2] = {{1, 0x10}, {2, 0x20}, {9, 0x1000}, {10, 0x2000},
                                  {11, 0x4000}, {12, 0x8000}, {24, 0x8000000}};
    for (const auto& b : kButtonBits) {
        HeadlessSetButton(1, b[0], true);
        EXPECT_EQ(ReadPadState(2), b[1]) << "button " << b[0];
        EXPECT_EQ(ReadPadState(kPadKeyboard | 1), 0);  // controller 1 idle
        HeadlessSetButton(1, b[0], false);
    }
    // Escape and button 9 land on the same bit.
    HeadlessSetButton(0, 9, true);
    HeadlessSetKey(KEY_ESCAPE, true);
    EXPECT_EQ(ReadPadState(kPadKeyboard | 1), 0x1000);
    EXPECT_EQ(ReadPadState(1), 0x1000);
    // A controller that was not there at start gives nothing.
    HeadlessSetButton(2, 1, true);
    EXPECT_EQ(ReadPadState(3), 0);
    HeadlessSetControllerCount(3);  // counted at the next start only
    EXPECT_EQ(ReadPadState(3), 0);
}

TEST_F(PadTest, StickDeadZoneAndDirections) {
    start(1);
    struct StickCase {
        int x, y, bits;
    };
    const StickCase kCases[] = {
        {32767, 32767, 0},
        {39320, 26214, 0},      // 20 % right and up: centred
        {42598, 32767, 0x4},    // 30 % right
        {22937, 32767, 0x2},    // 30 % left
        {32767, 65535, 0x1},    // down
        {32767, 0, 0x8},        // up
        {0, 65535, 0x3},        // down left
    };
    for (const StickCase& c : kCases) {
        HeadlessSetStick(0, c.x, c.y);
        EXPECT_EQ(ReadPadState(1), c.bits) << c.x << "," << c.y;
    }
}

TEST(AxisScale, MiddleQuarterReadsZero) {
    const int kCases[][2] = {{0, -1000},    {12288, -500}, {24575, 0}, {24576, 0}, {32767, 0},
                             {40960, 0},    {40961, 0},    {53248, 500}, {65535, 999},
                             {-7, -1000},   {70000, 999}};
    for (const auto& c : kCases) EXPECT_EQ(ScaleAxisPosition(c[0]), c[1]) << c[0];
}

TEST_F(PadTest, DeviceReadAtMostOncePerMillisecond) {
    start(0);
    HeadlessSetClock(5000);
    ReadPadState(kPadKeyboard | 1);
    int reads = HeadlessKeyboardReadCount();
    for (int i = 0; i < 5; ++i) IsKeyDown(KEY_Z);
    EXPECT_EQ(HeadlessKeyboardReadCount(), reads);
    HeadlessAdvanceClock(1);
    IsKeyDown(KEY_Z);
    EXPECT_EQ(HeadlessKeyboardReadCount(), reads + 1);
    // New data is read at once, within the same millisecond.
    HeadlessSetKey(KEY_Z, true);
    EXPECT_EQ(IsKeyDown(KEY_Z), 1);
    EXPECT_EQ(HeadlessKeyboardReadCount(), reads + 2);
}

TEST_F(PadTest, LostKeyboardIsReadAgainOnceThenKeepsItsState) {
    start(0);
    HeadlessSetKey(KEY_X, true);
    EXPECT_EQ(IsKeyDown(KEY_X), 1);
    HeadlessSetKey(KEY_X, false);
    HeadlessFailKeyboardReads(1);
    EXPECT_EQ(IsKeyDown(KEY_X), 0);  // second read after taking it back
    HeadlessSetKey(KEY_X, true);
    HeadlessFailKeyboardReads(2);
    EXPECT_EQ(IsKeyDown(KEY_X), 0);  // both failed: the old state stays
    EXPECT_EQ(IsKeyDown(KEY_X), 1);
}

TEST_F(PadTest, MousePositionIsClampedToTheScreen) {
    start(0);
    const int kCases[][4] = {{100, 200, 100, 200}, {-5, 700, 0, 479}, {900, -1, 639, 0}};
    for (const auto& c : kCases) {
        EXPECT_EQ(SetMousePosition(c[0], c[1]), 0);
        int x, y;
        HeadlessMousePosition(&x, &y);
        EXPECT_EQ(x, c[2]);
        EXPECT_EQ(y, c[3]);
    }
}

TEST(PadClosed, NothingBeforeStart) {
    HeadlessSetKey(KEY_Z, true);
    EXPECT_EQ(ReadPadState(kPadKeyboard | 1), 0);
    EXPECT_EQ(IsKeyDown(KEY_Z), 0);
    HeadlessReleaseAll();
}
