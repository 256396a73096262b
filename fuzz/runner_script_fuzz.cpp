/** @file runner_script_fuzz.cpp
 * Fuzz target: the headless runner's input file ("FROM-TO KEY..." lines)
 * from any bytes. What it accepts holds only known keys and buttons over
 * ranges that run forwards.
 */
#include <cstdlib>
#include <string>

#include "headless/script.h"
#include "media/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunScript script;
    std::string error;
    if (!parse_input_lines(std::string(reinterpret_cast<const char*>(data), size), script, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const HeldRange& h : script.held) {
        if (h.from < 0 || h.from > h.to || (h.keys.empty() && h.buttons.empty())) std::abort();
        for (int key : h.keys)
            if (key <= 0 || key > 0xff) std::abort();
        for (int button : h.buttons)
            if (button < 1 || button > kControllerButtons) std::abort();
    }
    return 0;
}
