/** @file headless_audio.cpp
 * The headless audio output: no device; the caller pulls mixed samples
 * into a buffer of its own, and streamed sounds are decoded just before
 * each mix, so what a test reads does not depend on thread timing.
 */
#include "media/headless.h"
#include "media/media_local.h"
#include "media/sound_local.h"

static_assert(kHeadlessAudioRate == kMixRate, "the headless output runs at the mixer's rate");

namespace {

struct HeadlessAudio {
    bool open = false;
    bool fail_open = false;
    int16_t discard[kMixRate / 1000 * 2 * 16];
};

HeadlessAudio g_headless_out;

int hl_audio_open() {
    if (g_headless_out.fail_open) {
        g_headless_out.fail_open = false;
        return -1;
    }
    g_headless_out.open = true;
    return 0;
}

void hl_audio_close() { g_headless_out.open = false; }

// Time spent waiting for a sound plays that much of it (into nowhere).
void hl_audio_idle(int ms) {
    MediaLock lock;
    if (!g_headless_out.open) return;
    int frames = kMixRate / 1000 * (ms < 1 ? 1 : ms > 16 ? 16 : ms);
    SoundDecodeAll();
    SoundMix(g_headless_out.discard, frames);
    g_media.video->sleep_ms(ms);
}

}  // namespace

const PlatformAudio g_headless_audio = {"headless", hl_audio_open, hl_audio_close, hl_audio_idle,
                                        false};

int HeadlessMixAudio(int16_t* out, int frames) {
    MediaLock lock;
    if (!g_headless_out.open || !out || frames < 0) return -1;
    // A device period at a time, the decoder filling the rings in between
    // as its thread would.
    constexpr int kPeriod = 1024;
    for (int done = 0; done < frames; done += kPeriod) {
        SoundDecodeAll();
        SoundMix(out + static_cast<size_t>(done) * 2, frames - done < kPeriod ? frames - done : kPeriod);
    }
    return frames;
}

void HeadlessFailNextAudio(bool fail) { g_headless_out.fail_open = fail; }
