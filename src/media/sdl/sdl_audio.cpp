/** @file sdl_audio.cpp
 * The SDL2 audio output: a device at the mixer's format whose callback
 * mixes, with streamed sounds decoded ahead on the decoder thread.
 */
#include "media/media_local.h"
#include "media/sdl/sdl_backend.h"
#include "media/sound_local.h"

namespace {

/// Frames per device period: about 23 ms at the mixer's rate.
constexpr int kDeviceFrames = 1024;

SDL_AudioDeviceID g_device = 0;

void SDLCALL fill(void*, Uint8* stream, int bytes) {
    SoundMix(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

int sdl_audio_open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return -1;
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = fill;
    SDL_AudioSpec have{};
    // SDL converts to whatever the device really takes.
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (g_device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return -1;
    }
    SDL_PauseAudioDevice(g_device, 0);
    return 0;
}

void sdl_audio_close() {
    if (g_device == 0) return;
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void sdl_audio_idle(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }

}  // namespace

const PlatformAudio g_sdl_audio = {"sdl2", sdl_audio_open, sdl_audio_close, sdl_audio_idle, true};
