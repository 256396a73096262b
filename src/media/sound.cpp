/** @file sound.cpp
 * Sound handles: loading, starting, stopping, volume and loop point, and
 * opening and closing the audio output with the media layer.
 */
#include <cmath>
#include <cstdint>

#include "media/media_local.h"
#include "media/sound_local.h"

SoundState g_sound;

namespace {

Sound* sound_of(int handle) {
    if (handle < 0 || handle >= g_sound.count) return nullptr;
    return g_sound.sounds[handle];
}

// 16.16 factor of a volume: (volume - 10000) hundredths of a decibel; the
// bottom of the range is silence.
int gain_of(int volume) {
    if (volume <= 0) return 0;
    if (volume >= 10000) return 65536;
    return static_cast<int>(std::lround(65536.0 * std::pow(10.0, (volume - 10000) / 2000.0)));
}

// Where instance i has got to: output frames for sounds in memory, the
// file's frames for streamed ones. Under the mix lock.
int64_t position_of(const Sound& s, int i) {
    const SoundVoice& v = s.voice[i];
    if (!s.streamed) return v.pos;
    int64_t at = v.start_src + OutputToSourceFrames(static_cast<int64_t>(v.played), s.rate);
    if (v.looping && s.total_src > 0 && at >= s.total_src) {
        int64_t back = s.loop_src < s.total_src ? s.loop_src : 0;
        at = back + (at - back) % (s.total_src - back);
    }
    return at;
}

}  // namespace

int SetSoundLoadMode(int mode) {
    MediaLock lock;
    if (mode < 0 || mode > 3) return -1;
    g_sound.load_mode = mode;
    return 0;
}

int LoadSoundFile(const char* path, int instances, int /*reserved*/) {
    MediaLock lock;
    NoteDataFault(DATA_FAULT_NONE);
    if (!path) return -1;
    int count = instances < 1 ? 1 : instances > kMaxSoundInstances ? kMaxSoundInstances : instances;
    Sound* sound = g_sound.count < kMaxSounds ? LoadSoundData(path, g_sound.load_mode, count) : nullptr;
    if (!sound) {
        MediaLog("cannot load the sound file %s", path);
        return -1;
    }
    std::lock_guard<std::mutex> guard(g_sound.mix);
    g_sound.sounds[g_sound.count] = sound;
    return g_sound.count++;
}

int StartSound(int handle, int mode, int from_start) {
    MediaLock lock;
    Sound* s = sound_of(handle);
    if (!s) return -1;
    // Without an audio output nothing sounds, and nothing waits.
    if (!g_sound.output_open) return 0;
    int instance;
    {
        std::lock_guard<std::mutex> guard(g_sound.mix);
        instance = s->next;
        int previous = (instance + s->instances - 1) % s->instances;
        s->next = (instance + 1) % s->instances;
        SoundVoice& v = s->voice[instance];
        if (v.playing && from_start == 0) return 0;
        int64_t at = from_start == 0 ? position_of(*s, previous) : 0;
        v.playing = true;
        v.looping = mode == SOUND_PLAY_LOOP;
        v.played = 0;
        v.pos = s->streamed ? 0 : static_cast<uint32_t>(at);
        v.start_src = s->streamed ? at : 0;
        ++v.epoch;
    }
    SoundWakeDecoder();
    if (mode != SOUND_PLAY_WAIT) return 0;
    // Waits for the end with the global lock let go, so the decoder can
    // read the file meanwhile; window messages keep being handled.
    MediaUnlock unlock;
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(g_sound.mix);
            if (!s->voice[instance].playing) break;
        }
        if (ProcessMessage() != 0) break;
        g_media.audio->idle(1);
    }
    return 0;
}

int StopSound(int handle) {
    MediaLock lock;
    Sound* s = sound_of(handle);
    if (!s) return -1;
    std::lock_guard<std::mutex> guard(g_sound.mix);
    for (int i = 0; i < s->instances; ++i) {
        s->voice[i].playing = false;
        ++s->voice[i].epoch;
    }
    return 0;
}

int IsSoundPlaying(int handle) {
    MediaLock lock;
    Sound* s = sound_of(handle);
    if (!s) return -1;
    std::lock_guard<std::mutex> guard(g_sound.mix);
    for (int i = 0; i < s->instances; ++i)
        if (s->voice[i].playing) return 1;
    return 0;
}

int SetSoundVolume(int volume, int handle) {
    MediaLock lock;
    Sound* s = sound_of(handle);
    if (!s) return -1;
    int v = volume < 0 ? 0 : volume > 10000 ? 10000 : volume;
    int gain = gain_of(v);
    std::lock_guard<std::mutex> guard(g_sound.mix);
    s->volume = v;
    s->gain = gain;
    return 0;
}

int SetLoopPosition(int milliseconds, int handle) {
    MediaLock lock;
    Sound* s = sound_of(handle);
    if (!s) return -1;
    int64_t at = milliseconds < 0 ? 0 : static_cast<int64_t>(milliseconds) * s->rate / 1000;
    int64_t out = SourceToOutputFrames(at, s->rate);
    std::lock_guard<std::mutex> guard(g_sound.mix);
    s->loop_src = at;
    s->loop_out = out > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(out);
    return 0;
}

void MediaSoundStart() {
    if (g_sound.output_open) return;
    if (g_media.audio->open() != 0) {
        MediaLog("no audio output; sounds stay silent");
        return;
    }
    g_sound.output_open = true;
    if (g_media.audio->decode_thread) SoundStartDecoder();
}

void MediaSoundEnd() {
    {
        // The decoder may be waiting for the global lock to read a file.
        MediaUnlock unlock;
        SoundStopDecoder();
    }
    if (g_sound.output_open) g_media.audio->close();
    g_sound.output_open = false;
    SoundReleaseAll();
}

void SoundReleaseAll() {
    Sound* released[kMaxSounds];
    int count;
    {
        std::lock_guard<std::mutex> guard(g_sound.mix);
        count = g_sound.count;
        for (int h = 0; h < count; ++h) {
            released[h] = g_sound.sounds[h];
            g_sound.sounds[h] = nullptr;
        }
        g_sound.count = 0;
    }
    for (int h = 0; h < count; ++h) FreeSoundData(released[h]);
}
