// Bitmap text, digit strings, label text in the default font and the
// frame-rate readout, checked on the screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "render/draw_queue.h"
#include "render/labels.h"
#include "render_fixture.h"
#include "stage/texts.h"
#include "world/config.h"

namespace {

using Runs = std::vector<std::pair<int, int>>;

}  // namespace

class TextDrawing : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (strip_ < 0) strip_ = white_image(16, 1);
        // Each glyph and digit is a one-pixel-high white strip whose length
        // tells which it is.
        for (int c = 0; c < 256; ++c) g_sprite_table[SPR_GLYPH_BASE + c].image = -1;
        for (int d = 0; d < 10; ++d)
            g_sprite_table[528 + d].image = CreateSubImage(0, 0, d + 1, 1, strip_);
    }
    void glyph(int code, int length) {
        g_sprite_table[SPR_GLYPH_BASE + code].image = CreateSubImage(0, 0, length, 1, strip_);
    }
    static inline int strip_ = -1;
};

TEST_F(TextDrawing, BitmapTextAdvancesByItsWidthRules) {
    glyph('A', 1);
    glyph('I', 1);
    glyph(0xb1, 1);  // ｱ
    glyph(0xc4, 3);  // ﾄ
    glyph(0xde, 1);  // ﾞ
    glyph(0xdf, 1);  // ﾟ
    struct Case {
        const char* text;
        int y;
        Runs expect;  // lit runs on row y
    } cases[] = {
        {"A A", 100, {{100, 1}, {117, 1}}},                // A, space 6 after the 11
        {"IA", 100, {{100, 1}, {105, 1}}},                 // I advances 5
        {"\xb1" "A", 100, {{100, 1}, {113, 1}}},           // half-width kana advance 13
        {"\xc4\xde", 100, {{100, 3}}},                     // ﾄﾞ: the mark sits higher
        {"\xc4\xde", 98, {{111, 1}}},                      // ... at (x + 11, y - 2)
        {"\xc4\xde" "A", 100, {{100, 3}, {116, 1}}},       // and moves the pen 3 on
        {"\xc4\xdf\xdf", 98, {{111, 1}, {114, 1}}},
    };
    for (const Case& c : cases) {
        clear(0, 0, 0);
        draw_bitmap_text(100, 100, c.text);
        PresentFrame();
        EXPECT_EQ(runs(c.y, 80, 160), c.expect) << c.text << " row " << c.y;
    }
}

TEST_F(TextDrawing, DigitsAreRightAlignedPaddedOrNot) {
    struct Case {
        int value, digits, spacing;
        bool pad;
        Runs expect;  // (x, digit + 1) from the left
    } cases[] = {
        {0, 3, 11, false, {{122, 1}}},
        {105, 5, 11, false, {{122, 2}, {133, 1}, {144, 6}}},
        {105, 5, 11, true, {{100, 1}, {111, 1}, {122, 2}, {133, 1}, {144, 6}}},
        {98765, 3, 11, false, {{100, 8}, {111, 7}, {122, 6}}},  // digits beyond 3 dropped
        {7, 0, 11, false, {}},
        {7, -2, 11, true, {}},
        {42, 2, 14, false, {{100, 5}, {114, 3}}},
        {-42, 2, 14, false, {{100, 5}, {114, 3}}},
    };
    for (const Case& c : cases) {
        clear(0, 0, 0);
        draw_digits(100, 50, c.value, c.digits, 528, c.spacing, c.pad);
        PresentFrame();
        EXPECT_EQ(runs(50, 90, 200), c.expect) << c.value << " in " << c.digits;
    }
    // A huge padded count shows zeros from x up to the screen's edge and
    // costs no more than the positions on the screen.
    clear(0, 0, 0);
    draw_digits(100, 50, 3, 0x7fffffff, 528, 11, true);
    draw_digits(0, 60, 3, 0x7fffffff, 528, -11, true);
    PresentFrame();
    Runs zeros = runs(50, 0, 640);
    ASSERT_EQ(zeros.size(), 50u);
    EXPECT_EQ(zeros.front(), std::make_pair(100, 1));
    EXPECT_EQ(zeros.back(), std::make_pair(639, 1));
    EXPECT_EQ(runs(60, 0, 640), (Runs{{0, 1}}));
}

TEST_F(TextDrawing, FrameRateReadoutColourAndRounding) {
    g_sprite_table[SPR_RATE_LABEL].image = -1;
    struct Case {
        int rate_x100, draw_rate;
        Runs expect;
        uint32_t colour;
    } cases[] = {
        {6000, 0, {{596, 7}, {607, 1}}, 0xffff7f},  // 60 at 60: yellow
        {5950, 0, {{596, 7}, {607, 1}}, 0xffff7f},  // 59 shows as 60
        {6150, 0, {{596, 7}, {607, 2}}, 0xff3f3f},  // 61 above 60: red
        {2950, 1, {{596, 4}, {607, 1}}, 0xffff7f},  // 29 at 30 shows 30
        {2500, 2, {{596, 3}, {607, 6}}, 0xff3f3f},  // 25 above 20
        {50, 0, {{607, 1}}, 0xffff7f},              // 0 stays 0
    };
    for (const Case& c : cases) {
        config_set(CFG_DRAW_RATE, c.draw_rate);
        clear(0, 0, 0);
        draw_frame_rate(c.rate_x100);
        PresentFrame();
        EXPECT_EQ(runs(466, 590, 640), c.expect) << c.rate_x100;
        EXPECT_EQ(pixel(607, 466), c.colour) << c.rate_x100;
    }
    config_set(CFG_DRAW_RATE, 0);
}

TEST_F(TextDrawing, FontLabelsShowWhiteGlyphsWithABlackEdge) {
    SetDefaultFontSize(12);
    SetDefaultFontStyle(1);  // edged, as start-up sets it
    clear(0, 0, 255);
    int e = queue_label_font(20, 20, 3, 2);  // "YES"
    ASSERT_GE(e, 0);
    execute_draw_queue();
    reset_draw_queue();
    PresentFrame();
    int white = 0, black = 0;
    for (int y = 15; y < 45; ++y)
        for (int x = 15; x < 80; ++x) {
            if (pixel(x, y) == 0xffffffu) ++white;
            if (pixel(x, y) == 0u) ++black;
        }
    EXPECT_GT(white, 10);
    EXPECT_GT(black, white);  // the edge surrounds every glyph
}

TEST_F(TextDrawing, MessageLinesDrawFromTheSharedBuffer) {
    std::snprintf(g_message_lines[4], kMessageLineBytes, "HELLO");
    clear(0, 0, 255);
    ASSERT_GE(queue_message(20, 20, 3, 4), 0);
    execute_draw_queue();
    reset_draw_queue();
    PresentFrame();
    int white = 0;
    for (int y = 15; y < 45; ++y)
        for (int x = 15; x < 80; ++x) white += pixel(x, y) == 0xffffffu;
    EXPECT_GT(white, 10);
    g_message_lines[4][0] = '\0';
}
