// Sound playback on the headless output: loading, instances, volume,
// looping, streaming, the mixer's sums, and what bad files and a missing
// audio output do.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "media/headless.h"
#include "media/sound.h"
#include "media/sound_local.h"
#include "media/window.h"
#include "support/sound_files.h"

using testsound::loudness;

namespace {

constexpr int kRate = kHeadlessAudioRate;

// Stereo samples whose left and right channels are both f(frame).
template <typename F>
std::vector<int16_t> stereo(size_t frames, F f) {
    std::vector<int16_t> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) out[i * 2] = out[i * 2 + 1] = static_cast<int16_t>(f(i));
    return out;
}

std::vector<int16_t> mix(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0x5555);
    EXPECT_EQ(HeadlessMixAudio(out.data(), frames), frames);
    return out;
}

int load(const char* name, const std::string& bytes, int mode, int instances = 3) {
    EXPECT_TRUE(testsound::write_file(name, bytes));
    EXPECT_EQ(SetSoundLoadMode(mode), 0);
    return LoadSoundFile(name, instances, -1);
}

// A one-second Ogg track: half a second of silence, then half a second of
// a loud tone, so where a play is can be heard from the mix.
std::string quiet_then_loud_ogg(int rate = kRate, int channels = 2) {
    std::vector<float> samples(static_cast<size_t>(rate) * channels, 0.0f);
    for (int i = rate / 2; i < rate; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i) * channels + c] =
                static_cast<float>(0.5 * std::sin(6.283185307179586 * 440.0 * i / rate));
    return testsound::ogg_bytes(rate, channels, samples);
}

class SoundPlayback : public testing::Test {
protected:
    void SetUp() override {
        SetScreenMode(64, 48, 32, 60);
        ASSERT_EQ(StartMediaLayer(), 0);
    }
    void TearDown() override {
        EndMediaLayer();
        SetScreenMode(640, 480, 32, 60);
        SetSoundLoadMode(0);
    }
};

}  // namespace

TEST_F(SoundPlayback, InvalidHandlesAndModesAreRefused) {
    for (int h : {-1, 7, 100000}) {
        EXPECT_EQ(IsSoundPlaying(h), -1) << h;
        EXPECT_EQ(StartSound(h, 1, 1), -1) << h;
        EXPECT_EQ(StopSound(h), -1) << h;
        EXPECT_EQ(SetSoundVolume(10000, h), -1) << h;
        EXPECT_EQ(SetLoopPosition(100, h), -1) << h;
    }
    for (int mode : {-1, 4, 99}) EXPECT_EQ(SetSoundLoadMode(mode), -1) << mode;
    for (int mode : {0, 1, 2, 3}) EXPECT_EQ(SetSoundLoadMode(mode), 0) << mode;
}

TEST_F(SoundPlayback, BadFilesLeaveNoHandleAndSayWhatWasWrong) {
    std::string wav = testsound::wav_bytes(kRate, 2, stereo(1000, [](size_t) { return 1000; }));
    std::string ogg = quiet_then_loud_ogg();
    std::string wav_no_channels = wav;
    wav_no_channels[22] = 0;
    std::string ogg_damaged = ogg;
    for (size_t i = 100; i < 400; ++i) ogg_damaged[i] = 'x';  // the Vorbis headers
    struct Case {
        const char* what;
        std::string bytes;
        int fault;
    } cases[] = {
        {"empty", "", DATA_FAULT_EMPTY},
        {"not a sound", "hello, this is not a sound file at all", DATA_FAULT_NOT_SOUND},
        {"truncated wav", wav.substr(0, wav.size() / 2), DATA_FAULT_TRUNCATED},
        {"wav header only", wav.substr(0, 44), DATA_FAULT_TRUNCATED},
        {"wav without channels", wav_no_channels, DATA_FAULT_BAD_WAV},
        {"truncated ogg headers", ogg.substr(0, 200), DATA_FAULT_TRUNCATED},
        {"ogg magic only", "OggS", DATA_FAULT_TRUNCATED},
        {"damaged ogg headers", ogg_damaged, DATA_FAULT_BAD_OGG},
    };
    for (const Case& c : cases) {
        for (int mode : {0, 3}) {
            EXPECT_EQ(load("bad.snd", c.bytes, mode), -1) << c.what << " mode " << mode;
            EXPECT_EQ(LastDataFault(), c.fault) << c.what << " mode " << mode;
        }
    }
    EXPECT_EQ(LoadSoundFile("no_such_file.wav", 3, -1), -1);
    EXPECT_EQ(LastDataFault(), DATA_FAULT_NOT_FOUND);
    // A streamed track cut short still plays as far as it goes, and is
    // named as cut short; a whole one is sound.
    EXPECT_GE(load("short.ogg", ogg.substr(0, ogg.size() * 3 / 4), 3), 0);
    EXPECT_EQ(LastDataFault(), DATA_FAULT_TRUNCATED);
    EXPECT_GE(load("whole.ogg", ogg, 3), 0);
    EXPECT_EQ(LastDataFault(), DATA_FAULT_NONE);
    EXPECT_GE(load("whole.wav", wav, 0), 0);
    EXPECT_EQ(LastDataFault(), DATA_FAULT_NONE);
    // Nothing sounds after all that.
    std::vector<int16_t> out = mix(256);
    EXPECT_EQ(loudness(out, 0, 256), 0.0);
}

TEST_F(SoundPlayback, MemorySoundPlaysExactlyOnceThenStops) {
    auto ramp = [](size_t i) { return static_cast<int>(i % 20000) - 10000; };
    int h = load("ramp.wav", testsound::wav_bytes(kRate, 2, stereo(3000, ramp)), 0);
    ASSERT_GE(h, 0);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    EXPECT_EQ(StartSound(h, SOUND_PLAY_ONCE, 1), 0);
    EXPECT_EQ(IsSoundPlaying(h), 1);
    std::vector<int16_t> out = mix(4000);
    for (size_t i = 0; i < 3000; ++i) ASSERT_EQ(out[i * 2], ramp(i)) << i;
    EXPECT_EQ(loudness(out, 3000, 4000), 0.0);
    EXPECT_EQ(IsSoundPlaying(h), 0);
}

TEST_F(SoundPlayback, VolumeIsAnAttenuationInHundredthsOfADecibel) {
    struct Case {
        int volume;
        double factor;
    } cases[] = {{12000, 1.0}, {10000, 1.0}, {8000, 0.1}, {6000, 0.01}, {0, 0.0}, {-5, 0.0}};
    int h = load("dc.wav", testsound::wav_bytes(kRate, 2, stereo(2000, [](size_t) { return 20000; })), 0);
    ASSERT_GE(h, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(SetSoundVolume(c.volume, h), 0);
        StartSound(h, SOUND_PLAY_ONCE, 1);
        std::vector<int16_t> out = mix(100);
        EXPECT_NEAR(out[0], 20000 * c.factor, 1.0) << c.volume;
        StopSound(h);
    }
}

TEST_F(SoundPlayback, FourthStartOfThreeInstancesRestartsTheFirst) {
    // The ramp makes each instance's position audible: the mix of voices at
    // positions p1, p2, ... is the sum of those positions.
    auto ramp = [](size_t i) { return static_cast<int>(i); };
    int h = load("pos.wav", testsound::wav_bytes(kRate, 2, stereo(20000, ramp)), 0, 3);
    ASSERT_GE(h, 0);
    struct Case {
        int from_start;
        int expected_at_0;  ///< the mix right after the fourth start
    } cases[] = {
        {1, 0 + 200 + 100},    // first instance back at 0
        {0, 300 + 200 + 100},  // first instance still sounding: no effect
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(StartSound(h, SOUND_PLAY_ONCE, 1), 0);
            mix(100);
        }
        ASSERT_EQ(StartSound(h, SOUND_PLAY_ONCE, c.from_start), 0);
        std::vector<int16_t> out = mix(10);
        EXPECT_EQ(out[0], c.expected_at_0) << "from_start " << c.from_start;
        EXPECT_EQ(out[18], c.expected_at_0 + 27) << "from_start " << c.from_start;
        StopSound(h);
        EXPECT_EQ(IsSoundPlaying(h), 0);
    }
    // A stopped instance started with from_start 0 takes up where the
    // previously used one had got to.
    StartSound(h, SOUND_PLAY_ONCE, 1);  // instance 2... after the cases above
    mix(500);
    StopSound(h);
    StartSound(h, SOUND_PLAY_ONCE, 0);
    EXPECT_EQ(mix(1)[0], 500);
}

TEST_F(SoundPlayback, LoopingMemorySoundReturnsToItsLoopPoint) {
    auto ramp = [](size_t i) { return static_cast<int>(i % 30000); };
    int h = load("loop.wav", testsound::wav_bytes(kRate, 2, stereo(4410, ramp)), 0);
    ASSERT_GE(h, 0);
    struct Case {
        int loop_ms;
        int mode;
        int after_end;  ///< sample just after the end, -1 when silent and stopped
    } cases[] = {
        {50, SOUND_PLAY_LOOP, 2205},
        {0, SOUND_PLAY_LOOP, 0},
        {1000, SOUND_PLAY_LOOP, 0},  // past the end: the whole sound loops
        {50, SOUND_PLAY_ONCE, -1},
    };
    for (const Case& c : cases) {
        SetLoopPosition(c.loop_ms, h);
        StartSound(h, c.mode, 1);
        std::vector<int16_t> out = mix(4410 + 10);
        EXPECT_EQ(out[4409 * 2], 4409);
        EXPECT_EQ(out[4410 * 2], c.after_end < 0 ? 0 : c.after_end) << c.loop_ms;
        EXPECT_EQ(IsSoundPlaying(h), c.after_end < 0 ? 0 : 1) << c.loop_ms;
        StopSound(h);
    }
}

TEST_F(SoundPlayback, StreamedTrackLoopsBackOrEndsByItself) {
    // Windows of the mix (in frames) after the one-second track's end.
    const size_t a0 = kRate * 105 / 100, a1 = kRate * 145 / 100;  // 1.05..1.45 s
    const size_t b0 = kRate * 155 / 100, b1 = kRate * 195 / 100;  // 1.55..1.95 s
    struct Case {
        int loop_ms;
        int mode;
        bool loud_a, loud_b, playing;
    } cases[] = {
        {500, SOUND_PLAY_LOOP, true, true, true},    // back to the tone
        {0, SOUND_PLAY_LOOP, false, true, true},     // back to the start
        {500, SOUND_PLAY_ONCE, false, false, false}, // ends by itself
    };
    for (int load_mode : {3, 0}) {
        int h = load("track.ogg", quiet_then_loud_ogg(), load_mode);
        ASSERT_GE(h, 0);
        for (const Case& c : cases) {
            SetLoopPosition(c.loop_ms, h);
            StartSound(h, c.mode, 1);
            std::vector<int16_t> out = mix(kRate * 2);
            std::string what = "load mode " + std::to_string(load_mode) + " loop " +
                               std::to_string(c.loop_ms) + " play mode " + std::to_string(c.mode);
            EXPECT_LT(loudness(out, kRate / 20, kRate * 45 / 100), 50) << what;
            EXPECT_GT(loudness(out, kRate * 55 / 100, kRate * 95 / 100), 5000) << what;
            EXPECT_EQ(loudness(out, a0, a1) > 5000, c.loud_a) << what;
            EXPECT_EQ(loudness(out, b0, b1) > 5000, c.loud_b) << what;
            EXPECT_EQ(IsSoundPlaying(h), c.playing ? 1 : 0) << what;
            StopSound(h);
        }
    }
}

TEST_F(SoundPlayback, OtherRatesAndChannelCountsAreConverted) {
    for (int load_mode : {0, 3}) {
        int h = load("mono.ogg", quiet_then_loud_ogg(22050, 1), load_mode);
        ASSERT_GE(h, 0);
        StartSound(h, SOUND_PLAY_ONCE, 1);
        std::vector<int16_t> out = mix(kRate * 3 / 2);
        EXPECT_LT(loudness(out, kRate / 20, kRate * 45 / 100), 50) << load_mode;
        EXPECT_GT(loudness(out, kRate * 55 / 100, kRate * 95 / 100), 5000) << load_mode;
        EXPECT_EQ(loudness(out, kRate * 105 / 100, kRate * 3 / 2), 0.0) << load_mode;
        EXPECT_EQ(IsSoundPlaying(h), 0);
        // Both channels carry the mono signal.
        EXPECT_EQ(out[kRate * 3 / 4 * 2], out[kRate * 3 / 4 * 2 + 1]);
    }
    int h = load("low.wav", testsound::wav_bytes(11025, 1, std::vector<int16_t>(11025, 8000)), 0);
    ASSERT_GE(h, 0);
    StartSound(h, SOUND_PLAY_ONCE, 1);
    std::vector<int16_t> out = mix(kRate + 1000);
    // The whole second, at the level it had (the resampler's filter may
    // lose a trace of it), and not a frame more.
    EXPECT_NEAR(loudness(out, 100, kRate - 100), 8000, 40);
    EXPECT_GT(loudness(out, kRate - 100, kRate - 1), 4000);
    EXPECT_EQ(loudness(out, kRate, kRate + 1000), 0.0);
}

TEST_F(SoundPlayback, WavSampleFormatsAreDecoded) {
    auto repeat = [](std::string unit, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += unit;
        return out;
    };
    const float half = 0.5f;
    std::string float_unit(reinterpret_cast<const char*>(&half), 4);
    struct Case {
        const char* what;
        std::string bytes;
        int level;
    } cases[] = {
        {"unsigned 8-bit", testsound::wav_bytes_raw(1, kRate, 1, 8, repeat("\xc0", 4000)), 16384},
        {"32-bit float", testsound::wav_bytes_raw(3, kRate, 1, 32, repeat(float_unit, 4000)), 16384},
        // mu-law 0x9f is +16 steps of the fourth segment: 1.5% of full scale.
        {"mu-law", testsound::wav_bytes_raw(7, kRate, 1, 8, repeat("\x9f", 4000)), 0},
    };
    for (const Case& c : cases) {
        int h = load("format.wav", c.bytes, 0);
        ASSERT_GE(h, 0) << c.what;
        StartSound(h, SOUND_PLAY_ONCE, 1);
        std::vector<int16_t> out = mix(4100);
        if (c.level > 0) {
            EXPECT_NEAR(out[2000], c.level, 2) << c.what;
        } else {
            EXPECT_GT(std::abs(out[2000]), 100) << c.what;
        }
        EXPECT_EQ(out[2000], out[2001]) << c.what;
        EXPECT_EQ(loudness(out, 4000, 4100), 0.0) << c.what;
    }
}

TEST_F(SoundPlayback, LoudSumsSaturateInsteadOfWrapping) {
    struct Case {
        int value, expected;
    } cases[] = {{30000, 32767}, {-30000, -32768}, {12000, 24000}};
    for (const Case& c : cases) {
        int v = c.value;
        int h = load("loud.wav", testsound::wav_bytes(kRate, 2, stereo(500, [v](size_t) { return v; })), 0);
        ASSERT_GE(h, 0);
        StartSound(h, SOUND_PLAY_ONCE, 1);
        StartSound(h, SOUND_PLAY_ONCE, 1);
        EXPECT_EQ(mix(10)[4], c.expected) << c.value;
        StopSound(h);
    }
}

TEST_F(SoundPlayback, WaitingPlayReturnsWhenTheSoundHasEnded) {
    int h = load("wait.wav", testsound::wav_bytes(kRate, 2, stereo(kRate / 10, [](size_t) { return 100; })), 0);
    ASSERT_GE(h, 0);
    uint32_t before = MillisecondClock();
    EXPECT_EQ(StartSound(h, SOUND_PLAY_WAIT, 1), 0);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    uint32_t waited = MillisecondClock() - before;
    EXPECT_GE(waited, 99u);
    EXPECT_LE(waited, 120u);
}

TEST_F(SoundPlayback, DamageMetWhileStreamingEndsThePlay) {
    // Pages in the middle overwritten: the headers and the last page are
    // whole, so the damage shows only while the track plays.
    std::vector<float> chord = testsound::sine(kRate, 440.0, 0.3, kRate * 4);
    std::vector<float> upper = testsound::sine(kRate, 1250.0, 0.2, kRate * 4);
    for (size_t i = 0; i < chord.size(); ++i) chord[i] += upper[i] * static_cast<float>(i % 7) / 7.0f;
    std::string ogg = testsound::ogg_bytes(kRate, 2, chord);
    for (size_t i = ogg.size() * 2 / 5; i < ogg.size() * 3 / 5; ++i) ogg[i] = static_cast<char>(i * 37);
    for (int mode : {SOUND_PLAY_ONCE, SOUND_PLAY_LOOP}) {
        int h = load("damaged.ogg", ogg, 3);
        ASSERT_GE(h, 0);
        StartSound(h, mode, 1);
        std::vector<int16_t> out = mix(kRate * 3);
        if (mode == SOUND_PLAY_ONCE) {
            EXPECT_EQ(IsSoundPlaying(h), 0);
        }
        // No burst: nothing louder than the tone the track holds.
        int peak = 0;
        for (int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LT(peak, 24000) << mode;
        StopSound(h);
    }
}

TEST_F(SoundPlayback, TrackWithoutSamplesNeitherLoopsNorResumes) {
    for (int load_mode : {3, 0}) {
        int h = load("empty.ogg", testsound::ogg_bytes(kRate, 2, {}), load_mode);
        ASSERT_GE(h, 0) << load_mode;
        StartSound(h, SOUND_PLAY_LOOP, 1);
        StartSound(h, SOUND_PLAY_LOOP, 0);  // from where the first had got to
        std::vector<int16_t> out = mix(4096);
        EXPECT_EQ(loudness(out, 0, 4096), 0.0);
        EXPECT_EQ(IsSoundPlaying(h), 0) << load_mode;
    }
}

TEST_F(SoundPlayback, EndingTheLayerReleasesEveryHandle) {
    int h = load("dc.wav", testsound::wav_bytes(kRate, 2, stereo(100, [](size_t) { return 1; })), 0);
    ASSERT_GE(h, 0);
    EndMediaLayer();
    EXPECT_EQ(IsSoundPlaying(h), -1);
    ASSERT_EQ(StartMediaLayer(), 0);
    EXPECT_EQ(IsSoundPlaying(h), -1);
}

TEST_F(SoundPlayback, DecoderThreadFeedsTheMixer) {
    int h = load("thread.ogg", quiet_then_loud_ogg(), 3);
    ASSERT_GE(h, 0);
    SoundStartDecoder();
    StartSound(h, SOUND_PLAY_LOOP, 1);
    // The thread fills the ring on its own; the mixer only reads it.
    std::vector<int16_t> out(static_cast<size_t>(kRate) * 2);
    size_t got = 0;
    for (int tries = 0; tries < 400 && got < static_cast<size_t>(kRate); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        SoundMix(out.data() + got * 2, 2048 < kRate - static_cast<int>(got) ? 2048 : kRate - static_cast<int>(got));
        got += 2048;
    }
    EXPECT_GT(loudness(out, kRate * 60 / 100, kRate * 90 / 100), 1000);
    // Ending the layer stops the thread, even while it reads the file.
}

TEST(SoundIsolated, NoAudioOutputLeavesTheGameSilentAndRunning) {
    SetScreenMode(64, 48, 32, 60);
    HeadlessFailNextAudio(true);
    ASSERT_EQ(StartMediaLayer(), 0);
    ASSERT_TRUE(testsound::write_file("quiet.wav", testsound::wav_bytes(kRate, 2, stereo(kRate, [](size_t) { return 9; }))));
    int h = LoadSoundFile("quiet.wav", 3, -1);
    ASSERT_GE(h, 0);
    EXPECT_EQ(StartSound(h, SOUND_PLAY_WAIT, 1), 0);  // returns at once
    EXPECT_EQ(StartSound(h, SOUND_PLAY_LOOP, 1), 0);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    int16_t out[4];
    EXPECT_EQ(HeadlessMixAudio(out, 2), -1);
    EndMediaLayer();
}
