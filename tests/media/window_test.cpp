// Window settings, the closed flag and the waits on the headless backend.
#include <gtest/gtest.h>

#include "media/headless.h"
#include "media/window.h"

TEST(ScreenMode, RefusesBadModesAndKeepsFields) {
    EXPECT_EQ(SetScreenMode(0, 480, 32, 60), -1);
    EXPECT_EQ(SetScreenMode(640, 0, 32, 60), -1);
    EXPECT_EQ(SetScreenMode(640, 480, 24, 60), -1);
    EXPECT_EQ(SetScreenMode(800, 600, 16, 60), 0);
    EXPECT_EQ(SetScreenMode(-1, -1, 32, -1), 0);
    EXPECT_EQ(GetScreenWidth(), 800);
    EXPECT_EQ(GetScreenHeight(), 600);
    EXPECT_EQ(GetScreenBits(), 32);
    EXPECT_EQ(SetScreenMode(640, 480, 32, 60), 0);
}

TEST(ClosedFlag, EndsWaitsAndStaysSet) {
    ASSERT_EQ(StartMediaLayer(), 0);
    EXPECT_EQ(ProcessMessage(), 0);
    HeadlessSetClock(1000);
    WaitMilliseconds(50);
    EXPECT_EQ(MillisecondClock(), 1050u);
    HeadlessRequestClose();
    uint32_t before = MillisecondClock();
    WaitMilliseconds(1000);
    EXPECT_EQ(MillisecondClock(), before);  // returned at once
    EXPECT_EQ(ProcessMessage(), -1);
    EXPECT_EQ(ProcessMessage(), -1);
    EXPECT_EQ(WaitVerticalBlank(3), -1);
    EndMediaLayer();
}

TEST(Present, KeepsTheFrameAndCountsIt) {
    ASSERT_EQ(StartMediaLayer(), 0);
    uint64_t before = PresentedFrameCount();
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(PresentedFrameCount(), before + 1);
    const uint32_t* px;
    int w, h, pitch;
    ASSERT_TRUE(HeadlessPresentedFrame(&px, &w, &h, &pitch));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EndMediaLayer();
    EXPECT_EQ(PresentFrame(), -1);
}

TEST(Clock, WrapsAsThirtyTwoBits) {
    HeadlessSetClock(0xfffffff0u);
    uint32_t a = MillisecondClock();
    HeadlessAdvanceClock(0x20);
    EXPECT_EQ(MillisecondClock() - a, 0x20u);
    EXPECT_EQ(MillisecondClock(), 0x10u);
}

TEST(VerticalBlank, CountZeroWaitsOnlyUntilTheDisplayIsInABlank) {
    // At 60 Hz the headless display's refreshes begin in the milliseconds
    // 34, 50, 67, ...; a blank lasts the millisecond its refresh begins in.
    ASSERT_EQ(StartMediaLayer(), 0);
    struct Case {
        uint32_t start;
        int count;
        uint32_t end;
    } cases[] = {
        {34, 0, 34},  // in a blank: at once
        {35, 0, 50},  // until the next blank begins
        {34, 1, 50},  // out of the blank, then to the next
        {35, 1, 50},
        {35, 2, 67},
    };
    for (const Case& c : cases) {
        HeadlessSetClock(c.start);
        EXPECT_EQ(WaitVerticalBlank(c.count), 0);
        EXPECT_EQ(MillisecondClock(), c.end) << c.start << " " << c.count;
    }
    // A flip with the wait on shows the frame at the next refresh, even
    // from inside a blank, and then rests 1 ms.
    SetVSyncWait(1);
    HeadlessSetClock(34);
    PresentFrame();
    EXPECT_EQ(MillisecondClock(), 51u);
    SetVSyncWait(0);
    EndMediaLayer();
}
