/** @file image_fuzz.cpp
 * Fuzz target: image decoding (PNG, JPEG, BMP) from any bytes, with the
 * sprite sheets' colour key.
 */
#include <cstdlib>

#include "media/raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    if (DecodeImageBytes(data, size, 0x00ff00, &pixels, &width, &height) == 0) {
        if (width <= 0 || height <= 0 || width > kImageMaxSide || height > kImageMaxSide) std::abort();
        // Touch the last pixel: the buffer must hold every row.
        volatile uint32_t last = pixels[size_t(width) * size_t(height) - 1];
        (void)last;
        std::free(pixels);
    }
    return 0;
}
