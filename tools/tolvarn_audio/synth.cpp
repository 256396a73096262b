/** @file synth.cpp Renders a score: tones with envelopes, drum sounds, echoes, and the wrap of ringing notes
 * at the loop seam. */
#include "synth.h"

#include <algorithm>
#include <array>

namespace audio {
namespace {

constexpr int kSineSize = 4096;

const std::array<float, kSineSize + 1>& sine_table() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; i++) t[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSineSize));
        return t;
    }();
    return table;
}

float blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0;
}

float pulse(double phase, double dt, double duty) {
    float v = phase < duty ? 1.0f : -1.0f;
    v += blep(phase, dt);
    double falling = phase - duty;
    if (falling < 0) falling += 1.0;
    v -= blep(falling, dt);
    return v - static_cast<float>(2.0 * duty - 1.0);
}

// Where a sound's frames land in the song: a looping song folds frames
// past its end back onto the loop position, and notes of the intro stop
// with a short fade at the loop position so they never sound after a seam.
struct Timeline {
    int64_t frames = 0;  // length of the buffer
    int64_t loop = -1;   // loop frame, or -1
    int64_t fade = 441;  // intro fade length (10 ms)

    // Gain of a sound starting at `start` at frame `pos`, and the buffer
    // frame it lands on; false when it is past its end.
    bool place(int64_t start, int64_t pos, int64_t& at, float& gain) const {
        gain = 1;
        if (loop >= 0 && start < loop) {
            if (pos >= loop) return false;
            if (pos > loop - fade) gain = static_cast<float>(loop - pos) / static_cast<float>(fade);
        }
        if (pos >= frames) {
            if (loop < 0) return false;
            pos = loop + (pos - loop) % (frames - loop);
        }
        at = pos;
        return pos >= 0;
    }
};

// Where rendered notes go: the stereo mix, and the mono send to the room.
struct Bus {
    Pcm& out;
    std::vector<float>& room;
    void add(int64_t at, float s, float left, float right, float send) {
        out.samples[2 * at] += s * left;
        out.samples[2 * at + 1] += s * right;
        room[at] += s * send;
    }
};

// The part of a voice sent to the room: tones more, drums a touch.
float room_send(const Voice& v) {
    if (v.room >= 0) return v.room;
    return v.kind == VoiceKind::notes || v.kind == VoiceKind::chord ? 0.22f : 0.06f;
}

// A small room (four damped combs and two all-passes a side, after the
// well-known public-domain design): a mono send in, a wide stereo echo out.
class Room {
public:
    Room() {
        static constexpr int kCombSize[kCombs] = {1116, 1188, 1277, 1356};
        static constexpr int kPassSize[kPasses] = {556, 441};
        for (int c = 0; c < 2; c++) {
            for (int k = 0; k < kCombs; k++) comb_[c][k].buf.assign(kCombSize[k] + 23 * c, 0.0f);
            for (int k = 0; k < kPasses; k++) pass_[c][k].buf.assign(kPassSize[k] + 23 * c, 0.0f);
        }
    }
    void run(float in, float& left, float& right) {
        float out[2];
        for (int c = 0; c < 2; c++) {
            float acc = 0;
            for (Comb& comb : comb_[c]) acc += comb.run(in * 0.03f);
            for (Pass& pass : pass_[c]) acc = pass.run(acc);
            out[c] = acc * 4.5f;
        }
        left = out[0];
        right = out[1];
    }

private:
    static constexpr int kCombs = 4;
    static constexpr int kPasses = 2;
    struct Comb {
        std::vector<float> buf;
        size_t i = 0;
        float store = 0;
        float run(float x) {
            const float y = buf[i];
            store = y * 0.7f + store * 0.3f;  // damping: the echo darkens as it fades
            buf[i] = x + store * 0.8f;
            if (++i == buf.size()) i = 0;
            return y;
        }
    };
    struct Pass {
        std::vector<float> buf;
        size_t i = 0;
        float run(float x) {
            const float b = buf[i];
            buf[i] = x + b * 0.5f;
            if (++i == buf.size()) i = 0;
            return b - x;
        }
    };
    Comb comb_[2][kCombs];
    Pass pass_[2][kPasses];
};

void pan_gains(float pan, float& left, float& right) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    const double angle = (pan + 1.0) * kPi / 4.0;
    left = static_cast<float>(std::cos(angle) * std::sqrt(2.0));
    right = static_cast<float>(std::sin(angle) * std::sqrt(2.0));
}

void render_tone(Bus& bus, const Timeline& tl, const Voice& v, const Note& n, int64_t start, int64_t hold) {
    const double rate = kSampleRate;
    const int64_t attack = std::max<int64_t>(static_cast<int64_t>(v.attack * rate), 88);
    const int64_t release = std::max<int64_t>(static_cast<int64_t>(v.release * rate), 88);
    const float decay_step = static_cast<float>(std::exp(-1.0 / (std::max(v.decay, 0.001f) * rate)));
    const double hz = note_hz(n.pitch + v.shift);
    const double detune = std::exp2(v.detune / 1200.0);
    float left, right;
    pan_gains(v.pan + n.pan, left, right);
    const float amp = v.volume * n.velocity;
    const float send = room_send(v);
    Oscillator a, b;
    b.phase = 0.31;  // the detuned partner starts apart, for a wider sound
    OnePole f1, f2;
    if (v.lowpass > 0) f1.set(v.lowpass), f2.set(v.lowpass);
    const int64_t vib_start = static_cast<int64_t>(v.vibrato_delay * rate);
    float decaying = 1.0f - v.sustain;  // the part above sustain, decaying
    float level = 0, release_from = 0;
    // The bell's brightness fades as it rings.
    float bell = 3.2f;
    const float bell_step = static_cast<float>(std::exp(-1.0 / (0.35 * rate)));
    for (int64_t i = 0; i < hold + release; i++) {
        if (i < hold) {
            if (i < attack) {
                level = static_cast<float>(i) / static_cast<float>(attack);
            } else {
                level = v.sustain + decaying;
                decaying *= decay_step;
            }
            release_from = level;
        } else {
            const float u = 1.0f - static_cast<float>(i - hold) / static_cast<float>(release);
            level = release_from * u * u;
        }
        int64_t at;
        float gain;
        if (!tl.place(start, start + i, at, gain)) {
            if (tl.loop >= 0 && start < tl.loop) break;
            continue;
        }
        double f = hz;
        if (v.vibrato > 0 && i > vib_start) {
            const double t = static_cast<double>(i - vib_start) / rate;
            const double depth = v.vibrato * std::min(1.0, t / 0.3);
            f *= std::exp2(depth / 1200.0 * sine_cycles(t * v.vibrato_rate));
        }
        const double step = f / rate;
        bell *= bell_step;
        float s = a.next(v.wave, step, bell + 0.2f);
        if (v.detune > 0) s = 0.6f * (s + b.next(v.wave, step * detune, bell + 0.2f));
        if (v.lowpass > 0) s = f2.run(f1.run(s));
        s *= level * amp * gain;
        bus.add(at, s, left, right, send);
    }
}

// Length of each drum sound in seconds.
float drum_seconds(VoiceKind kind) {
    switch (kind) {
        case VoiceKind::kick:
            return 0.45f;
        case VoiceKind::snare:
            return 0.3f;
        case VoiceKind::hat:
            return 0.08f;
        case VoiceKind::openhat:
            return 0.4f;
        case VoiceKind::crash:
            return 1.6f;
        case VoiceKind::tom:
            return 0.4f;
        case VoiceKind::clap:
            return 0.3f;
        default:
            return 0;
    }
}

void render_drum(Bus& bus, const Timeline& tl, const Voice& v, const Note& n, int64_t start) {
    const double rate = kSampleRate;
    const int64_t length = static_cast<int64_t>(drum_seconds(v.kind) * rate);
    float left, right;
    pan_gains(v.pan + n.pan, left, right);
    const float amp = v.volume * n.velocity;
    const float send = room_send(v);
    // Every hit of a drum is the same sound, as from a drum machine; that
    // also keeps a looping song's drums the same on every pass.
    Noise noise(0x2545f491u + static_cast<uint32_t>(v.kind));
    // Drums sound noise between two cut-offs: `top` keeps what is below
    // the upper one, `bottom` what is below the lower one.
    OnePole top, bottom;
    double phase = 0;
    const double tune = v.tune;
    switch (v.kind) {
        case VoiceKind::snare:
            top.set(7000), bottom.set(900);
            break;
        case VoiceKind::hat:
        case VoiceKind::openhat:
            top.set(16000), bottom.set(6000);
            break;
        case VoiceKind::crash:
            top.set(13000), bottom.set(3000);
            break;
        case VoiceKind::clap:
            top.set(3000), bottom.set(700);
            break;
        default:
            top.set(3000), bottom.set(100);
            break;
    }
    for (int64_t i = 0; i < length; i++) {
        const double t = static_cast<double>(i) / rate;
        const float white = noise.next();
        const float band = top.run(white) - bottom.run(white);
        float s = 0;
        switch (v.kind) {
            case VoiceKind::kick: {
                phase += (48.0 + 110.0 * std::exp(-t * 28.0)) * tune / rate;
                s = sine_cycles(phase) * static_cast<float>(std::exp(-t * 7.0));
                s += band * 0.25f * static_cast<float>(std::exp(-t * 300.0));
                break;
            }
            case VoiceKind::snare: {
                phase += 185.0 * tune / rate;
                s = 1.2f * sine_cycles(phase) * static_cast<float>(std::exp(-t * 22.0));
                s += 2.2f * band * static_cast<float>(std::exp(-t * 13.0));
                break;
            }
            case VoiceKind::hat:
                s = 2.2f * band * static_cast<float>(std::exp(-t * 55.0));
                break;
            case VoiceKind::openhat:
                s = 1.8f * band * static_cast<float>(std::exp(-t * 8.0));
                break;
            case VoiceKind::crash:
                s = 1.8f * band * static_cast<float>(std::exp(-t * 2.6));
                break;
            case VoiceKind::tom: {
                phase += 130.0 * tune * (1.0 + 0.6 * std::exp(-t * 18.0)) / rate;
                s = sine_cycles(phase) * static_cast<float>(std::exp(-t * 9.0));
                break;
            }
            case VoiceKind::clap: {
                // Three quick claps then the ring of the room.
                const double burst =
                    t < 0.03 ? std::exp(-std::fmod(t, 0.01) * 300.0) : std::exp(-(t - 0.03) * 18.0);
                s = 4.0f * band * static_cast<float>(burst);
                break;
            }
            default:
                break;
        }
        // Short ramps at both ends keep the sound free of clicks.
        const int64_t edge = 44;
        if (i < edge) s *= static_cast<float>(i) / edge;
        if (i >= length - 441) s *= static_cast<float>(length - i) / 441.0f;
        int64_t at;
        float gain;
        if (!tl.place(start, start + i, at, gain)) {
            if (tl.loop >= 0 && start < tl.loop) break;
            continue;
        }
        s *= amp * gain;
        bus.add(at, s, left, right, send);
    }
}

}  // namespace

float sine_cycles(double phase) {
    const auto& t = sine_table();
    double x = (phase - std::floor(phase)) * kSineSize;
    int i = static_cast<int>(x);
    if (i >= kSineSize) i = kSineSize - 1;
    const float frac = static_cast<float>(x - i);
    return t[i] + (t[i + 1] - t[i]) * frac;
}

float Oscillator::next(Wave wave, double step, float bell_index) {
    float s = 0;
    switch (wave) {
        case Wave::sine:
            s = sine_cycles(phase);
            break;
        case Wave::triangle:
            s = static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
            break;
        case Wave::saw:
            s = static_cast<float>(2.0 * phase - 1.0) - blep(phase, step);
            break;
        case Wave::square:
            s = 0.8f * pulse(phase, step, 0.5);
            break;
        case Wave::pulse25:
            s = 0.8f * pulse(phase, step, 0.25);
            break;
        case Wave::pulse12:
            s = 0.8f * pulse(phase, step, 0.125);
            break;
        case Wave::bell:
            s = sine_cycles(phase + bell_index * 0.16 * sine_cycles(mod_phase));
            mod_phase += step * 3.5;
            mod_phase -= std::floor(mod_phase);
            break;
        case Wave::organ:
            s = 0.5f * sine_cycles(phase) + 0.3f * sine_cycles(2 * phase) + 0.15f * sine_cycles(3 * phase) +
                0.1f * sine_cycles(4 * phase);
            break;
        case Wave::noise:
            break;
    }
    phase += step;
    phase -= std::floor(phase);
    return s;
}

Pcm render_score(const Score& score) {
    Pcm out;
    out.channels = 2;
    const bool looping = score.loop_ms > 0;
    const int64_t loop_frame = looping ? int64_t{score.loop_ms} * kSampleRate / 1000 : -1;
    double per_tick;
    double offset = 0;
    if (score.intro_ticks > 0) {
        per_tick = static_cast<double>(loop_frame) / static_cast<double>(score.intro_ticks);
    } else {
        per_tick = kSampleRate * 60.0 / (score.tempo * kTicksPerBeat);
        if (looping) offset = static_cast<double>(loop_frame);
    }
    auto frame = [&](int64_t tick) { return static_cast<int64_t>(std::llround(offset + tick * per_tick)); };

    // Echo repeats join the notes, each quieter and swinging side to side.
    std::vector<Note> notes;
    notes.reserve(score.notes.size());
    for (const Note& n : score.notes) {
        notes.push_back(n);
        const Voice& v = score.voices[n.voice];
        if (v.echo <= 0 || (v.kind != VoiceKind::notes && v.kind != VoiceKind::chord)) continue;
        Note e = n;
        const int64_t delay = static_cast<int64_t>(v.echo_beats * kTicksPerBeat);
        for (int k = 1; k <= 3 && e.velocity * v.echo >= 0.04f; k++) {
            e.tick += delay;
            // The intro's echoes die with it at the loop position.
            if (n.tick < score.intro_ticks && e.tick >= score.intro_ticks) break;
            e.velocity *= v.echo;
            e.pan = (k % 2 ? -0.5f : 0.5f);
            notes.push_back(e);
        }
    }

    Timeline tl;
    tl.loop = loop_frame;
    int64_t frames = frame(score.total_ticks);
    if (!looping) {
        // A song that plays once keeps every ringing note to its end.
        for (const Note& n : notes) {
            const Voice& v = score.voices[n.voice];
            const int64_t tail = v.kind == VoiceKind::notes || v.kind == VoiceKind::chord
                                     ? frame(n.tick + n.length) - frame(n.tick) +
                                           static_cast<int64_t>(v.release * kSampleRate) + 88
                                     : static_cast<int64_t>(drum_seconds(v.kind) * kSampleRate);
            frames = std::max(frames, frame(n.tick) + tail + 1);
        }
        frames += 2 * kSampleRate;  // the room rings out
    }
    tl.frames = frames;
    out.samples.assign(static_cast<size_t>(frames) * 2, 0.0f);
    out.loop_frame = loop_frame;
    std::vector<float> room(static_cast<size_t>(frames), 0.0f);
    Bus bus{out, room};
    for (const Note& n : notes) {
        const Voice& v = score.voices[n.voice];
        const int64_t start = frame(n.tick);
        if (v.kind == VoiceKind::notes || v.kind == VoiceKind::chord) {
            const int64_t held =
                static_cast<int64_t>(static_cast<double>(frame(n.tick + n.length) - start) * v.gate);
            render_tone(bus, tl, v, n, start, std::max<int64_t>(held, 1));
        } else {
            render_drum(bus, tl, v, n, start);
        }
    }
    // The room: a song that plays once rings out; the intro's echo fades
    // with its notes at the loop position; the looping part runs once
    // silently first, so that the room holds the echo of the song's end
    // when the written pass starts, and the seam carries it on.
    Room room_intro, room_song;
    float wet[2];
    const int64_t song_from = looping ? loop_frame : 0;
    for (int64_t i = 0; i < song_from; i++) {
        room_intro.run(room[i], wet[0], wet[1]);
        const float w = i > loop_frame - tl.fade ? static_cast<float>(loop_frame - i) / tl.fade : 1.0f;
        for (int c = 0; c < 2; c++) out.samples[2 * i + c] += w * wet[c];
    }
    if (looping)
        for (int64_t i = song_from; i < frames; i++) room_song.run(room[i], wet[0], wet[1]);
    for (int64_t i = song_from; i < frames; i++) {
        room_song.run(room[i], wet[0], wet[1]);
        for (int c = 0; c < 2; c++) out.samples[2 * i + c] += wet[c];
    }
    // Notes ringing at the end wrap round to the loop position, so the
    // first pass would meet them there abruptly. The frames just before the
    // loop position fade in the song's own last frames, which run on into
    // the loop position without a step; the intro's notes fade out over
    // the same frames.
    if (looping && loop_frame > 0) {
        const int64_t fade = std::min<int64_t>(tl.fade, loop_frame);
        for (int64_t j = 0; j < fade; j++) {
            const float w = static_cast<float>(j) / static_cast<float>(fade);
            for (int c = 0; c < 2; c++)
                out.samples[2 * (loop_frame - fade + j) + c] += w * out.samples[2 * (frames - fade + j) + c];
        }
    }
    return out;
}

void normalize(Pcm& pcm, float rms, float peak) {
    double sum = 0;
    float max = 0;
    for (float s : pcm.samples) {
        sum += static_cast<double>(s) * s;
        max = std::max(max, std::fabs(s));
    }
    if (pcm.samples.empty() || max <= 0) return;
    const double current = std::sqrt(sum / static_cast<double>(pcm.samples.size()));
    const float gain = static_cast<float>(std::min(rms / current, static_cast<double>(peak / max)));
    for (float& s : pcm.samples) s *= gain;
}

}  // namespace audio
