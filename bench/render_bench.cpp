/** @file render_bench.cpp
 * bench_render: a busy frame (a screen of map tiles, three fog layers,
 * about 600 small tinted and alpha-blended sprites, some rotated and
 * scaled, about 100 additive sprites and a few filled rectangles) put into
 * the game's draw queue and executed through the media layer's rasterizer,
 * drawn by SDL2's software renderer from the same list, and a plain memcpy
 * of the frame, at 640 x 480 and 1920 x 1080.
 * Ends with one line per size:
 *   busy-frame WxH: ours A ms, sdl2-software B ms, memcpy C ms, speedup B/A, screens S, memcpys per screen M, sum K
 * (M = A / (C x S), the cost of one composited screen in copies of the
 * frame; K is a checksum of the frame ours drew, which a faster rasterizer
 * must keep; every loop and band count must give the same). The lines
 * before give each span loop with one and two bands, clock and processor
 * time (all threads), since the clock suffers most from other work on a
 * shared machine.
 */
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "support/frame_sum.h"

#include "app/app.h"
#include "media/headless.h"
#include "media/image.h"
#include "media/raster.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "render/sprite_table.h"
#include "world/config.h"
#include "world/screen.h"

namespace {

// ---- the pictures: one sheet cut into tiles, sprites, a glow and fog

constexpr int kSheet = 256;
constexpr int kTile = 32;
constexpr int kSprite = 32;

/// Sheet pixels (0xAARRGGBB): row 0 of cells holds 8 opaque tiles, row 1
/// 8 sprites on key green, cell (0, 2) a soft glow, cell (1, 2) white (the
/// queue's rectangles); the right half of rows 4..7 a fog patch with alpha.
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
            } else if (row == 2 && cell == 1) {
                p = 0xffffffffu;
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
    int cell;          ///< 0..7 tiles, 8..15 sprites, 16 glow, 17 fog, 18 white
    int x, y, x2, y2;  ///< position; far corner for STRETCH and RECT
    int scale, angle;  ///< thousandths; 1/216000 turns
    int mirrored;
    int mode, parameter;
    int tint_r, tint_g, tint_b;  ///< a rectangle's colour is its tint
    int fog_layer = 0;
};

struct Lcg {
    uint32_t s = 12345;
    int next(int n) {
        s = s * 1664525u + 1013904223u;
        return int((s >> 8) % uint32_t(n));
    }
};

/// Draw-queue list of an entry: tiles under sprites (glows in the same
/// layer's additive list), the three fog layers over them, panels on top.
int list_of(const Entry& e) {
    int layer = e.kind == RECT ? 10 : e.cell == 17 ? 6 + e.fog_layer : e.cell < 8 ? 0 : 4;
    return 2 * layer + (e.mode == 2 ? 1 : 0);
}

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
            list.push_back({PLAIN, r.next(8), x, y, 0, 0, 1000, 0, 0, 0, 255, 255, 255, 255});
            pixels += clipped(x, y, x + kTile, y + kTile);
        }
    // Three fog layers, each a stretched patch pattern over the screen.
    for (int layer = 0; layer < 3; ++layer)
        for (int y = -layer * 40; y < h; y += 256)
            for (int x = -layer * 70; x < w; x += 256) {
                list.push_back({STRETCH, 17, x, y, x + 256, y + 256, 1000, 0, 0, 1, 160 - layer * 30, 255, 255, 255, layer});
                pixels += clipped(x, y, x + 256, y + 256);
            }
    // About 600 sprites: tinted, alpha-blended, a quarter rotated and scaled.
    for (int i = 0; i < 600; ++i) {
        int x = r.next(w + 32) - 32, y = r.next(h + 32) - 32;
        Entry e{PLAIN, 8 + r.next(8), x, y, 0, 0, 1000, 0, r.next(2), 1, 120 + r.next(136),
                155 + r.next(101), 155 + r.next(101), 155 + r.next(101)};
        if (i % 4 == 0) {
            e.kind = ROTATE;
            e.x += 16;
            e.y += 16;
            e.scale = 500 + r.next(1500);
            e.angle = r.next(216000);
            pixels += std::min(double(w) * h, kSprite * kSprite * (e.scale / 1000.0) * (e.scale / 1000.0));
        } else {
            pixels += clipped(x, y, x + kSprite, y + kSprite);
        }
        list.push_back(e);
    }
    // About 100 additive glows, stretched to 48 pixels.
    for (int i = 0; i < 100; ++i) {
        int x = r.next(w + 48) - 48, y = r.next(h + 48) - 48;
        list.push_back({STRETCH, 16, x, y, x + 48, y + 48, 1000, 0, 0, 2, 200, 255, 200 + r.next(56), 160});
        pixels += clipped(x, y, x + 48, y + 48);
    }
    // A few filled rectangles (panels), half of them translucent.
    for (int i = 0; i < 8; ++i) {
        int x = r.next(w - 100), y = r.next(h - 60);
        list.push_back({RECT, 18, x, y, x + 100, y + 40, 1000, 0, 0, i & 1, 128, 0x20, 0x30, 0x50});
        pixels += clipped(x, y, x + 100, y + 40);
    }
    *screens = pixels / (double(w) * h);
    // In the order the queue draws its lists.
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return list_of(a) < list_of(b); });
    return list;
}

// ---- ours: the draw queue over the sprite table

constexpr int kFirstSprite = 100;  ///< sprite id of cell 0
constexpr int kCells = 19;

/// Puts the frame into the draw queue, as objects would during an update.
void queue_frame(const std::vector<Entry>& list) {
    reset_draw_queue();
    for (const Entry& e : list) {
        uint32_t word = uint32_t(kFirstSprite + e.cell) | (e.mirrored ? kSpriteMirrored : 0u) |
                        (e.mode == 2 ? kSpriteAdditive : 0u);
        int layer = list_of(e) / 2;
        int entry = -1;
        switch (e.kind) {
        case PLAIN: entry = queue_sprite(e.x, e.y, layer, int(word)); break;
        case ROTATE: entry = queue_sprite_scaled(e.x, e.y, layer, int(word), e.scale, e.angle); break;
        case STRETCH:
            entry = queue_sprite(e.x, e.y, layer, int(word));
            make_entry_stretched(entry, e.x2, e.y2);
            break;
        case RECT: entry = queue_rectangle(e.x, e.y, e.x2, e.y2, layer, 1); break;
        }
        // Colour word RRGGBBAA: the tint and the blend parameter.
        uint32_t alpha = e.mode == 0 ? 255u : uint32_t(e.parameter);
        set_entry_colour(entry, int(uint32_t(e.tint_r) << 24 | uint32_t(e.tint_g) << 16 | uint32_t(e.tint_b) << 8 | alpha));
    }
}

void execute_queue(void*) { execute_draw_queue(); }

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
    if (cell == 18) return {32, 64, 32, 32};
    return {128, 128, 128, 128};
}

void draw_sdl(Sdl& s) {
    for (const Entry& e : *s.list) {
        SDL_BlendMode mode = e.mode == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        SDL_SetTextureBlendMode(s.sheet, mode);
        SDL_SetTextureColorMod(s.sheet, Uint8(e.tint_r), Uint8(e.tint_g), Uint8(e.tint_b));
        SDL_SetTextureAlphaMod(s.sheet, Uint8(e.mode ? e.parameter : 255));
        SDL_Rect src = cell_rect(e.cell);
        if (e.kind == ROTATE) {
            int w = src.w * e.scale / 1000, h = src.h * e.scale / 1000;
            SDL_Rect dst{e.x - w / 2, e.y - h / 2, w, h};
            SDL_RenderCopyEx(s.renderer, s.sheet, &src, &dst, e.angle * 360.0 / 216000, nullptr,
                             e.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        } else {
            SDL_Rect dst = e.kind == PLAIN ? SDL_Rect{e.x, e.y, 32, 32} : SDL_Rect{e.x, e.y, e.x2 - e.x, e.y2 - e.y};
            if (e.mirrored)
                SDL_RenderCopyEx(s.renderer, s.sheet, &src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
            else
                SDL_RenderCopy(s.renderer, s.sheet, &src, &dst);
        }
    }
}

// ---- timing

using Clock = std::chrono::steady_clock;

/// Processor time of the whole process (every thread) in milliseconds.
double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

/// Milliseconds per run of f: the best of several batches (the least
/// disturbed by the other work on the machine); *cpu gets the processor
/// time per run of the same batch.
template <typename F>
double time_ms(int runs, F f, double* cpu = nullptr) {
    f();  // warm up
    double best = 1e30;
    for (int batch = 0; batch < 5; ++batch) {
        const double cpu_start = process_cpu_ms();
        auto start = Clock::now();
        for (int i = 0; i < runs; ++i) f();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / runs;
        if (ms < best && cpu) *cpu = (process_cpu_ms() - cpu_start) / runs;
        best = std::min(best, ms);
    }
    return best;
}

struct Result {
    int w, h;
    double ours, sdl, copy, screens;
    uint64_t sum;
    double sdl_cpu, copy_cpu;
};

uint64_t back_buffer_sum() {
    const MediaSurface& b = g_media.back;
    return FrameSum(0, b.pixels, b.width, b.height, b.pitch);
}

Result run_size(int w, int h, const std::vector<uint32_t>& sheet_px) {
    Result res{w, h, 0, 0, 0, 0, 0, 0, 0};
    // The screen as the game sets it from its configuration: windowed, 32
    // bits, the window size of the table.
    config_set(CFG_SCREEN_MODE, 2);
    config_set(CFG_WINDOW_SIZE, w == 640 ? 1 : 6);
    config_set(CFG_COLOUR_DEPTH, 0);
    apply_screen_settings();
    if (GetScreenWidth() != w || GetScreenHeight() != h || StartMediaLayer() != 0) {
        std::fprintf(stderr, "bench_render: cannot start the media layer\n");
        return res;
    }
    SetColorKey(0, 255, 0);
    int sheet = CreateBlankImage(kSheet, kSheet);
    MediaImage* img = LookupImage(sheet);
    std::memcpy(img->store->pixels, sheet_px.data(), sheet_px.size() * 4);
    for (int c = 0; c < kCells; ++c) {
        SDL_Rect r = cell_rect(c);
        g_sprite_table[kFirstSprite + c].image = CreateSubImage(r.x, r.y, r.w, r.h, sheet);
    }
    g_sprite_table[SPR_SOLID].image = g_sprite_table[kFirstSprite + 18].image;
    std::vector<Entry> list = make_frame(w, h, &res.screens);
    reset_clip_regions();
    queue_frame(list);
    if (draw_queue_used() < int(list.size())) std::fprintf(stderr, "bench_render: the queue is full\n");
    const int runs = w * h > 1000000 ? 10 : 40;

    const char* level_names[] = {"scalar", "sse2", "avx2", "avx512"};
    const int best = (SetSpanLevel(3), SpanLevel());  // the best this processor has
    for (int level = 0; level <= best; ++level) {
        SetSpanLevel(level);
        SetDrawBands(1);
        double cpu_one = 0, cpu_two = 0;
        double one = time_ms(runs, [&] { DrawInBands(execute_queue, nullptr); }, &cpu_one);
        const uint64_t sum_one = back_buffer_sum();
        SetDrawBands(2);
        double two = time_ms(runs, [&] { DrawInBands(execute_queue, nullptr); }, &cpu_two);
        const uint64_t sum_two = back_buffer_sum();
        std::printf("  %dx%d %-6s one band %.3f ms (cpu %.3f), two bands %.3f ms (cpu %.3f), sums %016llx %016llx\n",
                    w, h, level_names[level], one, cpu_one, two, cpu_two, static_cast<unsigned long long>(sum_one),
                    static_cast<unsigned long long>(sum_two));
        if (level == best) {
            res.ours = two;
            res.sum = sum_two;
        }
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
        res.sdl = time_ms(runs, [&] { draw_sdl(s); }, &res.sdl_cpu);
    } else {
        std::fprintf(stderr, "bench_render: SDL software renderer: %s\n", SDL_GetError());
    }
    SDL_DestroyTexture(s.sheet);
    SDL_FreeSurface(sheet_surface);
    SDL_DestroyRenderer(s.renderer);
    SDL_FreeSurface(s.target);

    // One copy of the whole frame buffer.
    std::vector<uint32_t> copy(size_t(w) * h);
    res.copy = time_ms(
        runs * 10,
        [&] {
            std::memcpy(copy.data(), g_media.back.pixels, copy.size() * 4);
            asm volatile("" : : "r"(copy.data()) : "memory");
        },
        &res.copy_cpu);
    std::printf("  %dx%d sdl2-software %.3f ms (cpu %.3f), memcpy %.3f ms (cpu %.3f)\n", w, h, res.sdl, res.sdl_cpu,
                res.copy, res.copy_cpu);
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
        std::printf(
            "busy-frame %dx%d: ours %.2f ms, sdl2-software %.2f ms, memcpy %.2f ms, speedup %.2f, screens %.1f, "
            "memcpys per screen %.2f, sum %016llx\n",
            r.w, r.h, r.ours, r.sdl, r.copy, r.ours > 0 ? r.sdl / r.ours : 0.0, r.screens,
            r.copy > 0 && r.screens > 0 ? r.ours / (r.copy * r.screens) : 0.0, static_cast<unsigned long long>(r.sum));
    return 0;
}
