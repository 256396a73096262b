/** @file stage_source_fuzz.cpp
 * Fuzz target: the stage compiler's reader on any text, and every stage it
 * accepts written as a stage file and loaded back by the game's loader.
 */
#include <cstdlib>
#include <string>

#include "stage/map.h"
#include "stage/stage_file.h"
#include "tolvarn_stage/stage_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StageImage image;
    std::string error;
    if (!compile_stage_source(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", image, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::vector<uint8_t> bytes;
    if (!encode_stage_file(image, bytes, error)) return 0;
    // What the compiler accepts, the game loads as it was written.
    if (stage_load_bytes(bytes.data(), bytes.size()) != 0) std::abort();
    for (int s = 0; s < kStageMapCount; ++s) {
        const std::vector<int32_t>& words = image.slots[s];
        map_select(s);
        for (size_t i = 0; i < words.size(); ++i)
            if (map_header_word(static_cast<int>(i)) != words[i]) std::abort();
    }
    return 0;
}
