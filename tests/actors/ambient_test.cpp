// The weather of a map: streaks and splashes on maps of type 1, drifting
// motes on maps of type 2, nothing elsewhere; pieces that fade in and out
// and go, and a full object table that only thins the effect out.
#include <algorithm>

#include "actors/ambient.h"
#include "support/play_fixture.h"

namespace {

constexpr int kStreak = 0x20003c1, kSplash = 962, kMote = 0x2000388;

class AmbientTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_at(320, 224);
        sys_set(SYS_CAMERA_X, 100);
        sys_set(SYS_CAMERA_Y, 50);
    }
    static void set_effect(int effect) { prop_set(kMapLayerEffect, sys_get(SYS_MAP_LAYER), effect); }
    static int effects() { return static_cast<int>(objects_of_type(kEffectType).size()); }
};

}  // namespace

TEST_F(AmbientTest, StreaksAndSplashesLiveSixteenFramesEightAFrame) {
    set_effect(AMBIENT_STREAKS);
    frame();
    const std::vector<int> streaks = objects_with_sprite(kStreak);
    ASSERT_EQ(streaks.size(), 4u);
    EXPECT_EQ(objects_with_sprite(kSplash).size(), 4u);
    const int s = streaks[0];
    const int x0 = prop_get(P_X, s), y0 = prop_get(P_Y, s);
    // Over the screen seen from the camera; streaks start up to 128 above.
    EXPECT_GE(x0, 100);
    EXPECT_LT(x0, 100 + 640);
    EXPECT_GE(y0, 50 - 128);
    EXPECT_LT(y0, 50 + 480);
    for (int splash : objects_with_sprite(kSplash))
        EXPECT_TRUE(prop_get(P_FLAGS, splash) & static_cast<int>(kFlagAnimate));

    // Down 16 pixels a frame, fading in and out again, gone at age 16.
    const int serial = prop_get(P_SERIAL, s);
    int brightest = 0, last_alpha = -1, gone_at = 0;
    for (int f = 2; f <= 20 && !gone_at; ++f) {
        frame();
        if (prop_get(P_SERIAL, s) != serial || prop_get(P_TYPE, s) == 0) {
            gone_at = f;
            break;
        }
        EXPECT_EQ(prop_get(P_Y, s), y0 + 16 * (f - 1));
        last_alpha = prop_get(P_COLOUR, s) & 0xff;
        brightest = std::max(brightest, last_alpha);
    }
    EXPECT_GE(brightest, 224);
    EXPECT_EQ(last_alpha, 0);
    EXPECT_EQ(gone_at, 16);
    // From here on every frame's eight pieces replace the eight that go.
    const int steady = effects();
    EXPECT_EQ(steady, 8 * 15);  // about 128 at once
    frames(20);
    EXPECT_EQ(effects(), steady);
}

TEST_F(AmbientTest, MotesFillTheScreenAtTheStartThenComeFourAFrame) {
    // The map layer object's first two frames (ages 0 and 1) fill the
    // screen: 640 x 480 / 30720 = 10 motes each.
    set_effect(AMBIENT_MOTES);
    frame();
    EXPECT_EQ(effects(), 10);
    frame();
    EXPECT_EQ(effects(), 20);
    frame();
    EXPECT_EQ(effects(), 24);
    const int m = objects_with_sprite(kMote).back();
    EXPECT_GE(prop_get(P_SCALE, m), 100);
    EXPECT_LT(prop_get(P_SCALE, m), 300);
    // White, fading in from nothing.
    EXPECT_EQ(prop_get(P_COLOUR, m) & ~0xff, static_cast<int>(0xffffff00u));
    EXPECT_LE(prop_get(P_COLOUR, m) & 0xff, 8);
    // Alive 128 frames each: about 512 once the start's motes have gone.
    frames(200);
    EXPECT_EQ(effects(), 4 * 127);  // about 512 at once
    // The oldest is fading out, the newest fading in.
    const std::vector<int> all = objects_with_sprite(kMote);
    EXPECT_LT(prop_get(P_COLOUR, all.front()) & 0xff, 32);
    EXPECT_LT(prop_get(P_COLOUR, all.back()) & 0xff, 32);
}

TEST_F(AmbientTest, OtherMapsHaveNoWeatherAndAFullTableThinsItOut) {
    set_effect(AMBIENT_NONE);
    frames(5);
    EXPECT_EQ(effects(), 0);
    // Fill the table, then let the weather try for a while.
    while (spawn_effect(0, 0, 5, 1) > 0) {
    }
    const int full = effects();
    set_effect(AMBIENT_STREAKS);
    frames(3);
    EXPECT_LE(effects(), full);
}
