// Image files: decoding by content, the colour key, bad files, handles and
// sub-images.
#include <cstdio>
#include <string>

#include "media/datafile.h"
#include "media/image_fixture.h"

namespace {

// 3 x 2 RGBA: red, key green, blue with alpha 0 / (10,20,30,128), white,
// (1,2,3).
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d, 0x74, 0x66, 0x1a, 0x00,
    0x00, 0x00, 0x1b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x41,
    0x88, 0x4b, 0x44, 0xae, 0xe1, 0x3f, 0x10, 0x30, 0x32, 0x31, 0xff, 0x07, 0x00, 0x85, 0xab, 0x0a, 0xb9,
    0xe1, 0x45, 0x5e, 0xe6, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// 8 x 8 JPEG of the colour (200, 100, 50).
const char kJpeg[] =
    "\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00\x43"
    "\x00\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\xff\xdb\x00\x43\x01\x01\x01"
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\xff\xc0\x00\x11\x08\x00\x08\x00\x08\x03"
    "\x01\x11\x00\x02\x11\x01\x03\x11\x01\xff\xc4\x00\x14\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x06\xff\xc4\x00\x14\x10\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\xff\xc4\x00\x14\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x09\xff\xc4\x00\x14\x11\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00\x3e\x2b\xcd\x83\xff\xd9"
    ;

// Binary mode keeps the bytes as given. A failed ASSERT here returns only from this helper, so the
// calling test carries on after it.
void write_file(const char* name, const std::string& bytes) {
    FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Stores v lowest byte first into the four bytes from `at`, overwriting them. The string must
// already be long enough. For example, 54 at offset 10 gives the bytes 0x36, 0, 0, 0.
void put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(v >> (8 * i));
}

/// A 24-bit BMP, bottom-up rows padded to four bytes.
std::string bmp24(int w, int h, const std::vector<uint32_t>& rgb) {
    // Each row holds three bytes per pixel rounded up to a multiple of four. For w = 2, the 6
    // bytes become (6 + 3) & ~3 = 8, leaving two zero bytes of padding.
    const int row = (w * 3 + 3) & ~3;
    // 54 header bytes (a 14-byte file header and a 40-byte info header) come before the pixels.
    // Everything starts at zero, so header fields that are never set, such as compression, stay
    // zero.
    std::string s(54 + size_t(row * h), '\0');
    s[0] = 'B';
    s[1] = 'M';
    // Total file size goes at offset 2, and the offset of the pixel data (54) goes at offset 10.
    put32(s, 2, uint32_t(s.size()));
    put32(s, 10, 54);
    // The info header gives its own size 40, then width and height. A positive height means the
    // rows are stored bottom-up.
    put32(s, 14, 40);
    put32(s, 18, uint32_t(w));
    put32(s, 22, uint32_t(h));
    // One plane and 24 bits per pixel.
    s[26] = 1;
    s[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // File row y holds image row h - 1 - y. For h = 2, file row 0 takes rgb[2] and rgb[3],
            // the bottom row of the list.
            uint32_t c = rgb[size_t((h - 1 - y) * w + x)];
            size_t at = 54 + size_t(y * row + x * 3);
            // Bytes go out blue, green, red, taken from the low byte of the 0xRRGGBB value upward.
            s[at] = char(c);
            s[at + 1] = char(c >> 8);
            s[at + 2] = char(c >> 16);
        }
    return s;
}

// Reads only the image's own width x height window from its store. It starts at the image's x, y
// and strides by the store's width, so a sub-image yields just its own pixels in row order. An
// unknown handle gives an empty vector.
std::vector<uint32_t> image_pixels(int handle) {
    const MediaImage* img = LookupImage(handle);
    std::vector<uint32_t> out;
    if (!img) return out;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x)
            out.push_back(img->store->pixels[size_t(img->y + y) * img->store->width + img->x + x]);
    return out;
}

}  // namespace

using ImageFile = DrawTest;

TEST_F(ImageFile, DecodesByContentWithTheColourKey) {
    // The names say nothing: the content decides.
    write_file("sheet.dat", std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
    // The string literal carries a terminating zero, which sizeof counts, hence the - 1.
    write_file("photo.png", std::string(kJpeg, sizeof kJpeg - 1));
    // Rows are listed top-down. The top row is 0x112233 and key green.
    write_file("plain.bin", bmp24(2, 2, {0x112233, 0x00ff00, 0x445566, 0xffffff}));

    int png = LoadImageFile("sheet.dat");
    ASSERT_GE(png, 0);
    // Key green and the file's alpha 0 are transparent; alpha 128 is kept.
    EXPECT_EQ(image_pixels(png), (std::vector<uint32_t>{0xffff0000u, 0x0000ff00u, 0x000000ffu, 0x800a141eu,
                                                        0xffffffffu, 0xff010203u}));

    int bmp = LoadImageFile("plain.bin");
    ASSERT_GE(bmp, 0);
    // BMP has no alpha, so every pixel comes back opaque except key green. That pixel keeps its
    // colour bits and gets alpha 0.
    EXPECT_EQ(image_pixels(bmp), (std::vector<uint32_t>{0xff112233u, 0x0000ff00u, 0xff445566u, 0xffffffffu}));

    int jpeg = LoadImageFile("photo.png");
    ASSERT_GE(jpeg, 0);
    int w = 0, h = 0;
    // The size comes from the JPEG data itself, not from the misleading file name.
    ASSERT_EQ(GetImageSize(jpeg, &w, &h), 0);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    // JPEG is lossy, so each channel may be off by up to 3 from the encoded colour. Alpha must be
    // fully opaque, since the format carries none.
    for (uint32_t p : image_pixels(jpeg)) {
        EXPECT_EQ(p >> 24, 0xffu);
        EXPECT_NEAR(int(p >> 16 & 255), 200, 3);
        EXPECT_NEAR(int(p >> 8 & 255), 100, 3);
        EXPECT_NEAR(int(p & 255), 50, 3);
    }
}

TEST_F(ImageFile, BadFilesGiveMinusOneAndSayWhatWasWrong) {
    std::string png(reinterpret_cast<const char*>(kPng), sizeof kPng);
    std::string jpeg(kJpeg, sizeof kJpeg - 1);
    std::string huge_bmp = bmp24(1, 1, {0});
    // The claimed size is rewritten, but the file still holds one pixel. TOO_LARGE, not TRUNCATED,
    // is expected, so the size must be refused before the data length is compared.
    put32(huge_bmp, 18, 100000);  // 100000 x 100000 pixels claimed
    put32(huge_bmp, 22, 100000);
    std::string huge_png = png;
    huge_png[18] = 0x7f;  // width 0x7f000003 (the CRC is wrong as well)
    const struct {
        const char* name;
        std::string bytes;
        int fault;
    } cases[] = {
        {"truncated_png", png.substr(0, 50), DATA_FAULT_TRUNCATED},
        {"corrupt_png", png.substr(0, 45) + std::string(20, 'x') + png.substr(65), DATA_FAULT_BAD_IMAGE},
        {"huge_png", huge_png, DATA_FAULT_BAD_IMAGE},  // refused by its CRC before its size
        {"truncated_jpeg", jpeg.substr(0, 120), DATA_FAULT_TRUNCATED},
        {"huge_bmp", huge_bmp, DATA_FAULT_TOO_LARGE},
        {"truncated_bmp", bmp24(4, 4, std::vector<uint32_t>(16, 0)).substr(0, 60), DATA_FAULT_TRUNCATED},
        {"other_format", "GIF89a this is not an image we read", DATA_FAULT_NOT_IMAGE},
        {"empty", "", DATA_FAULT_EMPTY},
    };
    // Each case has its own file name. LastDataFault must report the fault of the load just made.
    for (const auto& c : cases) {
        write_file(c.name, c.bytes);
        EXPECT_EQ(LoadImageFile(c.name), -1) << c.name;
        EXPECT_EQ(LastDataFault(), c.fault) << c.name;
    }
    // A missing file and an unreadable path give different faults.
    EXPECT_EQ(LoadImageFile("no_such_file.png"), -1);
    EXPECT_EQ(LastDataFault(), DATA_FAULT_NOT_FOUND);
    EXPECT_EQ(LoadImageFile("."), -1);  // a directory
    EXPECT_EQ(LastDataFault(), DATA_FAULT_UNREADABLE);
    // A JPEG whose data stops before its end marker still shows (the rest
    // grey), and is named as cut short; a whole one is sound.
    write_file("short.jpg", jpeg.substr(0, jpeg.size() - 2));
    // A load can succeed and still leave a fault set, so the fault is checked after success as
    // well.
    EXPECT_GE(LoadImageFile("short.jpg"), 0);
    EXPECT_EQ(LastDataFault(), DATA_FAULT_TRUNCATED);
    write_file("whole.png", png);
    EXPECT_GE(LoadImageFile("whole.png"), 0);
    // A sound load sets the fault back to NONE, so TRUNCATED from the previous load does not
    // linger.
    EXPECT_EQ(LastDataFault(), DATA_FAULT_NONE);
}

TEST_F(ImageFile, SubImagesShareOffsetAndCutAtTheEdges) {
    int parent = MakePattern(10, 8);
    // sub covers parent columns 2..7 and rows 3..6, a 6 x 4 image.
    int sub = CreateSubImage(2, 3, 6, 4, parent);
    // From (1, 1) inside sub, only 5 columns and 3 rows remain. Its origin in the parent is (2 +
    // 1, 3 + 1) = (3, 4), which is what the loop below indexes.
    int subsub = CreateSubImage(1, 1, 100, 100, sub);  // cut to 5 x 3
    ASSERT_GE(subsub, 0);
    int w = 0, h = 0;
    GetImageSize(subsub, &w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    std::vector<uint32_t> all = image_pixels(parent), part = image_pixels(subsub);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(part[size_t(y * 5 + x)], all[size_t((4 + y) * 10 + 3 + x)]);
    // x equal to the width or y equal to the height is refused; size 0 is not.
    EXPECT_EQ(CreateSubImage(6, 0, 1, 1, sub), -1);
    EXPECT_EQ(CreateSubImage(0, 4, 1, 1, sub), -1);
    EXPECT_EQ(CreateSubImage(0, 0, 1, 1, -1), -1);
    int empty = CreateSubImage(0, 0, 0, 0, parent);
    ASSERT_GE(empty, 0);

    // A change of the parent's pixels shows through; releasing the parent
    // leaves the sub-image whole.
    BlitImage(0, 0, parent, 0);
    // The pattern is opaque, so drawing it at (0, 0) and capturing the same 10 x 8 region writes
    // its own pixels back into the shared store. That leaves part the expected result.
    ASSERT_EQ(CaptureTargetRegion(0, 0, 10, 8, parent, 1), 0);
    EXPECT_EQ(ReleaseImage(parent, 0), 0);
    // The second release is refused because the handle was already freed.
    EXPECT_EQ(ReleaseImage(parent, 0), -1);
    EXPECT_EQ(image_pixels(subsub), part);

    // A zero-size image and a released or foreign handle draw nothing.
    Fill(0x123456);
    // Every call below must leave this snapshot unchanged, including the ones that return 0.
    std::vector<uint32_t> before = Screen();
    EXPECT_EQ(BlitImage(0, 0, empty, 0), 0);
    EXPECT_EQ(BlitImageStretched(0, 0, 20, 20, empty, 0), 0);
    EXPECT_EQ(BlitImageRotated(20, 20, 2.0, 1.0, empty, 0, 0), 0);
    EXPECT_EQ(BlitImage(0, 0, parent, 0), -1);
    EXPECT_EQ(BlitImage(0, 0, -1, 0), -1);
    EXPECT_EQ(BlitImage(0, 0, 5, 0), -1);
    EXPECT_EQ(BlitImageMirrored(0, 0, parent, 0), -1);
    EXPECT_EQ(Screen(), before);
}

TEST_F(ImageFile, CaptureKeepsTheKeyOfTheImage) {
    int blank = CreateBlankImage(4, 2);
    ASSERT_GE(blank, 0);
    EXPECT_EQ(image_pixels(blank), std::vector<uint32_t>(8, 0xff000000u));
    // Row 5, columns 10..13 get 0x010203, key green, 0x030609 and 0x04080c (0x010203 times x + 1).
    for (int x = 0; x < 4; ++x) g_media.back.pixels[5 * kW + 10 + x] = x == 1 ? 0x00ff00u : 0x010203u * uint32_t(x + 1);
    // Reversed corners are put in order; the region is cut to the image.
    EXPECT_EQ(CaptureTargetRegion(20, 7, 10, 5, blank, 1), 0);
    // The captured pixel comes back with alpha 0xff added.
    EXPECT_EQ(image_pixels(blank)[0], 0xff010203u);
    EXPECT_EQ(image_pixels(blank)[1], 0x0000ff00u);  // key colour: transparent
    EXPECT_EQ(image_pixels(blank)[3], 0xff04080cu);
}

TEST(PackColorIsolated, QuantisesAtSixteenBits) {
    // This test sets its own 16-bit mode without the fixture, so it must end the media layer
    // itself.
    ASSERT_EQ(SetScreenMode(32, 16, 16, 60), 0);
    ASSERT_EQ(StartMediaLayer(), 0);
    EXPECT_EQ(PackColor(255, 255, 255), 0xffff);
    // The 5-6-5 layout: the top 5 bits of red at bit 11, the top 6 bits of green at bit 5, and the
    // top 5 bits of blue at bit 0.
    EXPECT_EQ(PackColor(0x12, 0x34, 0x56), (0x12 >> 3) << 11 | (0x34 >> 2) << 5 | 0x56 >> 3);
    // Components are clamped first. 300 becomes 255 and gives 0xf800; -4 becomes 0.
    EXPECT_EQ(PackColor(300, -4, 0), 0xf800);
    // Drawn colour values, image pixels and blends hold what a 565 screen
    // can show, in every span loop.
    for (int level = 0; level <= BestSpanLevel(); ++level) {
        SetSpanLevel(level);
        SetBlendState(0, 255);
        DrawRectangle(0, 0, 32, 16, PackColor(0x12, 0x34, 0x56), 1);
        // The 32-bit back buffer holds the 565 form of the colour, not the colour that was asked
        // for.
        EXPECT_EQ(g_media.back.pixels[0], 0x103452u);
        int image = CreateBlankImage(8, 1);
        MediaImage* img = LookupImage(image);
        for (int i = 0; i < 8; ++i) img->store->pixels[i] = 0xff123456u;
        BlitImage(0, 1, image, 1);
        // Index 32 + 7 is the last image pixel, on screen row 1.
        EXPECT_EQ(g_media.back.pixels[32 + 7], 0x103452u);
        SetBlendState(1, 128);  // halfway between 0x103452 and 0x123456, cut back
        BlitImage(0, 1, image, 1);
        EXPECT_EQ(g_media.back.pixels[32 + 7], 0x103452u);
        SetBlendState(2, 255);
        BlitImage(0, 1, image, 1);
        // Mode 2 adds the two colours: 0x103452 + 0x123456 = 0x2268a8, with no channel
        // overflowing.
        EXPECT_EQ(g_media.back.pixels[32 + 7], 0x2169adu);  // 0x2268a8 cut to 5-6-5
        ReleaseImage(image, 0);
    }
    // The span level is global, so the widest loop is put back for the tests that follow.
    SetSpanLevel(BestSpanLevel());
    EndMediaLayer();
}

TEST_F(ImageFile, PackColorAtThirtyTwoBits) {
    EXPECT_EQ(PackColor(0x12, 0x34, 0x56), 0x123456);
    // At 32 bits, components pass through unchanged apart from clamping: -1 becomes 0 and 256
    // becomes 255.
    EXPECT_EQ(PackColor(-1, 256, 7), 0x00ff07);
}
