/** @file sound_mix.cpp
 * The mixer: sums every sounding instance into the output, on the audio
 * output's thread. It only copies and adds: in-memory sounds from their
 * converted samples, streamed ones from the ring their decoder fills.
 */
#include <algorithm>
#include <cstring>

#include "media/sound_local.h"

namespace {

/// Frames mixed per pass over the voices.
constexpr int kMixBlock = 2048;

int32_t g_sum[kMixBlock * 2];

// Adds n stereo frames scaled by a 16.16 gain.
void add_scaled(int32_t* sum, const int16_t* src, int n, int gain) {
    if (gain == 65536) {
        for (int i = 0; i < n * 2; ++i) sum[i] += src[i];
    } else {
        for (int i = 0; i < n * 2; ++i) sum[i] += (src[i] * gain) >> 16;
    }
}

void mix_memory_voice(Sound& s, SoundVoice& v, int32_t* sum, int frames) {
    while (frames > 0) {
        if (v.pos >= s.frames) {
            // A loop point at or past the end loops the whole sound.
            uint32_t back = s.loop_out < s.frames ? s.loop_out : 0;
            if (!v.looping || s.frames == 0) {
                v.playing = false;
                return;
            }
            v.pos = back;
        }
        int n = static_cast<int>(std::min<uint32_t>(s.frames - v.pos, static_cast<uint32_t>(frames)));
        if (s.gain > 0) add_scaled(sum, s.pcm.data() + static_cast<size_t>(v.pos) * 2, n, s.gain);
        v.pos += static_cast<uint32_t>(n);
        v.played += static_cast<uint64_t>(n);
        sum += n * 2;
        frames -= n;
    }
}

void mix_streamed_voice(Sound& s, SoundVoice& v, SoundFeed& f, int32_t* sum, int frames) {
    // Until the decoder has begun this play, the voice waits in silence.
    if (f.ready_epoch != v.epoch) return;
    uint64_t available = f.write - f.read;
    int n = static_cast<int>(std::min<uint64_t>(available, static_cast<uint64_t>(frames)));
    int done = 0;
    while (done < n) {
        uint32_t at = static_cast<uint32_t>(f.read % kFeedFrames);
        int run = std::min(n - done, static_cast<int>(kFeedFrames - at));
        if (s.gain > 0) add_scaled(sum + done * 2, f.ring + static_cast<size_t>(at) * 2, run, s.gain);
        f.read += static_cast<uint64_t>(run);
        done += run;
    }
    v.played += static_cast<uint64_t>(n);
    // An empty ring with nothing more to come is the end of the play; an
    // empty ring otherwise is a late decoder, heard as a gap.
    if (f.read == f.write && f.ended) v.playing = false;
}

}  // namespace

void SoundMix(int16_t* out, int frames) {
    std::lock_guard<std::mutex> guard(g_sound.mix);
    while (frames > 0) {
        int block = std::min(frames, kMixBlock);
        std::memset(g_sum, 0, sizeof(int32_t) * 2 * static_cast<size_t>(block));
        for (int h = 0; h < g_sound.count; ++h) {
            Sound* s = g_sound.sounds[h];
            if (!s) continue;
            for (int i = 0; i < s->instances; ++i) {
                SoundVoice& v = s->voice[i];
                if (!v.playing) continue;
                if (s->streamed) {
                    mix_streamed_voice(*s, v, *s->feed[i], g_sum, block);
                } else {
                    mix_memory_voice(*s, v, g_sum, block);
                }
            }
        }
        // Loud sums saturate at the ends of the range instead of wrapping.
        for (int i = 0; i < block * 2; ++i)
            out[i] = static_cast<int16_t>(std::clamp<int32_t>(g_sum[i], -32768, 32767));
        out += block * 2;
        frames -= block;
    }
}
