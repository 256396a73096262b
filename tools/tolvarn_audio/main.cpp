/** @file main.cpp The sound builder's command line: renders music tracks to Ogg Vorbis and effects to WAV, or
 * a listening copy of either. */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "audio.h"

namespace {

// Loudness of every music track (RMS) and the ceiling it must stay under.
constexpr float kMusicRms = 0.16f;
// The ceiling passed to normalize, which scales a track to kMusicRms but never lets any sample
// exceed this value.
constexpr float kMusicPeak = 0.80f;
// Vorbis quality on the -0.1..1 scale that write_ogg takes.
constexpr float kOggQuality = 0.4f;

int usage() {
    std::fprintf(
        stderr,
        "usage: tolvarn_audio music SCORE OUT.ogg|OUT.wav\n"
        "       tolvarn_audio listen SCORE OUT.wav [PASSES]   (the loop played PASSES times, default 2)\n"
        "       tolvarn_audio effect N SOUND_DIR OUT.wav\n"
        "       tolvarn_audio effects SOUND_DIR OUT_DIR\n");
    // Exit code 2 marks a malformed command line, apart from 1 for a failed read, render or write.
    return 2;
}

bool read_text(const std::string& path, std::string& text) {
    // Opened in binary so the score's bytes reach parse_score unchanged; false only when the file
    // cannot be opened.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool render_music(const std::string& path, audio::Pcm& pcm) {
    std::string text, error;
    if (!read_text(path, text)) {
        std::fprintf(stderr, "%s: cannot read\n", path.c_str());
        return false;
    }
    audio::Score score;
    if (!audio::parse_score(text, score, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    pcm = audio::render_score(score);
    audio::normalize(pcm, kMusicRms, kMusicPeak);
    return true;
}

bool ends_with(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

bool write(const std::string& path, const audio::Pcm& pcm) {
    // Any path not ending in ".ogg" is written as WAV, whatever its extension.
    const bool ok =
        ends_with(path, ".ogg") ? audio::write_ogg(path, pcm, kOggQuality) : audio::write_wav(path, pcm);
    if (!ok) std::fprintf(stderr, "%s: cannot write\n", path.c_str());
    return ok;
}

bool build_effect(int n, const std::string& sound_dir, const std::string& out) {
    std::string text;
    // Scored effects are read and parsed here so that a bad score is reported with its file name,
    // such as "/se16.txt" for n 16; other effects leave text empty.
    if (audio::effect_uses_score(n)) {
        char name[32];
        std::snprintf(name, sizeof name, "/se%02d.txt", n);
        std::string error;
        audio::Score score;
        if (!read_text(sound_dir + name, text) || !audio::parse_score(text, score, error)) {
            std::fprintf(stderr, "%s%s: cannot read %s\n", sound_dir.c_str(), name, error.c_str());
            return false;
        }
    }
    audio::Pcm pcm = audio::render_effect(n, text);
    // render_effect returns no samples when its score fails to parse or loops, so this catches
    // what it does not report.
    if (pcm.samples.empty()) {
        std::fprintf(stderr, "effect %d: nothing rendered\n", n);
        return false;
    }
    return write(out, pcm);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "music" && argc == 4) {
        audio::Pcm pcm;
        return render_music(argv[2], pcm) && write(argv[3], pcm) ? 0 : 1;
    }
    if (command == "listen" && (argc == 4 || argc == 5)) {
        audio::Pcm pcm;
        if (!render_music(argv[2], pcm)) return 1;
        // atoi gives 0 for a non-number, and any value outside 2..16 leaves the render as it came.
        const int passes = argc == 5 ? std::atoi(argv[4]) : 2;
        if (pcm.loop_frame >= 0 && passes > 1 && passes <= 16) {
            // Two floats per frame, as render_score gives stereo; the looping part is appended
            // passes-1 times, so passes 3 yields the intro and three passes of the loop.
            const std::vector<float> body(pcm.samples.begin() + pcm.loop_frame * 2, pcm.samples.end());
            for (int i = 1; i < passes; i++) pcm.samples.insert(pcm.samples.end(), body.begin(), body.end());
        }
        // Always WAV here, whatever the extension of the output path.
        return audio::write_wav(argv[3], pcm) ? 0 : 1;
    }
    if (command == "effect" && argc == 5) {
        const int n = std::atoi(argv[2]);
        if (n < 0 || n >= audio::kEffectCount) return usage();
        return build_effect(n, argv[3], argv[4]) ? 0 : 1;
    }
    if (command == "effects" && argc == 4) {
        // Stops at the first effect that fails and exits 1, leaving the files written so far,
        // named se00.wav to se28.wav.
        for (int n = 0; n < audio::kEffectCount; n++) {
            char name[32];
            std::snprintf(name, sizeof name, "/se%02d.wav", n);
            if (!build_effect(n, argv[2], std::string(argv[3]) + name)) return 1;
        }
        return 0;
    }
    return usage();
}
