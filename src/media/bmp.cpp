/** @file bmp.cpp
 * Screenshots: a rectangle of the draw target written as a BMP file.
 */
#include <cstdio>
#include <cstring>
#include <vector>

#include "media/datafile.h"
#include "media/media_local.h"

namespace {

// Stores the value low byte first, the little-endian order of every BMP header field.
void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Writes the low 16 bits at p and the high 16 bits at p + 2, giving a 4-byte little-endian field.
void put32(uint8_t* p, uint32_t v) {
    put16(p, v & 0xffff);
    put16(p + 2, v >> 16);
}

}  // namespace

// Writes a width by height rectangle whose rows are pitch pixels apart; returns 0, or -1 after
// removing a partly written file.
int WriteBmpFile(const char* host_path, const uint32_t* pixels, int pitch, int width, int height,
                 int bits) {
    if (width <= 0 || height <= 0 || (bits != 8 && bits != 24)) return -1;
    // Each row is padded to a multiple of 4 bytes: width 5 at 24 bits gives 15 bytes, rounded up
    // to 16.
    const uint32_t row_bytes = ((static_cast<uint32_t>(width) * (bits / 8)) + 3u) & ~3u;
    const uint32_t palette_bytes = bits == 8 ? 1024u : 0u;
    // 54 is the 14-byte file header plus the 40-byte info header; an 8-bit file's 256 four-byte
    // palette entries follow.
    const uint32_t offset = 54u + palette_bytes;
    const uint32_t image_bytes = row_bytes * static_cast<uint32_t>(height);

    uint8_t header[54] = {};
    header[0] = 'B';
    header[1] = 'M';
    put32(header + 2, offset + image_bytes);
    put32(header + 10, offset);
    put32(header + 14, 40);
    put32(header + 18, static_cast<uint32_t>(width));
    // A positive height stores rows bottom-up, which is why the loop below starts at the last row.
    put32(header + 22, static_cast<uint32_t>(height));
    put16(header + 26, 1);
    put16(header + 28, static_cast<uint32_t>(bits));
    // Compression 0, image size and resolutions 0, palette counts 0.

    std::remove(host_path);
    FILE* f = std::fopen(host_path, "wb");
    if (!f) {
        MediaLog("SaveScreenBmp: cannot create %s", host_path);
        return -1;
    }
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    if (bits == 8) {
        uint8_t palette[1024];
        for (int i = 0; i < 256; ++i) {
            // Spread each field over 0..255 so white is 255, 255, 255.
            palette[i * 4 + 0] = static_cast<uint8_t>((i & 0x03) * 255 / 3);
            palette[i * 4 + 1] = static_cast<uint8_t>(((i >> 2) & 0x07) * 255 / 7);
            palette[i * 4 + 2] = static_cast<uint8_t>(((i >> 5) & 0x07) * 255 / 7);
            palette[i * 4 + 3] = 0;
        }
        ok = ok && std::fwrite(palette, 1, sizeof palette, f) == sizeof palette;
    }
    std::vector<uint8_t> row(row_bytes, 0);
    for (int y = height - 1; ok && y >= 0; --y) {
        const uint32_t* src = pixels + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            uint32_t c = src[x];
            if (bits == 8) {
                row[x] = PaletteIndex332(c);
            } else {
                // The file keeps each pixel as blue, green, red, so the pixel's low byte fills the
                // blue slot.
                row[x * 3 + 0] = static_cast<uint8_t>(c);
                row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
                row[x * 3 + 2] = static_cast<uint8_t>(c >> 16);
            }
        }
        ok = std::fwrite(row.data(), 1, row_bytes, f) == row_bytes;
    }
    // A failed close counts as a failed write, since buffered bytes are flushed there.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) {
        MediaLog("SaveScreenBmp: cannot write %s", host_path);
        std::remove(host_path);
        return -1;
    }
    return 0;
}

int SaveScreenBmp(int left, int top, int right, int bottom, const char* path) {
    MediaLock lock;
    if (!g_media.started) return -1;
    MediaSurface& s = MediaDrawTarget();
    // The rectangle is clamped to the draw target, right and bottom exclusive: left -5 and right
    // 700 on a 640-wide target give columns 0 to 639.
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > s.width) right = s.width;
    if (bottom > s.height) bottom = s.height;
    if (right <= left || bottom <= top || !s.pixels) return -1;
    char host[4096];
    if (!MapGamePath(path, host, sizeof host)) return -1;
    const uint32_t* origin = s.pixels + static_cast<size_t>(top) * s.pitch + left;
    // An 8-bit display writes a paletted file; every other depth writes 24 bits.
    return WriteBmpFile(host, origin, s.pitch, right - left, bottom - top, g_media.bits == 8 ? 8 : 24);
}
