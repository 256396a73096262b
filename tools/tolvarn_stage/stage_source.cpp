/** @file stage_source.cpp
 * The stage compiler's reader: stage keys, token legends, map headers and
 * grids, with every check a stage file needs before the game may load it.
 * The format is described in README.md ("Data: stages").
 */
#include "stage_source.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

#include "data/sheet_tables.h"
#include "stage/map.h"

namespace {

// Header words 0..2 are always these two magic words and the format number; run writes them over
// anything the source set there.
constexpr uint32_t kStageMagic0 = 0xda070909u;
constexpr uint32_t kStageMagic1 = 0x50414d5fu;  // "_MAP" in file byte order
constexpr int kStageFormat = 8;
constexpr int kMusicTracks = 11;
constexpr int kMapTypes = 8;
constexpr int kExitEnd = 12;       // destination slot that ends the stage
constexpr int kParamExitEnd = 9;   // exit plate param that ends the stage
constexpr int kParamBoss = 0x40;   // hidden item; boss part of other actors
constexpr int kMaxTimeLimit = 99;  // 99 x 600 frames stays below the 59999 the clock holds
constexpr int kMaxDanger = 32;

// Object fields of plates.
constexpr int kFieldExitPlate = 2;
// Plate fields whose param is the switch 1..16. Decorations use field 16 + n, so decorations
// 1..239 fill fields 17..255.
constexpr int kFieldSwitchOn = 3;
constexpr int kFieldSwitchOff = 4;
constexpr int kFieldDecorationFirst = 16;
constexpr int kFieldSwitchActor = 3;  // spawn field of doors, floor switches and gates

// Actors a legend can place: the name, the object field keyed into the
// game's tile-actor table, the largest param, whether "boss" (param bit
// 0x40) or "hidden" (the same bit, for items) may be added, and the letter
// the viewer labels its cells with.
struct SpawnKind {
    const char* name;
    int field;
    // Every kind that allows "boss" or "hidden" caps its param at 63 or below, so bit 0x40 stays
    // free for the flag.
    int max_param;
    bool boss;
    bool hidden;
    char letter;
};
// Lookups by name in token() and by field in spawn_label both keep the last match; names and
// fields here are each distinct.
constexpr int kSpawnKindCount = 12;
constexpr SpawnKind kSpawnKinds[kSpawnKindCount] = {
    {"generator", 1, 63, true, false, 'G'},                   // breeds leaf people of its param
    {"block", 2, 127, false, false, 'K'},                     // breakable block, param = blast pattern
    {"switch", kFieldSwitchActor, 127, false, false, 'W'},    // door 0..3, floor switch 4..7, gate 8..15
    {"leaf", 5, 63, true, false, 'L'},                        // leaf person: subtype + 16 x variant
    {"saucer", 6, 127, false, false, 'U'},                    // the spaceship
    {"item", 7, 31, false, true, 'I'},                        // item type 0..31
    {"pumpkin", 8, 63, true, false, 'P'},                     // subtype + 16 x variant
    {"device", 9, 127, false, false, 'V'},                    // boss core 1, kill gate 2, cycler 4, vent 5
    {"pumpkin-generator", 10, 63, true, false, 'Q'},          // breeds pumpkins of its param
    {"target", 11, 127, false, false, 'X'},                   // inert target
    {"stomper", 12, 127, false, false, 'S'},                  // 0 slow, 1 fast; 4.. start raised
    {"boss-body", 30, 127, false, false, 'B'},                // large boss body
};

// Switch actors by role: the first param of the role, how many there are,
// and the viewer's letter.
struct SwitchRole {
    const char* name;
    int first, count;
    char letter;
};
constexpr int kSwitchRoleCount = 3;
// The roles share params 0..15 of the switch actor: a token word gives the index within its role
// and first is added, so "gate 2" gives param 10.
constexpr SwitchRole kSwitchRoles[kSwitchRoleCount] = {
    {"door", 0, 4, 'D'},          // opens with door bit n
    {"floor-switch", 4, 4, 'F'},  // sets door bit n
    {"gate", 8, 8, 'T'},          // opens with switch bit n
};

// A global or per-map legend entry; grid() looks cells up here and ORs in the floor graphic it
// picks.
struct Token {
    int32_t cell;     ///< the cell word, floor graphic left 0
    // For "floor N", and for tokens without a floor word (0), first and last are equal, so
    // pick_floor always returns first.
    int floor_first;  ///< floor graphics: first..last, one picked per cell
    int floor_last;
    // Kept so grid() can record where each plate lies and check_maps can test its exit; "exit end"
    // leaves -1 because it needs no exit slot.
    int exit;  ///< exit k the token's plate takes, -1 for none
    // Source line of the token definition.
    int line;
};

// The floor graphic a ranged token gives the cell at (map, row, column):
// the same every build, and mixed enough that neighbours differ.
int pick_floor(const Token& t, int map, int row, int column) {
    // The three coordinates are multiplied, xor-ed and mixed, so the result depends only on the
    // position and the same source always builds the same file. Example: floor 4..6 has a range of
    // 3, and h % 3 picks 4, 5 or 6.
    uint32_t h = static_cast<uint32_t>(map) * 0x9e3779b1u ^ static_cast<uint32_t>(row) * 0x85ebca77u ^
                 static_cast<uint32_t>(column) * 0xc2b2ae3du;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return t.floor_first + static_cast<int>(h % static_cast<uint32_t>(t.floor_last - t.floor_first + 1));
}
using Legend = std::map<std::string, Token>;

// An entrance (a = column, b = row) or an exit; line is where it was given, for errors found after
// the whole source is read.
struct Place {
    bool set = false;
    int a = 0, b = 0;
    int line = 0;
};

// An exit plate's cell and the exit it takes, checked in check_maps against the exits of the same
// map.
struct PlateUse {
    int exit, row, column, line;
};

// Everything one "map N" block collects. header_set catches keys given twice; cells holds width x
// height words in row order once the grid is read.
struct MapSource {
    bool defined = false;
    int line = 0;
    int width = 0, height = 0;
    bool sized = false, gridded = false;
    int header[kMapHeaderWords] = {};
    bool header_set[kMapHeaderWords] = {};
    Place entrances[kMapEntranceCount];
    Place exits[kMapExitCount];  // a = destination slot, b = entrance
    Legend legend;
    std::vector<int32_t> cells;
    std::vector<PlateUse> plates;
};

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Strips spaces, tabs and CR, so rows from files with CRLF endings keep their width; a line with
// nothing else returns an empty string.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Reads the source line by line into per-map and stage state, checks the maps against each other,
// then builds the StageImage. The first failure writes error_ and every caller returns false at
// once. One run per object.
class Compiler {
public:
    Compiler(const std::string& file, std::string& error) : file_(file), error_(error) {}

    bool run(const std::string& text, StageImage& out);

private:
    // References to the caller's strings, which must outlive the compiler; compile_stage_source
    // keeps both alive for its call.
    const std::string& file_;
    std::string& error_;
    std::vector<std::string> lines_;
    int line_ = 0;  // 1-based line of the words being read
    int map_ = -1;  // map being read, -1 before the first
    MapSource maps_[kStageMapCount];
    Legend legend_;  // tokens for every map
    int stage_[kStageHeaderWords] = {};
    bool stage_set_[kStageHeaderWords] = {};

    bool fail_at(int line, const std::string& where, const std::string& message) {
        error_ = file_ + ":" + std::to_string(line) + ": " + where + message;
        return false;
    }
    // Errors raised inside a map are prefixed with "map N: "; run clears map_ before the checks
    // made after reading.
    bool fail(const std::string& message) { return fail_at(line_, map_ >= 0 ? map_where(map_) : "", message); }
    static std::string map_where(int map) { return "map " + std::to_string(map) + ": "; }
    static std::string cell_where(int map, int row, int column) {
        return "map " + std::to_string(map) + ", row " + std::to_string(row) + ", column " + std::to_string(column) +
               ": ";
    }

    bool number(const std::vector<std::string>& w, size_t i, int lo, int hi, const char* what, int& out);
    bool expect_count(const std::vector<std::string>& w, size_t count, const char* form);
    bool stage_key(const std::vector<std::string>& w, bool& handled);
    bool map_key(const std::vector<std::string>& w);
    bool token(const std::vector<std::string>& w);
    bool grid(size_t& index);
    bool check_maps();
};

// from_chars must take the whole word, so "12x", "+3", "0x10" and an empty word are all refused;
// out is written only after the range check.
bool Compiler::number(const std::vector<std::string>& w, size_t i, int lo, int hi, const char* what, int& out) {
    if (i >= w.size()) return fail(std::string("missing ") + what);
    const std::string& s = w[i];
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return fail(std::string(what) + " '" + s + "' is not a number");
    if (v < lo || v > hi)
        return fail(std::string(what) + " " + s + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    out = v;
    return true;
}

// An exact count of words, after comments have been cut off the line.
bool Compiler::expect_count(const std::vector<std::string>& w, size_t count, const char* form) {
    if (w.size() == count) return true;
    return fail(std::string("expected '") + form + "'");
}

// title, time, clock, danger, seed: the stage header.
bool Compiler::stage_key(const std::vector<std::string>& w, bool& handled) {
    struct Key {
        const char* name;
        int word, lo, hi;
    };
    static constexpr Key kKeys[] = {
        {"time", kStageTimeLimit, 1, kMaxTimeLimit},  // units of 600 frames
        {"clock", kStageClockStart, 0, 1 << 20},      // units of 800 frames
        {"danger", kStageMinDanger, 0, kMaxDanger},
        {"seed", kStageSeed, 0, 0x7fffffff},
    };
    handled = true;
    if (w[0] == "title") {
        if (stage_set_[kStageTitleFirst]) return fail("the title is given twice");
        if (!expect_count(w, 2, "title LETTERS")) return false;
        const std::string& t = w[1];
        if (t.size() > kStageTitleLength) return fail("the title has more than 12 letters");
        for (size_t i = 0; i < t.size(); ++i) {
            // Glyph code c shows the bitmap-font letter of code 64 + c.
            if (t[i] < 'A' || t[i] > 'Z') return fail("the title may hold only the letters A..Z");
            // Letters A..Z become 1..26 in consecutive header words; only the first title word's
            // flag marks the title as given. Example: "AB" gives 1 and 2.
            stage_[kStageTitleFirst + i] = t[i] - 64;
        }
        stage_set_[kStageTitleFirst] = true;
        return true;
    }
    for (const Key& k : kKeys) {
        if (w[0] != k.name) continue;
        if (stage_set_[k.word]) return fail(std::string(k.name) + " is given twice");
        if (!expect_count(w, 2, (std::string(k.name) + " N").c_str())) return false;
        if (!number(w, 1, k.lo, k.hi, k.name, stage_[k.word])) return false;
        stage_set_[k.word] = true;
        return true;
    }
    handled = false;
    return true;
}

// size, type, budget, music, entrance, exit: the current map's header.
bool Compiler::map_key(const std::vector<std::string>& w) {
    // Precondition: map_ >= 0, which run() ensures. No header key may follow the grid.
    MapSource& m = maps_[map_];
    const std::string& k = w[0];
    if (m.gridded) return fail("'" + k + "' after the grid");
    struct Plain {
        const char* name;
        int word, lo, hi;
    };
    static constexpr Plain kPlain[] = {
        {"type", kMapType, 0, kMapTypes - 1},
        {"budget", kMapGeneratorBudget, 0, 64},
        {"music", kMapMusic, 0, kMusicTracks - 1},
    };
    for (const Plain& p : kPlain) {
        if (k != p.name) continue;
        if (m.header_set[p.word]) return fail(k + " is given twice");
        if (!expect_count(w, 2, (k + " N").c_str()) || !number(w, 1, p.lo, p.hi, p.name, m.header[p.word]))
            return false;
        m.header_set[p.word] = true;
        return true;
    }
    if (k == "size") {
        if (m.sized) return fail("size is given twice");
        // Each side must lie in 1..kMapCellCount and so must their product; with the 4096 the
        // message names, 64 x 64 passes and 64 x 65 (4160) fails.
        if (!expect_count(w, 3, "size WIDTH HEIGHT") || !number(w, 1, 1, kMapCellCount, "width", m.width) ||
            !number(w, 2, 1, kMapCellCount, "height", m.height))
            return false;
        if (m.width * m.height > kMapCellCount)
            return fail("width x height is " + std::to_string(m.width * m.height) + ", more than 4096 cells");
        m.sized = true;
        return true;
    }
    if (k == "entrance") {
        int e;
        // The entrance number is range-checked before the duplicate test so it can index the
        // array. Column and row are checked only against 16 bits here, and against the map's size
        // in check_maps, since size may come later.
        if (!expect_count(w, 4, "entrance E COLUMN ROW") || !number(w, 1, 0, kMapEntranceCount - 1, "entrance", e))
            return false;
        Place& p = m.entrances[e];
        if (p.set) return fail("entrance " + w[1] + " is given twice");
        if (!number(w, 2, 0, 0xffff, "column", p.a) || !number(w, 3, 0, 0xffff, "row", p.b)) return false;
        p.set = true;
        p.line = line_;
        return true;
    }
    if (k == "exit") {
        int e;
        // Fewer than three words reports the form; a bad exit number has already set the error, so
        // only false is returned.
        if (w.size() < 3 || !number(w, 1, 0, kMapExitCount - 1, "exit", e))
            return w.size() < 3 ? fail("expected 'exit K MAP ENTRANCE' or 'exit K end'") : false;
        Place& p = m.exits[e];
        if (p.set) return fail("exit " + w[1] + " is given twice");
        if (w[2] == "end") {
            if (!expect_count(w, 3, "exit K end")) return false;
            // An end exit stores the end slot as destination and leaves the entrance at 0.
            p.a = kExitEnd;
        } else if (!expect_count(w, 4, "exit K MAP ENTRANCE") ||
                   !number(w, 2, 0, kStageMapCount - 1, "destination map", p.a) ||
                   !number(w, 3, 0, kMapEntranceCount - 1, "destination entrance", p.b)) {
            return false;
        }
        p.set = true;
        p.line = line_;
        return true;
    }
    return fail("unknown key '" + k + "'");
}

// token TT WORDS...: what a two-character grid token puts in its cell.
bool Compiler::token(const std::vector<std::string>& w) {
    if (w.size() < 2) return fail("expected 'token TT WORDS...'");
    const std::string& t = w[1];
    const std::string name = "token '" + t + "': ";
    if (t.size() != 2) return fail(name + "tokens are two characters");
    Legend& legend = map_ >= 0 ? maps_[map_].legend : legend_;
    // A name may not repeat within its legend or shadow a global one. Once a map has begun map_
    // stays set, so every later token is local to its map; global tokens must come before the
    // first "map".
    if (legend.count(t) || (map_ >= 0 && legend_.count(t))) return fail(name + "defined twice");
    if (map_ >= 0 && maps_[map_].gridded) return fail(name + "defined after the grid");

    uint32_t cell = 0;
    int floor = 0, floor_last = 0, object = -1, param = 0, exit = -1;
    bool spawn = false;
    std::string object_word;
    // Only one word per token may fill the object field; a second one is refused with both words
    // named.
    auto set_object = [&](const std::string& word, int field, int p) {
        if (object >= 0) return fail(name + "'" + word + "' and '" + object_word + "' both fill the object field");
        object = field;
        param = p;
        object_word = word;
        return true;
    };
    for (size_t i = 2; i < w.size(); ++i) {
        const std::string& k = w[i];
        int v;
        if (k == "floor") {
            // "floor N", or "floor A..B" for a graphic picked per cell.
            std::vector<std::string> range{"", i + 1 < w.size() ? w[i + 1] : ""};
            size_t dots = range[1].find("..");
            if (dots != std::string::npos) {
                range.push_back(range[1].substr(dots + 2));
                range[1].resize(dots);
            }
            if (!number(range, 1, 0, 255, "floor", floor)) return false;
            floor_last = floor;
            if (range.size() == 3 && !number(range, 2, floor, 255, "last floor", floor_last)) return false;
            ++i;
        } else if (k == "ground") {
            cell |= kCellGroundBlock;
        } else if (k == "air") {
            cell |= kCellAirBlock;
        } else if (k == "guard") {
            cell |= kCellBlastGuard;
        } else if (k == "solid") {
            cell |= kCellGroundBlock | kCellAirBlock | kCellBlastGuard;
        } else if (k == "deco") {
            // The number is read in 1..239 so 16 + v fits the field; a decoration whose record
            // starts with 0 is refused.
            if (!number(w, ++i, 1, 255 - kFieldDecorationFirst, "decoration", v)) return false;
            if (sheet_tables::kDecorationTable.record[v][0] == 0)
                return fail(name + "decoration " + std::to_string(v) + " has no picture");
            if (!set_object(k, kFieldDecorationFirst + v, 0)) return false;
        } else if (k == "exit") {
            if (i + 1 < w.size() && w[i + 1] == "end") {
                ++i;
                if (!set_object(k, kFieldExitPlate, kParamExitEnd)) return false;
            } else {
                // Exit plate param is the exit plus one, so "exit 0" gives param 1; "exit end"
                // gives the end param instead.
                if (!number(w, ++i, 0, kMapExitCount - 1, "exit", v) || !set_object(k, kFieldExitPlate, v + 1))
                    return false;
                exit = v;
            }
        } else if (k == "switch-on" || k == "switch-off") {
            if (!number(w, ++i, 1, 16, "switch", v) ||
                !set_object(k, k == "switch-on" ? kFieldSwitchOn : kFieldSwitchOff, v))
                return false;
        } else if (k == "spawn") {
            if (++i >= w.size()) return fail(name + "spawn needs an actor name");
            const SpawnKind* kind = nullptr;
            for (const SpawnKind& s : kSpawnKinds)
                if (w[i] == s.name) kind = &s;
            if (!kind) return fail(name + "unknown actor '" + w[i] + "'");
            int p = 0;
            // The param is optional and read only when the next word starts with a digit; "boss"
            // or "hidden" may follow it.
            if (i + 1 < w.size() && w[i + 1][0] >= '0' && w[i + 1][0] <= '9' &&
                !number(w, ++i, 0, kind->max_param, (std::string(kind->name) + " param").c_str(), p))
                return false;
            if (i + 1 < w.size() && (w[i + 1] == "boss" || w[i + 1] == "hidden")) {
                const std::string& flag = w[++i];
                if (flag == "boss" ? !kind->boss : !kind->hidden)
                    return fail(name + "a " + kind->name + " cannot be '" + flag + "'");
                // Both flags set the same bit, which each kind's max_param leaves clear.
                p |= kParamBoss;
            }
            if (!set_object(k, kind->field, p)) return false;
            spawn = true;
        } else {
            // Any other word must name a switch role; "door 2" gives field 3 with param 2,
            // "floor-switch 1" param 5.
            const SwitchRole* role = nullptr;
            for (const SwitchRole& r : kSwitchRoles)
                if (k == r.name) role = &r;
            if (!role) return fail(name + "unknown word '" + k + "'");
            if (!number(w, ++i, 0, role->count - 1, role->name, v) ||
                !set_object(k, kFieldSwitchActor, role->first + v))
                return false;
            spawn = true;
        }
    }
    // The cell word: object field, spawn flag and param shifted into place, with the floor graphic
    // left 0 for grid() to fill.
    if (object >= 0) cell |= static_cast<uint32_t>(object) << kCellObjectShift;
    if (spawn) cell |= kCellSpawn;
    cell |= static_cast<uint32_t>(param) << kCellParamShift;
    legend[t] = Token{static_cast<int32_t>(cell), floor, floor_last, exit, line_};
    return true;
}

// The grid: height lines of width two-character tokens, read raw.
bool Compiler::grid(size_t& index) {
    // Precondition: size is known. The rows are the lines after "grid", taken raw, so '#' is not a
    // comment there; index is advanced past them so run() resumes after the grid.
    MapSource& m = maps_[map_];
    if (!m.sized) return fail("the grid comes before the map's size");
    if (m.gridded) return fail("a second grid");
    m.gridded = true;
    m.cells.assign(static_cast<size_t>(m.width) * m.height, 0);
    for (int r = 0; r < m.height; ++r) {
        ++index;
        line_ = static_cast<int>(index) + 1;
        // Past the end of the file, the error names the file's last line.
        if (index >= lines_.size())
            return fail_at(line_ - 1, map_where(map_),
                           "the grid ends after " + std::to_string(r) + " rows; the map is " +
                               std::to_string(m.height) + " high");
        std::string row = trim(lines_[index]);
        if (row.size() != 2 * static_cast<size_t>(m.width)) {
            // An odd length reports characters, an even one cells. Example: width 10 and row
            // "AABB" gives "the row has 2 cells; the map is 10 cells wide".
            std::string got = row.size() % 2 ? std::to_string(row.size()) + " characters"
                                             : std::to_string(row.size() / 2) + " cells";
            return fail_at(line_, "map " + std::to_string(map_) + ", row " + std::to_string(r) + ": ",
                           "the row has " + got + "; the map is " + std::to_string(m.width) + " cells wide");
        }
        for (int c = 0; c < m.width; ++c) {
            std::string t = row.substr(2 * static_cast<size_t>(c), 2);
            const Token* tok = nullptr;
            if (auto f = m.legend.find(t); f != m.legend.end()) tok = &f->second;
            else if (auto g = legend_.find(t); g != legend_.end()) tok = &g->second;
            if (!tok) return fail_at(line_, cell_where(map_, r, c), "unknown token '" + t + "'");
            m.cells[static_cast<size_t>(r) * m.width + c] =
                tok->cell | pick_floor(*tok, map_, r, c) << kCellGraphicShift;
            if (tok->exit >= 0) m.plates.push_back({tok->exit, r, c, line_});
        }
    }
    return true;
}

// Checks across maps: entrances inside their maps and not on blocked
// cells, exits to maps and entrances that exist, plates to exits that
// exist, and a way into the stage.
bool Compiler::check_maps() {
    // Runs after every line has been read; with no map 0 the error names the file's last line.
    if (!maps_[0].defined) return fail_at(line_, "", "the stage has no map 0, where it starts");
    if (!maps_[0].entrances[0].set)
        return fail_at(maps_[0].line, map_where(0), "map 0 has no entrance 0, where the stage starts");
    for (int n = 0; n < kStageMapCount; ++n) {
        MapSource& m = maps_[n];
        if (!m.defined) continue;
        if (!m.sized) return fail_at(m.line, map_where(n), "the map has no size");
        if (!m.gridded) return fail_at(m.line, map_where(n), "the map has no grid");
        for (int e = 0; e < kMapEntranceCount; ++e) {
            const Place& p = m.entrances[e];
            if (!p.set) continue;
            std::string name = "entrance " + std::to_string(e);
            // Entrances are checked here because the size may follow them; only the ground-block
            // bit counts as blocked.
            if (p.a >= m.width || p.b >= m.height)
                return fail_at(p.line, cell_where(n, p.b, p.a), name + " lies outside the map");
            int32_t at = m.cells[static_cast<size_t>(p.b) * m.width + p.a];
            if (at & kCellGroundBlock)
                return fail_at(p.line, cell_where(n, p.b, p.a), name + " lies on a blocked cell");
            // A player set down on an exit plate would leave at once.
            if (!(at & kCellSpawn) && cell_object(at) == kFieldExitPlate)
                return fail_at(p.line, cell_where(n, p.b, p.a), name + " lies on an exit plate");
        }
        for (int k = 0; k < kMapExitCount; ++k) {
            const Place& p = m.exits[k];
            // End exits have no destination to check; an exit may lead back into its own map.
            if (!p.set || p.a == kExitEnd) continue;
            if (!maps_[p.a].defined)
                return fail_at(p.line, map_where(n), "exit " + std::to_string(k) + " leads to map " +
                                                         std::to_string(p.a) + ", which the stage does not have");
            if (!maps_[p.a].entrances[p.b].set)
                return fail_at(p.line, map_where(n), "exit " + std::to_string(k) + " leads to entrance " +
                                                         std::to_string(p.b) + " of map " + std::to_string(p.a) +
                                                         ", which that map does not have");
        }
        // Each plate must take an exit its own map declares.
        for (const PlateUse& u : m.plates)
            if (!m.exits[u.exit].set)
                return fail_at(u.line, cell_where(n, u.row, u.column),
                               "an exit plate takes exit " + std::to_string(u.exit) + ", which the map does not have");
    }
    return true;
}

// Every line is read up front because grid() reads ahead by index.
bool Compiler::run(const std::string& text, StageImage& out) {
    std::string l;
    std::istringstream in(text);
    while (std::getline(in, l)) lines_.push_back(l);
    for (size_t i = 0; i < lines_.size(); ++i) {
        line_ = static_cast<int>(i) + 1;
        std::vector<std::string> w = split_words(lines_[i]);
        // A word starting with '#' starts a comment, except the token that
        // a token line defines.
        for (size_t j = 0; j < w.size(); ++j)
            if (w[j][0] == '#' && !(j == 1 && w[0] == "token")) {
                w.resize(j);
                break;
            }
        if (w.empty()) continue;
        bool handled;
        if (w[0] == "token") {
            if (!token(w)) return false;
        } else if (w[0] == "map") {
            int n;
            // Cleared first so errors on the "map" line itself carry no prefix from the map
            // before.
            map_ = -1;
            if (!expect_count(w, 2, "map N") || !number(w, 1, 0, kStageMapCount - 1, "map", n)) return false;
            if (maps_[n].defined) return fail("map " + w[1] + " is defined twice");
            map_ = n;
            maps_[n].defined = true;
            maps_[n].line = line_;
        } else if (!stage_key(w, handled)) {
            return false;
        } else if (handled) {
            continue;
        } else if (map_ < 0) {
            return fail("unknown key '" + w[0] + "' before the first map");
        } else if (w[0] == "grid") {
            if (!expect_count(w, 1, "grid") || !grid(i)) return false;
        } else if (!map_key(w)) {
            return false;
        }
    }
    // Errors from here on name the last line and carry no map prefix.
    line_ = static_cast<int>(lines_.size());
    map_ = -1;
    // The time limit is the only stage key the source must give.
    if (!stage_set_[kStageTimeLimit]) return fail_at(1, "", "the stage has no time limit ('time N')");
    if (!check_maps()) return false;

    // Stage words the source set are copied, then words 0..2 are overwritten; a missing seed
    // becomes 1.
    out = StageImage{};
    for (int n = 0; n < kStageHeaderWords; ++n) out.header[n] = stage_[n];
    out.header[0] = static_cast<int32_t>(kStageMagic0);
    out.header[1] = static_cast<int32_t>(kStageMagic1);
    out.header[2] = kStageFormat;
    if (!stage_set_[kStageSeed]) out.header[kStageSeed] = 1;
    for (int n = 0; n < kStageMapCount; ++n) {
        MapSource& m = maps_[n];
        if (!m.defined) continue;
        m.header[kMapWidth] = m.width;
        m.header[kMapHeight] = m.height;
        for (int e = 0; e < kMapEntranceCount; ++e)
            if (m.entrances[e].set) m.header[kMapEntranceFirst + e] = m.entrances[e].a << 16 | m.entrances[e].b;
        for (int k = 0; k < kMapExitCount; ++k)
            if (m.exits[k].set) {
                // Two words per exit: destination slot, then entrance.
                m.header[kMapExitFirst + 2 * k] = m.exits[k].a;
                m.header[kMapExitFirst + 2 * k + 1] = m.exits[k].b;
            }
        // A slot is the header words followed by width x height cells; slots of undefined maps
        // stay as StageImage{} leaves them.
        std::vector<int32_t>& words = out.slots[n];
        words.assign(m.header, m.header + kMapHeaderWords);
        words.insert(words.end(), m.cells.begin(), m.cells.end());
    }
    return true;
}

}  // namespace

// A short cell label: the kind's letter and its param, with a star when the boss or hidden bit is
// set; unknown fields show as "field.param". Examples: field 3, param 10 gives "T2"; field 5,
// param 0x42 gives "L2*".
std::string spawn_label(int field, int param) {
    const SpawnKind* kind = nullptr;
    for (const SpawnKind& k : kSpawnKinds)
        if (k.field == field) kind = &k;
    if (!kind) return std::to_string(field) + "." + std::to_string(param);
    char letter = kind->letter;
    int shown = param;
    const char* mark = "";
    if (field == kFieldSwitchActor) {
        letter = 'T';  // 16 and above: a gate that never opens
        for (const SwitchRole& r : kSwitchRoles)
            if (param >= r.first && param < r.first + r.count) {
                letter = r.letter;
                shown = param - r.first;
            }
    } else if (kind->boss || kind->hidden) {
        // Hidden items and boss parts are marked with a star (the bitmap
        // font has capitals, digits and signs only).
        if (param & kParamBoss) mark = "*";
        shown = param & ~kParamBoss;
    }
    return letter + std::to_string(shown) + mark;
}

bool compile_stage_source(const std::string& text, const std::string& file_name, StageImage& out,
                          std::string& error) {
    // A fresh Compiler each call, so no state carries over from one source to the next.
    Compiler c(file_name, error);
    return c.run(text, out);
}
