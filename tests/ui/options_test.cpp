// The options screen: values and arrows as drawn, the volumes heard at
// once, the key configuration opening over the list, and leaving through
// the real frame loop to the title or to a restart.
#include <sys/stat.h>

#include <vector>

#include "app/frame_loop.h"
#include "io/sound.h"
#include "support/sound_files.h"
#include "ui/options.h"
#include "ui/screen_fixture.h"

namespace {

// Where the options list stands on a 640 x 480 screen: (w/2 - 144, h/4 - 52).
constexpr int kListX = 176;
constexpr int kListY = 68;
constexpr int kRate = kHeadlessAudioRate;

int row_y(int entry) { return kListY + 16 * entry; }

class OptionsTest : public ScreenTest {
protected:
    static void SetUpTestSuite() {
        // Track 0: a steady tone, so the mix tells the music's volume.
        mkdir("dat", 0755);
        testsound::write_file("dat/tolvbgm00.ogg",
                              testsound::ogg_bytes(kRate, 2, testsound::sine(kRate, 440.0, 0.5, kRate * 2)));
    }
    void SetUp() override {
        ScreenTest::SetUp();
        slot = scene_setup(SCENE_OPTIONS);
        ASSERT_GE(slot, 0);
        frame();
    }
    void TearDown() override {
        stop_music();
        ScreenTest::TearDown();
    }
    void put_cursor(int entry) {
        prop_set(MP_CURSOR, slot, entry);
        frame();
    }
    int slot = -1;
};

double music_loudness() {
    std::vector<int16_t> out(2 * 2000);
    EXPECT_EQ(HeadlessMixAudio(out.data(), 2000), 2000);
    return testsound::loudness(out, 0, 2000);
}

}  // namespace

TEST_F(OptionsTest, ArrowsAreDimmedWhereNoStepIsLeft) {
    constexpr int kBright = static_cast<int>(0xffff7fffu);
    constexpr int kDim = 0x3f3f3fff;
    struct Case {
        int entry, config, value, label, left, right;
    } cases[] = {
        {OPT_SCREEN_MODE, CFG_SCREEN_MODE, 2, 118, kBright, kDim},    // WINDOWMODE
        {OPT_SCREEN_MODE, CFG_SCREEN_MODE, 0, 116, kDim, kBright},    // FULLSCREEN
        {OPT_WINDOW_SIZE, CFG_WINDOW_SIZE, 7, 231, kBright, kDim},    // "1920 1200"
        {OPT_WINDOW_SIZE, CFG_WINDOW_SIZE, 3, 227, kBright, kBright}, // "1024 768"
        {OPT_TUTORIAL, CFG_TUTORIAL_OFF, 1, 87, kBright, kDim},       // OFF
        // A damaged file's value shows and steps as the nearest legal one.
        {OPT_FRAME_RATE, CFG_DRAW_RATE, 57, 123, kBright, kDim},      // 20FPS
    };
    for (const Case& c : cases) {
        config_set(c.config, c.value);
        put_cursor(c.entry);
        const int y = row_y(c.entry);
        const DrawEntry* label = queued(DRAW_TEXT, c.label + 1, kListX + 160, y);
        ASSERT_NE(label, nullptr) << c.entry << " " << c.value;
        EXPECT_EQ(label->colour, static_cast<int>(0xffcf7fffu));
        const DrawEntry* left = queued(DRAW_SPRITE, 540, kListX + 144, y);
        const DrawEntry* right = queued(DRAW_SPRITE, 542, kListX + 276, y);
        ASSERT_TRUE(left && right) << c.entry << " " << c.value;
        EXPECT_EQ(left->colour, c.left) << c.entry << " " << c.value;
        EXPECT_EQ(right->colour, c.right) << c.entry << " " << c.value;
    }
    // Arrows only on the cursor entry.
    put_cursor(OPT_EXIT);
    EXPECT_EQ(queued(DRAW_SPRITE, 540, kListX + 144, row_y(OPT_SCREEN_MODE)), nullptr);
}

TEST_F(OptionsTest, FogLevelShowsDigitAndBarsVolumesANumberAndAGauge) {
    config_set(CFG_FOG_LEVEL, 3);
    config_set(CFG_SE_VOLUME, 42);
    put_cursor(OPT_FOG_LEVEL);
    const int fog = row_y(OPT_FOG_LEVEL);
    const DrawEntry* digit = queued(DRAW_NUMBER, 1, kListX + 160, fog);
    ASSERT_NE(digit, nullptr);
    EXPECT_EQ(digit->value, 3);
    for (int j = 0; j < 4; ++j) {
        const DrawEntry* bar = queued(DRAW_SPRITE, 542, kListX + 176 + 8 * j, fog);
        if (j == 3) {
            EXPECT_EQ(bar, nullptr);
            continue;
        }
        ASSERT_NE(bar, nullptr) << j;
        EXPECT_EQ(bar->colour, static_cast<int>(0xffff7fffu));  // the cursor entry
    }
    const int se = row_y(OPT_VOLUME_SE);
    const DrawEntry* number = queued(DRAW_NUMBER, 1, kListX + 256, se);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->value, 42);
    EXPECT_EQ(number->x2, 3);
    // The gauge: a level bar v pixels long over a black box.
    const DrawEntry* level = queued(DRAW_STRETCHED, 2, kListX + 158, se + 3);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->x2, kListX + 158 + 42);
    EXPECT_EQ(level->colour, static_cast<int>(0xffcf7fffu));
    const DrawEntry* box = queued(DRAW_STRETCHED, 2, kListX + 157, se + 1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->colour, 0x000000ff);
}

TEST_F(OptionsTest, VolumeBgmStopsAtBothEndsAndTheMusicFollowsEachStep) {
    sound_load_all();
    ASSERT_GE(music_track_handle(0), 0);
    config_set(CFG_MUSIC_VOLUME, 98);
    sound_apply_volumes();
    change_music(0);
    put_cursor(OPT_VOLUME_BGM);
    double before = music_loudness();
    for (int expected : {99, 100}) {
        press(KEY_RIGHT);
        EXPECT_EQ(config_get(CFG_MUSIC_VOLUME), expected);
        double now = music_loudness();
        // One step is one decibel.
        EXPECT_NEAR(before / now, 0.891, 0.02) << expected;
        before = now;
    }
    press(KEY_RIGHT);
    EXPECT_EQ(config_get(CFG_MUSIC_VOLUME), 100);
    EXPECT_NEAR(music_loudness() / before, 1.0, 0.01);

    config_set(CFG_MUSIC_VOLUME, 1);
    press(KEY_LEFT);
    EXPECT_EQ(config_get(CFG_MUSIC_VOLUME), 0);
    EXPECT_EQ(music_loudness(), 0.0);
    press(KEY_LEFT);
    EXPECT_EQ(config_get(CFG_MUSIC_VOLUME), 0);
    // Only the entry under the cursor steps.
    EXPECT_EQ(config_get(CFG_SE_VOLUME), 90);
}

TEST_F(OptionsTest, KeyAssignOpensOverTheListWhichSlidesUpAndBack) {
    put_cursor(OPT_KEY_ASSIGN);
    press(KEY_Z);
    const int keys = active_menu();
    ASSERT_NE(keys, slot);
    EXPECT_EQ(prop_get(P_TYPE, keys), 0x10000004);
    EXPECT_EQ(prop_get(P_X, keys), kListX + 144);
    EXPECT_EQ(prop_get(P_Y, keys), kListY - 32 + 176);
    EXPECT_EQ(prop_get(P_PARENT, keys), slot);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(prop_get(P_Z, slot), 32);
    // While the key configuration is on top the options take no input.
    press(KEY_DOWN);
    EXPECT_EQ(prop_get(MP_CURSOR, slot), OPT_KEY_ASSIGN);
    frame({KEY_LEFT});  // closes the key configuration
    EXPECT_EQ(active_menu(), slot);
    frame();
    EXPECT_EQ(prop_get(P_Z, slot), 28);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(prop_get(P_Z, slot), 0);
    EXPECT_EQ(prop_get(MP_CURSOR, slot), OPT_KEY_ASSIGN);
}

namespace {

// Leaving through the real frame loop: one key pressed every four passes
// (held two, released two), the clock and the presented passes watched.
struct LoopRun {
    std::vector<int> keys;
    int passes = 0;
    uint32_t longest_pass_ms = 0;
    uint32_t last_clock = 0;
};
LoopRun* g_run = nullptr;

bool loop_hook(int) {
    LoopRun& r = *g_run;
    HeadlessAdvanceClock(1);
    const uint32_t now = MillisecondClock();
    if (r.passes > 0 && now - r.last_clock > r.longest_pass_ms) r.longest_pass_ms = now - r.last_clock;
    r.last_clock = now;
    const int k = r.passes / 4;
    HeadlessReleaseAll();
    if (r.passes % 4 < 2 && k < static_cast<int>(r.keys.size())) HeadlessSetKey(r.keys[k], true);
    ++r.passes;
    return r.passes < 400;
}

}  // namespace

TEST_F(OptionsTest, LeavingSavesAndRestartsOnlyForWindowSettings) {
    sound_load_all();
    struct Case {
        const char* what;
        std::vector<int> keys;  // from EXIT, ending with the leaving press
        int config, expected;
        bool restart;
    } cases[] = {
        {"screen mode", {KEY_DOWN, KEY_LEFT, KEY_UP, KEY_Z}, CFG_SCREEN_MODE, 1, true},
        {"window size", {KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_UP, KEY_UP, KEY_Z}, CFG_WINDOW_SIZE, 2, true},
        {"window size and back", {KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_LEFT, KEY_UP, KEY_UP, KEY_X},
         CFG_WINDOW_SIZE, 1, false},
        {"colour mode", {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_UP, KEY_UP, KEY_UP, KEY_Z},
         CFG_COLOUR_DEPTH, 1, true},
        {"frame control", {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_LEFT, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_Z},
         CFG_FRAME_PACING, 0, true},
        // Up from EXIT wraps to KEYASSIGN, where cancel leaves too.
        {"frame rate", {KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_DOWN,
                        KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_Z},
         CFG_DRAW_RATE, 1, false},
        {"fog level", {KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_LEFT, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_X},
         CFG_FOG_LEVEL, 1, false},
        {"tutorial", {KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_X},
         CFG_TUTORIAL_OFF, 1, false},
        {"volume bgm", {KEY_UP, KEY_UP, KEY_UP, KEY_LEFT, KEY_LEFT, KEY_DOWN, KEY_DOWN, KEY_X}, CFG_MUSIC_VOLUME, 93,
         false},
        // Confirm and cancel on a value entry do not leave.
        {"volume se", {KEY_UP, KEY_UP, KEY_RIGHT, KEY_Z, KEY_X, KEY_DOWN, KEY_DOWN, KEY_Z}, CFG_SE_VOLUME, 91, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        config_defaults();
        config_set(CFG_SCREEN_MODE, 2);
        std::remove("tolvarn.sav");
        ASSERT_GE(scene_setup(SCENE_OPTIONS), 0);
        config_set(CFG_MODE_BITS, 8);  // leaving to the title writes 0 here
        change_music(0);
        LoopRun run;
        run.keys = c.keys;
        g_run = &run;
        set_frame_pass_hook(loop_hook);
        const int result = frame_loop();
        set_frame_pass_hook(nullptr);
        EXPECT_LT(run.passes, 400);
        EXPECT_EQ(config_get(c.config), c.expected);
        EXPECT_EQ(saved_value(c.config), c.expected);
        if (c.restart) {
            EXPECT_EQ(result, SCENE_RESTART);
            EXPECT_EQ(current_music(), -1);
            // A second of waiting before the restart, the window kept alive.
            EXPECT_GE(run.longest_pass_ms, 1000u);
        } else {
            EXPECT_EQ(result, SCENE_TITLE);
            EXPECT_EQ(current_music(), 0);
            EXPECT_LT(run.longest_pass_ms, 100u);
        }
        stop_music();
    }
}
