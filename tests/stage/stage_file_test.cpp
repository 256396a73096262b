// The stage file loader: unscrambling, sections, and files that are
// missing or malformed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "stage/map.h"
#include "stage/scramble.h"
#include "stage/stage_file.h"

namespace {

constexpr uint32_t kTerm = kSectionTerminator;

// A stage file made word by word: the plain header, then sections of plain
// slot words that add() scrambles with the running key stream.
struct FileBuilder {
    std::vector<uint32_t> words;
    StageScramble keys{0};

    explicit FileBuilder(uint32_t seed) : keys(seed) {
        words.assign(kStageHeaderWords, 0);
        words[0] = 0xda070909u;
        words[1] = 0x50414d5fu;
        words[2] = 8;
        words[kStageSeed] = seed;
    }
    void add(uint32_t plain) { words.push_back(plain ^ keys.next_key()); }
    void end_section() { words.push_back(kTerm); }
    // A section with a w x h map whose cell i holds base + i.
    void map(int w, int h, uint32_t base) {
        add(static_cast<uint32_t>(w));
        add(static_cast<uint32_t>(h));
        for (int i = 2; i < kMapHeaderWords; ++i) add(0);
        for (int i = 0; i < w * h; ++i) add(base + static_cast<uint32_t>(i));
        end_section();
    }
    void empty_sections(int n) {
        for (int i = 0; i < n; ++i) end_section();
    }
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out;
        for (uint32_t w : words)
            for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(w >> (8 * k)));
        return out;
    }
};

int load(const FileBuilder& f) {
    std::vector<uint8_t> b = f.bytes();
    return stage_load_bytes(b.data(), b.size());
}

std::vector<int32_t> store_copy() { return {g_map_store, g_map_store + kMapStoreWords}; }

int32_t slot_word(int slot, int n) { return g_map_store[kStageHeaderWords + slot * kMapSlotWords + n]; }

class StageFile : public testing::Test {
protected:
    void SetUp() override { map_reset(); }
    void TearDown() override { map_reset(); }
};

}  // namespace

TEST(StageScramble, AKeyTakesTwoOutputsAndKeepsBit31Clear) {
    // Seed 1 gives the outputs 0x822a then 0x6b9f; bit 15 of the first is
    // dropped.
    StageScramble k(1);
    EXPECT_EQ(k.next_key(), 0x022a6b9fu);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(k.next_key() & 0x80000000u, 0u);
}

TEST_F(StageFile, LoadsHeaderAndSectionsIntoTheirSlots) {
    FileBuilder f(12345);
    f.words[kStageTitleFirst] = 12;
    f.words[kStageTimeLimit] = 18;
    f.map(3, 2, 0x100);
    f.empty_sections(2);
    f.map(40, 30, 0x80000000u);  // words with bit 31 set survive the key
    f.empty_sections(8);
    map_select(3);
    ASSERT_EQ(load(f), 0);
    EXPECT_EQ(stage_header_word(kStageTimeLimit), 18);
    EXPECT_EQ(stage_header_word(kStageTitleFirst), 12);
    EXPECT_EQ(stage_header_word(kStageSeed), 12345);
    EXPECT_EQ(slot_word(0, 0), 3);
    EXPECT_EQ(slot_word(0, kMapHeaderWords + 5), 0x105);
    // The current map's size was refreshed.
    int w, h;
    map_size(&w, &h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    EXPECT_EQ(static_cast<uint32_t>(map_cell(39, 29)), 0x80000000u + 1199);
    EXPECT_EQ(slot_word(1, 0), 0);
}

TEST_F(StageFile, EmptySectionsKeepTheSlotAndConsumeNoKey) {
    FileBuilder a(7);
    a.map(2, 2, 1);
    a.map(2, 2, 10);
    a.empty_sections(10);
    ASSERT_EQ(load(a), 0);

    // Slot 0 empty: slot 1's words take the first keys after seeding, and
    // slot 0 keeps what the first file put there.
    FileBuilder b(7);
    b.empty_sections(1);
    b.map(3, 1, 20);
    b.empty_sections(10);
    ASSERT_EQ(load(b), 0);
    EXPECT_EQ(slot_word(0, kMapHeaderWords + 3), 4);
    EXPECT_EQ(slot_word(1, 0), 3);
    EXPECT_EQ(slot_word(1, kMapHeaderWords + 2), 22);
    // A shorter section overwrites only its own words.
    EXPECT_EQ(slot_word(1, kMapHeaderWords + 3), 13);
    // The first stored word is the plain word XOR the first key of the seed.
    EXPECT_EQ(b.words[kStageHeaderWords + 1], 3u ^ StageScramble(7).next_key());
}

TEST_F(StageFile, TheSeedChangesTheStoredWordsButNotTheData) {
    FileBuilder a(1), b(2);
    for (FileBuilder* f : {&a, &b}) {
        f->map(4, 4, 0x5000);
        f->empty_sections(11);
    }
    EXPECT_NE(a.words[kStageHeaderWords], b.words[kStageHeaderWords]);
    ASSERT_EQ(load(a), 0);
    std::vector<int32_t> from_a = store_copy();
    ASSERT_EQ(load(b), 0);
    from_a[kStageSeed] = 2;
    EXPECT_EQ(from_a, store_copy());
}

TEST_F(StageFile, MalformedFilesAreRejectedWholeAndLeaveTheStore) {
    FileBuilder good(3);
    good.map(4, 4, 1);
    good.empty_sections(11);
    ASSERT_EQ(load(good), 0);
    const std::vector<int32_t> before = store_copy();

    std::vector<uint8_t> bytes = good.bytes();
    // Ends before the twelfth terminator (by a word, and by a byte).
    std::vector<uint8_t> short_word(bytes.begin(), bytes.end() - 4);
    std::vector<uint8_t> short_byte(bytes.begin(), bytes.end() - 1);
    std::vector<uint8_t> header_only(bytes.begin(), bytes.begin() + 4 * kStageHeaderWords);
    std::vector<uint8_t> half_header(bytes.begin(), bytes.begin() + 50);
    // A section of 4129 words.
    FileBuilder long_section(3);
    for (int i = 0; i < kMapSlotWords + 1; ++i) long_section.add(0);
    long_section.empty_sections(12);
    // Over 198272 bytes, though every section is sound.
    FileBuilder oversized(3);
    oversized.empty_sections(12);
    std::vector<uint8_t> big = oversized.bytes();
    big.resize(kStageFileMaxBytes + 1, 0);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"ends a word early", short_word},     {"ends a byte early", short_byte},
        {"header only", header_only},          {"half a header", half_header},
        {"section over 4128 words", long_section.bytes()}, {"over 198272 bytes", big},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stage_load_bytes(c.bytes.data(), c.bytes.size()), -1) << c.what;
        EXPECT_EQ(before, store_copy()) << c.what;
    }

    // A section of exactly 4128 words and trailing bytes after the twelfth
    // terminator are sound.
    FileBuilder full(3);
    full.map(64, 64, 0);
    full.empty_sections(11);
    std::vector<uint8_t> trailing = full.bytes();
    trailing.push_back(0xff);
    EXPECT_EQ(stage_load_bytes(trailing.data(), trailing.size()), 0);
    EXPECT_EQ(slot_word(0, kMapSlotWords - 1), 4095);
}

TEST_F(StageFile, StageLoadReadsTheNumberedFileAndKeepsTheStoreWhenItIsMissing) {
    FileBuilder f(99);
    f.map(2, 3, 77);
    f.empty_sections(11);
    mkdir("dat", 0755);
    mkdir("dat/tolv4", 0755);
    std::vector<uint8_t> b = f.bytes();
    FILE* out = std::fopen("dat/tolv4/tolv407.dat", "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(b.data(), 1, b.size(), out);
    std::fclose(out);

    EXPECT_EQ(stage_load(7), 0);
    map_select(0);
    EXPECT_EQ(map_cell(1, 2), 77 + 5);
    const std::vector<int32_t> before = store_copy();
    EXPECT_EQ(stage_load(8), -1);
    EXPECT_EQ(before, store_copy());
    std::remove("dat/tolv4/tolv407.dat");
}
