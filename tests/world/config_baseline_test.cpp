// The configuration file's exact bytes, pinned by a committed file: a fault
// that the writer and the reader share (the masks, the scramble stream, the
// seed word, the byte order) passes a round trip but not this.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "world/config.h"

namespace {

constexpr uint32_t kSeed = 20261213;

// Values over the defaults: the settings the options change, the button
// assignment, the play record's words, and the extremes of a word.
struct PinnedValue {
    int n, value;
};
constexpr PinnedValue kPinnedValues[] = {
    {CFG_BUTTON_FIRST, 32},
    {CFG_BUTTON_FIRST + 1, 16},
    {CFG_INSTALL_NUMBER, 0x2345678},
    {CFG_SCREEN_MODE, 2},
    {CFG_WINDOW_SIZE, 3},
    {CFG_DRAW_RATE, 1},
    {CFG_FRAME_PACING, 2},
    {CFG_COLOUR_DEPTH, 1},
    {CFG_FOG_LEVEL, 1},
    {CFG_MUSIC_VOLUME, 70},
    {CFG_SE_VOLUME, 55},
    {CFG_TUTORIAL_OFF, 1},
    {CFG_PLAYER_CHARACTER, 2},
    {CFG_START_STAGE, 3},
    {511, INT_MIN},
    {512, -1},
    {kConfigCount - 1, INT_MAX},
};

const std::string kBaseline = std::string(TOLVARN_BASELINES_DIR) + "/config.sav";

void set_pinned_values() {
    config_defaults();
    for (const PinnedValue& v : kPinnedValues) config_set(v.n, v.value);
}

std::vector<char> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(ConfigBaseline, FixedSeedAndValuesWriteTheCommittedBytes) {
    set_pinned_values();
    // TOLVARN_WRITE_BASELINES=DIR writes the file there instead of checking
    // it: for a change of the file that is meant (say why in the commit).
    if (const char* out = std::getenv("TOLVARN_WRITE_BASELINES")) {
        ASSERT_EQ(config_write_file((std::string(out) + "/config.sav").c_str(), kSeed), kConfigFileBytes);
        GTEST_SKIP() << "wrote " << out << "/config.sav";
    }
    ASSERT_EQ(config_write_file("pinned.sav", kSeed), kConfigFileBytes);
    const std::vector<char> made = file_bytes("pinned.sav"), pinned = file_bytes(kBaseline);
    ASSERT_EQ(pinned.size(), size_t(kConfigFileBytes)) << kBaseline;
    for (size_t i = 0; i < made.size(); ++i)
        ASSERT_EQ(made[i], pinned[i])
            << "first difference at byte " << i << " (word " << i / 4 << ") from " << kBaseline;
}

TEST(ConfigBaseline, TheCommittedFileReadsBackAsTheValues) {
    config_defaults();
    config_set(CFG_SCREEN_MODE, 0);
    ASSERT_TRUE(config_read_file(kBaseline.c_str()));
    for (const PinnedValue& v : kPinnedValues) EXPECT_EQ(config_get(v.n), v.value) << "value " << v.n;
    EXPECT_EQ(config_get(CFG_RECORD_VERSION), kConfigVersion);
    EXPECT_EQ(config_get(CFG_SE_VOLUME + 1), 2);  // a default untouched by the table
    EXPECT_EQ(config_raw_word(CFG_SCRAMBLE_SEED), 0u);
}
