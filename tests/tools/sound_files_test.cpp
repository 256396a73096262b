/** @file sound_files_test.cpp The built effects and music decode with standard readers, have sensible
 * lengths, are neither silent nor clipped, and loop without a click. */
#include <SDL.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Decoded {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;  // interleaved
    int64_t frames() const { return channels ? static_cast<int64_t>(samples.size()) / channels : 0; }
    float at(int64_t frame, int channel) const { return samples[frame * channels + channel]; }
};

std::string dat_path(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return std::string(TOLVARN_DAT_DIR) + "/" + name;
}

// WAV through SDL's reader; only 16-bit PCM is accepted.
bool decode_wav(const std::string& path, Decoded& out) {
    SDL_AudioSpec wav_format;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav_format, &buffer, &bytes)) return false;
    const bool ok = wav_format.format == AUDIO_S16LSB;
    if (ok) {
        out.channels = wav_format.channels;
        out.rate = wav_format.freq;
        out.samples.resize(bytes / 2);
        for (size_t i = 0; i < out.samples.size(); i++) {
            int16_t s;
            std::memcpy(&s, buffer + 2 * i, 2);
            out.samples[i] = s / 32768.0f;
        }
    }
    SDL_FreeWAV(buffer);
    return ok;
}

bool decode_ogg(const std::string& path, Decoded& out) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return false;
    const vorbis_info* info = ov_info(&file, -1);
    out.channels = info->channels;
    out.rate = static_cast<int>(info->rate);
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&file);
            return false;
        }
        if (n == 0) break;
        for (long i = 0; i < n; i++)
            for (int c = 0; c < out.channels; c++) out.samples.push_back(pcm[c][i]);
    }
    ov_clear(&file);
    return true;
}

float peak(const Decoded& d) {
    float p = 0;
    for (float s : d.samples) p = std::max(p, std::fabs(s));
    return p;
}

// RMS over frames [from, to) of all channels.
double rms(const Decoded& d, int64_t from, int64_t to) {
    from = std::max<int64_t>(from, 0);
    to = std::min(to, d.frames());
    if (to <= from) return 0;
    double sum = 0;
    for (int64_t i = from * d.channels; i < to * d.channels; i++) sum += double{d.samples[i]} * d.samples[i];
    return std::sqrt(sum / static_cast<double>((to - from) * d.channels));
}

// How much the step from the last frame before `end` to frame `resume`
// stands out from the music's own steps: the junction's largest
// sample-to-sample step over the largest step within `window` frames on
// either side of it. A click makes it large; a clean seam keeps it near 1
// or below.
double seam_ratio(const Decoded& d, int64_t end, int64_t resume, int64_t window) {
    double worst = 0;
    for (int c = 0; c < d.channels; c++) {
        const double jump = std::fabs(d.at(resume, c) - d.at(end - 1, c));
        double local = 1e-4;  // floor for near-silence
        for (int64_t i = end - window + 1; i < end; i++)
            local = std::max<double>(local, std::fabs(d.at(i, c) - d.at(i - 1, c)));
        for (int64_t i = resume + 1; i < resume + window; i++)
            local = std::max<double>(local, std::fabs(d.at(i, c) - d.at(i - 1, c)));
        worst = std::max(worst, jump / local);
    }
    return worst;
}

TEST(SeamMeasure, FlagsAJumpAndPassesAContinuation) {
    // A 441 Hz sine repeats every 100 frames: resuming a whole number of
    // periods back is seamless, resuming a quarter period off is a click,
    // also under loud hiss.
    for (float hiss : {0.0f, 0.1f}) {
        SCOPED_TRACE(hiss);
        Decoded d;
        d.channels = 1;
        d.rate = 44100;
        uint32_t noise = 12345;
        for (int i = 0; i < 44100; i++) {
            noise = noise * 1664525u + 1013904223u;
            const float n = hiss * (static_cast<float>(noise >> 8) / 16777216.0f - 0.5f);
            d.samples.push_back(0.3f * static_cast<float>(std::sin(2 * M_PI * i / 100.0)) + n);
        }
        EXPECT_LT(seam_ratio(d, 40000, 20000, 441), 1.5);
        EXPECT_GT(seam_ratio(d, 40000, 20025, 441), 2.0);
    }
}

struct EffectCase {
    int n;
    double min_seconds, max_seconds;
};

// Lengths: short cues for menus and pickups, longer ones for blasts and
// crashes, a few seconds for the evening sound the music ducks under.
constexpr EffectCase kEffects[] = {
    {0, 0.02, 0.2}, {1, 0.1, 0.4},   {2, 0.05, 0.4},  {3, 0.05, 0.4},  {4, 0.03, 0.4}, {5, 0.03, 0.3},
    {6, 0.1, 0.6},  {7, 0.3, 1.5},   {8, 0.3, 1.2},   {9, 0.1, 0.8},   {10, 0.1, 0.6}, {11, 0.4, 1.6},
    {12, 0.1, 0.8}, {13, 0.03, 0.3}, {14, 0.02, 0.2}, {15, 0.2, 1.0},  {16, 0.4, 3.0}, {17, 0.6, 2.5},
    {18, 0.5, 3.0}, {19, 0.3, 2.5},  {20, 0.2, 0.8},  {21, 2.0, 6.0},  {22, 1.0, 5.0}, {23, 0.3, 1.2},
    {24, 0.1, 0.8}, {25, 0.1, 0.6},  {26, 0.1, 0.8},  {27, 0.15, 0.8}, {28, 0.2, 0.8},
};
static_assert(sizeof(kEffects) / sizeof(kEffects[0]) == 29);

TEST(EffectFiles, DecodeWithSensibleLengthLevelAndQuietEnds) {
    std::vector<float> peaks;
    for (const EffectCase& e : kEffects) {
        SCOPED_TRACE("effect " + std::to_string(e.n));
        Decoded d;
        ASSERT_TRUE(decode_wav(dat_path("tolv3/se%02d.wav", e.n), d));
        EXPECT_TRUE(d.rate == 44100 || d.rate == 22050);
        EXPECT_TRUE(d.channels == 1 || d.channels == 2);
        const double seconds = static_cast<double>(d.frames()) / d.rate;
        EXPECT_GE(seconds, e.min_seconds);
        EXPECT_LE(seconds, e.max_seconds);
        const float p = peak(d);
        EXPECT_LT(p, 0.98f) << "clips";
        EXPECT_GT(p, 0.3f) << "too quiet against the others";
        EXPECT_GT(rms(d, 0, d.frames()), 0.02) << "silent";
        // No click: the sound starts and ends at rest.
        for (int c = 0; c < d.channels; c++) {
            EXPECT_LT(std::fabs(d.at(0, c)), 0.01f);
            EXPECT_LT(std::fabs(d.at(d.frames() - 1, c)), 0.01f);
        }
        peaks.push_back(p);
    }
    // Balanced: no effect is more than about 8 dB louder than another.
    EXPECT_LT(*std::max_element(peaks.begin(), peaks.end()) / *std::min_element(peaks.begin(), peaks.end()),
              2.6f);
}

struct TrackCase {
    int track;
    int loop_ms;  // the game's loop position: 0 plays once
    double min_seconds, max_seconds;
};

constexpr TrackCase kTracks[] = {
    {0, 1700, 30, 100}, {1, 0, 3, 15},       {2, 2600, 12, 100}, {3, 2900, 30, 100},
    {4, 4400, 30, 100}, {5, 16400, 30, 100}, {6, 1, 30, 100},    {7, 1, 30, 100},
    {8, 4500, 30, 100}, {9, 2600, 30, 100},  {10, 1, 30, 100},
};
static_assert(sizeof(kTracks) / sizeof(kTracks[0]) == 11);

TEST(MusicFiles, DecodeUnclippedNeverSilentAndLoopCleanly) {
    for (const TrackCase& t : kTracks) {
        SCOPED_TRACE("track " + std::to_string(t.track));
        Decoded d;
        ASSERT_TRUE(decode_ogg(dat_path("tolvbgm%02d.ogg", t.track), d));
        ASSERT_EQ(d.rate, 44100);
        ASSERT_EQ(d.channels, 2);
        const int64_t frames = d.frames();
        const double seconds = static_cast<double>(frames) / d.rate;
        EXPECT_GE(seconds, t.min_seconds);
        EXPECT_LE(seconds, t.max_seconds);
        EXPECT_LT(peak(d), 0.98f) << "clips";
        // Music all the way through: no stretch of two seconds is silent
        // (the last stretch of a track that ends by itself fades out).
        const int64_t window = 2 * d.rate;
        const int64_t last = t.loop_ms > 0 ? frames : frames - window;
        for (int64_t from = 0; from + window <= last; from += window / 2)
            EXPECT_GT(rms(d, from, from + window), 0.02) << "silent near " << from / d.rate << " s";
        if (t.loop_ms == 0) {
            // Ends by itself, at rest.
            EXPECT_LT(rms(d, frames - d.rate / 50, frames), 0.01);
            continue;
        }
        // The seam: the last frames run on into the loop position with no
        // gap and no step beyond the music's own.
        const int64_t loop = int64_t{t.loop_ms} * d.rate / 1000;
        ASSERT_LT(loop + 5 * d.rate, frames);
        EXPECT_LT(seam_ratio(d, frames, loop, d.rate / 100), 1.5);
        // The first pass runs into the loop position just as cleanly.
        EXPECT_LT(seam_ratio(d, loop, loop, std::min<int64_t>(loop, d.rate / 100)), 1.5);
        EXPECT_GT(rms(d, frames - d.rate / 10, frames), 0.02) << "gap before the seam";
        EXPECT_GT(rms(d, loop, loop + d.rate / 10), 0.02) << "gap after the seam";
    }
}

}  // namespace
