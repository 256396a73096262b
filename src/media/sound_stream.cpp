/** @file sound_stream.cpp
 * The decoder of streamed sounds: for each sounding instance it reads and
 * decodes the file ahead into the instance's ring, loops back to the loop
 * point at the end of a looping play, and marks the end of a play that
 * runs out (or meets damage it cannot skip). All the reading and decoding
 * happens outside the mix lock; only the finished chunk is copied in under
 * it. The SDL output runs this on a thread of its own.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "media/sound_local.h"

namespace {

/// What one instance asks of the decoder, read under the mix lock.
struct FeedJob {
    uint32_t epoch;
    bool restart;
    int64_t start_src;
    bool looping;
    int64_t loop_src;
};

// Moves the decoder to the frame a play starts or loops back from; false
// when the file cannot be positioned.
bool seek_source(SoundFeed& f, int64_t frame) {
    SDL_AudioStreamClear(f.convert);
    return ov_pcm_seek(&f.vf, frame) == 0;
}

// Decodes up to one chunk of output frames into f.scratch; returns how many.
// Sets f.source_done when the file gives nothing more for this play.
int decode_chunk(Sound& s, SoundFeed& f, const FeedJob& job) {
    bool looped_empty = false;  // a whole pass from the loop point gave nothing
    long since_loop = 1;
    while (!f.source_done && SDL_AudioStreamAvailable(f.convert) < kDecodeChunkFrames * 4) {
        long got = OggDecodeSome(&f.vf, f.convert, s.rate, s.channels);
        if (got > 0) {
            since_loop += got;
            continue;
        }
        if (got == 0 && job.looping && !looped_empty) {
            int64_t back = job.loop_src < s.total_src ? job.loop_src : 0;
            looped_empty = since_loop == 0;
            since_loop = 0;
            // Keep the converter's state: the loop point follows the end
            // without a seam.
            if (ov_pcm_seek(&f.vf, back) == 0) continue;
        }
        SoundConversionEnd(f.convert, s.rate, 2 * s.channels);
        f.source_done = true;
    }
    int got = SDL_AudioStreamGet(f.convert, f.scratch, kDecodeChunkFrames * 4);
    return got > 0 ? got / 4 : 0;
}

// Serves one instance; true when it did some work.
bool serve_feed(Sound& s, int instance) {
    SoundFeed& f = *s.feed[instance];
    FeedJob job;
    {
        std::lock_guard<std::mutex> guard(g_sound.mix);
        const SoundVoice& v = s.voice[instance];
        if (!v.playing) return false;
        job.epoch = v.epoch;
        job.restart = f.decoding_epoch != v.epoch;
        job.start_src = v.start_src;
        job.looping = v.looping;
        job.loop_src = s.loop_src;
        if (!job.restart &&
            (f.ended || kFeedFrames - (f.write - f.read) < static_cast<uint64_t>(kDecodeChunkFrames)))
            return false;
    }
    if (job.restart) {
        f.decoding_epoch = job.epoch;
        f.source_done = !seek_source(f, job.start_src);
        std::lock_guard<std::mutex> guard(g_sound.mix);
        if (s.voice[instance].epoch == job.epoch) {
            f.read = f.write = 0;
            f.ready_epoch = job.epoch;
            f.ended = false;
        }
    }
    int frames = decode_chunk(s, f, job);
    bool finished = f.source_done && SDL_AudioStreamAvailable(f.convert) == 0;
    std::lock_guard<std::mutex> guard(g_sound.mix);
    // The play may have been stopped or restarted meanwhile; then the chunk
    // belongs to nobody.
    if (s.voice[instance].epoch != job.epoch || f.ready_epoch != job.epoch) return true;
    for (int i = 0; i < frames; ++i) {
        size_t at = static_cast<size_t>(f.write % kFeedFrames) * 2;
        f.ring[at] = f.scratch[i * 2];
        f.ring[at + 1] = f.scratch[i * 2 + 1];
        ++f.write;
    }
    if (finished) f.ended = true;
    return true;
}

struct DecoderThread {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool woken = false;
};

DecoderThread g_decoder;

void decoder_main() {
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(g_decoder.mutex);
            if (g_decoder.stop) return;
        }
        if (SoundDecodePass()) continue;
        // Nothing to do: sleep until a play starts, or a few milliseconds,
        // in which the mixer drains less than a chunk from any ring.
        std::unique_lock<std::mutex> guard(g_decoder.mutex);
        g_decoder.wake.wait_for(guard, std::chrono::milliseconds(5),
                                [] { return g_decoder.stop || g_decoder.woken; });
        g_decoder.woken = false;
    }
}

}  // namespace

bool SoundDecodePass() {
    int count;
    {
        std::lock_guard<std::mutex> guard(g_sound.mix);
        count = g_sound.count;
    }
    bool worked = false;
    for (int h = 0; h < count; ++h) {
        Sound* s = g_sound.sounds[h];
        if (!s || !s->streamed) continue;
        for (int i = 0; i < s->instances; ++i) worked = serve_feed(*s, i) || worked;
    }
    return worked;
}

void SoundDecodeAll() {
    while (SoundDecodePass()) {
    }
}

void SoundStartDecoder() {
    if (g_decoder.thread.joinable()) return;
    g_decoder.stop = false;
    g_decoder.woken = false;
    g_decoder.thread = std::thread(decoder_main);
}

void SoundStopDecoder() {
    if (!g_decoder.thread.joinable()) return;
    {
        std::lock_guard<std::mutex> guard(g_decoder.mutex);
        g_decoder.stop = true;
    }
    g_decoder.wake.notify_all();
    g_decoder.thread.join();
}

void SoundWakeDecoder() {
    if (!g_decoder.thread.joinable()) return;
    {
        std::lock_guard<std::mutex> guard(g_decoder.mutex);
        g_decoder.woken = true;
    }
    g_decoder.wake.notify_all();
}
