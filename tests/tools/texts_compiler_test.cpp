/** @file texts_compiler_test.cpp The message-text compiler refuses every
 * source the game would not show as written, with a message naming the
 * place and no output file; what it accepts reads back through the game's
 * text reader as the source's lines; the built dat/tolv1.dat matches
 * data/texts/texts.txt. */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "media/cp932.h"
#include "stage/scramble.h"
#include "stage/texts.h"
#include "texts_compiler.h"

namespace {

namespace tc = texts_compiler;

// A source of 96 texts; text k is given by bodies[k] when present, else a
// single line "Text k". Text k's marker is on source line 2k + 1 as long
// as the texts before it have one line each.
std::string source_with(const std::vector<std::pair<int, std::string>>& bodies, int count = tc::kTexts) {
    std::string s;
    for (int k = 0; k < count; ++k) {
        s += "=== " + std::to_string(k) + "\n";
        std::string body = "Text " + std::to_string(k) + "\n";
        for (const auto& [n, b] : bodies)
            if (n == k) body = b;
        s += body;
    }
    return s;
}

std::string lines_of(int count, const std::string& line) {
    std::string s;
    for (int i = 0; i < count; ++i) s += line + "\n";
    return s;
}

std::string repeat(const std::string& piece, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += piece;
    return s;
}

void write_file(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Loads the plain content of a text file into the game's text store.
void load_plain(std::vector<uint8_t> plain) {
    scramble_bytes(plain.data(), plain.size(), tc::kSeed);
    texts_load_bytes(plain.data(), plain.size());
}

std::string utf8_line(int i) {
    char out[kMessageLineBytes * 3];
    Cp932ToUtf8(g_message_lines[i], out, sizeof out);
    return out;
}

}  // namespace

TEST(TextsCompiler, RefusesBrokenSourcesWithAMessageAndNoFile) {
    struct Case {
        const char* what;
        std::string source;
        std::string message;  // expected within the message, after the file name
    };
    const Case cases[] = {
        {"15 hint lines", source_with({{3, lines_of(15, "x")}}), ":22: text 3: 15 lines; at most 14 fit"},
        {"41 columns", source_with({{0, std::string(41, 'x') + "\n"}}), ":2: text 0, line 1: 41 columns; at most 40"},
        {"21 full-width characters", source_with({{31, "ok\n" + repeat("あ", 21) + "\n"}}),
         ":65: text 31, line 2: 42 columns"},
        {"no CP932 form", source_with({{5, "smile \xF0\x9F\x98\x80\n"}}),
         ":12: text 5, line 1, column 7: U+1F600 \"\xF0\x9F\x98\x80\" has no code page 932 form"},
        {"second byte @ before e", source_with({{7, "\xE3\x82\xA1" "e\n"}}),  // ァe
         ":16: text 7, line 1, column 3: U+30A1"},
        {"@ in a text", source_with({{2, "mail@home\n"}}), ":6: text 2, line 1, column 5: \"@\" marks"},
        {"not UTF-8", source_with({{4, "bad \xC3 byte\n"}}), ":10: text 4, line 1, column 5: bytes that are not UTF-8"},
        {"control character", source_with({{4, "tab\there\n"}}), ":10: text 4, line 1, column 4: control character"},
        {"33 lines in a later text", source_with({{40, lines_of(33, "x")}}), ":114: text 40: 33 lines; at most 32"},
        {"256-byte line", source_with({{40, std::string(256, 'x') + "\n"}}),
         ":82: text 40, line 1: 256 columns; at most 255"},
        {"text over 1600 bytes", source_with({{40, lines_of(30, std::string(60, 'x'))}}),
         ":81: text 40: 1862 bytes compiled; at most 1600"},
        {"file over 32000 bytes",
         [] {
             std::vector<std::pair<int, std::string>> bodies;
             for (int k = 32; k < 96; ++k) bodies.push_back({k, lines_of(25, std::string(20, 'x'))});
             return source_with(bodies);
         }(),
         ": 35670 bytes compiled; at most 32000 fit the text file"},
        {"marker out of order", [] {
             std::string s = source_with({});
             s.replace(s.find("=== 4\n"), 6, "=== 5\n");
             return s;
         }(), ":9: marker \"=== 5\": expected \"=== 4\""},
        {"97 texts", source_with({}) + "=== 96\n", ":193: marker \"=== 96\": there are only 96 texts"},
        {"95 texts", source_with({}, 95), ": 95 texts; all 96 markers"},
        {"text before the first marker", "Hello\n" + source_with({}), ":1: text before the first marker"},
    };
    const std::string source = "broken_texts.txt";
    const std::string output = "broken_texts.dat";
    for (const Case& c : cases) {
        write_file(source, c.source);
        write_file(output, "from an earlier run");
        std::string message;
        EXPECT_EQ(tc::compile_file(source, output, message), 1) << c.what;
        EXPECT_EQ(message.rfind(source, 0), 0u) << c.what << ": " << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        EXPECT_FALSE(std::filesystem::exists(output)) << c.what;
    }
    std::string message;
    EXPECT_EQ(tc::compile_file("no_such_source.txt", output, message), 1);
    EXPECT_NE(message.find("no_such_source.txt: cannot read"), std::string::npos) << message;
}

TEST(TextsCompiler, AcceptedTextsReadBackAsWritten) {
    // At the limits: 14 lines of 40 columns (20 full-width characters),
    // half-width katakana, characters whose second byte is "@" followed by
    // other characters and by the line end, comments, trailing blanks.
    const std::string full = repeat("あ", 20);
    const std::vector<std::string> lines = {
        full, std::string(40, 'w'), "\xEF\xBD\xB6\xEF\xBE\x85 half",             // ｶﾅ half
        "\xE3\x82\xA1n \xE3\x82\xA1w \xE3\x82\xA1\xE3\x82\xA1 \xE3\x82\xA1",  // ァn ァw ァァ ァ
        "", "end"};
    std::string body;
    for (const std::string& l : lines) body += l + "  \n";
    body += "# a comment\n" + lines_of(8, "x") + "\n\n";
    std::vector<uint8_t> plain;
    std::string message;
    ASSERT_TRUE(tc::compile_source(source_with({{0, body}, {95, ""}}), "ok.txt", plain, message)) << message;
    load_plain(plain);
    ASSERT_EQ(text_layout(0, 0), 14);
    EXPECT_EQ(utf8_line(0), full);
    EXPECT_EQ(utf8_line(1), lines[1]);
    EXPECT_EQ(utf8_line(2), lines[2]);
    EXPECT_EQ(utf8_line(3), lines[3]);
    EXPECT_EQ(utf8_line(4), "");
    EXPECT_EQ(utf8_line(13), "x");
    EXPECT_EQ(utf8_line(14), "");
    EXPECT_EQ(text_layout(1, 0), 1);
    EXPECT_EQ(utf8_line(0), "Text 1");
    EXPECT_EQ(text_layout(95, 0), 0);
    EXPECT_EQ(text_offset(tc::kTexts), int(plain.size()));
}

TEST(TextsCompiler, BuiltFileMatchesItsSource) {
    // The source read plainly: markers, comments, trailing blanks dropped.
    std::vector<std::vector<std::string>> texts;
    std::ifstream in(TOLVARN_TEXTS_SOURCE);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        if (line.rfind("#", 0) == 0) continue;
        if (line.rfind("===", 0) == 0) {
            texts.emplace_back();
            continue;
        }
        if (!texts.empty()) texts.back().push_back(line);
    }
    for (auto& t : texts)
        while (!t.empty() && t.back().empty()) t.pop_back();
    ASSERT_EQ(texts.size(), size_t(kTextCount));

    std::ifstream dat(std::string(TOLVARN_DAT_DIR) + "/tolv1.dat", std::ios::binary);
    std::vector<uint8_t> stored((std::istreambuf_iterator<char>(dat)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(stored.empty());
    texts_load_bytes(stored.data(), stored.size());
    EXPECT_EQ(text_offset(kTextCount), int(stored.size()));
    for (int n = 0; n < kTextCount; ++n) {
        const auto& expected = texts[size_t(n)];
        ASSERT_EQ(text_layout(n, 0), int(expected.size())) << "text " << n;
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(utf8_line(int(i)), expected[i]) << n << ":" << i;
        // Every tutorial topic has an explanation that fits the window.
        if (n < 32) {
            EXPECT_GE(expected.size(), 2u) << "text " << n;
            EXPECT_LE(expected.size(), 14u) << "text " << n;
        }
    }
}
