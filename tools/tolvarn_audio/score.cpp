/** @file score.cpp Reader of the music's note text: voices, sections of melody, chord patterns and drum
 * patterns, and their order.
 *
 * A score is a text of lines; `#` at the start of a line or after a blank
 * starts a comment. Directives:
 *
 *   loop MS            loop position in milliseconds (0 or absent: plays once)
 *   tempo BPM          beats per minute (only when there is no intro, since
 *                      the intro must end exactly at the loop position)
 *   voice NAME KIND key=value...
 *                      KIND: notes (a melody line), chord (a pattern over the
 *                      section's chords), or a drum: kick snare hat openhat
 *                      crash tom clap. Keys: wave (sine triangle saw square
 *                      pulse25 pulse12 bell organ), a d s r (attack, decay,
 *                      sustain level, release), vol, pan, detune (cents),
 *                      vib (cents), vibrate (Hz), vibdelay (s), lp (Hz),
 *                      gate, echo, echobeats, oct, center (MIDI note),
 *                      step (pattern steps per whole note), tune (drum
 *                      pitch), shift (semitones added to every note),
 *                      room (part sent to the room's echo, 0..1).
 *   section NAME BEATS starts a section; the lines below it, up to the next
 *                      section or play line, belong to it (a voice's
 *                      further lines continue its first):
 *     chords C:4 Am:4 ...   chord symbols with their beats (default 4):
 *                           root A..G with # or b, then one of: (major) m 7
 *                           m7 maj7 6 m6 dim dim7 m7b5 aug sus2 sus4 7sus4
 *                           add9 madd9; "/E" sets a bass note
 *     NAME LINE             the line of voice NAME in this section
 *   play A B | C D     the sections in order; `|` marks the loop position,
 *                      which sets the tempo: the sections before it last
 *                      exactly the loop position
 *
 * Lines shorter than their section repeat to fill it (the section must hold
 * a whole number of them). A voice without a line in a section is silent.
 *
 * Melody lines (notes voices): c d e f g a b, each followed by + or # (sharp)
 * or - (flat), a length (4 a beat, 8 half a beat, 3, 6, 12 for triplets...)
 * and dots; r a rest; o N sets the octave (o4 c is middle C), < and > step
 * it; l N sets the default length; ^N ties N more onto the last note;
 * v N (0..9) sets the loudness of the following notes; | and blanks are
 * ignored.
 *
 * Patterns (chord and drum voices): one character a step. Chord voices:
 * 1 3 5 7 the chord's root, third, fifth and seventh (7 is the octave on a
 * three-note chord), 8 the root an octave up, 9 the ninth, c the whole
 * chord, b the bass note (the root unless the chord names one). Drums: x a
 * hit, X an accented hit, o a soft one. `.` lets the last note ring on,
 * `-` silences it; blanks are ignored.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "audio.h"

namespace audio {
namespace {

constexpr size_t kMaxVoices = 24;
constexpr size_t kMaxSections = 64;
constexpr size_t kMaxPlayed = 256;
constexpr size_t kMaxNotes = 200000;
constexpr int64_t kMaxSectionBeats = 512;
constexpr int64_t kMaxTotalTicks = int64_t{1200} * kTicksPerBeat;
constexpr size_t kMaxTextBytes = 1 << 20;
// Keeps the rendered sound within about 100 MB.
constexpr double kMaxSeconds = 300;

struct Chord {
    int root = 0;           // pitch class
    int bass = 0;           // pitch class of the bass note
    int intervals[4] = {};  // semitones above the root
    int count = 0;
    int64_t ticks = 0;
};

struct Quality {
    const char* name;
    int count;
    int intervals[4];
};

constexpr int kQualityCount = 17;
constexpr Quality kQualities[kQualityCount] = {
    {"", 3, {0, 4, 7}},           // major
    {"m", 3, {0, 3, 7}},          // minor
    {"7", 4, {0, 4, 7, 10}},      // dominant seventh
    {"m7", 4, {0, 3, 7, 10}},     // minor seventh
    {"maj7", 4, {0, 4, 7, 11}},   // major seventh
    {"6", 4, {0, 4, 7, 9}},       // major sixth
    {"m6", 4, {0, 3, 7, 9}},      // minor sixth
    {"dim", 3, {0, 3, 6}},        // diminished
    {"dim7", 4, {0, 3, 6, 9}},    // diminished seventh
    {"m7b5", 4, {0, 3, 6, 10}},   // half-diminished
    {"aug", 3, {0, 4, 8}},        // augmented
    {"sus2", 3, {0, 2, 7}},       // suspended second
    {"sus4", 3, {0, 5, 7}},       // suspended fourth
    {"7sus4", 4, {0, 5, 7, 10}},  // suspended seventh
    {"add9", 4, {0, 4, 7, 14}},   // major with added ninth
    {"madd9", 4, {0, 3, 7, 14}},  // minor with added ninth
    {"M7", 4, {0, 4, 7, 11}},     // major seventh, short form
};
static_assert(sizeof(kQualities) / sizeof(kQualities[0]) == kQualityCount);

struct Line {
    int voice;
    std::string text;
    int number;  // line number in the file, for messages
};

struct Section {
    std::string name;
    int64_t ticks = 0;
    std::vector<Chord> chords;
    std::vector<Line> lines;
};

struct Parser {
    Score& score;
    std::string& error;
    std::vector<Section> sections;
    std::vector<int> played;  // section indices
    int split = -1;           // index into played of the loop mark
    bool tempo_given = false;
    int line_number = 0;

    bool fail(const std::string& message) {
        error = "line " + std::to_string(line_number) + ": " + message;
        return false;
    }
};

int pitch_class(char c) {
    static constexpr int kClass[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (c >= 'a' && c <= 'g') return kClass[c - 'a'];
    if (c >= 'A' && c <= 'G') return kClass[c - 'A'];
    return -1;
}

bool parse_double(std::string_view s, double& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool parse_int(std::string_view s, int64_t& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') i++;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

int find_voice(const Score& score, std::string_view name) {
    for (size_t i = 0; i < score.voices.size(); i++)
        if (score.voices[i].name == name) return static_cast<int>(i);
    return -1;
}

struct KindName {
    const char* name;
    VoiceKind kind;
};
constexpr KindName kKinds[] = {
    {"notes", VoiceKind::notes}, {"chord", VoiceKind::chord}, {"kick", VoiceKind::kick},
    {"snare", VoiceKind::snare}, {"hat", VoiceKind::hat},     {"openhat", VoiceKind::openhat},
    {"crash", VoiceKind::crash}, {"tom", VoiceKind::tom},     {"clap", VoiceKind::clap},
};

struct WaveName {
    const char* name;
    Wave wave;
};
constexpr WaveName kWaves[] = {
    {"sine", Wave::sine},       {"triangle", Wave::triangle}, {"saw", Wave::saw},   {"square", Wave::square},
    {"pulse25", Wave::pulse25}, {"pulse12", Wave::pulse12},   {"bell", Wave::bell}, {"organ", Wave::organ},
};

// A voice parameter: its key, where it lives and its allowed range.
struct Param {
    const char* key;
    float Voice::*field;
    float low, high;
};
constexpr Param kParams[] = {
    {"a", &Voice::attack, 0.0f, 4.0f},
    {"d", &Voice::decay, 0.001f, 10.0f},
    {"s", &Voice::sustain, 0.0f, 1.0f},
    {"r", &Voice::release, 0.002f, 4.0f},
    {"vol", &Voice::volume, 0.0f, 2.0f},
    {"pan", &Voice::pan, -1.0f, 1.0f},
    {"detune", &Voice::detune, 0.0f, 100.0f},
    {"vib", &Voice::vibrato, 0.0f, 200.0f},
    {"vibrate", &Voice::vibrato_rate, 0.1f, 20.0f},
    {"vibdelay", &Voice::vibrato_delay, 0.0f, 4.0f},
    {"lp", &Voice::lowpass, 0.0f, 20000.0f},
    {"gate", &Voice::gate, 0.05f, 1.0f},
    {"echo", &Voice::echo, 0.0f, 0.9f},
    {"echobeats", &Voice::echo_beats, 0.125f, 4.0f},
    {"tune", &Voice::tune, 0.25f, 4.0f},
    {"shift", &Voice::shift, -36.0f, 36.0f},
    {"room", &Voice::room, 0.0f, 1.0f},
};

bool parse_voice(Parser& p, const std::vector<std::string_view>& w) {
    if (w.size() < 3) return p.fail("voice needs a name and a kind");
    if (p.score.voices.size() >= kMaxVoices) return p.fail("too many voices");
    if (find_voice(p.score, w[1]) >= 0) return p.fail("voice defined twice");
    if (w[1] == "chords" || w[1] == "section" || w[1] == "play") return p.fail("reserved voice name");
    Voice v;
    v.name = std::string(w[1]);
    bool known = false;
    for (const KindName& k : kKinds)
        if (w[2] == k.name) v.kind = k.kind, known = true;
    if (!known) return p.fail("unknown voice kind");
    for (size_t i = 3; i < w.size(); i++) {
        size_t eq = w[i].find('=');
        if (eq == std::string_view::npos) return p.fail("expected key=value");
        std::string_view key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
        if (key == "wave") {
            bool found = false;
            for (const WaveName& n : kWaves)
                if (value == n.name) v.wave = n.wave, found = true;
            if (!found) return p.fail("unknown wave");
            continue;
        }
        double d = 0;
        if (!parse_double(value, d)) return p.fail("bad number");
        if (key == "oct" || key == "center" || key == "step") {
            int64_t n = 0;
            if (!parse_int(value, n)) return p.fail("expected a whole number");
            if (key == "oct") {
                if (n < 0 || n > 8) return p.fail("octave out of range");
                v.octave = static_cast<int>(n);
            } else if (key == "center") {
                if (n < 24 || n > 108) return p.fail("center out of range");
                v.center = static_cast<int>(n);
            } else {
                if (n < 1 || n > 64 || (4 * kTicksPerBeat) % n != 0) return p.fail("bad step");
                v.step = static_cast<int>(n);
            }
            continue;
        }
        bool found = false;
        for (const Param& param : kParams) {
            if (key != param.key) continue;
            if (d < param.low || d > param.high) return p.fail("value out of range");
            v.*param.field = static_cast<float>(d);
            found = true;
        }
        if (!found) return p.fail("unknown voice key");
    }
    p.score.voices.push_back(std::move(v));
    return true;
}

bool parse_chord(Parser& p, std::string_view w, Chord& c) {
    int64_t beats = 4;
    size_t colon = w.find(':');
    if (colon != std::string_view::npos) {
        if (!parse_int(w.substr(colon + 1), beats) || beats < 1 || beats > kMaxSectionBeats)
            return p.fail("bad chord length");
        w = w.substr(0, colon);
    }
    c.ticks = beats * kTicksPerBeat;
    if (w.empty() || pitch_class(w[0]) < 0 || w[0] > 'G') return p.fail("bad chord root");
    size_t i = 1;
    auto accidental = [&](int pc) {
        if (i < w.size() && w[i] == '#') return i++, (pc + 1) % 12;
        if (i < w.size() && w[i] == 'b') return i++, (pc + 11) % 12;
        return pc;
    };
    c.root = accidental(pitch_class(w[0]));
    size_t slash = w.find('/', i);
    std::string_view quality =
        w.substr(i, slash == std::string_view::npos ? std::string_view::npos : slash - i);
    const Quality* q = nullptr;
    for (const Quality& candidate : kQualities)
        if (quality == candidate.name) q = &candidate;
    if (!q) return p.fail("unknown chord quality");
    c.count = q->count;
    std::copy(q->intervals, q->intervals + 4, c.intervals);
    c.bass = c.root;
    if (slash != std::string_view::npos) {
        std::string_view b = w.substr(slash + 1);
        if (b.empty() || pitch_class(b[0]) < 0 || b[0] > 'G') return p.fail("bad bass note");
        i = slash + 2;
        c.bass = accidental(pitch_class(b[0]));
        if (i != w.size()) return p.fail("bad bass note");
    }
    return true;
}

bool add_note(Parser& p, const Note& n) {
    if (p.score.notes.size() >= kMaxNotes) return p.fail("too many notes");
    p.score.notes.push_back(n);
    return true;
}

// A melody line: returns its notes relative to the line start, and its length.
bool parse_melody(Parser& p, const Voice& v, std::string_view s, std::vector<Note>& out, int64_t& length) {
    int octave = v.octave, default_len = 4;
    float velocity = 1;
    int64_t t = 0;
    size_t i = 0;
    auto number = [&](int64_t& n) {
        size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 4) i++;
        if (i == start) return false;
        parse_int(s.substr(start, i - start), n);
        return true;
    };
    // Reads an optional length and its dots; false on a length that does not
    // come to whole ticks.
    auto duration = [&](int64_t& ticks) {
        int64_t n = default_len;
        number(n);
        if (n < 1 || n > 4 * kTicksPerBeat || (4 * kTicksPerBeat) % n != 0) return false;
        ticks = 4 * kTicksPerBeat / n;
        int64_t add = ticks;
        while (i < s.size() && s[i] == '.') {
            i++;
            if (add % 2 != 0) return false;
            add /= 2;
            ticks += add;
        }
        return true;
    };
    bool tie_allowed = false;
    while (i < s.size()) {
        if (t > kMaxTotalTicks) return p.fail("line too long");
        char c = s[i++];
        if (c == ' ' || c == '\t' || c == '|') continue;
        int pc = pitch_class(c);
        if (pc >= 0 && c >= 'a') {
            while (i < s.size() && (s[i] == '+' || s[i] == '#' || s[i] == '-')) pc += s[i++] == '-' ? -1 : 1;
            int64_t ticks = 0;
            if (!duration(ticks)) return p.fail("bad note length");
            Note n;
            n.tick = t;
            n.length = ticks;
            n.pitch = static_cast<float>(12 * (octave + 1) + pc);
            n.velocity = velocity;
            if (out.size() >= kMaxNotes) return p.fail("too many notes");
            out.push_back(n);
            t += ticks;
            tie_allowed = true;
        } else if (c == 'r') {
            int64_t ticks = 0;
            if (!duration(ticks)) return p.fail("bad rest length");
            t += ticks;
            tie_allowed = false;
        } else if (c == '^' || c == '&') {
            int64_t ticks = 0;
            if (!tie_allowed || !duration(ticks)) return p.fail("bad tie");
            out.back().length += ticks;
            t += ticks;
        } else if (c == 'o') {
            int64_t n = 0;
            if (!number(n) || n > 8) return p.fail("bad octave");
            octave = static_cast<int>(n);
        } else if (c == '<' || c == '>') {
            octave += c == '>' ? 1 : -1;
            if (octave < 0 || octave > 8) return p.fail("octave out of range");
        } else if (c == 'l') {
            int64_t n = 0;
            if (!number(n) || n < 1 || n > 4 * kTicksPerBeat || (4 * kTicksPerBeat) % n != 0)
                return p.fail("bad default length");
            default_len = static_cast<int>(n);
        } else if (c == 'v') {
            int64_t n = 0;
            if (!number(n) || n > 9) return p.fail("bad loudness");
            velocity = static_cast<float>(n) / 8.0f;
        } else {
            return p.fail(std::string("unexpected '") + c + "' in melody");
        }
    }
    length = t;
    return true;
}

// Places pitch class pc at the pitch nearest to `center` (ties go down).
int nearest(int pc, int center) {
    int base = center - ((center % 12) - pc + 12) % 12;  // at or below center
    return center - base <= base + 12 - center ? base : base + 12;
}

// The pitches one pattern character stands for over chord c.
int chord_pitches(const Voice& v, const Chord& c, char ch, int out[4]) {
    int root = nearest(c.root, v.center);
    switch (ch) {
        case '1':
            out[0] = root;
            return 1;
        case '3':
            out[0] = root + c.intervals[1];
            return 1;
        case '5':
            out[0] = root + c.intervals[2];
            return 1;
        case '7':
            out[0] = root + (c.count > 3 ? c.intervals[3] : 12);
            return 1;
        case '8':
            out[0] = root + 12;
            return 1;
        case '9':
            out[0] = root + 14;
            return 1;
        case 'b':
            out[0] = nearest(c.bass, v.center);
            return 1;
        case 'c':
            for (int k = 0; k < c.count; k++) out[k] = nearest((c.root + c.intervals[k]) % 12, v.center);
            return c.count;
        default:
            return 0;
    }
}

bool is_step_char(const Voice& v, char c) {
    if (c == '.' || c == '-') return true;
    if (v.kind == VoiceKind::chord) return std::strchr("135789cb", c) != nullptr;
    return c == 'x' || c == 'X' || c == 'o';
}

bool expand_section(Parser& p, const Section& s, int64_t origin) {
    for (const Line& line : s.lines) {
        p.line_number = line.number;
        const Voice& v = p.score.voices[line.voice];
        if (v.kind == VoiceKind::notes) {
            std::vector<Note> notes;
            int64_t length = 0;
            if (!parse_melody(p, v, line.text, notes, length)) return false;
            if (length == 0 || s.ticks % length != 0)
                return p.fail("melody does not fill its section evenly");
            for (int64_t rep = 0; rep < s.ticks; rep += length)
                for (Note n : notes) {
                    n.voice = line.voice;
                    n.tick += origin + rep;
                    if (!add_note(p, n)) return false;
                }
            continue;
        }
        std::string steps;
        for (char c : line.text) {
            if (c == ' ' || c == '\t' || c == '|') continue;
            if (!is_step_char(v, c)) return p.fail(std::string("unexpected '") + c + "' in pattern");
            if (steps.size() >= static_cast<size_t>(kMaxSectionBeats * 16)) return p.fail("pattern too long");
            steps += c;
        }
        const int64_t step_ticks = 4 * kTicksPerBeat / v.step;
        const int64_t length = static_cast<int64_t>(steps.size()) * step_ticks;
        if (length == 0 || s.ticks % length != 0) return p.fail("pattern does not fill its section evenly");
        const int64_t count = s.ticks / step_ticks;
        int64_t cycle = 0;
        for (const Chord& c2 : s.chords) cycle += c2.ticks;
        if (v.kind == VoiceKind::chord && cycle == 0)
            return p.fail("chord pattern in a section without chords");
        // Index of the chord sounding at step k (the chord list repeats over the section).
        auto chord_at = [&](int64_t k) {
            int64_t at = (k * step_ticks) % cycle;
            size_t i = 0;
            while (i + 1 < s.chords.size() && at >= s.chords[i].ticks) at -= s.chords[i++].ticks;
            return i;
        };
        char held = 0;  // the chord voice's last struck character, while it rings
        for (int64_t k = 0; k < count; k++) {
            char c = steps[k % steps.size()];
            if (c == '-') held = 0;
            // A chord voice that rings into a new chord strikes it afresh.
            if (c == '.' && held && chord_at(k) != chord_at(k - 1)) c = held;
            if (c == '.' || c == '-') continue;
            int64_t end = k + 1;
            while (end < count && steps[end % steps.size()] == '.' &&
                   (v.kind != VoiceKind::chord || chord_at(end) == chord_at(k)))
                end++;
            Note n;
            n.voice = line.voice;
            n.tick = origin + k * step_ticks;
            n.length = (end - k) * step_ticks;
            if (v.kind != VoiceKind::chord) {
                n.velocity = c == 'X' ? 1.0f : c == 'o' ? 0.45f : 0.75f;
                if (!add_note(p, n)) return false;
                continue;
            }
            held = c;
            int pitches[4];
            const int sounding = chord_pitches(v, s.chords[chord_at(k)], c, pitches);
            for (int j = 0; j < sounding; j++) {
                n.pitch = static_cast<float>(pitches[j]);
                if (!add_note(p, n)) return false;
            }
        }
    }
    return true;
}

bool parse_line(Parser& p, std::string_view line) {
    std::vector<std::string_view> w = split_words(line);
    if (w.empty()) return true;
    if (w[0] == "loop" || w[0] == "tempo") {
        double d = 0;
        if (w.size() != 2 || !parse_double(w[1], d)) return p.fail("expected one number");
        if (w[0] == "loop") {
            if (d < 0 || d > 60000 || d != std::floor(d)) return p.fail("bad loop position");
            p.score.loop_ms = static_cast<int>(d);
        } else {
            if (d < 30 || d > 400) return p.fail("tempo out of range");
            p.score.tempo = d;
            p.tempo_given = true;
        }
        return true;
    }
    if (w[0] == "voice") return parse_voice(p, w);
    if (w[0] == "section") {
        int64_t beats = 0;
        if (w.size() != 3 || !parse_int(w[2], beats) || beats < 1 || beats > kMaxSectionBeats)
            return p.fail("section needs a name and a length in beats");
        if (p.sections.size() >= kMaxSections) return p.fail("too many sections");
        for (const Section& s : p.sections)
            if (s.name == w[1]) return p.fail("section defined twice");
        Section s;
        s.name = std::string(w[1]);
        s.ticks = beats * kTicksPerBeat;
        p.sections.push_back(std::move(s));
        return true;
    }
    if (w[0] == "play") {
        for (size_t i = 1; i < w.size(); i++) {
            if (w[i] == "|") {
                if (p.split >= 0) return p.fail("two loop marks");
                p.split = static_cast<int>(p.played.size());
                continue;
            }
            int found = -1;
            for (size_t k = 0; k < p.sections.size(); k++)
                if (p.sections[k].name == w[i]) found = static_cast<int>(k);
            if (found < 0) return p.fail("unknown section");
            if (p.played.size() >= kMaxPlayed) return p.fail("too many sections played");
            p.played.push_back(found);
        }
        return true;
    }
    if (p.sections.empty()) return p.fail("unknown directive");
    Section& s = p.sections.back();
    if (w[0] == "chords") {
        if (!s.chords.empty()) return p.fail("chords given twice");
        if (w.size() - 1 > static_cast<size_t>(kMaxSectionBeats)) return p.fail("too many chords");
        for (size_t i = 1; i < w.size(); i++) {
            Chord c;
            if (!parse_chord(p, w[i], c)) return false;
            s.chords.push_back(c);
        }
        return true;
    }
    int voice = find_voice(p.score, w[0]);
    if (voice < 0) return p.fail("unknown voice or directive");
    // Further lines of the same voice continue its line.
    const std::string_view rest = line.substr(line.find(w[0]) + w[0].size());
    for (Line& l : s.lines)
        if (l.voice == voice) {
            if (l.text.size() + rest.size() > kMaxTextBytes) return p.fail("line too long");
            l.text += ' ';
            l.text += rest;
            return true;
        }
    s.lines.push_back({voice, std::string(rest), p.line_number});
    return true;
}

}  // namespace

bool parse_score(std::string_view text, Score& out, std::string& error) {
    out = Score{};
    error.clear();
    Parser p{out, error, {}, {}};
    if (text.size() > kMaxTextBytes) return p.fail("text too large");
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        p.line_number++;
        for (size_t i = 0; i < line.size(); i++)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line = line.substr(0, i);
                break;
            }
        if (!parse_line(p, line)) return false;
        pos = end + 1;
    }
    p.line_number = 0;
    if (p.played.empty()) return p.fail("no play line");
    // Every chord list must tile its section.
    for (const Section& s : p.sections) {
        int64_t cycle = 0;
        for (const Chord& c : s.chords) cycle += c.ticks;
        if (cycle > 0 && s.ticks % cycle != 0)
            return p.fail("chords of section " + s.name + " do not fill it evenly");
    }
    if (p.split == static_cast<int>(p.played.size())) return p.fail("nothing after the loop mark");
    int64_t t = 0;
    for (size_t i = 0; i < p.played.size(); i++) {
        if (static_cast<int>(i) == p.split) out.intro_ticks = t;
        const Section& s = p.sections[p.played[i]];
        if (t + s.ticks > kMaxTotalTicks) return p.fail("song too long");
        if (!expand_section(p, s, t)) return false;
        t += s.ticks;
    }
    p.line_number = 0;
    out.total_ticks = t;
    if (out.intro_ticks > 0) {
        if (out.loop_ms <= 1) return p.fail("an intro needs a loop position");
        if (p.tempo_given) return p.fail("the intro and loop position set the tempo");
        out.tempo = static_cast<double>(out.intro_ticks) / kTicksPerBeat * 60000.0 / out.loop_ms;
        if (out.tempo < 30 || out.tempo > 400) return p.fail("intro gives a tempo out of range");
    }
    if (out.intro_ticks >= out.total_ticks && out.loop_ms > 0) return p.fail("nothing after the loop mark");
    // Without an intro the song starts at the loop position.
    const double seconds = static_cast<double>(out.total_ticks) / kTicksPerBeat * 60.0 / out.tempo +
                           (out.intro_ticks == 0 ? out.loop_ms / 1000.0 : 0.0);
    if (seconds > kMaxSeconds) return p.fail("song longer than five minutes");
    std::stable_sort(out.notes.begin(), out.notes.end(),
                     [](const Note& a, const Note& b) { return a.tick < b.tick; });
    return true;
}

}  // namespace audio
