// The sprite table: cutting the sheets by the grids and the cut table, the
// animation links and advance_sprite.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "data/sheet_tables.h"
#include "render/sprite_table.h"
#include "render_fixture.h"
#include "world/screen.h"

namespace {

// Colour of sheet 0's pixel (x, y): the position in the channels, never the
// transparent green.
uint32_t sheet_colour(int x, int y) {
    return (static_cast<uint32_t>(x & 0xff) << 16) | (static_cast<uint32_t>(y & 0xff) << 8) |
           static_cast<uint32_t>(0x80 | ((x >> 8) << 2) | (y >> 8));
}

// Writes sheet 0 as a 1024 x 1024 24-bit BMP under the PNG name: the loader
// picks the format from the content.
void write_sheet0() {
    mkdir("dat", 0755);
    mkdir("dat/tolv2", 0755);
    const int n = 1024;
    std::vector<unsigned char> file(54 + n * n * 3);
    auto put32 = [&](int at, uint32_t v) {
        for (int k = 0; k < 4; ++k) file[at + k] = static_cast<unsigned char>(v >> (8 * k));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, n);
    put32(22, n);
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint32_t c = sheet_colour(x, y);
            unsigned char* p = &file[54 + ((n - 1 - y) * n + x) * 3];
            p[0] = static_cast<unsigned char>(c);
            p[1] = static_cast<unsigned char>(c >> 8);
            p[2] = static_cast<unsigned char>(c >> 16);
        }
    FILE* f = std::fopen("dat/tolv2/tolv200.png", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
}

}  // namespace

class SpriteTable : public RenderTest {};

TEST_F(SpriteTable, CutsGridsAndTableRowsFromTheSheets) {
    write_sheet0();
    // The loading screen moves on with every sheet and every cut.
    static int reports;
    reports = 0;
    set_load_progress_hook([] { ++reports; });
    build_sprite_table();
    set_load_progress_hook(nullptr);
    EXPECT_GE(reports, kSheetCount + sheet_tables::kCutRecords);
    struct Case {
        int sprite;
        int sx, sy, width, height;  // where its picture sits on sheet 0
    } cases[] = {
        {586, 97, 257, 14, 30},           // large digit 0, inset
        {480 + 'A', 17, 33, 14, 14},      // glyph grid, first half
        {480 + 0xb1, 17, 65 + 16, 14, 14},  // ｱ: second half, row 5
        {3584 + 17, 544, 32, 32, 32},     // map tile, row 1 column 1
        {1536 + 9, 33, 545, 30, 30},      // loop grid
        {SPR_SOLID, 36, 4, 8, 8},      // no inset
        {5000, 4, 4, 8, 8},               // never named: the blank cut
    };
    for (const Case& c : cases) {
        clear(0, 0, 0);
        draw_sprite_now(10, 10, c.sprite);
        PresentFrame();
        EXPECT_EQ(pixel(10, 10), sheet_colour(c.sx, c.sy)) << c.sprite;
        EXPECT_EQ(pixel(10 + c.width - 1, 10 + c.height - 1),
                  sheet_colour(c.sx + c.width - 1, c.sy + c.height - 1))
            << c.sprite;
        EXPECT_EQ(pixel(10 + c.width, 10), 0u) << c.sprite;
        EXPECT_EQ(pixel(10, 10 + c.height), 0u) << c.sprite;
    }
    // The missing sheets leave their sprites without a picture.
    EXPECT_EQ(g_sheet_images[1], -1);
    EXPECT_EQ(sprite_image(1024), -1);
    EXPECT_EQ(sprite_image(208), -1);
    EXPECT_EQ(g_sprite_table[SPR_NONE].image >= 0, true);
    EXPECT_GE(sprite_image(SPR_CAPTURE), 0);
    // Animation links from the grid and from the animation table.
    EXPECT_EQ(g_sprite_table[1539].next, 1536);
    EXPECT_EQ(g_sprite_table[896].next, 897);
    EXPECT_EQ(g_sprite_table[903].duration, kSpriteHold);
    EXPECT_EQ(g_sprite_table[7692].next, 7689);
    EXPECT_EQ(g_sprite_table[5000].next, 5000);
    EXPECT_EQ(sprite_image(8192), -1);
}

TEST(AdvanceSprite, StepsAtMultiplesOfTheDurationKeepingTheHighBits) {
    for (int id = 0; id < kSpriteCount; ++id) g_sprite_table[id] = {-1, id, kSpriteHold};
    for (int id = 1536; id < 1540; ++id) g_sprite_table[id] = {-1, (id & 3) == 3 ? id - 3 : id + 1, 4};
    g_sprite_table[50] = {-1, 51, 0};  // a zero frame count never steps
    struct Case {
        uint32_t word;
        int age;
        uint32_t expect;
    } cases[] = {
        {1536, 0, 1536},
        {1536, 8, 1537},
        {1536, 6, 1536},
        {1536, -4, 1536},
        {0x1000000 + 1536, 4, 0x1000000 + 1537},
        {0x1000000 + 1539, 4, 0x1000000 + 1536},
        {0xfe000000u + 1538, 12, 0xfe000000u + 1539},
        {700, 536870910, 700},
        {700, 536870911, 700},  // holds: next is itself
        {50, 10, 50},
        {0x00ffffff, 4, 0x00ffffff},  // beyond the table: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(advance_sprite(static_cast<int>(c.word), c.age)), c.expect)
            << std::hex << c.word << " at " << std::dec << c.age;
}

TEST(SheetTables, CutsStayOnTheirSheetsAndIdsAreUnique) {
    std::vector<bool> seen(kSpriteCount);
    int records = 0;
    for (const auto& rec : sheet_tables::kCutTable) {
        if (rec[0] < 0) break;
        ++records;
        int id = rec[1] & 0x3fffffff;
        ASSERT_LT(id, kSpriteCount);
        EXPECT_FALSE(seen[id]) << "sprite " << id << " cut twice";
        seen[id] = true;
        EXPECT_LT(rec[0], kSheetCount) << id;
        EXPECT_TRUE(rec[2] >= 0 && rec[3] >= 0 && rec[2] + rec[4] <= 1024 && rec[3] + rec[5] <= 1024)
            << id;
        // An inset cut needs room for its border.
        if (!(rec[1] & sheet_tables::kNoInset)) {
            EXPECT_TRUE(rec[4] >= 2 && rec[5] >= 2) << id;
        }
    }
    EXPECT_EQ(records, sheet_tables::kCutRecords);
    EXPECT_LE(records * sheet_tables::kCutFields, 8000);
    for (const auto& rec : sheet_tables::kAnimationTable) {
        if (rec[0] < 0) break;
        EXPECT_TRUE(seen[rec[0]]) << "animated sprite " << rec[0] << " has no picture";
        EXPECT_GT(rec[2], 0);
    }
    // Cells do not overlap, so every picture has its own place on its sheet;
    // only the rows the game fixes inside a grid may cover grid cells.
    auto overlap = [](const int* a, int sheet, int x, int y, int w, int h) {
        return a[0] == sheet && a[2] < x + w && x < a[2] + a[4] && a[3] < y + h && y < a[3] + a[5] &&
               a[4] > 0 && a[5] > 0 && w > 0 && h > 0;
    };
    const sheet_tables::Grid grids[] = {
        sheet_tables::kGlyphsLow,   sheet_tables::kGlyphsHigh,       sheet_tables::kMapTiles,
        sheet_tables::kActorFrames, sheet_tables::kActorFramesWide, sheet_tables::kLoopEffects,
        sheet_tables::kSmallPictures,
    };
    for (int i = 0; i < sheet_tables::kCutRecords; ++i) {
        const int* a = sheet_tables::kCutTable[i];
        int id = a[1] & 0x3fffffff;
        for (int j = i + 1; j < sheet_tables::kCutRecords; ++j) {
            const int* b = sheet_tables::kCutTable[j];
            EXPECT_FALSE(overlap(a, b[0], b[2], b[3], b[4], b[5]))
                << id << " and " << (b[1] & 0x3fffffff);
        }
        if (id <= SPR_SOLID || id == 960) continue;  // fixed inside a grid
        for (const auto& g : grids) {
            int gw = g.dx * (g.columns - 1) + g.width, gh = g.dy * (g.rows - 1) + g.height;
            EXPECT_FALSE(overlap(a, g.sheet, g.x0, g.y0, gw, gh)) << id << " in grid " << g.first;
        }
    }
    for (const auto& d : sheet_tables::kDecorations) {
        EXPECT_TRUE(d.sprite == 0 || seen[d.sprite & 0xffffff]) << "decoration " << d.number;
        EXPECT_TRUE(d.number >= 0 && d.number < sheet_tables::kDecorationCount);
    }
}
