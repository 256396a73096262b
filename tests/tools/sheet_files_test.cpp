/** @file sheet_files_test.cpp The built sprite sheets and loading image decode, every sprite the game cuts lies inside its sheet and shows a picture, no two cuts share pixels except where the tables mean them to, and the telling rows of the cut, animation and decoration tables hold. */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "data/sheet_tables.h"

namespace {

namespace st = sheet_tables;
constexpr uint32_t kKey = 0x00FF00;
constexpr int kSheets = 4, kSize = 1024;

struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // 0x00RRGGBB
    uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

Image read_png(const std::string& path) {
    Image img;
    png_image pi{};
    pi.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&pi, path.c_str())) return img;
    pi.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(pi));
    if (!png_image_finish_read(&pi, nullptr, bytes.data(), 0, nullptr)) return img;
    img.w = int(pi.width);
    img.h = int(pi.height);
    img.px.resize(size_t(img.w) * img.h);
    for (size_t i = 0; i < img.px.size(); ++i)
        img.px[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    return img;
}

const std::vector<Image>& sheets() {
    static std::vector<Image> loaded = [] {
        std::vector<Image> v;
        for (int s = 0; s < kSheets; ++s) {
            char name[64];
            std::snprintf(name, sizeof name, "%s/tolv2/tolv2%02d.png", TOLVARN_DAT_DIR, s);
            v.push_back(read_png(name));
        }
        return v;
    }();
    return loaded;
}

struct Cut {
    int id, sheet, x, y, w, h;
    bool from_table;
};

// Every cut the game makes, by its rules: grids, then the cut table with its
// one-pixel inset unless the record says otherwise.
std::vector<Cut> all_cuts() {
    std::vector<Cut> cuts;
    for (const st::Grid& g : st::kGrids)
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.columns; ++c)
                cuts.push_back({g.first + g.row_stride * r + c, g.sheet, g.x0 + g.dx * c, g.y0 + g.dy * r, g.width,
                                g.height, false});
    for (int i = 0; st::kCutTable[i][0] >= 0; ++i) {
        const int* rec = st::kCutTable[i];
        Cut c{rec[1] & 0x3fffffff, rec[0], rec[2], rec[3], rec[4], rec[5], true};
        if (rec[2] < 0) c = {c.id, c.sheet, 0, 0, kSize, kSize, true};
        else if (!(rec[1] & st::kNoInset)) c = {c.id, c.sheet, c.x + 1, c.y + 1, c.w - 2, c.h - 2, true};
        cuts.push_back(c);
    }
    return cuts;
}

const int* cut_record(int id) {
    for (int i = 0; st::kCutTable[i][0] >= 0; ++i)
        if ((st::kCutTable[i][1] & 0x3fffffff) == id) return st::kCutTable[i];
    return nullptr;
}

TEST(SheetFiles, SheetsAndLoadingImageDecode) {
    for (int s = 0; s < kSheets; ++s) {
        const Image& img = sheets()[size_t(s)];
        EXPECT_EQ(img.w, kSize) << "sheet " << s;
        EXPECT_EQ(img.h, kSize) << "sheet " << s;
    }
    Image loading = read_png(std::string(TOLVARN_DAT_DIR) + "/tolv0.dat");
    ASSERT_GT(loading.w, 64);
    ASSERT_GT(loading.h, 64);
    std::map<uint32_t, int> colours;
    for (uint32_t p : loading.px) ++colours[p];
    EXPECT_GT(colours.size(), 16u) << "the loading image shows a picture";
}

TEST(SheetFiles, EveryCutLiesInsideItsSheetAndShowsAPicture) {
    ASSERT_EQ(sheets().size(), size_t(kSheets));
    for (const Cut& c : all_cuts()) {
        SCOPED_TRACE("sprite " + std::to_string(c.id));
        ASSERT_GE(c.sheet, 0);
        ASSERT_LT(c.sheet, kSheets);
        ASSERT_GE(c.x, 0);
        ASSERT_GE(c.y, 0);
        ASSERT_LE(c.x + c.w, kSize);
        ASSERT_LE(c.y + c.h, kSize);
        // Blank only where nothing is meant: the empty sprite, the two space
        // characters of the glyph grid and the see-through open sky tiles.
        if (c.id == 0 || c.id == 480 + 32 || c.id == 480 + 160) continue;
        if (c.id >= SPR_MAP_TILE_FIRST + 140 && c.id <= SPR_MAP_TILE_FIRST + 143) continue;
        const Image& img = sheets()[size_t(c.sheet)];
        ASSERT_EQ(img.w, kSize);
        int drawn = 0;
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; ++x) drawn += img.at(x, y) != kKey;
        EXPECT_GT(drawn, 0);
    }
}

// Two cuts share pixels only where the layout means it: the frame-rate
// label and the solid patch sit in glyph cells, and the fog texture over the
// middle rows of the looping effects.
TEST(SheetFiles, CutsShareNoPixelsExceptTheIntendedOnes) {
    auto intended = [](int a, int b) {
        if (a > b) std::swap(a, b);
        if ((a == 1 || a == 2) && b >= 512 && b < 576) return true;
        if (a == 960 && b >= 1536 && b < 1664) return true;
        return false;
    };
    std::vector<Cut> cuts = all_cuts();
    int shared = 0;
    for (size_t i = 0; i < cuts.size(); ++i)
        for (size_t j = i + 1; j < cuts.size(); ++j) {
            const Cut &a = cuts[i], &b = cuts[j];
            if (a.sheet != b.sheet || a.w <= 0 || b.w <= 0 || a.w == kSize || b.w == kSize) continue;
            if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) {
                EXPECT_TRUE(intended(a.id, b.id)) << "sprites " << a.id << " and " << b.id << " overlap";
                ++shared;
            }
        }
    EXPECT_GT(shared, 0) << "the intended overlaps are there";
}

TEST(SheetFiles, SpecialSprites) {
    const Image& s0 = sheets()[0];
    ASSERT_EQ(s0.w, kSize);
    // The solid patch is pure white; the blank behind unnamed sprites is clear.
    for (int y = 4; y < 12; ++y)
        for (int x = 36; x < 44; ++x) EXPECT_EQ(s0.at(x, y), 0xFFFFFFu) << x << "," << y;
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) EXPECT_EQ(s0.at(x, y), kKey) << x << "," << y;
    // Glyphs are light letters with a dark edge: 'A' (65) and the katakana
    // 'a' (0xB1) both have both.
    for (int code : {65, 0xB1}) {
        int id = 480 + code;
        const st::Grid& g = id < 640 ? st::kGlyphsLow : st::kGlyphsHigh;
        int n = id - g.first, x0 = g.x0 + g.dx * (n % 16), y0 = g.y0 + g.dy * (n / 16);
        int light = 0, dark = 0;
        for (int y = y0; y < y0 + g.height; ++y)
            for (int x = x0; x < x0 + g.width; ++x) {
                uint32_t p = s0.at(x, y);
                if (p == kKey) continue;
                int sum = int((p >> 16) & 255) + int((p >> 8) & 255) + int(p & 255);
                (sum > 600 ? light : sum < 150 ? dark : light) += 1;
            }
        EXPECT_GT(light, 8) << "code " << code;
        EXPECT_GT(dark, 8) << "code " << code;
    }
    // The fog texture wraps: its opposite edges differ no more than
    // neighbouring columns inside it do.
    long edge = 0, inner = 0;
    for (int y = 608; y < 864; ++y) {
        edge += std::abs(int(s0.at(0, y) & 255) - int(s0.at(255, y) & 255));
        inner += std::abs(int(s0.at(127, y) & 255) - int(s0.at(128, y) & 255));
    }
    EXPECT_LT(edge, inner * 3 + 256 * 8);
}

TEST(SheetFiles, TellingRowsOfTheTables) {
    struct Row {
        int sheet, id_word, x, y, w, h;
    };
    const Row rows[] = {
        {0, 0x40000000, 4, 4, 0, 0},         // the empty sprite
        {2, 128, 0, 512, 480, 360},          // window background
        {3, 0x400000d0, 0, 0, 1024, 1024},   // all of sheet 3
        {0, 0x400003c0, 0, 608, 256, 256},   // fog texture
        {0, 586, 96, 256, 16, 32},           // large digit 0
        {0, 0x40000001, 104, 0, 24, 16},     // frame-rate label
        {0, 0x40000002, 36, 4, 8, 8},        // solid patch
    };
    for (const Row& r : rows) {
        const int* rec = cut_record(r.id_word & 0x3fffffff);
        ASSERT_NE(rec, nullptr) << r.id_word;
        EXPECT_EQ((std::vector<int>{rec[0], rec[1], rec[2], rec[3], rec[4], rec[5]}),
                  (std::vector<int>{r.sheet, r.id_word, r.x, r.y, r.w, r.h}));
    }
    // Animations: 8-frame sequences stepping every 4 frames whose last frame
    // holds (naming sprite 0), the 4-frame puff, the 8-frame twinkle at 2,
    // and the marker loop closing on itself.
    std::map<int, std::pair<int, int>> anim;
    for (int i = 0; st::kAnimationTable[i][0] >= 0; ++i)
        anim[st::kAnimationTable[i][0]] = {st::kAnimationTable[i][1], st::kAnimationTable[i][2]};
    struct Sequence {
        int first, frames, step;
        bool loops;
    };
    const Sequence sequences[] = {{896, 8, 4, false}, {904, 8, 4, false}, {912, 8, 4, false},
                                  {928, 8, 4, false}, {936, 8, 4, false}, {944, 8, 4, false},
                                  {962, 4, 4, false}, {1188, 8, 2, false}, {7689, 4, 8, true}};
    size_t covered = 0;
    for (const Sequence& s : sequences)
        for (int f = 0; f < s.frames; ++f) {
            int id = s.first + f;
            ASSERT_TRUE(anim.count(id)) << id;
            bool last = f == s.frames - 1;
            std::pair<int, int> want = !last ? std::pair{id + 1, s.step}
                                             : s.loops ? std::pair{s.first, s.step} : std::pair{0, st::kHold};
            EXPECT_EQ(anim[id], want) << id;
            ++covered;
        }
    EXPECT_EQ(anim.size(), covered) << "no other animation rows";
    // Decorations.
    const int decorations[][5] = {{1, 3173, 0, -16, 1}, {12, 3142, 0, -32, 7683}, {16, 3144, 0, 0, 0},
                                  {67, 3231, 0, 0, 7680}};
    for (const auto& d : decorations)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(st::kDecorationTable.record[d[0]][k], d[k + 1]) << d[0];
    int filled = 0;
    for (const auto& r : st::kDecorationTable.record) {
        filled += r[0] != 0;
        // Every decoration names a map object the cut table cuts.
        if (r[0]) {
            EXPECT_NE(cut_record(r[0] & 0xffffff), nullptr) << r[0];
        }
    }
    EXPECT_EQ(filled, 109);
}

}  // namespace
