/** @file texts_fuzz.cpp
 * Fuzz target: the message-text reader and layout. The input is the plain
 * content of a text file; it is scrambled as stored, loaded, and every text
 * is fetched and laid out, once plainly and once skipping a line.
 */
#include <cstdlib>
#include <cstring>
#include <vector>

#include "stage/scramble.h"
#include "stage/texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> stored(data, data + size);
    scramble_bytes(stored.data(), stored.size(), kTextSeed);
    texts_load_bytes(stored.data(), stored.size());
    const int file_size = static_cast<int>(size < size_t(kTextFileMax) ? size : size_t(kTextFileMax));
    char out[kTextMax];
    for (int n = 0; n < kTextCount; ++n) {
        if (text_offset(n) > text_offset(n + 1) || text_offset(n + 1) > file_size) std::abort();
        const int length = text_get(n, out);
        if (length < 0 || length > kTextMax) std::abort();
        // The plain bytes come back as they were in the input.
        if (std::memcmp(out, data + text_offset(n), size_t(length)) != 0) std::abort();
        for (int skip = 0; skip < 2; ++skip) {
            const int lines = text_layout(n, skip);
            if (lines < 0 || lines > kMessageLineCount) std::abort();
            for (int i = 0; i < kMessageLineCount; ++i)
                if (!std::memchr(g_message_lines[i], 0, kMessageLineBytes)) std::abort();
        }
    }
    return 0;
}
