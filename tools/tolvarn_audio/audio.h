/** @file audio.h The sound builder's shared types: scores of notes, voices, rendered audio, effects and file
 * output. */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

// Every file the builder writes uses this rate.
constexpr int kSampleRate = 44100;
// Score time unit: a beat (quarter note) has this many ticks, so that
// triplets, dotted notes and 64th notes all land on whole ticks.
constexpr int kTicksPerBeat = 96;
// Effects are numbered 0..kEffectCount-1, music tracks 0..kTrackCount-1.
constexpr int kEffectCount = 29;
constexpr int kTrackCount = 11;

// Rendered audio: interleaved float frames in -1..1.
struct Pcm {
    int channels = 2;
    std::vector<float> samples;
    // First frame of the part that repeats; the part runs to the last frame
    // and continues at this frame again. -1: the sound plays once.
    int64_t loop_frame = -1;
    int64_t frames() const { return static_cast<int64_t>(samples.size()) / channels; }
};

enum class Wave : uint8_t { sine, triangle, saw, square, pulse25, pulse12, bell, organ, noise };

// How a voice reads its lines: notes as a melody, a pattern over the
// section's chords, or a drum pattern of one drum sound.
enum class VoiceKind : uint8_t { notes, chord, kick, snare, hat, openhat, crash, tom, clap };

struct Voice {
    std::string name;
    VoiceKind kind = VoiceKind::notes;
    Wave wave = Wave::square;
    float attack = 0.005f;  // seconds
    float decay = 0.2f;     // seconds, time constant toward the sustain level
    float sustain = 0.7f;   // level 0..1
    float release = 0.08f;  // seconds
    float volume = 0.3f;
    float pan = 0;      // -1 left .. +1 right
    float detune = 0;   // cents of a second, detuned oscillator; 0 none
    float vibrato = 0;  // depth in cents
    float vibrato_rate = 5.5f;
    float vibrato_delay = 0.25f;
    float lowpass = 0;  // cutoff in Hz; 0 none
    float gate = 0.9f;  // part of a note's length that is held
    float echo = 0;     // level of each repeat relative to the last; 0 none
    float echo_beats = 0.75f;
    int octave = 4;     // notes: starting octave of every line
    int center = 60;    // chord: pitch the chord tones gather around
    int step = 16;      // chord and drums: pattern steps per whole note
    float tune = 1.0f;  // drums: pitch factor
    float shift = 0;    // semitones added to every pitch
    float room = -1;    // part sent to the room's echo; below 0: the kind's usual part
};

// One sounding note of a score, in ticks from the start of the song.
struct Note {
    int voice = 0;
    int64_t tick = 0;
    int64_t length = 0;  // held ticks
    float pitch = 60;    // MIDI note number (drums ignore it)
    float velocity = 1;
    float pan = 0;  // added to the voice's pan (echo repeats swing)
};

struct Score {
    std::vector<Voice> voices;
    std::vector<Note> notes;
    int loop_ms = 0;          // loop position: 0 plays once, above 0 loops
    int64_t intro_ticks = 0;  // length of the part before the loop position
    int64_t total_ticks = 0;
    double tempo = 120;  // beats per minute
};

// Reads a score text (format described in score.cpp). False with a message
// naming the line on any error; never reads or allocates without bound.
bool parse_score(std::string_view text, Score& out, std::string& error);

// Renders a score in stereo, with the echo of a small room. A looping
// score gives exactly the loop position, then one pass of the looping part
// whose ringing notes and echo wrap round to the loop position, so that
// the end runs on into it.
Pcm render_score(const Score& score);

// Renders effect n (0..kEffectCount-1) in mono. Effects whose design is a
// score read it from `score_text` when it is not empty (see effect_uses_score).
Pcm render_effect(int n, std::string_view score_text);
bool effect_uses_score(int n);

// Scales to the given loudness (RMS of the whole sound) without letting
// any sample exceed `peak`.
void normalize(Pcm& pcm, float rms, float peak);

// File output: 16-bit PCM WAV, and Ogg Vorbis at the given quality (-0.1..1).
bool write_wav(const std::string& path, const Pcm& pcm);
bool write_ogg(const std::string& path, const Pcm& pcm, float quality);

}  // namespace audio
