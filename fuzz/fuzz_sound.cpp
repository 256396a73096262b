/** @file fuzz_sound.cpp
 * Fuzz target for the sound loaders: any bytes as a WAV or Ogg Vorbis file,
 * loaded in memory and streamed, then played looped for a while so the
 * streaming decoder meets whatever damage the bytes hold.
 */
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "media/headless.h"
#include "media/sound.h"
#include "media/sound_local.h"
#include "media/window.h"

namespace {

char g_dir[] = "/tmp/tolvarn_fuzz_soundXXXXXX";
char g_path[64];

// The sound file is rewritten for every input in a scratch directory that
// goes when the run ends, so a run leaves nothing where it was started.
void remove_scratch() {
    unlink(g_path);
    rmdir(g_dir);
}

bool start_once() {
    if (!mkdtemp(g_dir)) std::abort();
    std::snprintf(g_path, sizeof g_path, "%s/sound.bin", g_dir);
    std::atexit(remove_scratch);
    UseHeadlessBackend();
    SetLogOutput(0);
    SetScreenMode(16, 16, 32, 60);
    return StartMediaLayer() == 0;
}

}  // namespace

// The system's Ogg Vorbis file library (Debian 12's libvorbisfile 1.3.7)
// loses 8 bytes of its own when a stream's headers stop short of a page
// it asks for: the open fails and the library has already let go of the
// list it made (seed fuzz/corpus/sound/ogg_headers_cut_short). The game
// cannot free it, so the leak checker is told to pass over allocations
// made under that library; the game's own loads and releases of Ogg
// music stay leak-checked in the sanitizer build's tests.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libvorbisfile.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = start_once();
    if (!started) return 0;
    FILE* f = std::fopen(g_path, "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    static int16_t out[4096 * 2];
    for (int mode : {SOUND_LOAD_MEMORY, SOUND_LOAD_STREAM}) {
        SetSoundLoadMode(mode);
        int h = LoadSoundFile(g_path, 2, -1);
        if (h < 0) continue;
        SetLoopPosition(size > 0 ? data[0] : 0, h);
        SetSoundVolume(9000, h);
        StartSound(h, SOUND_PLAY_LOOP, 1);
        StartSound(h, SOUND_PLAY_ONCE, 0);
        for (int i = 0; i < 8; ++i) HeadlessMixAudio(out, 4096);
        StopSound(h);
    }
    SoundReleaseAll();
    return 0;
}
