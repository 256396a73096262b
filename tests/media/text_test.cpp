// Text in the default font: glyphs in the text colour over their edge.
#include "media/image_fixture.h"

using Text = DrawTest;

TEST_F(Text, JapaneseLineShowsGlyphsOverTheirEdge) {
    SetDefaultFontSize(12);
    SetDefaultFontWeight(2);
    SetDefaultFontFace("MS UI Gothic", -1);
    // Style 1 draws each glyph with an edge; the checks below expect exactly two colours, the
    // white text colour and the black edge colour, and nothing blended between them.
    SetDefaultFontStyle(1);
    Fill(0x00808080u);
    // "終わつてしまうのですか？"
    const char* text =
        "\x8f\x49\x82\xed\x82\xc2\x82\xc4\x82\xb5\x82\xdc\x82\xa4\x82\xcc\x82\xc5\x82\xb7\x82\xa9\x81\x48";
    const int width = MeasureTextLine(text);
    EXPECT_GE(width, 12 * 10);  // twelve full-width characters
    DrawTextLine(2, 10, text, PackColor(255, 255, 255), PackColor(0, 0, 0));
    // Pixels that still hold the grey fill are skipped; the others are counted as white, black or
    // anything else, and their bounding box is kept.
    int glyph = 0, edge = 0, other = 0, min_x = kW, max_x = 0, min_y = kH, max_y = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint32_t p = At(x, y);
            if (p == 0x00808080u) continue;
            glyph += p == 0xffffffu;
            edge += p == 0u;
            other += p != 0xffffffu && p != 0u;
            min_x = std::min(min_x, x), max_x = std::max(max_x, x);
            min_y = std::min(min_y, y), max_y = std::max(max_y, y);
            // Every glyph pixel has its edge or another glyph pixel around.
            if (p == 0xffffffu) {
                // An edge surrounds every glyph, so none of a white pixel's four neighbours may
                // still be the grey fill.
                EXPECT_TRUE(At(x - 1, y) != 0x00808080u && At(x + 1, y) != 0x00808080u &&
                            At(x, y - 1) != 0x00808080u && At(x, y + 1) != 0x00808080u)
                    << x << "," << y;
            }
        }
    EXPECT_GT(glyph, 40);
    EXPECT_GT(edge, glyph / 2);
    EXPECT_EQ(other, 0);  // unantialiased: two colours only
    // The text starts at x 2 and its edge reaches one pixel further left, to x 1.
    EXPECT_GE(min_x, 1);
    EXPECT_GE(min_y, 9);
    // The line is drawn at y 10 in a 12-pixel font with a one-pixel edge, so every changed row
    // lies from 9 to 23.
    EXPECT_LE(max_y, 10 + 12 + 1);

    // An empty text draws nothing.
    std::vector<uint32_t> before = Screen();
    // The call still returns 0 for an empty string, and the screen must match the copy taken
    // before it.
    EXPECT_EQ(DrawTextLine(0, 0, "", PackColor(255, 255, 255), PackColor(0, 0, 0)), 0);
    EXPECT_EQ(Screen(), before);
}

TEST_F(Text, EdgeOffDrawsGlyphsOnlyAndTintApplies) {
    SetDefaultFontSize(12);
    // Style 0 turns the edge off, so no black pixels should appear.
    SetDefaultFontStyle(0);
    Fill(0x00808080u);
    SetTint(255, 0, 128);
    DrawTextLine(1, 1, "TOLVARN", PackColor(255, 255, 255), PackColor(0, 0, 0));
    int glyph = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint32_t p = At(x, y);
            if (p == 0x00808080u) continue;
            // White text under the tint (255, 0, 128) keeps red at full, drops green and halves
            // blue, giving 0xff0080 for every changed pixel.
            ASSERT_EQ(p, 0xff0080u) << x << "," << y;
            ++glyph;
        }
    EXPECT_GT(glyph, 20);
    // Style 1 is set again, the style the first test draws with.
    SetDefaultFontStyle(1);
}
