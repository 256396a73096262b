/** @file script.cpp
 * Parsing of the headless runner's options and input file.
 */
#include "headless/script.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <strings.h>

#include "media/image.h"
#include "media/input.h"
#include "media/window.h"

namespace {

// Pairs a key name, matched without regard to case by key_scan_code, with the scan code it stands
// for.
struct KeyName {
    const char* name;
    int scan_code;
};

// Keys by the names on a keyboard; letters and digits are added by rule.
const KeyName kKeyNames[] = {
    {"Escape", KEY_ESCAPE}, {"Return", KEY_RETURN}, {"Enter", KEY_RETURN},
    {"Space", KEY_SPACE},   {"Up", KEY_UP},         {"Down", KEY_DOWN},
    {"Left", KEY_LEFT},     {"Right", KEY_RIGHT},   {"Tab", 0x0F},
    {"BackSpace", 0x0E},    {"LeftShift", 0x2A},    {"RightShift", 0x36},
    {"LeftControl", 0x1D},  {"LeftAlt", 0x38},      {"F1", 0x3B},
    {"F2", 0x3C},           {"F12", 0x58},
};

// Scan codes of the letter keys in alphabetical order, and of 0..9.
const int kLetterCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                              0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                              0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Indexed by the digit itself, so '0' takes the first entry.
const int kDigitCodes[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

// Accepts only 1 to 9 decimal digits with no sign, so negative numbers are refused and atoi cannot
// overflow an int (at most 999,999,999). Leading zeros are allowed: "0042" gives 42.
bool parse_int(const std::string& s, int& out) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::atoi(s.c_str());
    return true;
}

// Splits on commas and parses each item with parse_int, so "1,,2" fails on the empty item, while a
// trailing comma ("1,2,") ends the loop quietly. Values are appended, so a repeated option adds to
// the list. The result tests the whole vector, so an empty value passes when earlier values are
// already there.
bool parse_list(const std::string& s, std::vector<int>& out) {
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ',')) {
        int v;
        if (!parse_int(item, v)) return false;
        out.push_back(v);
    }
    return !out.empty();
}

}  // namespace

// Named keys are tried first, so "enter" and "Return" both match. A single letter or digit then
// maps by its position: "z" becomes 'Z' and kLetterCodes[25], 0x2C. Anything else gives -1.
int key_scan_code(const std::string& name) {
    for (const KeyName& k : kKeyNames)
        if (strcasecmp(k.name, name.c_str()) == 0) return k.scan_code;
    if (name.size() == 1) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= 'A' && c <= 'Z') return kLetterCodes[c - 'A'];
        if (c >= '0' && c <= '9') return kDigitCodes[c - '0'];
    }
    return -1;
}

// Every line counts toward the line number, blank and comment-only lines included, so messages
// point to the right line of the file. Ranges are appended to script.held, so several --input
// files add up.
bool parse_input_lines(const std::string& text, RunScript& script, std::string& error) {
    std::stringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::stringstream words(line);
        std::string range;
        if (!(words >> range)) continue;
        HeldRange held;
        // "10-20" gives passes 10 to 20 and "7-7" a single pass. "20-10" is refused, and so is
        // "-5", whose empty FROM fails parse_int.
        size_t dash = range.find('-');
        if (dash == std::string::npos || !parse_int(range.substr(0, dash), held.from) ||
            !parse_int(range.substr(dash + 1), held.to) || held.from > held.to) {
            error = "line " + std::to_string(number) + ": expected FROM-TO, got '" + range + "'";
            return false;
        }
        std::string key;
        while (words >> key) {
            int button;
            // "pad3" gives button 3, since the prefix ignores case. "Pad", "Pad0" and "Pad25" fall
            // through to key_scan_code, which returns -1 and so reports an unknown key.
            if (key.size() > 3 && strncasecmp(key.c_str(), "Pad", 3) == 0 &&
                parse_int(key.substr(3), button) && button >= 1 && button <= kControllerButtons) {
                held.buttons.push_back(button);
                script.uses_pad = true;
                continue;
            }
            int code = key_scan_code(key);
            if (code < 0) {
                error = "line " + std::to_string(number) + ": unknown key '" + key + "'";
                return false;
            }
            held.keys.push_back(code);
        }
        // A range with no keys after it is an error rather than a line that holds nothing.
        if (held.keys.empty() && held.buttons.empty()) {
            error = "line " + std::to_string(number) + ": no key named";
            return false;
        }
        script.held.push_back(held);
    }
    return true;
}

// Options may come in any order: single values take the last one given and lists accumulate.
// argv[0] is skipped, which is why branch lines are prefixed with a placeholder word.
bool parse_arguments(int argc, char** argv, RunScript& script, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        // Moves i past the value, so the loop does not read it again as an option; it sets its own
        // message when the value is missing.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = opt + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (opt == "--hash") {
            script.hash = true;
        } else if (opt == "--frames") {
            if (!value(v) || !parse_int(v, script.frames) || script.frames < 1) {
                // The check keeps the "needs a value" message from value(); other options
                // overwrite it with their own.
                if (error.empty()) error = "--frames takes a whole number of at least 1";
                return false;
            }
        } else if (opt == "--input") {
            if (!value(v)) return false;
            std::ifstream file(v);
            if (!file) {
                error = "cannot read the input file " + v;
                return false;
            }
            std::stringstream text;
            text << file.rdbuf();
            if (!parse_input_lines(text.str(), script, error)) {
                // Prefixes the file path to the line message from parse_input_lines.
                error = v + ": " + error;
                return false;
            }
        } else if (opt == "--png") {
            if (!value(v)) return false;
            size_t eq = v.find('=');
            PngRequest png;
            // "120=shot.png" gives pass 120 and a path; "120=" is refused because the path would
            // be empty.
            if (eq == std::string::npos || !parse_int(v.substr(0, eq), png.pass) ||
                eq + 1 >= v.size()) {
                error = "--png takes PASS=FILE";
                return false;
            }
            png.path = v.substr(eq + 1);
            script.pngs.push_back(png);
        } else if (opt == "--answer") {
            if (!value(v)) return false;
            std::stringstream in(v);
            std::string a;
            // Answers are queued in the order given; an empty item, as in "yes,,no", is reported
            // as an error.
            while (std::getline(in, a, ',')) {
                if (strcasecmp(a.c_str(), "yes") == 0) script.answers.push_back(MB_ANSWER_YES);
                else if (strcasecmp(a.c_str(), "no") == 0) script.answers.push_back(MB_ANSWER_NO);
                else if (strcasecmp(a.c_str(), "cancel") == 0)
                    script.answers.push_back(MB_ANSWER_CANCEL);
                else if (strcasecmp(a.c_str(), "ok") == 0) script.answers.push_back(MB_ANSWER_OK);
                else {
                    error = "--answer takes yes, no, cancel or ok, separated by commas";
                    return false;
                }
            }
        } else if (opt == "--branch") {
            if (!value(v) || !parse_int(v, script.branch) || script.branch < 1) {
                error = "--branch takes a pass number of at least 1";
                return false;
            }
        } else if (opt == "--trace") {
            if (!value(v) || !parse_int(v, script.trace) || script.trace < 1) {
                error = "--trace takes a whole number of passes of at least 1";
                return false;
            }
        } else if (opt == "--sys") {
            if (!value(v) || !parse_list(v, script.sys)) {
                error = "--sys takes property numbers separated by commas";
                return false;
            }
        } else if (opt == "--config") {
            if (!value(v) || !parse_list(v, script.config)) {
                error = "--config takes configuration value numbers separated by commas";
                return false;
            }
        } else if (opt == "--bands") {
            if (!value(v) || !parse_int(v, script.bands) || script.bands < 1 || script.bands > kMaxDrawBands) {
                error = "--bands takes a number from 1 to " + std::to_string(kMaxDrawBands);
                return false;
            }
        } else if (opt == "--soak") {
            int seed;
            // The seed goes through parse_int, so it is limited to 9 digits and cannot be
            // negative.
            if (!value(v) || !parse_int(v, seed)) {
                error = "--soak takes a seed, a whole number";
                return false;
            }
            script.soak = true;
            script.soak_seed = static_cast<uint32_t>(seed);
        } else if (opt == "--checksum") {
            if (!value(v) || !parse_list(v, script.checksums)) {
                error = "--checksum takes pass numbers separated by commas";
                return false;
            }
        } else {
            error = "unknown option " + opt;
            return false;
        }
    }
    // This runs after every option has been read, so the order of --soak and --input does not
    // matter. Ranges already in the script also count here, such as those a branch inherits from
    // its parent run.
    if (script.soak && !script.held.empty()) {
        error = "--soak plays by itself: it takes no --input";
        return false;
    }
    return true;
}
