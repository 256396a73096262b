/** @file image.cpp
 * Image handles: decoded, blank and sub-images, the colour key, colour
 * values and the start-up image settings.
 */
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "media/datafile.h"
#include "media/image.h"
#include "media/raster.h"

RasterState g_raster;

uint32_t* AllocPixels(size_t count) {
    constexpr size_t kLargePage = size_t(2) << 20;
    const size_t bytes = count * sizeof(uint32_t);
    if (bytes < kLargePage) return static_cast<uint32_t*>(std::malloc(bytes));
    const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* p = std::aligned_alloc(kLargePage, rounded);
    if (p) madvise(p, rounded, MADV_HUGEPAGE);
    return static_cast<uint32_t*>(p);
}

namespace {

// Handles carry bit 30 so that 0 and other small numbers never name an
// image, a generation in bits 14..29 so that a released handle stays dead
// when its slot is reused, and the slot in bits 0..13.
constexpr int kHandleTag = 0x40000000;
constexpr int kSlotBits = 14;
static_assert(kImageSlots == 1 << kSlotBits, "slot field holds every slot");

// Largest data file taken as an image (a 16384 x 16384 picture compresses
// to well below this).
constexpr int64_t kImageFileMax = int64_t(256) << 20;

int make_handle(int slot) {
    return kHandleTag | (int(g_raster.images[slot].generation) << kSlotBits) | slot;
}

int alloc_slot() {
    for (int i = 0; i < kImageSlots; ++i) {
        int slot = (g_raster.cursor + i) % kImageSlots;
        if (g_raster.images[slot].kind == IMAGE_FREE) {
            g_raster.cursor = (slot + 1) % kImageSlots;
            return slot;
        }
    }
    return -1;
}

void drop_store(ImagePixels* store) {
    if (store && --store->refs == 0) {
        std::free(store->pixels);
        delete store;
    }
}

void free_slot(MediaImage& image) {
    drop_store(image.store);
    uint16_t generation = static_cast<uint16_t>((image.generation + 1) & 0xffff);
    image = MediaImage{};
    image.generation = generation;
}

/// A new image over all of fresh pixels; handle or -1 (the pixels are freed
/// on failure).
int adopt_pixels(uint32_t* pixels, int width, int height, int kind, int32_t key) {
    int slot = alloc_slot();
    ImagePixels* store = slot < 0 ? nullptr : new (std::nothrow) ImagePixels{pixels, width, height, 1, key};
    if (!store) {
        std::free(pixels);
        MediaLog("image table full");
        return -1;
    }
    MediaImage& image = g_raster.images[slot];
    image.kind = kind;
    image.store = store;
    image.x = image.y = 0;
    image.width = width;
    image.height = height;
    return make_handle(slot);
}

/// 0xRRGGBB of channels clamped to 0..255.
uint32_t clamped_rgb(int r, int g, int b) {
    auto clamp = [](int c) { return static_cast<uint32_t>(c < 0 ? 0 : c > 255 ? 255 : c); };
    return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

}  // namespace

MediaImage* LookupImage(int handle) {
    if (handle < 0 || (handle & kHandleTag) == 0) return nullptr;
    int slot = handle & (kImageSlots - 1);
    MediaImage& image = g_raster.images[slot];
    if (image.kind == IMAGE_FREE) return nullptr;
    if (((handle >> kSlotBits) & 0xffff) != image.generation) return nullptr;
    return &image;
}

void ReleaseAllImages() {
    for (MediaImage& image : g_raster.images)
        if (image.kind != IMAGE_FREE) free_slot(image);
    FontRelease();
    g_raster.draw = DrawState{};
}

uint32_t QuantizeToScreen(uint32_t rgb) {
    if (g_media.bits == 16) return Quantize565(rgb);
    if (g_media.bits == 8) return ColorValueToPixel(PaletteIndex332(rgb)) & 0xffffff;
    return rgb & 0xffffff;
}

uint32_t ColorValueToPixel(int colour) {
    uint32_t v = static_cast<uint32_t>(colour);
    uint32_t rgb;
    if (g_media.bits == 16) {
        uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        rgb = ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
    } else if (g_media.bits == 8) {
        // The same spread of the 3-3-2 fields as the 8-bit screenshot palette.
        uint32_t r = ((v >> 5) & 7) * 255 / 7, g = ((v >> 2) & 7) * 255 / 7, b = (v & 3) * 255 / 3;
        rgb = r << 16 | g << 8 | b;
    } else {
        rgb = v & 0xffffff;
    }
    return 0xff000000u | rgb;
}

int PackColor(int r, int g, int b) {
    MediaLock lock;
    uint32_t rgb = clamped_rgb(r, g, b);
    if (g_media.bits == 16)
        return static_cast<int>(((rgb >> 19) & 31) << 11 | ((rgb >> 10) & 63) << 5 | ((rgb >> 3) & 31));
    if (g_media.bits == 8) return PaletteIndex332(rgb);
    return static_cast<int>(rgb);
}

int SetColorKey(int r, int g, int b) {
    MediaLock lock;
    g_raster.color_key = static_cast<int32_t>(clamped_rgb(r, g, b));
    return 0;
}

int LoadImageFile(const char* path) {
    MediaLock lock;
    NoteDataFault(DATA_FAULT_NONE);
    if (!g_media.started || !path) return -1;
    uint8_t* bytes = nullptr;
    int64_t size = ReadWholeDataFile(path, kImageFileMax, &bytes);
    if (size < 0) {
        MediaLog("LoadImageFile: cannot read %s", path);
        return -1;
    }
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, fault = DATA_FAULT_NONE;
    int result = DecodeImageBytes(bytes, static_cast<size_t>(size), g_raster.color_key, &pixels, &width,
                                  &height, &fault);
    delete[] bytes;
    NoteDataFault(fault);
    if (result != 0) {
        MediaLog("LoadImageFile: cannot decode %s", path);
        return -1;
    }
    return adopt_pixels(pixels, width, height, IMAGE_DECODED, g_raster.color_key);
}

int CreateBlankImage(int width, int height) {
    MediaLock lock;
    if (!g_media.started) return -1;
    if (width <= 0 || height <= 0 || width > kImageMaxSide || height > kImageMaxSide ||
        int64_t(width) * height > kImageMaxPixels)
        return -1;
    size_t count = size_t(width) * size_t(height);
    uint32_t* pixels = AllocPixels(count);
    if (!pixels) return -1;
    // Black; transparent only when black is the colour key.
    uint32_t black = g_raster.color_key == 0 ? 0u : 0xff000000u;
    for (size_t i = 0; i < count; ++i) pixels[i] = black;
    return adopt_pixels(pixels, width, height, IMAGE_BLANK, g_raster.color_key);
}

int CreateSubImage(int x, int y, int width, int height, int parent) {
    MediaLock lock;
    MediaImage* p = LookupImage(parent);
    if (!p || !g_media.started) return -1;
    if (x < 0 || y < 0 || width < 0 || height < 0 || x >= p->width || y >= p->height) return -1;
    if (width > p->width - x) width = p->width - x;
    if (height > p->height - y) height = p->height - y;
    int slot = alloc_slot();
    if (slot < 0) {
        MediaLog("image table full");
        return -1;
    }
    MediaImage& image = g_raster.images[slot];
    image.kind = IMAGE_SUB;
    image.store = p->store;
    ++p->store->refs;
    image.x = p->x + x;
    image.y = p->y + y;
    image.width = width;
    image.height = height;
    return make_handle(slot);
}

int ReleaseImage(int handle, int log) {
    MediaLock lock;
    MediaImage* image = LookupImage(handle);
    if (!image) return -1;
    // Recorded draws may still read its pixels.
    DrawRecorded();
    free_slot(*image);
    if (log) MediaLog("image %d released", handle);
    return 0;
}

int GetImageSize(int handle, int* width, int* height) {
    MediaLock lock;
    MediaImage* image = LookupImage(handle);
    if (!image) return -1;
    if (width) *width = image->width;
    if (height) *height = image->height;
    return 0;
}

// The software rasterizer has one way to apply transparency, no textures to
// split and makes every image with 32 bits: these settings are accepted and
// change nothing visible.
int SetTransparencyMode(int mode) { return mode == 0 ? 0 : -1; }
int SetTextureSplitting(int) { return 0; }
int SetMadeImageDepth(int) { return 0; }
