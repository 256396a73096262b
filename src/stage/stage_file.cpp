/** @file stage_file.cpp
 * The stage file loader. The file is checked whole before a word is
 * written, so a damaged file leaves the running stage's store as it was;
 * a sound one is unscrambled section by section into the map slots.
 */
#include "stage/stage_file.h"

#include <cstdio>

#include "media/datafile.h"
#include "stage/map.h"
#include "stage/scramble.h"
#include "world/data_report.h"

namespace {

// The file's bytes, read whole; one byte more than the limit so that an
// oversized file shows itself.
uint8_t g_stage_bytes[kStageFileMaxBytes + 1];

uint32_t word_at(const uint8_t* bytes, size_t index) {
    const uint8_t* p = bytes + 4 * index;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// True when the words after the header form twelve terminated sections of
// at most 4128 words each; trailing words after the twelfth are ignored.
bool sections_sound(const uint8_t* bytes, size_t words) {
    size_t i = kStageHeaderWords;
    for (int s = 0; s < kMapSlotCount; ++s) {
        size_t length = 0;
        for (;; ++i, ++length) {
            if (i >= words) return false;
            if (word_at(bytes, i) == kSectionTerminator) break;
            if (length == kMapSlotWords) return false;
        }
        ++i;
    }
    return true;
}

// Why the bytes cannot be a stage file, or nullptr when they can.
const char* stage_file_problem(const uint8_t* bytes, size_t size) {
    if (size > static_cast<size_t>(kStageFileMaxBytes)) return "larger than a stage file can be";
    size_t words = size / 4;
    if (words < static_cast<size_t>(kStageHeaderWords)) return "shorter than a stage file's header";
    if (!sections_sound(bytes, words)) return "its maps do not end where they must";
    return nullptr;
}

}  // namespace

int stage_load_bytes(const uint8_t* bytes, size_t size) {
    if (stage_file_problem(bytes, size)) return -1;

    for (int n = 0; n < kStageHeaderWords; ++n) g_map_store[n] = static_cast<int32_t>(word_at(bytes, n));
    StageScramble keys(static_cast<uint32_t>(g_map_store[kStageSeed]));
    size_t i = kStageHeaderWords;
    for (int s = 0; s < kMapSlotCount; ++s) {
        int32_t* slot = g_map_store + kStageHeaderWords + s * kMapSlotWords;
        // Words after the end of a section keep their previous contents.
        for (int n = 0;; ++n, ++i) {
            uint32_t w = word_at(bytes, i);
            if (w == kSectionTerminator) break;
            slot[n] = static_cast<int32_t>(w ^ keys.next_key());
        }
        ++i;
    }
    map_refresh_size();
    return 0;
}

int stage_load(int stage) {
    char path[32];
    std::snprintf(path, sizeof path, "dat\\tolv4\\tolv4%02d.dat", stage);
    DataFileHandle file = OpenDataFile(path);
    if (!file) {
        report_data_fault(path, LastDataFault());
        return -1;
    }
    size_t size = 0;
    while (size < sizeof g_stage_bytes) {
        size_t got = ReadDataFile(g_stage_bytes + size, 1, sizeof g_stage_bytes - size, file);
        if (got == 0) break;
        size += got;
    }
    CloseDataFile(file);
    if (const char* why = stage_file_problem(g_stage_bytes, size)) {
        char what[96];
        std::snprintf(what, sizeof what, "rejected stage file (%s)", why);
        report_data_problem(path, what);
    }
    return stage_load_bytes(g_stage_bytes, size);
}
