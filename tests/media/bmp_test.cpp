// Screenshots: the BMP layout, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "media/headless.h"
#include "media/media_local.h"
#include "media/window.h"

namespace {

// Returns every byte of the file in order, or an empty vector when it cannot be opened.
std::vector<unsigned char> read_all(const char* path) {
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(path, "rb");
    if (!f) return bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return bytes;
}

// Reads a little-endian 32-bit field; the top byte is widened to uint32_t before the 24-bit shift
// so it cannot land in the sign bit of an int.
uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

}  // namespace

TEST(SaveScreenBmp, WritesPaddedBottomUpRowsWithTheirHeaders) {
    ASSERT_EQ(SetScreenMode(8, 4, 32, 60), 0);
    ASSERT_EQ(StartMediaLayer(), 0);
    MediaSurface& back = g_media.back;
    // Red grows by one per row and blue by one per column, so screen pixel (2, 2) is 0x122032.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) back.pixels[y * back.pitch + x] = 0x00102030u + y * 0x010000u + x;

    // Corners (2, 1) and (5, 3) give a 3 x 2 picture, matching the width and height checked below.
    ASSERT_EQ(SaveScreenBmp(2, 1, 5, 3, "shot24.bmp"), 0);
    std::vector<unsigned char> b = read_all("shot24.bmp");
    // 3 pixels a row: 9 bytes of pixels and 3 filler bytes.
    ASSERT_EQ(b.size(), 54u + 2 * 12);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    // File size: 54 header bytes plus two padded 12-byte rows.
    EXPECT_EQ(le32(b, 2), 54u + 24);
    EXPECT_EQ(le32(b, 6), 0u);
    EXPECT_EQ(le32(b, 10), 54u);
    EXPECT_EQ(le32(b, 14), 40u);
    EXPECT_EQ(le32(b, 18), 3u);
    EXPECT_EQ(le32(b, 22), 2u);
    EXPECT_EQ(b[26] | b[27] << 8, 1);
    EXPECT_EQ(b[28] | b[29] << 8, 24);
    EXPECT_EQ(le32(b, 30), 0u);
    // First stored row is the bottom one (screen row 2), blue-green-red.
    const unsigned char row0[12] = {0x32, 0x20, 0x12, 0x33, 0x20, 0x12, 0x34, 0x20, 0x12, 0, 0, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(b[54 + i], row0[i]) << i;
    // The second stored row is screen row 1, so the blue byte of its first pixel is 0x32 and the
    // red byte is 0x11.
    EXPECT_EQ(b[66], 0x32);
    EXPECT_EQ(b[68], 0x11);

    // Clipped to the screen; an empty rectangle fails.
    EXPECT_EQ(SaveScreenBmp(6, 0, 100, 100, "clip.bmp"), 0);
    // x runs from 6 up to the 8-pixel screen edge, which leaves a width of 2.
    EXPECT_EQ(le32(read_all("clip.bmp"), 18), 2u);
    // Equal x corners make a zero-width rectangle.
    EXPECT_EQ(SaveScreenBmp(3, 3, 3, 4, "empty.bmp"), -1);
    EndMediaLayer();
    // With the media layer ended, there is no screen to save.
    EXPECT_EQ(SaveScreenBmp(0, 0, 2, 2, "nodisplay.bmp"), -1);
}

TEST(SaveScreenBmp, EightBitScreensCarryTheirPalette) {
    ASSERT_EQ(SetScreenMode(5, 2, 8, 60), 0);
    ASSERT_EQ(StartMediaLayer(), 0);
    for (int i = 0; i < 10; ++i) g_media.back.pixels[i] = 0x00ffffffu;
    g_media.back.pixels[0] = 0x00ff0000u;
    ASSERT_EQ(SaveScreenBmp(0, 0, 5, 2, "shot8.bmp"), 0);
    EndMediaLayer();
    // Restores the screen mode that the other tests expect.
    SetScreenMode(640, 480, 32, 60);
    std::vector<unsigned char> b = read_all("shot8.bmp");
    // A 256-entry, 4-byte palette sits before the pixels; each 5-byte row is padded to 8 bytes.
    ASSERT_EQ(b.size(), 54u + 1024 + 2 * 8);
    EXPECT_EQ(le32(b, 10), 54u + 1024);
    EXPECT_EQ(b[28], 8);
    // Palette entries are blue, green, red, zero; white is the last one.
    EXPECT_EQ(b[54 + 255 * 4 + 0], 255);
    EXPECT_EQ(b[54 + 255 * 4 + 1], 255);
    EXPECT_EQ(b[54 + 255 * 4 + 2], 255);
    EXPECT_EQ(b[54 + 255 * 4 + 3], 0);
    const size_t pixels = 54 + 1024;
    EXPECT_EQ(b[pixels + 8], 0xe0);  // top row comes last: pure red
    EXPECT_EQ(b[pixels + 9], 0xff);
    EXPECT_EQ(b[pixels + 5], 0);  // filler
}
