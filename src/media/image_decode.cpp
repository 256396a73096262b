/** @file image_decode.cpp
 * Image decoding from bytes: PNG through libpng, JPEG through libjpeg, BMP
 * through SDL's reader, the format told by the first bytes. Every decoder
 * checks the dimensions before it allocates, so no file can ask for more
 * than kImageMaxPixels.
 */
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "media/datafile.h"
#include "media/raster.h"

namespace {

bool dimensions_ok(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= uint64_t(kImageMaxSide) && height <= uint64_t(kImageMaxSide) &&
           width * height <= uint64_t(kImageMaxPixels);
}

uint32_t* alloc_pixels(int width, int height) { return AllocPixels(size_t(width) * size_t(height)); }

/// Clears the alpha of every pixel whose colour is the key.
void apply_key(uint32_t* pixels, size_t count, int32_t key) {
    if (key < 0) return;
    for (size_t i = 0; i < count; ++i)
        if ((pixels[i] & 0xffffff) == uint32_t(key)) pixels[i] &= 0xffffff;
}

// ---- PNG

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t at;
    bool ran_out;  ///< the decoder asked for bytes past the end
};

void png_read_bytes(png_structp png, png_bytep out, png_size_t count) {
    PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > src->size - src->at) {
        src->ran_out = true;
        png_error(png, "truncated");
    }
    std::memcpy(out, src->data + src->at, count);
    src->at += count;
}

void png_quiet_warning(png_structp, png_const_charp) {}
// Errors end the decode quietly; LoadImageFile writes the log line.
[[noreturn]] void png_quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Kept apart from decode_png so that nothing with a destructor lives
// between setjmp and png_error's longjmp. Returns a DataFault.
int decode_png_rows(png_structp png, png_infop info, uint32_t** out, int* width, int* height) {
    uint32_t* volatile pixels = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        std::free(pixels);
        return static_cast<PngSource*>(png_get_io_ptr(png))->ran_out ? DATA_FAULT_TRUNCATED
                                                                      : DATA_FAULT_BAD_IMAGE;
    }
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!dimensions_ok(w, h)) return DATA_FAULT_TOO_LARGE;
    int color = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
    if (color == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_bgr(png);  // B, G, R, A bytes: a little-endian 0xAARRGGBB
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) return DATA_FAULT_BAD_IMAGE;
    pixels = alloc_pixels(int(w), int(h));
    if (!pixels) return DATA_FAULT_TOO_LARGE;
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < h; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(pixels + size_t(y) * w), nullptr);
    *out = pixels;
    *width = int(w);
    *height = int(h);
    return DATA_FAULT_NONE;
}

int decode_png(const uint8_t* data, size_t size, uint32_t** out, int* width, int* height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_quiet_error, png_quiet_warning);
    if (!png) return DATA_FAULT_TOO_LARGE;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return DATA_FAULT_TOO_LARGE;
    }
    png_set_user_limits(png, kImageMaxSide, kImageMaxSide);
    // Ancillary chunks (texts, profiles) may not hold more than this.
    png_set_chunk_malloc_max(png, 8u << 20);
    PngSource src{data, size, 0, false};
    png_set_read_fn(png, &src, png_read_bytes);
    int result = decode_png_rows(png, info, out, width, height);
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

// ---- JPEG

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool ran_out;  ///< the data ended early (the decoder fills the rest grey)
};

void jpeg_fail(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
void jpeg_quiet(j_common_ptr) {}
void jpeg_note_warning(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegError*>(cinfo->err)->ran_out = true;
}

// A progressive file may hold any number of scans; more than this is not a
// picture but a way to keep the decoder busy.
constexpr int kJpegMaxScans = 256;

void jpeg_check_scans(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kJpegMaxScans)
        jpeg_fail(cinfo);
}

// A DataFault; a picture whose data ends early decodes (the rest grey)
// with *ended_early set.
int decode_jpeg(const uint8_t* data, size_t size, uint32_t** out, int* width, int* height,
                bool* ended_early) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    jpeg_progress_mgr progress;
    uint32_t* volatile pixels = nullptr;
    uint8_t* volatile row = nullptr;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpeg_fail;
    err.mgr.output_message = jpeg_quiet;
    err.mgr.emit_message = jpeg_note_warning;
    err.ran_out = false;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::free(pixels);
        std::free(row);
        return err.ran_out ? DATA_FAULT_TRUNCATED : DATA_FAULT_BAD_IMAGE;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = 512L << 20;
    progress.progress_monitor = jpeg_check_scans;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return err.ran_out ? DATA_FAULT_TRUNCATED : DATA_FAULT_BAD_IMAGE;
    }
    if (!dimensions_ok(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return DATA_FAULT_TOO_LARGE;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    int w = int(cinfo.output_width), h = int(cinfo.output_height);
    if (cinfo.output_components != 3 || !dimensions_ok(w, h)) {
        jpeg_destroy_decompress(&cinfo);
        return DATA_FAULT_BAD_IMAGE;
    }
    pixels = alloc_pixels(w, h);
    row = static_cast<uint8_t*>(std::malloc(size_t(w) * 3));
    if (!pixels || !row) jpeg_fail(reinterpret_cast<j_common_ptr>(&cinfo));
    while (cinfo.output_scanline < cinfo.output_height) {
        int y = int(cinfo.output_scanline);
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) jpeg_fail(reinterpret_cast<j_common_ptr>(&cinfo));
        uint32_t* dst = pixels + size_t(y) * w;
        for (int x = 0; x < w; ++x)
            dst[x] = 0xff000000u | uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::free(row);
    *out = pixels;
    *width = w;
    *height = h;
    *ended_early = err.ran_out;
    return DATA_FAULT_NONE;
}

// ---- BMP

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// A DataFault.
int decode_bmp(const uint8_t* data, size_t size, uint32_t** out, int* width, int* height) {
    // The dimensions are checked here, before SDL's reader sizes its surface.
    if (size < 26) return DATA_FAULT_TRUNCATED;
    uint32_t header = le32(data + 14);
    int64_t w, h;
    if (header == 12) {
        w = data[18] | data[19] << 8;
        h = data[20] | data[21] << 8;
    } else {
        w = int32_t(le32(data + 18));
        h = int32_t(le32(data + 22));
        if (h < 0) h = -h;
    }
    if (w <= 0 || h == 0) return DATA_FAULT_BAD_IMAGE;
    if (!dimensions_ok(uint64_t(w), uint64_t(h))) return DATA_FAULT_TOO_LARGE;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return DATA_FAULT_TOO_LARGE;
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    // The file header gives the file's size: fewer bytes than that is a
    // file cut short.
    if (!loaded) return le32(data + 2) > size ? DATA_FAULT_TRUNCATED : DATA_FAULT_BAD_IMAGE;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return DATA_FAULT_BAD_IMAGE;
    int result = DATA_FAULT_TOO_LARGE;
    uint32_t* pixels = nullptr;
    if (dimensions_ok(uint64_t(argb->w), uint64_t(argb->h)) && (pixels = alloc_pixels(argb->w, argb->h))) {
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(pixels + size_t(y) * argb->w, static_cast<uint8_t*>(argb->pixels) + size_t(y) * argb->pitch,
                        size_t(argb->w) * 4);
        SDL_UnlockSurface(argb);
        *out = pixels;
        *width = argb->w;
        *height = argb->h;
        result = DATA_FAULT_NONE;
    }
    SDL_FreeSurface(argb);
    return result;
}

}  // namespace

int DecodeImageBytes(const uint8_t* data, size_t size, int32_t key, uint32_t** pixels, int* width,
                     int* height, int* fault) {
    int found = DATA_FAULT_NOT_IMAGE;
    bool ended_early = false;
    static const uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (!data || size == 0)
        found = DATA_FAULT_EMPTY;
    else if (size >= 8 && std::memcmp(data, png_signature, 8) == 0)
        found = decode_png(data, size, pixels, width, height);
    else if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff)
        found = decode_jpeg(data, size, pixels, width, height, &ended_early);
    else if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        found = decode_bmp(data, size, pixels, width, height);
    if (fault) *fault = found == DATA_FAULT_NONE && ended_early ? DATA_FAULT_TRUNCATED : found;
    if (found != DATA_FAULT_NONE) return -1;
    apply_key(*pixels, size_t(*width) * size_t(*height), key);
    return 0;
}
