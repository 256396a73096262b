/** @file synth.h Oscillators, noise and filters shared by the music and effect renderers (private to the
 * sound builder). */
#pragma once

#include <cmath>
#include <cstdint>

#include "audio.h"

namespace audio {

constexpr double kPi = 3.14159265358979323846;

// Sine of a phase in cycles (any real value), from a table.
float sine_cycles(double phase);

// Pitch in Hz of a MIDI note number (69 = A 440 Hz).
inline double note_hz(double pitch) { return 440.0 * std::exp2((pitch - 69.0) / 12.0); }

// One oscillator: phase in cycles 0..1, advanced by `step` (Hz / rate) per
// sample. Square, pulse and saw waves are band-limited (polyBLEP) so high
// notes do not alias; pulse waves have their offset removed.
struct Oscillator {
    double phase = 0;
    double mod_phase = 0;  // the bell's modulator
    float next(Wave wave, double step, float bell_index);
};

// Deterministic white noise in -1..1 (xorshift32).
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(static_cast<int32_t>(state)) * (1.0f / 2147483648.0f);
    }
};

// One-pole low-pass filter; `set` takes the cutoff in Hz.
struct OnePole {
    float k = 1, y = 0;
    void set(double hz) { k = static_cast<float>(1.0 - std::exp(-2.0 * kPi * hz / kSampleRate)); }
    float run(float x) { return y += k * (x - y); }
};

}  // namespace audio
