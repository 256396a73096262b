/** @file effects.cpp The game's 29 sound effects: sweeping tones and filtered noise in layers, or short
 * scored jingles. */
#include <algorithm>
#include <cmath>

#include "synth.h"

namespace audio {
namespace {

// One layer of an effect: a tone sweeping from f0 to f1 Hz, or noise
// (Wave::noise) through a low-pass whose cut-off sweeps from f0 to f1.
struct Layer {
    int effect;
    Wave wave;
    float start, length;  // seconds
    float f0, f1;         // Hz, swept exponentially
    float level;
    float attack;        // seconds of the rise at the start
    float decay;         // seconds, time constant of the fall after it; 0 holds
    float vibrato;       // depth as a part of the frequency
    float vibrato_rate;  // Hz
    float lowpass;       // Hz applied to tones; 0 none
};

constexpr Layer kLayers[] = {
    // 0 menu cursor, option value: a short high blip
    {0, Wave::pulse25, 0.00f, 0.05f, 1320, 1320, 1.0f, 0.002f, 0.03f, 0, 0, 6000},
    // 1 confirm, item taken: a rising two-note blip
    {1, Wave::pulse25, 0.00f, 0.06f, 988, 988, 0.9f, 0.002f, 0.10f, 0, 0, 7000},
    {1, Wave::pulse25, 0.06f, 0.14f, 1319, 1319, 1.0f, 0.002f, 0.07f, 0, 0, 7000},
    // 2 cancel, a menu opens: a falling sigh
    {2, Wave::triangle, 0.00f, 0.13f, 660, 330, 1.0f, 0.003f, 0.10f, 0, 0, 0},
    {2, Wave::square, 0.00f, 0.13f, 330, 165, 0.3f, 0.003f, 0.08f, 0, 0, 2500},
    // 3 screenshot: a shutter's two clicks
    {3, Wave::noise, 0.00f, 0.04f, 9000, 6000, 1.0f, 0.001f, 0.010f, 0, 0, 0},
    {3, Wave::noise, 0.08f, 0.05f, 7000, 4000, 0.8f, 0.001f, 0.015f, 0, 0, 0},
    {3, Wave::sine, 0.00f, 0.10f, 2100, 1900, 0.2f, 0.002f, 0.02f, 0, 0, 0},
    // 4 (spare) a soft pop
    {4, Wave::sine, 0.00f, 0.09f, 520, 180, 1.0f, 0.002f, 0.03f, 0, 0, 0},
    // 5 a volley of shots, digging: a quick "pew"
    {5, Wave::pulse25, 0.00f, 0.09f, 1600, 480, 1.0f, 0.002f, 0.04f, 0, 0, 5000},
    {5, Wave::noise, 0.00f, 0.05f, 6000, 1500, 0.35f, 0.001f, 0.02f, 0, 0, 0},
    // 6 a hidden item jumps out of the floor: a rising whistle with a sparkle
    {6, Wave::triangle, 0.00f, 0.22f, 300, 1400, 1.0f, 0.005f, 0, 0, 0, 0},
    {6, Wave::pulse12, 0.12f, 0.20f, 1400, 2400, 0.35f, 0.003f, 0.08f, 0.02f, 18, 8000},
    // 7 a generator revives: a low hum winding up, and its ring
    {7, Wave::saw, 0.00f, 0.75f, 80, 260, 0.8f, 0.15f, 0, 0.01f, 6, 1200},
    {7, Wave::sine, 0.35f, 0.55f, 520, 1040, 0.45f, 0.05f, 0.25f, 0.01f, 7, 0},
    // 8 falling into a hole: a long falling whistle and a thud
    {8, Wave::sine, 0.00f, 0.55f, 1400, 170, 0.9f, 0.005f, 0, 0.015f, 9, 0},
    {8, Wave::noise, 0.52f, 0.16f, 500, 120, 0.9f, 0.002f, 0.05f, 0, 0, 0},
    {8, Wave::sine, 0.52f, 0.16f, 110, 50, 0.8f, 0.002f, 0.06f, 0, 0, 0},
    // 9 a death, a burial: a crunchy poof
    {9, Wave::noise, 0.00f, 0.38f, 3500, 300, 1.0f, 0.002f, 0.10f, 0, 0, 0},
    {9, Wave::square, 0.00f, 0.26f, 240, 55, 0.5f, 0.002f, 0.08f, 0, 0, 1800},
    // 10 leaf actors: a rustle and a chirp
    {10, Wave::noise, 0.00f, 0.20f, 6000, 2500, 0.6f, 0.03f, 0.06f, 0, 0, 0},
    {10, Wave::pulse12, 0.04f, 0.08f, 1800, 2600, 0.35f, 0.003f, 0.04f, 0, 0, 7000},
    {10, Wave::pulse12, 0.13f, 0.09f, 2000, 2900, 0.3f, 0.003f, 0.04f, 0, 0, 7000},
    // 11 a blast: a roar falling away over a deep thump
    {11, Wave::noise, 0.00f, 0.95f, 4500, 150, 1.0f, 0.002f, 0.25f, 0, 0, 0},
    {11, Wave::sine, 0.00f, 0.55f, 95, 32, 1.0f, 0.002f, 0.15f, 0, 0, 0},
    // 12 a dash, a special exit: a whoosh
    {12, Wave::noise, 0.00f, 0.34f, 500, 5000, 0.9f, 0.12f, 0.10f, 0, 0, 0},
    {12, Wave::triangle, 0.00f, 0.30f, 200, 800, 0.3f, 0.10f, 0.08f, 0, 0, 0},
    // 13 switches, traps, tally steps: a mechanical click-clunk
    {13, Wave::square, 0.00f, 0.03f, 1200, 1200, 0.5f, 0.001f, 0.010f, 0, 0, 5000},
    {13, Wave::pulse25, 0.03f, 0.09f, 330, 290, 0.7f, 0.002f, 0.03f, 0, 0, 3000},
    {13, Wave::noise, 0.00f, 0.03f, 9000, 9000, 0.4f, 0.001f, 0.005f, 0, 0, 0},
    // 14 the time-limit tick: a clock's tick
    {14, Wave::sine, 0.00f, 0.05f, 2200, 2200, 1.0f, 0.001f, 0.008f, 0, 0, 0},
    {14, Wave::triangle, 0.00f, 0.06f, 1100, 1000, 0.5f, 0.001f, 0.012f, 0, 0, 0},
    // 15 a time-up actor appears, a diver drops: an ominous warble
    {15, Wave::pulse25, 0.00f, 0.48f, 700, 280, 0.7f, 0.01f, 0.25f, 0.06f, 14, 3000},
    {15, Wave::triangle, 0.00f, 0.48f, 350, 140, 0.5f, 0.01f, 0.25f, 0.06f, 14, 0},
    // 17 a generator is destroyed: a long crash with a falling metal ring
    {17, Wave::noise, 0.00f, 1.40f, 6000, 100, 1.0f, 0.002f, 0.40f, 0, 0, 0},
    {17, Wave::sine, 0.00f, 0.85f, 110, 30, 1.0f, 0.002f, 0.30f, 0, 0, 0},
    {17, Wave::triangle, 0.00f, 1.10f, 1500, 400, 0.3f, 0.002f, 0.35f, 0.03f, 11, 0},
    // 20 stompers and vents: a heavy thud
    {20, Wave::sine, 0.00f, 0.42f, 120, 38, 1.0f, 0.002f, 0.12f, 0, 0, 0},
    {20, Wave::noise, 0.00f, 0.22f, 1500, 200, 0.7f, 0.001f, 0.05f, 0, 0, 0},
    // 23 the saucer's beam: a warbling ray
    {23, Wave::sine, 0.00f, 0.62f, 600, 1100, 0.8f, 0.05f, 0, 0.08f, 12, 0},
    {23, Wave::pulse12, 0.00f, 0.62f, 1200, 2200, 0.2f, 0.05f, 0, 0.08f, 12, 6000},
    // 24 (spare) a metal ping
    {24, Wave::sine, 0.00f, 0.45f, 1760, 1760, 1.0f, 0.001f, 0.12f, 0, 0, 0},
    {24, Wave::sine, 0.00f, 0.30f, 2637, 2637, 0.4f, 0.001f, 0.08f, 0, 0, 0},
    // 25 (spare) bubbles
    {25, Wave::sine, 0.00f, 0.07f, 400, 900, 1.0f, 0.005f, 0.04f, 0, 0, 0},
    {25, Wave::sine, 0.08f, 0.07f, 500, 1100, 0.8f, 0.005f, 0.04f, 0, 0, 0},
    {25, Wave::sine, 0.16f, 0.07f, 350, 800, 0.7f, 0.005f, 0.04f, 0, 0, 0},
    // 26 (spare) a power rising
    {26, Wave::square, 0.00f, 0.36f, 300, 1200, 0.6f, 0.01f, 0, 0.01f, 10, 4000},
    // 27 a power item taken: a quick rising arpeggio
    {27, Wave::pulse25, 0.00f, 0.06f, 784, 784, 0.8f, 0.002f, 0.05f, 0, 0, 7000},
    {27, Wave::pulse25, 0.06f, 0.06f, 988, 988, 0.8f, 0.002f, 0.05f, 0, 0, 7000},
    {27, Wave::pulse25, 0.12f, 0.06f, 1175, 1175, 0.8f, 0.002f, 0.05f, 0, 0, 7000},
    {27, Wave::pulse25, 0.18f, 0.18f, 1568, 1568, 1.0f, 0.002f, 0.08f, 0.01f, 7, 7000},
    // 28 life or time restored: two bright chimes
    {28, Wave::sine, 0.00f, 0.32f, 1319, 1319, 1.0f, 0.002f, 0.10f, 0, 0, 0},
    {28, Wave::sine, 0.08f, 0.36f, 1760, 1760, 0.9f, 0.002f, 0.12f, 0, 0, 0},
    {28, Wave::triangle, 0.08f, 0.36f, 2637, 2637, 0.2f, 0.002f, 0.08f, 0, 0, 0},
};

// Loudest sample of each effect, so the effects sit balanced against
// each other: frequent small sounds softer, blasts and crashes loudest.
constexpr float kPeak[kEffectCount] = {
    0.40f,  // 0 menu cursor
    0.55f,  // 1 confirm, item taken
    0.50f,  // 2 cancel, menu opens
    0.55f,  // 3 screenshot
    0.45f,  // 4 spare pop
    0.42f,  // 5 volley
    0.55f,  // 6 hidden item jumps out
    0.60f,  // 7 generator revived
    0.65f,  // 8 falling into a hole
    0.70f,  // 9 death, burial
    0.50f,  // 10 leaf actor
    0.90f,  // 11 blast
    0.60f,  // 12 dash, special exit
    0.50f,  // 13 switch, trap, tally step
    0.55f,  // 14 time-limit tick
    0.65f,  // 15 time-up actor
    0.70f,  // 16 exit
    0.95f,  // 17 generator destroyed
    0.70f,  // 18 extra life
    0.70f,  // 19 title choice, restart
    0.80f,  // 20 stomper, vent
    0.60f,  // 21 evening
    0.60f,  // 22 morning
    0.40f,  // 23 saucer beam (a held tone sounds loud)
    0.45f,  // 24 spare ping
    0.45f,  // 25 spare bubbles
    0.38f,  // 26 spare power rising (a held tone sounds loud)
    0.60f,  // 27 power item taken
    0.60f,  // 28 life or time restored
};
static_assert(sizeof(kPeak) / sizeof(kPeak[0]) == kEffectCount);

// Effects that are short scored jingles (their text in data/sound).
constexpr int kScored[] = {16, 18, 19, 21, 22};

void render_layer(Pcm& pcm, const Layer& l) {
    const double rate = kSampleRate;
    const int64_t start = static_cast<int64_t>(l.start * rate);
    const int64_t length = static_cast<int64_t>(l.length * rate);
    const int64_t attack = std::max<int64_t>(static_cast<int64_t>(l.attack * rate), 88);
    const int64_t fade = std::min<int64_t>(441, length / 2);
    const size_t need = static_cast<size_t>(start + length);
    if (pcm.samples.size() < need) pcm.samples.resize(need, 0.0f);
    Oscillator osc;
    Noise noise(0x5eed0000u + static_cast<uint32_t>(l.effect * 131 + start));
    OnePole f1, f2;
    bool filtered = l.wave == Wave::noise || l.lowpass > 0;
    if (l.lowpass > 0) f1.set(l.lowpass), f2.set(l.lowpass);
    const double ratio = std::log(static_cast<double>(l.f1) / l.f0);
    for (int64_t i = 0; i < length; i++) {
        const double t = static_cast<double>(i) / rate;
        double f = l.f0 * std::exp(ratio * (static_cast<double>(i) / static_cast<double>(length)));
        if (l.vibrato > 0) f *= 1.0 + l.vibrato * sine_cycles(t * l.vibrato_rate);
        float s;
        if (l.wave == Wave::noise) {
            f1.set(f), f2.set(f);
            s = 1.5f * noise.next();
        } else {
            s = osc.next(l.wave, f / rate, 2.0f);
        }
        if (filtered) s = f2.run(f1.run(s));
        float env = 1;
        if (i < attack)
            env = static_cast<float>(i) / static_cast<float>(attack);
        else if (l.decay > 0)
            env = static_cast<float>(std::exp(-(static_cast<double>(i - attack) / rate) / l.decay));
        if (i >= length - fade) env *= static_cast<float>(length - i) / static_cast<float>(fade);
        pcm.samples[start + i] += s * env * l.level;
    }
}

}  // namespace

bool effect_uses_score(int n) {
    return std::find(std::begin(kScored), std::end(kScored), n) != std::end(kScored);
}

Pcm render_effect(int n, std::string_view score_text) {
    Pcm pcm;
    pcm.channels = 1;
    if (n < 0 || n >= kEffectCount) return pcm;
    if (effect_uses_score(n)) {
        Score score;
        std::string error;
        if (!parse_score(score_text, score, error) || score.loop_ms != 0) return pcm;
        Pcm stereo = render_score(score);
        pcm.samples.resize(static_cast<size_t>(stereo.frames()));
        for (size_t i = 0; i < pcm.samples.size(); i++)
            pcm.samples[i] = 0.5f * (stereo.samples[2 * i] + stereo.samples[2 * i + 1]);
    } else {
        for (const Layer& l : kLayers)
            if (l.effect == n) render_layer(pcm, l);
    }
    // Trailing near-silence (rests at the end of a jingle, the last of its
    // echo, 60 dB down) is dropped with a short fade; a little true silence
    // after the sound lets it end at rest.
    float loudest = 0;
    for (float v : pcm.samples) loudest = std::max(loudest, std::fabs(v));
    size_t end = pcm.samples.size();
    while (end > 0 && std::fabs(pcm.samples[end - 1]) <= loudest * 1e-3f) end--;
    pcm.samples.resize(end);
    const size_t fade = std::min<size_t>(end, kSampleRate / 200);
    for (size_t i = 0; i < fade; i++) pcm.samples[end - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    pcm.samples.resize(pcm.samples.size() + kSampleRate / 200, 0.0f);
    normalize(pcm, 1.0f, kPeak[n]);
    return pcm;
}

}  // namespace audio
