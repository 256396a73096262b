/** @file sound_local.h
 * Inside sound playback: the sound table, the mixer and the decoder that
 * feeds streamed sounds; private to src/media.
 *
 * Three threads meet here. The game thread loads, starts and stops sounds
 * under the global lock. The audio output pulls mixed samples (SoundMix)
 * on its own thread; it allocates nothing, decodes nothing and waits only
 * on the mix lock, which every other holder keeps for a short copy. The
 * decoder thread (SoundDecodePass) reads and decodes streamed sounds ahead
 * into a ring per instance, outside the mix lock. Lock order: the global
 * lock before the mix lock; nobody takes the global lock while holding the
 * mix lock.
 */
#pragma once

#include <vorbis/vorbisfile.h>

#include <SDL.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "media/datafile.h"
#include "media/sound.h"

/// The mixer's output: signed 16-bit stereo at this rate.
constexpr int kMixRate = 44100;
/// Most sound handles a run can hold.
constexpr int kMaxSounds = 1024;
/// Longest sound (in output frames, about 12.7 minutes) a load accepts.
constexpr int64_t kMaxSoundFrames = int64_t{1} << 25;
/// Largest sound file a load reads.
constexpr int64_t kMaxSoundFileBytes = int64_t{64} << 20;
/// Sample rates a sound file may have.
constexpr int kMinSoundRate = 1000;
constexpr int kMaxSoundRate = 384000;
/// Frames decoded ahead for each streaming instance (about 0.74 s) and
/// the step the decoder fills them by.
constexpr int kFeedFrames = 32768;
constexpr int kDecodeChunkFrames = 4096;

/// One instance's play state; under the mix lock.
struct SoundVoice {
    bool playing = false;
    bool looping = false;
    uint32_t pos = 0;       ///< in-memory sounds: next output frame
    uint64_t played = 0;    ///< output frames played since the start
    int64_t start_src = 0;  ///< streamed sounds: source frame the play began at
    uint32_t epoch = 0;     ///< streamed sounds: counts the plays
};

/// The decoder side of one instance of a streamed sound.
struct SoundFeed {
    // Shared with the mixer, under the mix lock.
    int16_t* ring = nullptr;   ///< kFeedFrames stereo frames
    uint64_t read = 0, write = 0;
    uint32_t ready_epoch = 0;  ///< the play whose samples the ring holds
    bool ended = false;        ///< the ring gets nothing more for ready_epoch
    // Owned by whoever runs SoundDecodePass.
    OggVorbis_File vf{};
    bool vf_open = false;
    SDL_AudioStream* convert = nullptr;
    uint32_t decoding_epoch = 0;
    bool source_done = false;  ///< the file gives nothing more for this play
    int16_t* scratch = nullptr;  ///< kDecodeChunkFrames stereo frames
};

struct Sound {
    bool streamed = false;
    int rate = kMixRate;  ///< of the file
    int channels = 2;     ///< of the file
    int instances = 1;
    int next = 0;         ///< next instance StartSound uses
    int volume = 10000;
    int gain = 65536;     ///< volume as a 16.16 factor
    int64_t loop_src = 0; ///< loop point in the file's frames
    // In-memory sounds: converted to the mixer's format.
    std::vector<int16_t> pcm;
    uint32_t frames = 0;
    uint32_t loop_out = 0;  ///< loop point in output frames
    // Streamed sounds.
    int64_t total_src = 0;  ///< length in the file's frames
    SoundVoice voice[kMaxSoundInstances];
    SoundFeed* feed[kMaxSoundInstances] = {};
};

struct SoundState {
    std::mutex mix;  ///< the mix lock
    Sound* sounds[kMaxSounds] = {};
    int count = 0;   ///< handles given out; grows under the mix lock
    int load_mode = 0;
    bool output_open = false;
};

extern SoundState g_sound;

/// Called by LoadSoundFile: reads and checks the file and builds the sound
/// (decoded, or with one open decoder per instance). nullptr on failure.
Sound* LoadSoundData(const char* path, int mode, int instances);
void FreeSoundData(Sound* sound);
/// Decodes the next piece of an Ogg file into the converter: the bytes
/// decoded, 0 at the end of the file, -1 on damage it cannot skip or on a
/// chained part in another format.
long OggDecodeSome(OggVorbis_File* vf, SDL_AudioStream* convert, int rate, int channels);
/// Source frames of silence that bring the resampler's last frames out.
constexpr int kResamplerTailFrames = 1024;
/// Ends a conversion: pushes the resampler's tail out and flushes; 0 or -1.
int SoundConversionEnd(SDL_AudioStream* convert, int rate, int frame_bytes);
/// Converts a time in the file's frames to output frames, and back.
int64_t SourceToOutputFrames(int64_t frames, int rate);
int64_t OutputToSourceFrames(int64_t frames, int rate);

/// Called by the audio output: mixes `frames` stereo frames into out.
void SoundMix(int16_t* out, int frames);

/// Decodes one chunk for every streaming instance that has room for one;
/// false when there was nothing to do. One caller at a time: the decoder
/// thread, or the headless output before it mixes.
bool SoundDecodePass();
/// Runs SoundDecodePass until every ring is full or ended.
void SoundDecodeAll();
/// The decoder thread: started when an output that wants it opens.
void SoundStartDecoder();
void SoundStopDecoder();
void SoundWakeDecoder();

/// Called by StartMediaLayer and EndMediaLayer: open and close the audio
/// output (a machine without one stays silent); the end also releases
/// every sound handle.
void MediaSoundStart();
void MediaSoundEnd();
/// Releases every sound handle; the decoder thread must not be running.
void SoundReleaseAll();
