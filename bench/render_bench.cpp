/** @file render_bench.cpp
 * bench_render: a busy frame (a screen of map tiles, three fog layers,
 * about 600 small tinted and alpha-blended sprites, some rotated and
 * scaled, about 100 additive sprites and a few filled rectangles) drawn by
 * the media layer's rasterizer, by SDL2's software renderer from the same
 * list, and a plain memcpy of the frame, at 640 x 480 and 1920 x 1080.
 * Ends with one line per size:
 *   busy-frame WxH: ours A ms, sdl2-software B ms, memcpy C ms, speedup B/A, screens S
 */
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "media/headless.h"
#include "media/image.h"
#include "media/raster.h"
#include "media/window.h"

namespace {

// ---- the pictures: one sheet cut into tiles, sprites, a glow and fog

constexpr int kSheet = 256;
constexpr int kTile = 32;
constexpr int kSprite = 32;

/// Sheet pixels (0xAARRGGBB): row 0 of cells holds 8 opaque tiles, row 1
/// 8 sprites on key green, cell (0, 2) a soft glow; the right half of rows
/// 4..7 a fog patch with alpha.
std::vector<uint32_t> make_sheet() {
    std::vector<uint32_t> px(size_t(kSheet) * kSheet, 0xff00ff00u);
    for (int y = 0; y < kSheet; ++y)
        for (int x = 0; x < kSheet; ++x) {
            uint32_t& p = px[size_t(y) * kSheet + x];
            int cell = x / 32, row = y / 32, u = x % 32, v = y % 32;
            if (row == 0) {
                p = 0xff000000u | uint32_t((cell * 30 + u * 3) & 255) << 16 | uint32_t((v * 7) & 255) << 8 | 0x40;
            } else if (row == 1) {
                int du = u - 16, dv = v - 16;
                if (du * du + dv * dv < 13 * 13)
                    p = 0xff000000u | uint32_t(100 + cell * 18) << 16 | uint32_t(200 - v * 4) << 8 | uint32_t(u * 8);
                else
                    p = 0x0000ff00u;  // keyed
            } else if (row == 2 && cell == 0) {
                int du = u - 16, dv = v - 16, d = du * du + dv * dv;
                p = d < 256 ? (uint32_t(255 - d) << 24 | 0xffd080u) : 0x0000ff00u;
            } else if (row >= 4 && x >= 128) {
                p = uint32_t(60 + ((x * 7 + y * 3) & 63)) << 24 | 0xc0c8d0u;
            }
        }
    return px;
}

// ---- the frame as a list of draw calls

enum Kind { PLAIN, STRETCH, ROTATE, RECT };

struct Entry {
    Kind kind;
    int cell;          ///< 0..7 tiles, 8..15 sprites, 16 glow, 17 fog
    int x, y, x2, y2;  ///< position; far corner for STRETCH and RECT
    double scale, angle;
    int mirrored;
    int mode, parameter;
    int tint_r, tint_g, tint_b;
    uint32_t colour;   ///< RECT
};

struct Lcg {
    uint32_t s = 12345;
    int next(int n) {
        s = s * 1664525u + 1013904223u;
        return int((s >> 8) % uint32_t(n));
    }
};

std::vector<Entry> make_frame(int w, int h, double* screens) {
    std::vector<Entry> list;
    Lcg r;
    double pixels = 0;
    auto clipped = [&](double x1, double y1, double x2, double y2) {
        double a = std::max(0.0, std::min<double>(x2, w) - std::max(0.0, x1));
        double b = std::max(0.0, std::min<double>(y2, h) - std::max(0.0, y1));
        return a * b;
    };
    // Map tiles over the whole screen, scrolled by a few pixels.
    for (int y = -7; y < h; y += kTile)
        for (int x = -11; x < w; x += kTile) {
            list.push_back({PLAIN, r.next(8), x, y, 0, 0, 1, 0, 0, 0, 255, 255, 255, 255, 0});
            pixels += clipped(x, y, x + kTile, y + kTile);
        }
    // Three fog layers, each a stretched patch pattern over the screen.
    for (int layer = 0; layer < 3; ++layer)
        for (int y = -layer * 40; y < h; y += 256)
            for (int x = -layer * 70; x < w; x += 256) {
                list.push_back({STRETCH, 17, x, y, x + 256, y + 256, 1, 0, 0, 1, 160 - layer * 30, 255, 255, 255, 0});
                pixels += clipped(x, y, x + 256, y + 256);
            }
    // About 600 sprites: tinted, alpha-blended, a quarter rotated and scaled.
    for (int i = 0; i < 600; ++i) {
        int x = r.next(w + 32) - 32, y = r.next(h + 32) - 32;
        Entry e{PLAIN, 8 + r.next(8), x, y, 0, 0, 1, 0, r.next(2), 1, 120 + r.next(136),
                155 + r.next(101), 155 + r.next(101), 155 + r.next(101), 0};
        if (i % 4 == 0) {
            e.kind = ROTATE;
            e.x += 16;
            e.y += 16;
            e.scale = 0.5 + r.next(150) / 100.0;
            e.angle = r.next(216000) * M_PI / 108000;
            pixels += std::min(double(w) * h, kSprite * kSprite * e.scale * e.scale);
        } else {
            pixels += clipped(x, y, x + kSprite, y + kSprite);
        }
        list.push_back(e);
    }
    // About 100 additive glows, stretched to 48 pixels.
    for (int i = 0; i < 100; ++i) {
        int x = r.next(w + 48) - 48, y = r.next(h + 48) - 48;
        list.push_back({STRETCH, 16, x, y, x + 48, y + 48, 1, 0, 0, 2, 200, 255, 200 + r.next(56), 160, 0});
        pixels += clipped(x, y, x + 48, y + 48);
    }
    // A few filled rectangles (panels), half of them translucent.
    for (int i = 0; i < 8; ++i) {
        int x = r.next(w - 100), y = r.next(h - 60);
        list.push_back({RECT, 0, x, y, x + 100, y + 40, 1, 0, 0, i & 1, 128, 255, 255, 255, 0x203050u});
        pixels += clipped(x, y, x + 100, y + 40);
    }
    *screens = pixels / (double(w) * h);
    return list;
}

// ---- ours

struct Ours {
    int cells[18];
    const std::vector<Entry>* list;
};

void draw_ours(void* context) {
    const Ours& o = *static_cast<const Ours*>(context);
    for (const Entry& e : *o.list) {
        SetBlendState(e.mode, e.parameter);
        SetTint(e.tint_r, e.tint_g, e.tint_b);
        int image = o.cells[e.cell];
        switch (e.kind) {
        case PLAIN:
            if (e.mirrored)
                BlitImageMirrored(e.x, e.y, image, e.cell >= 8);
            else
                BlitImage(e.x, e.y, image, e.cell >= 8);
            break;
        case STRETCH: BlitImageStretched(e.x, e.y, e.x2, e.y2, image, 1); break;
        case ROTATE: BlitImageRotated(e.x, e.y, e.scale, e.angle, image, 1, e.mirrored); break;
        case RECT: DrawRectangle(e.x, e.y, e.x2, e.y2, PackColor(e.colour >> 16, e.colour >> 8 & 255, e.colour & 255), 1);
        }
    }
    SetBlendState(0, 255);
    SetTint(255, 255, 255);
}

// ---- SDL2's software renderer

struct Sdl {
    SDL_Surface* target;
    SDL_Renderer* renderer;
    SDL_Texture* sheet;
    const std::vector<Entry>* list;
};

SDL_Rect cell_rect(int cell) {
    if (cell < 8) return {cell * 32, 0, 32, 32};
    if (cell < 16) return {(cell - 8) * 32, 32, 32, 32};
    if (cell == 16) return {0, 64, 32, 32};
    return {128, 128, 128, 128};
}

void draw_sdl(Sdl& s) {
    for (const Entry& e : *s.list) {
        SDL_BlendMode mode = e.mode == 2 ? SDL_BLENDMODE_ADD
                           : e.mode == 1 || e.cell >= 8 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        if (e.kind == RECT) {
            SDL_SetRenderDrawBlendMode(s.renderer, mode);
            SDL_SetRenderDrawColor(s.renderer, Uint8(e.colour >> 16), Uint8(e.colour >> 8), Uint8(e.colour),
                                   Uint8(e.mode ? e.parameter : 255));
            SDL_Rect r{e.x, e.y, e.x2 - e.x, e.y2 - e.y};
            SDL_RenderFillRect(s.renderer, &r);
            continue;
        }
        SDL_SetTextureBlendMode(s.sheet, mode);
        SDL_SetTextureColorMod(s.sheet, Uint8(e.tint_r), Uint8(e.tint_g), Uint8(e.tint_b));
        SDL_SetTextureAlphaMod(s.sheet, Uint8(e.mode ? e.parameter : 255));
        SDL_Rect src = cell_rect(e.cell);
        if (e.kind == ROTATE) {
            int w = int(src.w * e.scale), h = int(src.h * e.scale);
            SDL_Rect dst{e.x - w / 2, e.y - h / 2, w, h};
            SDL_RenderCopyEx(s.renderer, s.sheet, &src, &dst, e.angle * 180 / M_PI, nullptr,
                             e.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        } else {
            SDL_Rect dst = e.kind == STRETCH ? SDL_Rect{e.x, e.y, e.x2 - e.x, e.y2 - e.y} : SDL_Rect{e.x, e.y, 32, 32};
            if (e.mirrored)
                SDL_RenderCopyEx(s.renderer, s.sheet, &src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
            else
                SDL_RenderCopy(s.renderer, s.sheet, &src, &dst);
        }
    }
}

// ---- timing

using Clock = std::chrono::steady_clock;

/// Milliseconds per run of f: the best of several batches (the least
/// disturbed by the other work on the machine).
template <typename F>
double time_ms(int runs, F f) {
    f();  // warm up
    double best = 1e30;
    for (int batch = 0; batch < 5; ++batch) {
        auto start = Clock::now();
        for (int i = 0; i < runs; ++i) f();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / runs;
        best = std::min(best, ms);
    }
    return best;
}

struct Result {
    int w, h;
    double ours, sdl, copy, screens;
};

Result run_size(int w, int h, const std::vector<uint32_t>& sheet_px) {
    Result res{w, h, 0, 0, 0, 0};
    SetScreenMode(w, h, 32, 60);
    if (StartMediaLayer() != 0) {
        std::fprintf(stderr, "bench_render: cannot start the media layer\n");
        return res;
    }
    SetColorKey(0, 255, 0);
    int sheet = CreateBlankImage(kSheet, kSheet);
    MediaImage* img = LookupImage(sheet);
    std::memcpy(img->store->pixels, sheet_px.data(), sheet_px.size() * 4);
    Ours ours{};
    for (int c = 0; c < 18; ++c) {
        SDL_Rect r = cell_rect(c);
        ours.cells[c] = CreateSubImage(r.x, r.y, r.w, r.h, sheet);
    }
    std::vector<Entry> list = make_frame(w, h, &res.screens);
    ours.list = &list;
    const int runs = w * h > 1000000 ? 10 : 40;

    const char* level_names[] = {"scalar", "sse2", "avx2"};
    const int best = (SetSpanLevel(2), SpanLevel());
    for (int level = 0; level <= best; ++level) {
        SetSpanLevel(level);
        SetDrawBands(1);
        double one = time_ms(runs, [&] { DrawInBands(draw_ours, &ours); });
        SetDrawBands(2);
        double two = time_ms(runs, [&] { DrawInBands(draw_ours, &ours); });
        std::printf("  %dx%d %-6s one band %.3f ms, two bands %.3f ms\n", w, h, level_names[level], one, two);
        if (level == best) res.ours = two;
    }

    // SDL2's software renderer over a surface of the same size.
    Sdl s{};
    s.target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    s.renderer = SDL_CreateSoftwareRenderer(s.target);
    SDL_Surface* sheet_surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(sheet_px.data()), kSheet, kSheet, 32, kSheet * 4, SDL_PIXELFORMAT_ARGB8888);
    s.sheet = SDL_CreateTextureFromSurface(s.renderer, sheet_surface);
    s.list = &list;
    if (s.renderer && s.sheet) {
        res.sdl = time_ms(runs, [&] { draw_sdl(s); });
    } else {
        std::fprintf(stderr, "bench_render: SDL software renderer: %s\n", SDL_GetError());
    }
    SDL_DestroyTexture(s.sheet);
    SDL_FreeSurface(sheet_surface);
    SDL_DestroyRenderer(s.renderer);
    SDL_FreeSurface(s.target);

    // One copy of the whole frame buffer.
    std::vector<uint32_t> copy(size_t(w) * h);
    res.copy = time_ms(runs * 10, [&] {
        std::memcpy(copy.data(), g_media.back.pixels, copy.size() * 4);
        asm volatile("" : : "r"(copy.data()) : "memory");
    });
    EndMediaLayer();
    return res;
}

}  // namespace

int main() {
    UseHeadlessBackend();
    SetLogOutput(0);
    std::vector<uint32_t> sheet = make_sheet();
    Result results[] = {run_size(640, 480, sheet), run_size(1920, 1080, sheet)};
    for (const Result& r : results)
        std::printf("busy-frame %dx%d: ours %.2f ms, sdl2-software %.2f ms, memcpy %.2f ms, speedup %.2f, screens %.1f\n",
                    r.w, r.h, r.ours, r.sdl, r.copy, r.ours > 0 ? r.sdl / r.ours : 0.0, r.screens);
    return 0;
}
