/** @file record.cpp
 * The input record: its header, the per-frame words with their wrap, the
 * stage markers, the reseeding of the media layer's random source, and the
 * check of the record's rules.
 */
#include "io/record.h"

#include <cstring>

#include "io/input.h"
#include "media/window.h"
#include "world/config.h"

namespace {

// Header words.
constexpr uint32_t kMagic = 0xda070909u;
constexpr uint32_t kTag = 0x5045525fu;         // "_REP" in byte order
constexpr int kFormatVersion = 8;
constexpr uint32_t kMarkerTag = 0x41455241u;   // "AREA" in byte order
constexpr int kSeedWord = 4;
constexpr int kSeedRange = 0x3fffffff;
constexpr int kDiscardedDraws = 100;

struct Record {
    int32_t words[kRecordWords];
    int index;
    bool overflow;
};

Record g_record;

// Moves the frame index on by one; past the last word it starts again at
// 0 (overwriting the header) and remembers that it did.
void advance() {
    if (++g_record.index > kRecordWords - 1) {
        g_record.index = 0;
        g_record.overflow = true;
    }
}

int32_t word(uint32_t bits) { return static_cast<int32_t>(bits); }

uint32_t seed() { return static_cast<uint32_t>(g_record.words[kSeedWord]); }

}  // namespace

void record_begin() {
    std::memset(g_record.words, 0, sizeof g_record.words);
    g_record.overflow = false;
    DateTime now{};
    LocalDateTime(&now);
    g_record.words[0] = word(kMagic);
    g_record.words[1] = word(kTag);
    g_record.words[2] = kFormatVersion;
    g_record.words[3] = (now.year % 100) * 10000 + now.month * 100 + now.day;
    g_record.words[5] = config_get(CFG_MODE_BITS);
    g_record.words[6] = config_get(CFG_RECORD_HEADER);
    g_record.words[7] = config_get(CFG_PLAYER_CHARACTER);
    // The game's seed: the 101st draw from a source seeded by the clock.
    SeedRandom(MillisecondClock() | static_cast<uint32_t>(config_get(CFG_RECORD_SEED_MIX)));
    for (int i = 0; i < kDiscardedDraws; ++i) RandomUpTo(kSeedRange);
    g_record.words[kSeedWord] = RandomUpTo(kSeedRange);
    g_record.index = kRecordHeaderWords;
    SeedRandom(seed());
}

void record_stage_marker(int stage) {
    SeedRandom(seed());
    const int r = RandomUpTo(kSeedRange);
    const int32_t marker[kStageMarkerWords] = {word(kMarkerTag), stage ^ r, 0, 0, 0, 0};
    // The marker starts on this frame's word, which the player has already
    // read, and the next frame's word comes one word after the marker (that
    // word stays 0). Each word wraps like the frames do.
    for (int32_t w : marker) {
        g_record.words[g_record.index] = w;
        advance();
    }
    SeedRandom(seed());
}

void record_frame() {
    advance();
    g_record.words[g_record.index] = input_now();
}

int record_input() { return g_record.words[g_record.index]; }

int record_word(int i) { return i >= 0 && i < kRecordWords ? g_record.words[i] : 0; }
int record_frame_index() { return g_record.index; }
bool record_overflowed() { return g_record.overflow; }

void check_input_record(TableCheck* check) {
    if (g_record.index < 0 || g_record.index >= kRecordWords) {
        table_fault(check, "record frame index %d outside 0..%d", g_record.index, kRecordWords - 1);
        return;
    }
    // Before the first game the record is empty; after a wrap the frames
    // have overwritten the header. Otherwise the header stands as written
    // and the frames start after it.
    const bool begun = g_record.words[0] != 0 || g_record.index != 0;
    if (!begun || g_record.overflow) return;
    if (g_record.index < kRecordHeaderWords)
        table_fault(check, "record frame index %d lies in the header", g_record.index);
    if (static_cast<uint32_t>(g_record.words[0]) != kMagic || static_cast<uint32_t>(g_record.words[1]) != kTag ||
        g_record.words[2] != kFormatVersion)
        table_fault(check, "the record's header words are overwritten");
    if (g_record.words[kSeedWord] < 0 || g_record.words[kSeedWord] > kSeedRange)
        table_fault(check, "the record's seed %d is out of range", g_record.words[kSeedWord]);
    for (int i = 8; i < kRecordHeaderWords; ++i)
        if (g_record.words[i] != 0) table_fault(check, "record header word %d is %d", i, g_record.words[i]);
}
