/** @file bench_sound.cpp
 * What playing sound costs the audio side: mixing 16 voices, decoding one
 * streamed Ogg track ahead, and both together, per device period of 1024
 * frames, as a share of the period's real time; SDL's own mixer summing
 * the same 16 voices is the reference.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "media/headless.h"
#include "media/sound.h"
#include "media/sound_local.h"
#include "media/window.h"
#include "support/sound_files.h"

namespace {

constexpr int kPeriod = 1024;
constexpr int kVoices = 16;
constexpr double kPeriodSeconds = static_cast<double>(kPeriod) / kMixRate;

int g_effects[kVoices];
int g_track = -1;
int16_t g_out[kPeriod * 2];

// Sixteen looping effects of different lengths and a 20-second track of a
// few moving tones, written and loaded once.
bool set_up() {
    UseHeadlessBackend();
    SetLogOutput(0);
    SetScreenMode(16, 16, 32, 60);
    if (StartMediaLayer() != 0) return false;
    SetSoundLoadMode(SOUND_LOAD_MEMORY);
    for (int i = 0; i < kVoices; ++i) {
        std::vector<int16_t> pcm(static_cast<size_t>(kMixRate / 4 + i * 997) * 2);
        for (size_t f = 0; f < pcm.size() / 2; ++f)
            pcm[f * 2] = pcm[f * 2 + 1] = static_cast<int16_t>(2000 * std::sin(0.01 * (i + 1) * f));
        std::string name = "bench_se" + std::to_string(i) + ".wav";
        testsound::write_file(name.c_str(), testsound::wav_bytes(kMixRate, 2, pcm));
        g_effects[i] = LoadSoundFile(name.c_str(), 1, -1);
        if (g_effects[i] < 0) return false;
    }
    size_t frames = static_cast<size_t>(kMixRate) * 20;
    std::vector<float> music(frames * 2);
    for (size_t f = 0; f < frames; ++f) {
        double t = static_cast<double>(f) / kMixRate;
        double v = 0.2 * std::sin(6.2831853 * (220 + 20 * std::floor(t * 4)) * t) +
                   0.1 * std::sin(6.2831853 * 660 * t) * std::sin(3.0 * t);
        music[f * 2] = static_cast<float>(v);
        music[f * 2 + 1] = static_cast<float>(0.8 * v);
    }
    testsound::write_file("bench_track.ogg", testsound::ogg_bytes(kMixRate, 2, music));
    SetSoundLoadMode(SOUND_LOAD_STREAM);
    g_track = LoadSoundFile("bench_track.ogg", 3, -1);
    if (g_track < 0) return false;
    SetLoopPosition(2600, g_track);
    return true;
}

void play(bool effects, bool track) {
    for (int h : g_effects) {
        StopSound(h);
        if (effects) {
            SetSoundVolume(9000, h);
            StartSound(h, SOUND_PLAY_LOOP, 1);
        }
    }
    StopSound(g_track);
    if (track) StartSound(g_track, SOUND_PLAY_LOOP, 1);
    SoundDecodeAll();
}

// The audio callback alone, 16 voices in memory.
void BM_Mix16Voices(benchmark::State& state) {
    play(true, false);
    for (auto _ : state) {
        SoundMix(g_out, kPeriod);
        benchmark::DoNotOptimize(g_out);
    }
}

// The decoder thread alone, keeping one streamed track fed.
void BM_DecodeStreamedTrack(benchmark::State& state) {
    play(false, true);
    for (auto _ : state) {
        SoundMix(g_out, kPeriod);
        SoundDecodePass();
    }
}

// Everything the audio side does per period: 16 voices and the track.
void BM_Mix16VoicesAndTrack(benchmark::State& state) {
    play(true, true);
    for (auto _ : state) {
        SoundMix(g_out, kPeriod);
        SoundDecodePass();
        benchmark::DoNotOptimize(g_out);
    }
}

// Reference: SDL's mixer summing 16 voices of the same format and volume.
void BM_SdlMixAudioFormat16(benchmark::State& state) {
    std::vector<std::vector<int16_t>> voices(kVoices, std::vector<int16_t>(kPeriod * 2));
    for (int i = 0; i < kVoices; ++i)
        for (int f = 0; f < kPeriod * 2; ++f)
            voices[i][f] = static_cast<int16_t>(2000 * std::sin(0.01 * (i + 1) * (f / 2)));
    for (auto _ : state) {
        SDL_memset(g_out, 0, sizeof g_out);
        for (const auto& v : voices)
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(g_out), reinterpret_cast<const Uint8*>(v.data()),
                               AUDIO_S16SYS, kPeriod * 4, 115);
        benchmark::DoNotOptimize(g_out);
    }
}

BENCHMARK(BM_SdlMixAudioFormat16);
BENCHMARK(BM_Mix16Voices);
BENCHMARK(BM_DecodeStreamedTrack);
BENCHMARK(BM_Mix16VoicesAndTrack);

// Prints each run as usual and remembers its time per period for the
// ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns_per_period;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.iterations > 0) ns_per_period[r.benchmark_name()] = r.GetAdjustedCPUTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!set_up()) {
        std::fprintf(stderr, "bench_sound: cannot set up the sounds\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double reference = reporter.ns_per_period["BM_SdlMixAudioFormat16"];
    double period_ns = kPeriodSeconds * 1e9;
    std::printf("\nper period of %d frames (%.1f ms of sound):\n", kPeriod, kPeriodSeconds * 1e3);
    for (const auto& [name, ns] : reporter.ns_per_period) {
        std::printf("  %-26s %9.1f us  %6.3f %% of real time", name.c_str(), ns / 1e3,
                    100.0 * ns / period_ns);
        if (reference > 0) std::printf("  %6.2f x SDL_MixAudioFormat", ns / reference);
        std::printf("\n");
    }
    EndMediaLayer();
    return 0;
}
