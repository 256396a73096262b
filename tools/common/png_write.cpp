/** @file png_write.cpp
 * PNG output through libpng.
 */
#include "common/png_write.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

bool WritePng(const char* path, const uint32_t* pixels, int width, int height, int pitch,
              bool alpha) {
    // Zero or negative sizes are refused before the file is opened, so no empty file is left
    // behind.
    if (width <= 0 || height <= 0) return false;
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    const int channels = alpha ? 4 : 3;
    std::vector<png_byte> row(static_cast<size_t>(width) * channels);
    // libpng reports errors by jumping back here; the structures are freed and the partly written
    // file is closed and removed, so a failed write leaves no truncated PNG.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(path);
        return false;
    }
    png_init_io(png, f);
    // Fixed settings keep the output identical from run to run.
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // The pitch is counted in pixels, not bytes, and may exceed the width.
        const uint32_t* src = pixels + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            png_byte* p = &row[static_cast<size_t>(x) * channels];
            // For example, 0x80112233 gives R 0x11, G 0x22, B 0x33, plus A 0x80 only when alpha is
            // set; without alpha the top byte is ignored.
            p[0] = static_cast<png_byte>(src[x] >> 16);
            p[1] = static_cast<png_byte>(src[x] >> 8);
            p[2] = static_cast<png_byte>(src[x]);
            if (alpha) p[3] = static_cast<png_byte>(src[x] >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A failed final flush at fclose still counts as a failed write.
    return std::fclose(f) == 0;
}
