/** @file script.h
 * The headless runner's run script: which keys are held on which pass,
 * which frames are saved, which message-box answers are given.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Keys and buttons held over an inclusive range of passes.
struct HeldRange {
    int from = 0, to = 0;
    std::vector<int> keys;     ///< keyboard scan codes
    std::vector<int> buttons;  ///< controller 1 buttons 1..24
};

struct PngRequest {
    int pass = 0;
    std::string path;
};

struct RunScript {
    int frames = 600;
    std::vector<HeldRange> held;
    std::vector<PngRequest> pngs;
    std::vector<int> answers;       ///< MessageBoxAnswer values
    std::vector<int> sys;           ///< system properties to print
    std::vector<int> config;        ///< configuration values to print
    std::vector<int> checksums;  ///< passes whose frame digest is printed
    int branch = 0;  ///< pass at which continuations are read from standard input (0: none)
    int trace = 0;  ///< every this many passes, a line of where the play stands (0: none)
    int bands = 0;  ///< drawing threads (0: the game's own number)
    bool hash = false;
    bool uses_pad = false;
    bool soak = false;       ///< the soak player plays instead of held ranges
    uint32_t soak_seed = 0;
};

/// Scan code of a key name ("Z", "Escape", "Up", ...), or -1.
int key_scan_code(const std::string& name);
/// Parses the lines of an input file ("FROM-TO KEY..." with # comments);
/// on failure returns false with a message naming the line.
bool parse_input_lines(const std::string& text, RunScript& script, std::string& error);
/// Parses the command line; on failure returns false with a message.
bool parse_arguments(int argc, char** argv, RunScript& script, std::string& error);
