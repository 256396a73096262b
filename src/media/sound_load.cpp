/** @file sound_load.cpp
 * Reading sound files: WAV through SDL's decoder (PCM and the compressed
 * WAV formats), Ogg Vorbis through vorbisfile over the data-file
 * operations, both converted to the mixer's format with SDL_AudioStream.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "media/media_local.h"
#include "media/sound_local.h"

namespace {

// vorbisfile reads through the data-file operations, so sounds packed in
// an archive play as well as loose ones.
DataFileHandle handle_of(void* source) {
    return static_cast<DataFileHandle>(reinterpret_cast<uintptr_t>(source));
}

size_t ogg_read(void* ptr, size_t size, size_t count, void* source) {
    if (size == 0) return 0;
    size_t got = ReadDataFile(ptr, 1, size * count, handle_of(source));
    errno = 0;  // a short read is the end of the file, not an error
    return got / size;
}

int ogg_seek(void* source, ogg_int64_t offset, int whence) {
    int origin = whence == SEEK_CUR ? 1 : whence == SEEK_END ? 2 : 0;
    return SeekDataFile(handle_of(source), offset, origin) == 0 ? 0 : -1;
}

int ogg_close(void* source) { return CloseDataFile(handle_of(source)); }

long ogg_tell(void* source) { return static_cast<long>(TellDataFile(handle_of(source))); }

const ov_callbacks kDataFileCallbacks = {ogg_read, ogg_seek, ogg_close, ogg_tell};

// Whether the Ogg file ends as a whole stream does: with a complete page
// that carries the end-of-stream flag. A file cut short ends inside a page
// or after one that is not the last. Reads at most the last 64 KiB, which
// hold the largest page there can be.
bool ogg_ends_whole(const char* path) {
    constexpr int64_t kTail = 65536;
    static uint8_t tail[kTail];
    DataFileHandle file = OpenDataFile(path);
    if (!file) return false;
    SeekDataFile(file, 0, 2);
    const int64_t size = TellDataFile(file);
    const int64_t start = size > kTail ? size - kTail : 0;
    SeekDataFile(file, start, 0);
    const int64_t n =
        size > 0 ? static_cast<int64_t>(ReadDataFile(tail, 1, static_cast<size_t>(size - start), file)) : 0;
    CloseDataFile(file);
    // The last page that ends exactly at the end of the file, found from
    // the back (a capture pattern may also stand inside packet data).
    for (int64_t at = n - 27; at >= 0; --at) {
        if (std::memcmp(tail + at, "OggS", 4) != 0 || tail[at + 4] != 0) continue;
        const int segments = tail[at + 26];
        if (at + 27 + segments > n) continue;
        int64_t length = 27 + segments;
        for (int i = 0; i < segments; ++i) length += tail[at + 27 + i];
        if (at + length == n) return (tail[at + 5] & 0x04) != 0;
    }
    return false;
}

bool usable_format(int rate, int channels) {
    return rate >= kMinSoundRate && rate <= kMaxSoundRate && channels >= 1 && channels <= 8;
}

SDL_AudioStream* make_converter(SDL_AudioFormat format, int channels, int rate) {
    return SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 2, kMixRate);
}

bool open_ogg(const char* path, OggVorbis_File* vf, int* rate, int* channels) {
    DataFileHandle file = OpenDataFile(path);
    if (!file) return false;
    void* source = reinterpret_cast<void*>(static_cast<uintptr_t>(file));
    if (ov_open_callbacks(source, vf, nullptr, 0, kDataFileCallbacks) < 0) {
        // A failed open leaves the file to us.
        CloseDataFile(file);
        return false;
    }
    vorbis_info* info = ov_info(vf, -1);
    if (!info || !usable_format(static_cast<int>(info->rate), info->channels) ||
        info->rate != static_cast<long>(static_cast<int>(info->rate))) {
        ov_clear(vf);
        return false;
    }
    *rate = static_cast<int>(info->rate);
    *channels = info->channels;
    return true;
}

// Appends what the converter holds to pcm; false when the sound would grow
// longer than a load accepts.
bool take_converted(SDL_AudioStream* convert, std::vector<int16_t>& pcm) {
    int available = SDL_AudioStreamAvailable(convert);
    if (available <= 0) return true;
    size_t have = pcm.size() / 2;
    size_t add = static_cast<size_t>(available) / 4;
    if (static_cast<int64_t>(have + add) > kMaxSoundFrames) return false;
    pcm.resize((have + add) * 2);
    int got = SDL_AudioStreamGet(convert, pcm.data() + have * 2, static_cast<int>(add * 4));
    pcm.resize(have * 2 + (got > 0 ? static_cast<size_t>(got) / 2 : 0));
    return true;
}

// Trims a sound converted in memory to the length its file gives it.
void trim_to(std::vector<int16_t>& pcm, int64_t source_frames, int rate) {
    size_t frames = static_cast<size_t>(SourceToOutputFrames(source_frames, rate));
    if (pcm.size() > frames * 2) pcm.resize(frames * 2);
}

// Walks the chunks of a RIFF file held in memory so the decoder never sizes
// a buffer from a length the file cannot back: a format or data chunk that
// claims more bytes than the file has means a truncated file (false); any
// other chunk is shortened to what is there.
bool check_riff_chunks(uint8_t* bytes, int64_t size) {
    auto put32 = [](uint8_t* p, uint32_t v) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        p[3] = static_cast<uint8_t>(v >> 24);
    };
    auto get32 = [](const uint8_t* p) {
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    };
    if (get32(bytes + 4) > static_cast<uint64_t>(size - 8)) put32(bytes + 4, static_cast<uint32_t>(size - 8));
    int64_t at = 12;
    while (at + 8 <= size) {
        uint64_t left = static_cast<uint64_t>(size - at - 8);
        uint64_t length = get32(bytes + at + 4);
        if (length > left) {
            if (std::memcmp(bytes + at, "data", 4) == 0 || std::memcmp(bytes + at, "fmt ", 4) == 0)
                return false;
            length = left;
            put32(bytes + at + 4, static_cast<uint32_t>(length));
        }
        at += 8 + static_cast<int64_t>(length) + static_cast<int64_t>(length & 1);
    }
    return true;
}

Sound* load_wav(const char* path, int* fault) {
    uint8_t* bytes = nullptr;
    int64_t size = ReadWholeDataFile(path, kMaxSoundFileBytes, &bytes);
    if (size < 0) {
        *fault = LastDataFault();
        return nullptr;
    }
    if (size < 12 || !check_riff_chunks(bytes, size)) {
        delete[] bytes;
        *fault = DATA_FAULT_TRUNCATED;
        return nullptr;
    }
    SDL_AudioSpec wav_format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    bool loaded = rw && SDL_LoadWAV_RW(rw, 1, &wav_format, &data, &length) != nullptr;
    delete[] bytes;
    *fault = DATA_FAULT_BAD_WAV;
    if (!loaded) return nullptr;

    Sound* sound = nullptr;
    int frame_bytes = static_cast<int>(SDL_AUDIO_BITSIZE(wav_format.format) / 8) * wav_format.channels;
    SDL_AudioStream* convert = nullptr;
    if (usable_format(wav_format.freq, wav_format.channels) && frame_bytes > 0 &&
        SourceToOutputFrames(length / frame_bytes, wav_format.freq) <= kMaxSoundFrames &&
        (convert = make_converter(wav_format.format, wav_format.channels, wav_format.freq)) != nullptr) {
        sound = new (std::nothrow) Sound;
    }
    if (sound) {
        sound->rate = wav_format.freq;
        sound->channels = wav_format.channels;
        bool ok = true;
        constexpr Uint32 kPiece = 1u << 20;
        for (Uint32 at = 0; ok && at < length; at += kPiece) {
            Uint32 piece = length - at < kPiece ? length - at : kPiece;
            ok = SDL_AudioStreamPut(convert, data + at, static_cast<int>(piece)) == 0 &&
                 take_converted(convert, sound->pcm);
        }
        ok = ok && SoundConversionEnd(convert, wav_format.freq, frame_bytes) == 0 &&
             take_converted(convert, sound->pcm);
        trim_to(sound->pcm, length / frame_bytes, wav_format.freq);
        if (!ok) {
            delete sound;
            sound = nullptr;
        }
    }
    if (convert) SDL_FreeAudioStream(convert);
    SDL_FreeWAV(data);
    if (sound) *fault = DATA_FAULT_NONE;
    return sound;
}

Sound* load_ogg_in_memory(const char* path) {
    OggVorbis_File vf;
    int rate, channels;
    if (!open_ogg(path, &vf, &rate, &channels)) return nullptr;
    SDL_AudioStream* convert = make_converter(AUDIO_S16SYS, channels, rate);
    Sound* sound = convert ? new (std::nothrow) Sound : nullptr;
    if (sound) {
        sound->rate = rate;
        sound->channels = channels;
        long got = 0;
        int64_t decoded = 0;
        bool ok = true;
        while (ok && (got = OggDecodeSome(&vf, convert, rate, channels)) > 0) {
            decoded += got / (2 * channels);
            ok = take_converted(convert, sound->pcm);
        }
        // Damage anywhere in a sound decoded at load refuses the file.
        ok = ok && got == 0 && SoundConversionEnd(convert, rate, 2 * channels) == 0 &&
             take_converted(convert, sound->pcm);
        trim_to(sound->pcm, decoded, rate);
        if (!ok) {
            delete sound;
            sound = nullptr;
        }
    }
    if (convert) SDL_FreeAudioStream(convert);
    ov_clear(&vf);
    return sound;
}

Sound* load_ogg_streamed(const char* path, int instances) {
    Sound* sound = new (std::nothrow) Sound;
    if (!sound) return nullptr;
    sound->streamed = true;
    for (int i = 0; i < instances; ++i) {
        SoundFeed* feed = new (std::nothrow) SoundFeed;
        if (!feed) break;
        sound->feed[i] = feed;
        int rate, channels;
        if (!open_ogg(path, &feed->vf, &rate, &channels)) break;
        feed->vf_open = true;
        if (i == 0) {
            sound->rate = rate;
            sound->channels = channels;
            ogg_int64_t total = ov_pcm_total(&feed->vf, -1);
            sound->total_src = total > 0 ? total : 0;
        } else if (rate != sound->rate || channels != sound->channels) {
            break;
        }
        feed->convert = make_converter(AUDIO_S16SYS, channels, rate);
        feed->ring = new (std::nothrow) int16_t[kFeedFrames * 2];
        feed->scratch = new (std::nothrow) int16_t[kDecodeChunkFrames * 2];
        if (!feed->convert || !feed->ring || !feed->scratch) break;
        if (i == instances - 1) return sound;
    }
    FreeSoundData(sound);
    return nullptr;
}

}  // namespace

int SoundConversionEnd(SDL_AudioStream* convert, int rate, int frame_bytes) {
    // The resampler holds back the last few hundred frames it was given and
    // a flush alone drops them; silence pushed behind them brings them out.
    if (rate != kMixRate) {
        static const char kSilence[4096] = {};
        int pad = kResamplerTailFrames * frame_bytes;
        for (int at = 0; at < pad; at += static_cast<int>(sizeof kSilence)) {
            int n = pad - at < static_cast<int>(sizeof kSilence) ? pad - at : static_cast<int>(sizeof kSilence);
            if (SDL_AudioStreamPut(convert, kSilence, n) != 0) return -1;
        }
    }
    return SDL_AudioStreamFlush(convert);
}

int64_t SourceToOutputFrames(int64_t frames, int rate) { return frames * kMixRate / rate; }
int64_t OutputToSourceFrames(int64_t frames, int rate) { return frames * rate / kMixRate; }

long OggDecodeSome(OggVorbis_File* vf, SDL_AudioStream* convert, int rate, int channels) {
    char buffer[4096];
    // A hole (lost or damaged pages) is skipped; a long run of them is taken
    // as a file that has nothing more to give.
    for (int holes = 0; holes < 64; ++holes) {
        int link = 0;
        long got = ov_read(vf, buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1,
                           &link);
        if (got == OV_HOLE) continue;
        if (got <= 0) return got == 0 ? 0 : -1;
        vorbis_info* info = ov_info(vf, link);
        if (!info || info->rate != rate || info->channels != channels) return -1;
        if (SDL_AudioStreamPut(convert, buffer, static_cast<int>(got)) != 0) return -1;
        return got;
    }
    return -1;
}

Sound* LoadSoundData(const char* path, int mode, int instances) {
    char magic[12] = {};
    DataFileHandle file = OpenDataFile(path);
    if (!file) return nullptr;
    size_t got = ReadDataFile(magic, 1, sizeof magic, file);
    CloseDataFile(file);
    Sound* sound = nullptr;
    int fault = got == 0 ? DATA_FAULT_EMPTY : DATA_FAULT_NOT_SOUND;
    if (got >= 4 && std::memcmp(magic, "OggS", 4) == 0) {
        sound = mode == SOUND_LOAD_STREAM ? load_ogg_streamed(path, instances) : load_ogg_in_memory(path);
        // A track cut short still plays as far as it goes; it is named all
        // the same.
        if (!ogg_ends_whole(path)) fault = DATA_FAULT_TRUNCATED;
        else fault = sound ? DATA_FAULT_NONE : DATA_FAULT_BAD_OGG;
    } else if (got >= 4 && std::memcmp(magic, "RIFF", 4) == 0) {
        // WAV data is not worth streaming; it is held converted in memory.
        if (got < 12) fault = DATA_FAULT_TRUNCATED;
        else if (std::memcmp(magic + 8, "WAVE", 4) == 0) sound = load_wav(path, &fault);
    }
    NoteDataFault(fault);
    if (!sound) return nullptr;
    sound->instances = instances;
    if (!sound->streamed) sound->frames = static_cast<uint32_t>(sound->pcm.size() / 2);
    return sound;
}

void FreeSoundData(Sound* sound) {
    if (!sound) return;
    for (SoundFeed* feed : sound->feed) {
        if (!feed) continue;
        if (feed->vf_open) ov_clear(&feed->vf);
        if (feed->convert) SDL_FreeAudioStream(feed->convert);
        delete[] feed->ring;
        delete[] feed->scratch;
        delete feed;
    }
    delete sound;
}
