// The loading animation: its 16 ms pacing, its picture and the hold of at
// least 60 steps while the sprite sheets load.
#include <gtest/gtest.h>

#include "app/app.h"
#include "media/headless.h"
#include "media/window.h"
#include "support/presented_frame.h"
#include "world/config.h"
#include "world/screen.h"

TEST(LoadingScreenIsolated, StepsEvery16MsDrawsTheBarWaveAndHoldsForSixtySteps) {
    config_defaults();
    config_set(CFG_SCREEN_MODE, 2);
    config_set(CFG_WINDOW_SIZE, 1);
    config_set(CFG_FRAME_PACING, 1);  // timer pacing: presenting takes no time
    ASSERT_EQ(config_save(), 4096);
    HeadlessClearAnswers();
    HeadlessSetClock(1000);
    ASSERT_EQ(game_init(), 0);
    // The first step drew; the second came at once and drew nothing.
    EXPECT_EQ(loading_steps_drawn(), 1);
    HeadlessAdvanceClock(15);
    loading_screen_step();
    EXPECT_EQ(loading_steps_drawn(), 1);
    HeadlessAdvanceClock(1);
    loading_screen_step();
    EXPECT_EQ(loading_steps_drawn(), 2);

    // Past 32 steps the wave is drawn at full strength: bar i covers
    // x = 4i, 4i + 1 down to the bottom row; the gaps stay white.
    for (int i = 0; i < 40; ++i) {
        HeadlessAdvanceClock(16);
        loading_screen_step();
    }
    EXPECT_EQ(loading_steps_drawn(), 42);
    EXPECT_EQ(presented_pixel(4, 479), 0u);
    EXPECT_EQ(presented_pixel(65, 479), 0u);
    EXPECT_EQ(presented_pixel(6, 479), 0xffffffu);
    EXPECT_EQ(presented_pixel(2, 479), 0xffffffu);
    EXPECT_EQ(presented_pixel(68, 479), 0xffffffu);
    EXPECT_EQ(presented_pixel(320, 479), 0xffffffu);

    load_resources();
    EXPECT_GE(loading_steps_drawn(), 60);
    EndMediaLayer();
}
