// The sound and music manager over generated sound files: the repeat guard,
// the fallback to Ogg effects, track changes, fades, loop points, volumes
// and the music duck, heard through the headless audio output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <string>

#include "app/kind_registry.h"
#include "io/input.h"
#include "io/sound.h"
#include "media/headless.h"
#include "media/sound.h"
#include "media/window.h"
#include "support/sound_files.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"
#include "world/screen.h"

using testsound::loudness;

namespace {

constexpr int kRate = kHeadlessAudioRate;

std::vector<int16_t> mix(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    EXPECT_EQ(HeadlessMixAudio(out.data(), frames), frames);
    return out;
}

std::string dc_wav(int value, int frames) {
    return testsound::wav_bytes(kRate, 2, std::vector<int16_t>(static_cast<size_t>(frames) * 2,
                                                               static_cast<int16_t>(value)));
}

// A track that is quiet until `loud_from` seconds and then plays a tone to
// its end, so the mix tells where in the track a play is.
std::string track_ogg(double seconds, double loud_from) {
    size_t frames = static_cast<size_t>(seconds * kRate);
    std::vector<float> samples = testsound::sine(kRate, 440.0, 0.5, frames);
    for (size_t i = 0; i < static_cast<size_t>(loud_from * kRate) * 2; ++i) samples[i] = 0.0f;
    return testsound::ogg_bytes(kRate, 2, samples);
}

void frames(int n) {
    for (int i = 0; i < n; ++i) sound_frame();
}

bool loud(const std::vector<int16_t>& mix, double from_s, double to_s) {
    return loudness(mix, static_cast<size_t>(from_s * kRate), static_cast<size_t>(to_s * kRate)) > 3000;
}

// The data directory of these tests: effect 1 and 21 as WAV, effect 2 only
// as Ogg, no effect 3; track 0 (loop point 1.7 s) and track 1 (plays once)
// built to show their positions, track 2 a plain tone.
class SoundManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        mkdir("dat", 0755);
        mkdir("dat/tolv3", 0755);
        testsound::write_file("dat/tolv3/se01.wav", dc_wav(1000, kRate));
        testsound::write_file("dat/tolv3/se21.wav", dc_wav(10, kRate / 2));
        testsound::write_file("dat/tolv3/se02.ogg", testsound::ogg_bytes(kRate, 2, testsound::sine(kRate, 300, 0.5, 4000)));
        testsound::write_file("dat/tolvbgm00.ogg", track_ogg(2.0, 1.7));
        testsound::write_file("dat/tolvbgm01.ogg", track_ogg(1.0, 0.5));
        testsound::write_file("dat/tolvbgm02.ogg", track_ogg(1.0, 0.0));
    }
    void SetUp() override {
        SetScreenMode(64, 48, 32, 60);
        ASSERT_EQ(StartMediaLayer(), 0);
        config_set(CFG_MUSIC_VOLUME, 100);
        config_set(CFG_SE_VOLUME, 100);
        sound_load_all();
        // As at start-up: the update cycle ducks the music through these.
        connect_world_hooks();
    }
    void TearDown() override {
        stop_music();
        EndMediaLayer();
        SetScreenMode(640, 480, 32, 60);
    }
};

}  // namespace

int g_progress_steps = 0;

TEST_F(SoundManagerTest, LoadingStepsOncePerTrack) {
    g_progress_steps = 0;
    set_load_progress_hook([] { ++g_progress_steps; });
    sound_load_all();
    set_load_progress_hook(nullptr);
    EXPECT_EQ(g_progress_steps, kMusicTrackCount);
}

TEST_F(SoundManagerTest, LoadsEffectsWithOggFallbackAndTracks) {
    EXPECT_GE(sound_effect_handle(1), 0);
    EXPECT_GE(sound_effect_handle(2), 0);  // from se02.ogg
    EXPECT_EQ(sound_effect_handle(3), -1);
    EXPECT_GE(music_track_handle(0), 0);
    EXPECT_EQ(music_track_handle(3), -1);
    EXPECT_EQ(current_music(), -1);
    // A missing effect is silent and harmless.
    play_se(3);
    EXPECT_FALSE(se_playing(3));
    EXPECT_EQ(loudness(mix(100), 0, 100), 0.0);
}

TEST_F(SoundManagerTest, RepeatGuardSwallowsPlaysWithinThreeFrames) {
    play_se(1);
    EXPECT_TRUE(se_playing(1));
    EXPECT_EQ(mix(10)[0], 1000);
    frames(3);
    play_se(1);                   // within 3 frames: nothing
    EXPECT_EQ(mix(10)[0], 1000);  // still one voice
    frames(1);
    play_se(1);                   // after 4: plays again
    EXPECT_EQ(mix(10)[0], 2000);
    stop_all_se();
    EXPECT_FALSE(se_playing(1));
    EXPECT_EQ(mix(10)[0], 0);
}

TEST_F(SoundManagerTest, EffectVolumeFollowsTheOption) {
    struct Case {
        int option;
        int expected;
    } cases[] = {{100, 1000}, {90, 316}, {50, 3}, {0, 0},
                 // A damaged configuration file: the nearest legal volume.
                 {1479886676, 1000}, {-7, 0}};
    for (const Case& c : cases) {
        config_set(CFG_SE_VOLUME, c.option);
        sound_apply_volumes();
        play_se(1);
        EXPECT_NEAR(mix(10)[0], c.expected, 1) << c.option;
        stop_all_se();
        frames(4);
    }
}

TEST_F(SoundManagerTest, ChangingToTheCurrentTrackDoesNotRestartIt) {
    change_music(1);
    EXPECT_EQ(current_music(), 1);
    std::vector<int16_t> first = mix(kRate * 6 / 10);  // into the loud half
    EXPECT_FALSE(loud(first, 0.05, 0.45));
    change_music(1);
    request_music(1);
    EXPECT_TRUE(loud(mix(kRate / 5), 0.0, 0.2));  // a restart would be quiet
    // After a fade-out it is still the current track: no restart either.
    fade_out_music();
    change_music(1);
    EXPECT_EQ(music_track_step(1), -1);
}

TEST_F(SoundManagerTest, TrackWithoutLoopPointEndsByItself) {
    change_music(1);
    for (int i = 0; i < 90; ++i) {  // 1.5 s of frames
        mix(kRate / 60);
        sound_frame();
    }
    EXPECT_EQ(IsSoundPlaying(music_track_handle(1)), 0);
    EXPECT_EQ(current_music(), 1);
    EXPECT_EQ(loudness(mix(kRate / 2), 0, kRate / 2), 0.0);
}

TEST_F(SoundManagerTest, LoopedTrackReturnsToItsLoopPoint) {
    request_music(0);  // loop point 1.7 s: the tone again after the end
    std::vector<int16_t> out = mix(kRate * 25 / 10);
    EXPECT_FALSE(loud(out, 0.1, 1.6));
    EXPECT_TRUE(loud(out, 1.75, 1.95));
    EXPECT_TRUE(loud(out, 2.05, 2.45));
    EXPECT_EQ(IsSoundPlaying(music_track_handle(0)), 1);
}

namespace {

// The first broken rule of the manager, "" when it keeps them all.
std::string sound_fault() {
    TableCheck check;
    check_sound_manager(&check);
    return check.first;
}

}  // namespace

TEST_F(SoundManagerTest, NewTrackFadesTheOldOneOut) {
    change_music(0);
    change_music(2);
    EXPECT_EQ(sound_fault(), "");
    EXPECT_EQ(current_music(), 2);
    EXPECT_EQ(music_track_step(0), -1);
    EXPECT_EQ(music_track_step(2), 1);
    frames(99);
    EXPECT_EQ(music_track_level(0), 1);
    EXPECT_EQ(IsSoundPlaying(music_track_handle(0)), 1);
    EXPECT_EQ(music_track_level(2), 100);
    frames(1);
    EXPECT_EQ(music_track_level(0), 0);
    EXPECT_EQ(IsSoundPlaying(music_track_handle(0)), 0);
    change_music(-1);
    EXPECT_EQ(current_music(), -1);
    EXPECT_EQ(music_track_step(2), -1);
    EXPECT_EQ(sound_fault(), "");
    frames(100);
    EXPECT_EQ(IsSoundPlaying(music_track_handle(2)), 0);
    // stop_music stops the current track at once.
    change_music(1);
    stop_music();
    EXPECT_EQ(IsSoundPlaying(music_track_handle(1)), 0);
    EXPECT_EQ(current_music(), -1);
    EXPECT_EQ(sound_fault(), "");
}

TEST_F(SoundManagerTest, DamagedMusicVolumePlaysAtTheLoudestLevel) {
    config_set(CFG_MUSIC_VOLUME, 1479886676);
    sound_apply_volumes();
    change_music(2);
    frames(3);
    EXPECT_EQ(music_track_level(2), 100);
}

TEST_F(SoundManagerTest, MusicAtVolumeZeroPlaysSilently) {
    config_set(CFG_MUSIC_VOLUME, 0);
    sound_apply_volumes();
    change_music(2);
    frames(3);
    EXPECT_EQ(music_track_level(2), 0);
    EXPECT_EQ(loudness(mix(kRate / 2), 0, kRate / 2), 0.0);
    EXPECT_EQ(IsSoundPlaying(music_track_handle(2)), 1);
}

TEST_F(SoundManagerTest, UpdateCycleDucksTheMusicThroughItsHooks) {
    config_set(CFG_MUSIC_VOLUME, 80);
    change_music(2);
    ASSERT_NE(g_world_hooks.se_playing, nullptr);
    ASSERT_NE(g_world_hooks.set_music_level, nullptr);
    EXPECT_FALSE(g_world_hooks.se_playing(SE_EVENING_BELL));
    play_se(SE_EVENING_BELL);
    EXPECT_TRUE(g_world_hooks.se_playing(SE_EVENING_BELL));
    g_world_hooks.set_music_level(80 - 20);
    EXPECT_EQ(music_track_level(2), 60);
    sound_frame();
    EXPECT_EQ(music_track_level(2), 61);  // back up one per frame
    stop_all_se();
    EXPECT_FALSE(g_world_hooks.se_playing(SE_EVENING_BELL));
}

TEST_F(SoundManagerTest, DuckAtLowMusicVolumeNeverStopsTheTrack) {
    // The evening sound lowers the music by up to 20 levels: at VOLUME BGM
    // 10 that asks for less than silence. The track plays on at level 0
    // and comes back to 10 once the sound is over.
    reset_object_table();
    config_set(CFG_MUSIC_VOLUME, 10);
    change_music(2);
    play_se(SE_EVENING_BELL);
    for (int i = 0; i < 25 && se_playing(SE_EVENING_BELL); ++i) {
        update_objects();
        sound_frame();
        EXPECT_GE(music_track_level(2), 0);
        ASSERT_EQ(IsSoundPlaying(music_track_handle(2)), 1) << "frame " << i;
    }
    EXPECT_LE(music_track_level(2), 1);
    stop_all_se();
    frames(12);
    EXPECT_EQ(music_track_level(2), 10);
    EXPECT_EQ(IsSoundPlaying(music_track_handle(2)), 1);
    reset_object_table();
}

TEST_F(SoundManagerTest, ReturningToAFadingTrackPlaysOneCopy) {
    // Track 2 heard alone, then after 2 -> 0 -> 2 with no time between: the
    // fading play of 2 must not sound on beside the new one.
    change_music(2);
    const double alone = loudness(mix(kRate / 10), 0, kRate / 10);
    ASSERT_GT(alone, 1000.0);
    stop_music();
    change_music(2);
    change_music(0);
    change_music(2);
    frames(10);
    EXPECT_NEAR(loudness(mix(kRate / 10), 0, kRate / 10), alone, alone * 0.1);
    EXPECT_EQ(music_track_level(2), 100);
}

TEST_F(SoundManagerTest, UnknownTrackNumbersMeanNoMusic) {
    change_music(2);
    for (int track : {11, 255, -7}) {
        change_music(track);
        EXPECT_EQ(current_music(), -1) << track;
        change_music(2);
    }
}

TEST_F(SoundManagerTest, KeyAssignmentSoundsEffectOneOrTwo) {
    restore_default_buttons();
    EXPECT_EQ(assign_button(ASSIGN_SUBACTION, 0x80), 1);
    EXPECT_TRUE(se_playing(1));
    EXPECT_FALSE(se_playing(2));
    stop_all_se();
    EXPECT_EQ(assign_button(ASSIGN_SUBACTION, 0x4), 2);  // right clears it
    EXPECT_TRUE(se_playing(2));
    EXPECT_FALSE(se_playing(1));
    restore_default_buttons();
}

// Slots holding a banner object for label `label`.
std::vector<int> banners(int label) {
    std::vector<int> out;
    for (int slot = 1; slot < kSlotCount; ++slot)
        if (prop_get(P_TYPE, slot) != 0 && prop_get(P_SPRITE, slot) == 4 && prop_get(64, slot) == label)
            out.push_back(slot);
    return out;
}

TEST_F(SoundManagerTest, RequestedNewTrackShowsItsTitleBanner) {
    reset_object_table();
    reset_scheduler();
    change_music(2);
    EXPECT_TRUE(banners(210).empty());  // change_music shows none
    request_music(2);
    EXPECT_TRUE(banners(210).empty());  // the current track: nothing
    struct Case {
        int track, y;
    } cases[] = {{1, 480 - 47}, {0, 480 - 47 + 32}};
    for (const Case& c : cases) {
        request_music(c.track);
        std::vector<int> found = banners(208 + c.track);
        ASSERT_EQ(found.size(), 1u) << c.track;
        int slot = found[0];
        EXPECT_EQ(prop_get(P_X, slot), 0);
        EXPECT_EQ(prop_get(P_Y, slot), c.y);
        EXPECT_EQ(prop_get(P_LAYER, slot), 30);
        EXPECT_EQ(static_cast<uint32_t>(prop_get(P_COLOUR, slot)), 0xffcf7f00u);
        EXPECT_NE(prop_get(P_FLAGS, slot) & static_cast<int>(kFlagScreenFixed), 0);
        int commands = 0;
        for (const Command& command : g_commands)
            if (command.target == slot) ++commands;
        EXPECT_EQ(commands, 3);
    }
    reset_object_table();
    reset_scheduler();
}
