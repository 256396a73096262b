/** @file texts_source_fuzz.cpp
 * Fuzz target: the message-text compiler's reader on any text, and every
 * file it accepts read back by the game: the file fits the game's limits,
 * loads, and every text lays out within the message lines, the hint texts
 * within the hint window.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "stage/scramble.h"
#include "stage/texts.h"
#include "texts_compiler.h"

namespace tc = texts_compiler;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> plain;
    std::string message;
    if (!tc::compile_source(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", plain, message)) {
        if (message.empty()) std::abort();
        return 0;
    }
    if (plain.size() > size_t(tc::kMaxFileBytes)) std::abort();
    scramble_bytes(plain.data(), plain.size(), kTextSeed);
    texts_load_bytes(plain.data(), plain.size());
    if (text_offset(kTextCount) != int(plain.size())) std::abort();
    for (int n = 0; n < kTextCount; ++n) {
        const int lines = text_layout(n, 0);
        if (lines < 0 || lines > kMessageLineCount) std::abort();
        if (n < tc::kHintTexts && lines > tc::kHintLines) std::abort();
    }
    return 0;
}
