/** @file sdl_video.cpp
 * The SDL2 window, presentation, clock and message boxes.
 *
 * Windowed mode opens a window of exactly the screen size. Full screen is a
 * borderless window covering the desktop; the screen is scaled into it with
 * its aspect ratio kept, by a whole-number factor when one fits, with black
 * bars around it.
 *
 * Pictures reach the window one of two ways. Where an SDL renderer runs on
 * a graphics processor, the back buffer is uploaded into a texture that the
 * renderer scales and presents, waiting for the display's refresh itself.
 * Where the only renderer draws on the processor (a software OpenGL, or
 * SDL's software renderer), the back buffer is copied and scaled straight
 * into the window's own pixels instead: on a 640 x 480 screen scaled to
 * 1280 x 960 that costs about 1 ms of processor time a frame against about
 * 10 ms for the renderer; the media layer then times the refreshes on the
 * clock, as such renderers do.
 */
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "media/media_local.h"
#include "media/sdl/sdl_backend.h"

namespace {

struct SdlVideo {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int vsync = 0;
    int screen_w = 0, screen_h = 0;
    SDL_Rect dest{0, 0, 0, 0};
    // The window's own pixels, where no renderer is used; the size the
    // scaling was last set up for, and for each column of the scaled
    // picture the screen column it shows.
    SDL_Surface* surface = nullptr;
    int surface_w = 0, surface_h = 0;
    std::vector<int> column_of;
    bool keep_software_renderer = false;
    bool video_initialised = false;
    SdlEventHook hooks[8] = {};
    int hook_count = 0;
};

SdlVideo g_sdl;

bool init_video() {
    if (g_sdl.video_initialised) return true;
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's pixels are the window system's own image, not a texture
    // of a renderer: where they are used, no renderer is fast.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // Without a display SDL falls back to drivers that show nothing; the
    // game would then run where no one can see it. Count that as no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_SetError("no display (video driver %s)", driver ? driver : "none");
        return false;
    }
    g_sdl.video_initialised = true;
    return true;
}

// Fits the screen into the window: the largest whole-number factor when
// the screen fits at least once, otherwise the largest fractional scale.
void compute_dest(int window_w, int window_h) {
    int w = g_sdl.screen_w, h = g_sdl.screen_h;
    int factor = std::min(window_w / w, window_h / h);
    int dw, dh;
    if (factor >= 1) {
        dw = w * factor;
        dh = h * factor;
    } else if (static_cast<int64_t>(window_w) * h <= static_cast<int64_t>(window_h) * w) {
        dw = window_w;
        dh = static_cast<int>(static_cast<int64_t>(h) * window_w / w);
    } else {
        dh = window_h;
        dw = static_cast<int>(static_cast<int64_t>(w) * window_h / h);
    }
    g_sdl.dest = SDL_Rect{(window_w - dw) / 2, (window_h - dh) / 2, dw, dh};
}

// The window icon: a small pumpkin under a crescent moon, drawn here so the
// game needs no icon file.
SDL_Surface* make_icon() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint32_t c = 0x00000000;
            int dx = x - 16, dy = y - 19;
            if (dx * dx * 10 / 16 + dy * dy <= 100) {
                int rib = (dx * dx) % 23 < 3 ? 0x30 : 0;
                c = 0xff000000u | ((0xf0 - rib) << 16) | ((0x80 - rib) << 8) | 0x10;
            }
            if (x >= 15 && x <= 17 && y >= 6 && y <= 10) c = 0xff2a7a20;
            int mx = x - 25, my = y - 6, nx = x - 28, ny = y - 4;
            if (mx * mx + my * my <= 20 && nx * nx + ny * ny > 16) c = 0xfff6e58a;
            px[y * (s->pitch / 4) + x] = c;
        }
    }
    return s;
}

// True when the renderer draws on the processor: SDL's software renderer,
// or an OpenGL with no graphics processor behind it.
bool renderer_is_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const char* name = get_string ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(name, software)) return true;
    return false;
}

void destroy_renderer() {
    if (g_sdl.texture) SDL_DestroyTexture(g_sdl.texture);
    if (g_sdl.renderer) SDL_DestroyRenderer(g_sdl.renderer);
    g_sdl.texture = nullptr;
    g_sdl.renderer = nullptr;
}

// The window's pixels, taken afresh when the window system made new ones
// (after a size change): the scaling is set up for their size and the
// bars around the picture are cleared. Null when the window has none in
// the layout the back buffer uses (0x00RRGGBB in 32 bits).
SDL_Surface* window_pixels() {
    SDL_Surface* s = SDL_GetWindowSurface(g_sdl.window);
    if (!s || s->format->BytesPerPixel != 4 || s->format->Rmask != 0xff0000 ||
        s->format->Gmask != 0xff00 || s->format->Bmask != 0xff)
        return nullptr;
    if (s != g_sdl.surface || s->w != g_sdl.surface_w || s->h != g_sdl.surface_h) {
        g_sdl.surface = s;
        g_sdl.surface_w = s->w;
        g_sdl.surface_h = s->h;
        compute_dest(s->w, s->h);
        g_sdl.column_of.resize(static_cast<size_t>(g_sdl.dest.w));
        for (int x = 0; x < g_sdl.dest.w; ++x)
            g_sdl.column_of[static_cast<size_t>(x)] =
                static_cast<int>(static_cast<int64_t>(x) * g_sdl.screen_w / g_sdl.dest.w);
        SDL_FillRect(s, nullptr, 0);
    }
    return s;
}

// Copies the screen into the window's pixels, scaled to the destination
// rectangle by the nearest screen pixel, and shows them.
int present_to_window(const uint32_t* pixels, int pitch) {
    SDL_Surface* s = window_pixels();
    if (!s) return -1;
    const SDL_Rect d = g_sdl.dest;
    const int out_pitch = s->pitch / 4;
    auto* out = static_cast<uint32_t*>(s->pixels) + static_cast<ptrdiff_t>(d.y) * out_pitch + d.x;
    const int* column_of = g_sdl.column_of.data();
    int last_row = -1;
    for (int y = 0; y < d.h; ++y) {
        uint32_t* row = out + static_cast<ptrdiff_t>(y) * out_pitch;
        const int src_y = static_cast<int>(static_cast<int64_t>(y) * g_sdl.screen_h / d.h);
        if (src_y == last_row) {
            // A scaled-up row repeats the one above it.
            std::memcpy(row, row - out_pitch, static_cast<size_t>(d.w) * 4);
            continue;
        }
        const uint32_t* src = pixels + static_cast<ptrdiff_t>(src_y) * pitch;
        if (d.w == g_sdl.screen_w) {
            std::memcpy(row, src, static_cast<size_t>(d.w) * 4);
        } else {
            for (int x = 0; x < d.w; ++x) row[x] = src[column_of[x]];
        }
        last_row = src_y;
    }
    return SDL_UpdateWindowSurface(g_sdl.window) == 0 ? 0 : -1;
}

int sdl_open(const VideoSettings& vs) {
    if (!init_video()) {
        std::fprintf(stderr, "tolvarn: cannot start the display: %s\n", SDL_GetError());
        return -1;
    }
    g_sdl.screen_w = vs.width;
    g_sdl.screen_h = vs.height;
    Uint32 flags = SDL_WINDOW_SHOWN;
    int ww = vs.width, wh = vs.height;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (!vs.windowed) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            ww = mode.w;
            wh = mode.h;
        }
        x = y = 0;
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    g_sdl.window = SDL_CreateWindow(vs.caption, x, y, ww, wh, flags);
    if (!g_sdl.window) {
        std::fprintf(stderr, "tolvarn: cannot open the window: %s\n", SDL_GetError());
        return -1;
    }
    if (vs.icon != 0) {
        if (SDL_Surface* icon = make_icon()) {
            SDL_SetWindowIcon(g_sdl.window, icon);
            SDL_FreeSurface(icon);
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    g_sdl.vsync = vs.vsync;
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (vs.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    g_sdl.renderer = SDL_CreateRenderer(g_sdl.window, -1, rflags);
    // Without a graphics processor, the window's own pixels; the renderer
    // stays only where they cannot be had.
    if ((!g_sdl.renderer || renderer_is_software(g_sdl.renderer)) && !g_sdl.keep_software_renderer) {
        destroy_renderer();
        if (!window_pixels())
            g_sdl.renderer = SDL_CreateRenderer(g_sdl.window, -1, rflags);
    }
    if (!g_sdl.renderer && !g_sdl.surface)
        g_sdl.renderer = SDL_CreateRenderer(g_sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (g_sdl.renderer)
        g_sdl.texture = SDL_CreateTexture(g_sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, vs.width, vs.height);
    if (!g_sdl.surface && (!g_sdl.renderer || !g_sdl.texture)) {
        std::fprintf(stderr, "tolvarn: cannot create the display: %s\n", SDL_GetError());
        destroy_renderer();
        SDL_DestroyWindow(g_sdl.window);
        g_sdl.window = nullptr;
        return -1;
    }
    // After the renderer: making one may create the window afresh.
    SdlWriteX11WindowName(g_sdl.window, vs.caption);
    SDL_ShowCursor(vs.cursor_visible ? SDL_ENABLE : SDL_DISABLE);
    if (g_sdl.renderer) {
        int out_w = ww, out_h = wh;
        SDL_GetRendererOutputSize(g_sdl.renderer, &out_w, &out_h);
        compute_dest(out_w, out_h);
        SDL_SetRenderDrawColor(g_sdl.renderer, 0, 0, 0, 255);
        SDL_RenderClear(g_sdl.renderer);
        SDL_RenderPresent(g_sdl.renderer);
    } else {
        SDL_UpdateWindowSurface(g_sdl.window);
    }
    return 0;
}

void sdl_close() {
    destroy_renderer();
    if (g_sdl.window) SDL_DestroyWindow(g_sdl.window);
    g_sdl.window = nullptr;
    g_sdl.surface = nullptr;
    g_sdl.surface_w = g_sdl.surface_h = 0;
    // Let the window system see the close through before we go.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    g_sdl.video_initialised = false;
}

int sdl_pump() {
    int quit = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit = 1;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) quit = 1;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
            g_sdl.renderer) {
            int w, h;
            SDL_GetRendererOutputSize(g_sdl.renderer, &w, &h);
            compute_dest(w, h);
        }
        for (int i = 0; i < g_sdl.hook_count; ++i) g_sdl.hooks[i](e);
    }
    return quit;
}

// Draws the texture into the window and presents it; with the vertical
// blank wait on, the renderer waits for the refresh.
void render_texture() {
    SDL_RenderClear(g_sdl.renderer);
    SDL_RenderCopy(g_sdl.renderer, g_sdl.texture, nullptr, &g_sdl.dest);
    SDL_RenderPresent(g_sdl.renderer);
}

int sdl_present(const uint32_t* pixels, int width, int height, int pitch) {
    (void)width;
    (void)height;
    if (!g_sdl.renderer) return g_sdl.window ? present_to_window(pixels, pitch) : -1;
    if (!g_sdl.texture) return -1;
    SDL_UpdateTexture(g_sdl.texture, nullptr, pixels, pitch * 4);
    render_texture();
    return 0;
}

// Only a renderer waits for the display; the window's own pixels are shown
// at once and the media layer keeps the refreshes' time.
int sdl_waits_for_refresh() { return g_sdl.renderer && g_sdl.vsync ? 1 : 0; }

int sdl_present_again() {
    if (!g_sdl.renderer || !g_sdl.texture) return -1;
    render_texture();
    return 0;
}

int sdl_message_box(const char* text, const char* caption, int buttons) {
    SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
         MB_ANSWER_OK, "OK"}};
    SDL_MessageBoxButtonData yes_no[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, MB_ANSWER_YES, "はい"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MB_ANSWER_NO, "いいえ"}};
    SDL_MessageBoxButtonData yes_no_cancel[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, MB_ANSWER_YES, "はい"},
        {0, MB_ANSWER_NO, "いいえ"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MB_ANSWER_CANCEL, "キャンセル"}};
    SDL_MessageBoxData data{};
    data.flags = buttons == MB_BUTTONS_OK ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    data.window = g_sdl.window;
    data.title = caption;
    data.message = text;
    if (buttons == MB_BUTTONS_OK) {
        data.numbuttons = 1;
        data.buttons = ok;
    } else if (buttons == MB_BUTTONS_YES_NO) {
        data.numbuttons = 2;
        data.buttons = yes_no;
    } else {
        data.numbuttons = 3;
        data.buttons = yes_no_cancel;
    }
    int answer = -1;
    // The box opens its own display connection, which a busy display can
    // refuse for a moment: try a few times before giving up.
    int attempt = 0;
    while (SDL_ShowMessageBox(&data, &answer) != 0) {
        if (++attempt == 3) {
            std::fprintf(stderr, "tolvarn: cannot show a message box: %s\n", SDL_GetError());
            return -1;
        }
        SDL_Delay(200);
    }
    // Closing the box without a button counts as its escape answer.
    if (answer < 0)
        answer = buttons == MB_BUTTONS_OK ? MB_ANSWER_OK
               : buttons == MB_BUTTONS_YES_NO ? MB_ANSWER_NO
                                              : MB_ANSWER_CANCEL;
    return answer;
}

uint32_t sdl_clock() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void sdl_local_time(DateTime* out) {
    time_t now = time(nullptr);
    tm t{};
    localtime_r(&now, &t);
    *out = DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

void sdl_sleep(int ms) {
    if (ms <= 0) return;
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

int sdl_desktop_size(int* width, int* height) {
    if (!init_video()) return -1;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return -1;
    *width = mode.w;
    *height = mode.h;
    return 0;
}

int sdl_refresh_rate() {
    SDL_DisplayMode mode;
    int index = g_sdl.window ? SDL_GetWindowDisplayIndex(g_sdl.window) : 0;
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0 || mode.refresh_rate <= 0)
        return 60;
    return mode.refresh_rate;
}

void sdl_set_caption(const char* utf8) {
    if (!g_sdl.window) return;
    SDL_SetWindowTitle(g_sdl.window, utf8);
    SdlWriteX11WindowName(g_sdl.window, utf8);
}

void sdl_set_cursor_visible(int visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void sdl_set_vsync(int on) {
    g_sdl.vsync = on ? 1 : 0;
    if (g_sdl.renderer) SDL_RenderSetVSync(g_sdl.renderer, g_sdl.vsync);
}

}  // namespace

const PlatformVideo g_sdl_video = {
    "sdl2",          sdl_open,       sdl_close,      sdl_pump,        sdl_present,
    sdl_waits_for_refresh, sdl_present_again,
    sdl_message_box, sdl_clock,      sdl_local_time, sdl_sleep,       sdl_desktop_size,
    sdl_refresh_rate, sdl_set_caption, sdl_set_cursor_visible, sdl_set_vsync,
};

bool SdlAddEventHook(SdlEventHook hook) {
    if (g_sdl.hook_count >= 8) return false;
    g_sdl.hooks[g_sdl.hook_count++] = hook;
    return true;
}

SDL_Window* SdlMainWindow() { return g_sdl.window; }
void SdlKeepSoftwareRenderer(bool keep) { g_sdl.keep_software_renderer = keep; }
bool SdlUsesRenderer() { return g_sdl.renderer != nullptr; }
SDL_Rect SdlScreenRect() { return g_sdl.dest; }
