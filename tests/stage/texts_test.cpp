/** @file texts_test.cpp The scramble generator's sequence and skip, the
 * message-text index, text_get and the layout into the message lines, with
 * the cuts at the file, text and line limits. */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "stage/scramble.h"
#include "stage/texts.h"
#include "world/screen.h"

namespace {

// The stored form of a file whose plain content is the given bytes.
std::vector<uint8_t> stored(const std::string& plain) {
    std::vector<uint8_t> bytes(plain.begin(), plain.end());
    scramble_bytes(bytes.data(), bytes.size(), kTextSeed);
    return bytes;
}

void load_plain(const std::string& plain) {
    std::vector<uint8_t> bytes = stored(plain);
    texts_load_bytes(bytes.data(), bytes.size());
}

std::string line(int i) { return g_message_lines[i]; }

}  // namespace

TEST(StageScramble, SequenceFromTheTextSeedAndSkipAhead) {
    StageScramble gen(kTextSeed);
    const uint32_t expected[] = {18926, 12819, 20436, 51457, 5930};
    for (uint32_t e : expected) EXPECT_EQ(gen.next(), e);

    for (uint32_t n : {0u, 1u, 2u, 7u, 1000u, 31999u, 0x80000001u}) {
        StageScramble stepped(0xdeadbeefu), skipped(0xdeadbeefu);
        for (uint32_t i = 0; i < n && i < 40000; ++i) stepped.next();
        skipped.skip(n);
        if (n < 40000) {
            EXPECT_EQ(skipped.state, stepped.state) << n;
        }
        // Skipping in two parts lands where one skip does.
        StageScramble halves(0xdeadbeefu);
        halves.skip(n / 2);
        halves.skip(n - n / 2);
        EXPECT_EQ(halves.state, skipped.state) << n;
    }
}

TEST(MessageTexts, LayoutCases) {
    struct Case {
        const char* text;  // plain text 0, with its "@e"
        int lines;
        std::vector<std::string> shown;  // lines 0.. as laid out
    };
    const Case cases[] = {
        {"AB@nCD@e", 1, {"AB", "CD"}},          // the last line has no end mark
        {"@wXY@nZ@e", 1, {"", ""}},             // "@w" first: one empty line
        {"A@nB@wC@nD@e", 2, {"A", "B", ""}},    // "@w" stops
        {"A\r\nB@n@e", 1, {"AB", ""}},          // CR LF is stepped over
        {"A\rB@n@e", 1, {"A\rB"}},              // a lone CR is kept
        {"@\x83@@\x83@@n@e", 1, {"\x83@\x83@"}},  // "@" protects a pair ending in "@"
        {"@@n@n@e", 1, {"@n"}},                 // ... and any other pair
        {"@n@n@n@e", 3, {"", "", "", ""}},
        {"@e@nX", 0, {""}},                     // text 0 empty
    };
    for (const Case& c : cases) {
        load_plain(std::string(c.text) + "ZZ@n@e");
        EXPECT_EQ(text_layout(0, 0), c.lines) << c.text;
        for (size_t i = 0; i < c.shown.size(); ++i) EXPECT_EQ(line(int(i)), c.shown[i]) << c.text << " line " << i;
    }
}

TEST(MessageTexts, IndexAndSkip) {
    // Text 0 of a file that begins with "@e" is empty; text 1 starts at 2.
    load_plain("@eA@nB@nC@e@eD@n@e");
    EXPECT_EQ(text_offset(0), 0);
    EXPECT_EQ(text_offset(1), 2);
    EXPECT_EQ(text_layout(0, 0), 0);
    EXPECT_EQ(text_layout(1, 0), 2);
    EXPECT_EQ(line(0), "A");
    EXPECT_EQ(text_layout(1, 1), 1);
    EXPECT_EQ(line(0), "B");
    EXPECT_EQ(line(1), "C");
    EXPECT_EQ(text_layout(3, 0), 1);
    EXPECT_EQ(line(0), "D");
    // Texts past the last "@e" are empty and start at the end of the file.
    EXPECT_EQ(text_offset(4), 18);
    EXPECT_EQ(text_offset(kTextCount), 18);
    EXPECT_EQ(text_layout(95, 0), 0);
    // Numbers outside the table give nothing.
    char out[kTextMax];
    EXPECT_EQ(text_get(-1, out), 0);
    EXPECT_EQ(text_get(kTextCount, out), 0);
    EXPECT_EQ(text_layout(200, 0), 0);
    // A file that ends in a lone "@" inside an unclosed line.
    load_plain("AB@");
    EXPECT_EQ(text_layout(0, 0), 0);
    EXPECT_EQ(line(0), "AB");
}

TEST(MessageTexts, GetReturnsThePlainBytesBetweenOffsets) {
    std::string plain;
    for (int n = 0; n < kTextCount; ++n) {
        for (int k = 0; k <= n % 7; ++k) plain += std::string(size_t(n % 5 + 1), char('a' + k)) + "@n";
        plain += "@e";
    }
    load_plain(plain);
    char out[kTextMax];
    for (int n = 0; n < kTextCount; ++n) {
        const int start = text_offset(n), end = text_offset(n + 1);
        ASSERT_EQ(text_get(n, out), end - start) << n;
        EXPECT_EQ(std::string(out, size_t(end - start)), plain.substr(size_t(start), size_t(end - start))) << n;
        EXPECT_EQ(std::string(out + end - start - 2, 2), "@e") << n;
        EXPECT_EQ(out[end - start], '\0');
    }
    EXPECT_EQ(text_offset(kTextCount), int(plain.size()));
}

TEST(MessageTexts, CutsAtTheLimits) {
    // A line of 300 bytes keeps its first 255; 40 closed lines stop at 32.
    std::string text = std::string(300, 'x') + "@n";
    for (int i = 1; i < 40; ++i) text += std::to_string(i) + "@n";
    load_plain(text + "@e");
    EXPECT_EQ(text_layout(0, 0), kMessageLineCount);
    EXPECT_EQ(line(0), std::string(kMessageLineBytes - 1, 'x'));
    EXPECT_EQ(line(31), "31");

    // A text of 5000 bytes without an end mark is cut at 1600.
    std::string long_text(5000, 'y');
    load_plain(long_text + "@n@e");
    char out[kTextMax];
    EXPECT_EQ(text_get(0, out), kTextMax);
    EXPECT_EQ(text_layout(0, 0), 0);
    EXPECT_EQ(line(0), std::string(kMessageLineBytes - 1, 'y'));

    // A file of 40000 bytes is read up to 32000: the text ending beyond
    // that point ends where the cut is.
    std::string big = "A@n@e" + std::string(39000, 'z') + "@e" + "B@n@e";
    load_plain(big);
    EXPECT_EQ(text_offset(1), 5);
    EXPECT_EQ(text_offset(2), kTextFileMax);
    EXPECT_EQ(text_offset(kTextCount), kTextFileMax);
    EXPECT_EQ(text_get(1, out), kTextMax);
}

int g_progress_steps = 0;

TEST(MessageTexts, ReadsTheFileAndMissingFileLeavesTextsEmpty) {
    // Reading the file, found or not, is one step of the loading screen.
    g_progress_steps = 0;
    set_load_progress_hook([] { ++g_progress_steps; });
    std::filesystem::remove_all("dat");
    load_plain("OLD@n@e");
    texts_load();
    EXPECT_EQ(text_layout(0, 0), 0);
    EXPECT_EQ(text_offset(kTextCount), 0);
    EXPECT_EQ(g_progress_steps, 1);

    std::filesystem::create_directories("dat");
    std::vector<uint8_t> bytes = stored("@eHELLO@nWORLD@w@e");
    if (FILE* f = std::fopen("dat/tolv1.dat", "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    texts_load();
    EXPECT_EQ(text_layout(1, 0), 2);
    EXPECT_EQ(line(0), "HELLO");
    EXPECT_EQ(line(1), "WORLD");
    EXPECT_EQ(g_progress_steps, 2);
    set_load_progress_hook(nullptr);
    std::filesystem::remove_all("dat");
}
