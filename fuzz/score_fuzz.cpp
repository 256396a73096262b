/** @file score_fuzz.cpp Fuzz target: the sound builder's reader of note texts, and the renderer on the short
 * scores it accepts. */
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tolvarn_audio/audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    audio::Score score;
    std::string error;
    if (!audio::parse_score(std::string_view(reinterpret_cast<const char*>(data), size), score, error))
        return 0;
    for (const audio::Note& n : score.notes)
        if (n.voice < 0 || static_cast<size_t>(n.voice) >= score.voices.size() || n.tick < 0 ||
            n.tick >= score.total_ticks || n.length <= 0)
            std::abort();
    // Rendering is bounded by the song's length; keep runs quick by
    // rendering only short songs.
    const double seconds =
        static_cast<double>(score.total_ticks) / audio::kTicksPerBeat * 60.0 / score.tempo +
        score.loop_ms / 1000.0;
    if (seconds <= 2.0 && score.notes.size() <= 64) {
        const audio::Pcm pcm = audio::render_score(score);
        if (score.loop_ms > 0 && (pcm.loop_frame < 0 || pcm.loop_frame >= pcm.frames())) std::abort();
    }
    return 0;
}
