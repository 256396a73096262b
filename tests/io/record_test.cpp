// The input record: header, seed and reseeding, stage markers, the frame
// words the player reads, and the wrap after an hour of frames.
#include <gtest/gtest.h>

#include "io/input.h"
#include "io/record.h"
#include "media/headless.h"
#include "media/input.h"
#include "media/window.h"
#include "world/config.h"

namespace {

class RecordTest : public testing::Test {
protected:
    void SetUp() override {
        config_defaults();
        HeadlessReleaseAll();
        ASSERT_EQ(StartMediaLayer(), 0);
        const DateTime date{2026, 3, 7, 10, 0, 0};
        HeadlessSetDate(&date);
        HeadlessSetClock(123456);
        config_set(CFG_RECORD_SEED_MIX, 0x50000);
        config_set(CFG_MODE_BITS, 0x10);
        config_set(CFG_RECORD_HEADER, 77);
        config_set(CFG_PLAYER_CHARACTER, 2);
    }
    void TearDown() override {
        EndMediaLayer();
        HeadlessSetDate(nullptr);
        HeadlessReleaseAll();
    }
};

void draws(int* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = RandomUpTo(0x3fffffff);
}

// The random numbers that follow seeding with the record's seed.
void expect_seeded_sequence(const char* where) {
    int got[8], want[8];
    draws(got, 8);
    SeedRandom(static_cast<uint32_t>(record_word(4)));
    draws(want, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], want[i]) << where << " draw " << i;
}

}  // namespace

TEST_F(RecordTest, HeaderAndSeed) {
    record_begin();
    expect_seeded_sequence("after record_begin");
    const int kHeader[][2] = {{0, static_cast<int>(0xda070909u)}, {1, 0x5045525f}, {2, 8},
                              {3, 260307}, {5, 0x10}, {6, 77}, {7, 2}};
    for (const auto& h : kHeader) EXPECT_EQ(record_word(h[0]), h[1]) << "word " << h[0];
    for (int i = 8; i < kRecordHeaderWords; ++i) EXPECT_EQ(record_word(i), 0);
    EXPECT_EQ(record_frame_index(), 32);
    EXPECT_FALSE(record_overflowed());
    // The seed is the 101st draw after seeding with clock | value 30.
    SeedRandom(123456u | 0x50000u);
    int discard[100];
    draws(discard, 100);
    EXPECT_EQ(record_word(4), RandomUpTo(0x3fffffff));
    EXPECT_GE(record_word(4), 0);
}

TEST_F(RecordTest, FramesAndStageMarker) {
    record_begin();
    const int seed = record_word(4);
    HeadlessSetKey(KEY_Z, true);
    record_frame();
    EXPECT_EQ(record_frame_index(), 33);
    EXPECT_EQ(record_input(), GAME_SHOT);
    HeadlessSetKey(KEY_LEFT, true);
    record_frame();
    EXPECT_EQ(record_input(), GAME_SHOT | GAME_LEFT);
    // The marker overwrites the frame just read by the player.
    RandomUpTo(1000);  // something drew in between
    record_stage_marker(3);
    expect_seeded_sequence("after record_stage_marker");
    SeedRandom(static_cast<uint32_t>(seed));
    const int r = RandomUpTo(0x3fffffff);
    const int kMarker[] = {0x41455241, 3 ^ r, 0, 0, 0, 0};
    for (int i = 0; i < kStageMarkerWords; ++i) EXPECT_EQ(record_word(34 + i), kMarker[i]) << i;
    EXPECT_EQ(record_frame_index(), 40);
    HeadlessSetKey(KEY_Z, false);
    record_frame();
    EXPECT_EQ(record_frame_index(), 41);
    EXPECT_EQ(record_word(40), 0);
    EXPECT_EQ(record_input(), GAME_LEFT);
    // Markers of the same stage carry the same word.
    record_stage_marker(3);
    EXPECT_EQ(record_word(42), 3 ^ r);
}

namespace {

// Number of the record's rules broken.
int record_faults() {
    TableCheck check;
    check_input_record(&check);
    return check.faults;
}

}  // namespace

TEST_F(RecordTest, WrapsAfterTheLastWord) {
    record_begin();
    EXPECT_EQ(record_faults(), 0);
    HeadlessSetKey(KEY_X, true);
    while (record_frame_index() < kRecordWords - 1) record_frame();
    EXPECT_FALSE(record_overflowed());
    EXPECT_EQ(record_faults(), 0);
    EXPECT_EQ(record_word(kRecordWords - 1), GAME_SUBACTION);
    record_frame();
    EXPECT_EQ(record_frame_index(), 0);
    EXPECT_TRUE(record_overflowed());
    EXPECT_EQ(record_word(0), GAME_SUBACTION);  // over the header
    EXPECT_EQ(record_faults(), 0);
    // A new game starts a clean record.
    record_begin();
    EXPECT_FALSE(record_overflowed());
    EXPECT_EQ(record_word(kRecordWords - 1), 0);
}

TEST_F(RecordTest, MarkerAtTheEndWrapsToo) {
    record_begin();
    while (record_frame_index() < kRecordWords - 3) record_frame();
    record_stage_marker(1);
    EXPECT_EQ(record_word(kRecordWords - 3), 0x41455241);
    EXPECT_EQ(record_word(2), 0);
    EXPECT_EQ(record_frame_index(), 3);
    EXPECT_TRUE(record_overflowed());
}
