// The stage compiler: what a legend puts in a cell, the checks on broken
// sources, the seed that avoids the terminator, and stage 00 as built,
// loaded back through the game's loader.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "stage/map.h"
#include "stage/scramble.h"
#include "stage/stage_file.h"
#include "tolvarn_stage/stage_source.h"

namespace {

// The tests compile a small fixed stage source with compile_stage_source and check the header
// words, map words and packed cell words it yields. They feed broken variants through
// build_stage_file and expect an exact message with no output file left behind. They check that
// encode_stage_file passes over a seed whose scrambled word would equal the section terminator.
// They also rebuild stage 00 from its source, compare it byte for byte with the built file and
// load it back through the game's loader. Broken sources are all made by source_with, so the line
// numbers in the expected messages follow kSource's order.
const char* const kSource[] = {
    "title TEST",                                // 1
    "time 6",                                    // 2
    "token ..  floor 0",                         // 3
    "token ##  floor 97 solid",                  // 4
    "token Tr  floor 5 solid deco 1",            // 5
    "token E0  floor 32 exit 0",                 // 6
    "token EE  floor 184 exit end",              // 7
    "token hi  floor 2 spawn item 3 hidden",     // 8
    "token lf  floor 0 spawn leaf 20 boss",      // 9
    "token dr  floor 32 door 2",                 // 10
    "token gt  floor 32 gate 7",                 // 11
    "token s+  floor 184 switch-on 16",          // 12
    "map 0",                                     // 13
    "size 4 3",                                  // 14
    "type 4",                                    // 15
    "budget 2",                                  // 16
    "music 10",                                  // 17
    "entrance 0 1 1",                            // 18
    "exit 0 1 0",                                // 19
    "grid",                                      // 20
    "##..Tr##",                                  // 21
    "..hilfE0",                                  // 22
    "dr..gts+",                                  // 23
    "map 1",                                     // 24
    "size 2 2",                                  // 25
    "entrance 0 1 1",                            // 26
    "exit 0 end",                                // 27
    "grid",                                      // 28
    "EE..",                                      // 29
    "....",                                      // 30
};
// kSourceLines is the number of array entries, 30 here; inserting or removing a source line shifts
// every 1-based line number named in the broken-source messages.
constexpr int kSourceLines = sizeof kSource / sizeof kSource[0];

// The source with line `line` (1-based) replaced; 0 replaces nothing.
std::string source_with(int line, const std::string& text) {
    std::string s;
    for (int i = 0; i < kSourceLines; ++i) s += (i + 1 == line ? text : kSource[i]) + std::string("\n");
    return s;
}

// Packs a cell word the way the compiler does: floor from bit 6, object from bit 14, param from
// bit 24, and flags ORed in unshifted, so callers pass them already in position. For example,
// cell(32, 0, 2, 1) = 2048 + 32768 + 16777216. The shifts are done on uint32_t before the cast to
// int32_t.
constexpr int32_t cell(uint32_t floor, uint32_t flags, uint32_t object, uint32_t param) {
    return static_cast<int32_t>(floor << 6 | flags | object << 14 | param << 24);
}

// True for any path stat can see, file or directory.
bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void write_text(const std::string& path, const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next step reads it.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, so a missing build output shows up as a
    // failed comparison.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(StageCompiler, LegendWordsFillTheCellWord) {
    StageImage image;
    std::string error;
    ASSERT_TRUE(compile_stage_source(source_with(0, ""), "good.txt", image, error)) << error;
    EXPECT_EQ(static_cast<uint32_t>(image.header[0]), 0xda070909u);
    EXPECT_EQ(static_cast<uint32_t>(image.header[1]), 0x50414d5fu);
    EXPECT_EQ(image.header[2], 8);
    // "TEST": glyph codes of the letters, then nothing.
    EXPECT_EQ(image.header[kStageTitleFirst], 20);
    EXPECT_EQ(image.header[kStageTitleFirst + 1], 5);
    EXPECT_EQ(image.header[kStageTitleFirst + 3], 20);
    EXPECT_EQ(image.header[kStageTitleFirst + 4], 0);
    EXPECT_EQ(image.header[kStageTimeLimit], 6);

    const std::vector<int32_t>& m0 = image.slots[0];
    // Map 0 is 4 by 3, so exactly 12 cell words follow its header words.
    ASSERT_EQ(m0.size(), static_cast<size_t>(kMapHeaderWords + 12));
    EXPECT_EQ(m0[kMapWidth], 4);
    EXPECT_EQ(m0[kMapHeight], 3);
    EXPECT_EQ(m0[kMapType], 4);
    EXPECT_EQ(m0[kMapGeneratorBudget], 2);
    EXPECT_EQ(m0[kMapMusic], 10);
    // The two coordinates of "entrance 0 1 1" share one word, one per 16-bit half.
    EXPECT_EQ(m0[kMapEntranceFirst], 1 << 16 | 1);
    // "exit 0 1 0" is stored as two consecutive words: target map 1, then target entrance 0.
    EXPECT_EQ(m0[kMapExitFirst], 1);
    EXPECT_EQ(m0[kMapExitFirst + 1], 0);
    // Cells run row by row, index = row * 4 + column, so the leaf at row 1, column 2 is index 6.
    // Solid adds 0xe, and deco 1 becomes object 17. Bit 0x40 in the param marks hidden for the
    // item and boss for the leaf: 20 | 0x40 = 84.
    const int32_t expected[12] = {
        cell(97, 0xe, 0, 0),          cell(0, 0, 0, 0),  cell(5, 0xe, 16 + 1, 0),      cell(97, 0xe, 0, 0),
        cell(0, 0, 0, 0),             cell(2, kCellSpawn, 7, 3 | 0x40),  // hidden item 3
        cell(0, kCellSpawn, 5, 84),   cell(32, 0, 2, 1),                 // boss leaf 20; plate of exit 0
        cell(32, kCellSpawn, 3, 2),   cell(0, 0, 0, 0),                  // door 2
        cell(32, kCellSpawn, 3, 15),  cell(184, 0, 3, 16),               // gate 7; switch 16 on
    };
    for (int i = 0; i < 12; ++i) EXPECT_EQ(m0[kMapHeaderWords + i], expected[i]) << "cell " << i;
    const std::vector<int32_t>& m1 = image.slots[1];
    // Exit 0 of map 1 is "exit 0 end", stored as 12 instead of a map number, and its plate cell
    // below carries param 9 instead of 1.
    EXPECT_EQ(m1[kMapExitFirst], 12);  // exit 0 ends the stage
    EXPECT_EQ(m1[kMapHeaderWords], cell(184, 0, 2, 9));
    // Only maps 0 and 1 are defined, so every later slot must stay empty.
    for (int s = 2; s < kStageMapCount; ++s) EXPECT_TRUE(image.slots[s].empty());
}

TEST(StageCompiler, ViewerLabelsNameTheActorAndItsParam) {
    struct Case {
        int field, param;
        const char* label;
    } cases[] = {
        {7, 3, "I3"},   {7, 3 | 0x40, "I3*"}, {5, 20, "L20"}, {5, 84, "L20*"}, {3, 2, "D2"},
        {3, 5, "F1"},   {3, 15, "T7"},       {3, 16, "T16"}, {2, 0x40, "K64"}, {13, 4, "13.4"},
    };
    // Field 3 gives different letters for params 2, 5, 15 and 16. Field 2 with param 0x40 shows no
    // star. Field 13 has no letter and falls back to "field.param".
    for (const Case& c : cases) EXPECT_EQ(spawn_label(c.field, c.param), c.label) << c.field << "." << c.param;
}

TEST(StageCompiler, FloorRangesPickAGraphicPerCellTheSameEveryBuild) {
    // Rows are 32 characters, that is 16 two-character cells, so the map holds 64 cells, each
    // drawn from the 16 graphics in the range.
    std::string text = "time 1\ntoken ..  floor 16..31\nmap 0\nsize 16 4\nentrance 0 0 0\ngrid\n";
    for (int r = 0; r < 4; ++r) text += std::string(32, '.') + "\n";
    StageImage a, b;
    std::string error;
    ASSERT_TRUE(compile_stage_source(text, "range.txt", a, error)) << error;
    ASSERT_TRUE(compile_stage_source(text, "range.txt", b, error)) << error;
    // Two builds of the same text must give identical maps, so the per-cell choice depends only on
    // the source.
    EXPECT_EQ(a.slots[0], b.slots[0]);
    std::vector<bool> seen(256, false);
    for (int i = 0; i < 64; ++i) {
        int g = cell_graphic(a.slots[0][kMapHeaderWords + i]);
        ASSERT_GE(g, 16);
        ASSERT_LE(g, 31);
        seen[g] = true;
    }
    int kinds = 0;
    for (bool s : seen) kinds += s;
    // At least 8 of the 16 possible graphics must appear among the 64 cells.
    EXPECT_GE(kinds, 8);
}

TEST(StageCompiler, BrokenSourcesGiveTheirMessageAndNoFile) {
    struct Case {
        int line;
        const char* text;
        const char* message;
    } cases[] = {
        {14, "size 100 50", "broken.txt:14: map 0: width x height is 5000, more than 4096 cells"},
        {14, "size 0 3", "broken.txt:14: map 0: width 0 is outside 1..4096"},
        {14, "sizes 4 3", "broken.txt:14: map 0: unknown key 'sizes'"},
        {14, "# no size", "broken.txt:20: map 0: the grid comes before the map's size"},
        {15, "type 8", "broken.txt:15: map 0: type 8 is outside 0..7"},
        {17, "music 11", "broken.txt:17: map 0: music 11 is outside 0..10"},
        {18, "entrance 0 4 1", "broken.txt:18: map 0, row 1, column 4: entrance 0 lies outside the map"},
        {18, "entrance 0 0 0", "broken.txt:18: map 0, row 0, column 0: entrance 0 lies on a blocked cell"},
        {18, "entrance 0 3 1", "broken.txt:18: map 0, row 1, column 3: entrance 0 lies on an exit plate"},
        {18, "# no entrance", "broken.txt:13: map 0: map 0 has no entrance 0, where the stage starts"},
        {19, "exit 0 5 0", "broken.txt:19: map 0: exit 0 leads to map 5, which the stage does not have"},
        {19, "exit 0 1 3",
         "broken.txt:19: map 0: exit 0 leads to entrance 3 of map 1, which that map does not have"},
        {19, "exit 1 1 0",
         "broken.txt:22: map 0, row 1, column 3: an exit plate takes exit 0, which the map does not have"},
        {22, "..hiQ?E0", "broken.txt:22: map 0, row 1, column 2: unknown token 'Q?'"},
        {22, "..hilf", "broken.txt:22: map 0, row 1: the row has 3 cells; the map is 4 cells wide"},
        {22, "..hilfE", "broken.txt:22: map 0, row 1: the row has 7 characters; the map is 4 cells wide"},
        {25, "size 2 3", "broken.txt:30: map 1: the grid ends after 2 rows; the map is 3 high"},
        {3, "token ..  floor 256", "broken.txt:3: floor 256 is outside 0..255"},
        {3, "token .   floor 0", "broken.txt:3: token '.': tokens are two characters"},
        {4, "token ..  floor 1", "broken.txt:4: token '..': defined twice"},
        {5, "token Tr  floor 5 solid deco 200", "broken.txt:5: token 'Tr': decoration 200 has no picture"},
        {5, "token Tr  deco 1 exit 0", "broken.txt:5: token 'Tr': 'exit' and 'deco' both fill the object field"},
        {8, "token hi  spawn item 40 hidden", "broken.txt:8: item param 40 is outside 0..31"},
        {9, "token lf  spawn leaf 20 hidden", "broken.txt:9: token 'lf': a leaf cannot be 'hidden'"},
        {9, "token lf  spawn dragon", "broken.txt:9: token 'lf': unknown actor 'dragon'"},
        {10, "token dr  door 4", "broken.txt:10: door 4 is outside 0..3"},
        {12, "token s+  switch-on 17", "broken.txt:12: switch 17 is outside 1..16"},
        {12, "token s+  lamp", "broken.txt:12: token 's+': unknown word 'lamp'"},
        {13, "map 12", "broken.txt:13: map 12 is outside 0..11"},
        {13, "map 2", "broken.txt:30: the stage has no map 0, where it starts"},
        {24, "map 0", "broken.txt:24: map 0 is defined twice"},
        {1, "title Test", "broken.txt:1: the title may hold only the letters A..Z"},
        {1, "title ABCDEFGHIJKLM", "broken.txt:1: the title has more than 12 letters"},
        {2, "# no time", "broken.txt:1: the stage has no time limit ('time N')"},
        {2, "time 100", "broken.txt:2: time 100 is outside 1..99"},
        {2, "trees 4", "broken.txt:2: unknown key 'trees' before the first map"},
    };
    // A stale output is written before each case, so the test proves that a failed build deletes
    // it and leaves no ".part" file behind.
    write_text("stale.dat", "an old stage file");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        write_text("broken.txt", source_with(c.line, c.text));
        std::string error;
        EXPECT_FALSE(build_stage_file("broken.txt", "stale.dat", error));
        // The reported line is where the compiler notices the fault, not always the replaced line.
        // A missing size is reported at the grid line (20), a missing entrance at the map line
        // (13), and "exit 1" at the row holding the exit 0 plate (22).
        EXPECT_EQ(error, c.message);
        EXPECT_FALSE(exists("stale.dat"));
        EXPECT_FALSE(exists("stale.dat.part"));
        // The failed build removed the stale file, so it is written again for the next case.
        write_text("stale.dat", "an old stage file");
    }
    // The unchanged source builds.
    write_text("broken.txt", source_with(0, ""));
    std::string error;
    // The unchanged source must build after all the failures, and the output exists only on
    // success.
    EXPECT_TRUE(build_stage_file("broken.txt", "stale.dat", error)) << error;
    EXPECT_TRUE(exists("stale.dat"));
    std::remove("stale.dat");
    std::remove("broken.txt");
}

TEST(StageCompiler, TwelveFullMapsWouldNotFitTheFileAndAreRefused) {
    std::string text = "time 1\ntoken ..  floor 0\n";
    for (int m = 0; m < 12; ++m) {
        // Each map is 64 by 64, 4096 cells, the most one map may hold. Every row is 128
        // characters, that is 64 cells.
        text += "map " + std::to_string(m) + "\nsize 64 64\nentrance 0 0 0\ngrid\n";
        for (int r = 0; r < 64; ++r) text += std::string(128, '.') + "\n";
    }
    write_text("full.txt", text);
    std::string error;
    EXPECT_FALSE(build_stage_file("full.txt", "full.dat", error));
    // Twelve maps at the per-map limit overshoot the file size by 48 bytes, and the message gives
    // both totals.
    EXPECT_EQ(error,
              "the stage file would hold 198320 bytes, more than the 198272 the game reads; make the maps smaller");
    EXPECT_FALSE(exists("full.dat"));
    std::remove("full.txt");
}

TEST(StageCompiler, ASeedWhoseStoredWordWouldBeTheTerminatorIsPassedOver) {
    // A third word with bit 31 set that seed 1's third key turns into the
    // terminator: the loader would end the section there.
    StageImage image;
    image.header[kStageSeed] = 1;
    StageScramble keys(1);
    keys.next_key();
    keys.next_key();
    // The scramble hands out keys in order, and the third word of the section is XORed with the
    // third key. Choosing clash = terminator ^ key3 therefore makes the stored word equal the
    // terminator under seed 1.
    const uint32_t clash = kSectionTerminator ^ keys.next_key();
    image.slots[0] = {4, 1, static_cast<int32_t>(clash)};
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(encode_stage_file(image, bytes, error)) << error;
    // The encoder changes the seed inside the image it is given, here from 1 to 2.
    EXPECT_EQ(image.header[kStageSeed], 2);
    // map_reset clears the shared map store before and after, so other tests do not see this
    // stage.
    map_reset();
    ASSERT_EQ(stage_load_bytes(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(stage_header_word(kStageSeed), 2);
    // Map 0's words follow the stage header words in g_map_store, and its third word comes back as
    // clash under the new seed.
    EXPECT_EQ(static_cast<uint32_t>(g_map_store[kStageHeaderWords + 2]), clash);
    map_reset();
}

TEST(StageCompiler, BuiltStageZeroLoadsBackAsItsSource) {
    std::ifstream in(TOLVARN_STAGE_SOURCE, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    StageImage image;
    std::string error;
    ASSERT_TRUE(compile_stage_source(text.str(), "stage00.txt", image, error)) << error;
    std::vector<uint8_t> again;
    ASSERT_TRUE(encode_stage_file(image, again, error)) << error;
    const std::vector<uint8_t> built = read_bytes(std::string(TOLVARN_DAT_DIR) + "/tolv4/tolv400.dat");
    // The stage compiled here must match the shipped build byte for byte, which holds only while
    // compiling and encoding are deterministic.
    EXPECT_EQ(built, again);  // the same source gives the same bytes

    // Through the game's own loader and data-file access.
    mkdir("dat", 0755);
    mkdir("dat/tolv4", 0755);
    // The built bytes are copied to dat/tolv4/tolv400.dat under the working directory before
    // stage_load(0) is called.
    std::ofstream("dat/tolv4/tolv400.dat", std::ios::binary).write(reinterpret_cast<const char*>(built.data()),
                                                                    static_cast<std::streamsize>(built.size()));
    map_reset();
    ASSERT_EQ(stage_load(0), 0);
    for (int n = 0; n < kStageHeaderWords; ++n) EXPECT_EQ(stage_header_word(n), image.header[n]) << n;
    int maps = 0;
    for (int s = 0; s < kStageMapCount; ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(map_select(s), s);
        const std::vector<int32_t>& words = image.slots[s];
        int w, h;
        map_size(&w, &h);
        // An empty slot still selects, and must report width 0.
        if (words.empty()) {
            EXPECT_EQ(w, 0);
            continue;
        }
        ++maps;
        // Each loaded map must hold its header words plus w * h cells, exactly as many words as
        // the compiled slot.
        EXPECT_EQ(w * h + kMapHeaderWords, static_cast<int>(words.size()));
        for (int i = 0; i < kMapHeaderWords; ++i) EXPECT_EQ(map_header_word(i), words[i]) << "header word " << i;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) ASSERT_EQ(map_cell(c, r), words[kMapHeaderWords + r * w + c]) << c << "," << r;
    }
    // Stage 00: a titled, timed stage of connected maps with hidden items.
    EXPECT_GE(maps, 4);
    EXPECT_GT(stage_header_word(kStageTitleFirst), 0);
    EXPECT_GT(stage_header_word(kStageTimeLimit), 0);
    int hidden = 0, animated = 0;
    // This loop takes the filled maps to be slots 0 to maps - 1, with no empty slot between them.
    for (int s = 0; s < maps; ++s) {
        map_select(s);
        int w, h;
        map_size(&w, &h);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                int t = map_cell(c, r);
                // A hidden item is a spawn cell with object 7 and bit 0x40 set in its param.
                hidden += (t & kCellSpawn) && cell_object(t) == 7 && (cell_param(t) & 0x40);
                // A graphic number of 192 or more is counted as animated, and stage 00 must have
                // at least one.
                animated += cell_graphic(t) >= 192;
            }
    }
    EXPECT_GE(hidden, 3);
    EXPECT_GT(animated, 0);
    map_reset();
}
