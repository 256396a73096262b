/** @file window_panel.cpp
 * The window panel: the framed scene of the tally, title and menu screens,
 * with its background, ground, hills, opening window frame and clouds.
 */
#include <algorithm>

#include "data/sheet_tables.h"
#include "render/draw_queue.h"
#include "render/hud.h"
#include "render/object_draw.h"
#include "world/screen.h"

namespace {

constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 360;
constexpr int kOpenFrames = 30;   // the window is fully open from frame 30 on
constexpr int kContentLayer = 21;  // also the clip region of the content
constexpr int kGroundColour = 0x104030FF;
constexpr int kPictureColour = static_cast<int>(0xFFFFFF80u);
constexpr int kCloudColour = static_cast<int>(0x8080A0FFu);

// One stretched edge piece from (x1, y1) to (x2, y2); a second corner left
// of or above the first draws the piece mirrored.
void edge(int sprite, int x1, int y1, int x2, int y2) {
    make_entry_stretched(queue_sprite(x1, y1, kHudLayer, sprite), x2, y2);
}

}  // namespace

void draw_window_frame(int x, int y, int width, int height) {
    queue_sprite_scaled(x + width / 2, y - 63, kHudLayer, SPR_FRAME_TITLE, 1000, 0);
    // The corner piece, turned a quarter further at each corner clockwise.
    queue_sprite_scaled(x, y, kHudLayer, SPR_FRAME_CORNER, 1000, 0);
    queue_sprite_scaled(x + width, y, kHudLayer, SPR_FRAME_CORNER, 1000, 54000);
    queue_sprite_scaled(x + width, y + height, kHudLayer, SPR_FRAME_CORNER, 1000, 108000);
    queue_sprite_scaled(x, y + height, kHudLayer, SPR_FRAME_CORNER, 1000, 162000);
    edge(SPR_FRAME_TOP, x + 32, y - 32, x + width - 32, y + 32);                    // top
    edge(SPR_FRAME_TOP, x + width - 32, y + height + 32, x + 32, y + height - 32);  // bottom
    edge(SPR_FRAME_SIDE, x - 32, y + 32, x + 32, y + height - 32);                   // left
    edge(SPR_FRAME_SIDE, x + width + 32, y + height - 32, x + width - 32, y + 32);   // right
    queue_sprite(x, y, 20, SPR_WINDOW_BACKGROUND);
}

void draw_cloud_rows(int t, int y) {
    int w, h;
    screen_size(&w, &h);
    int p = t;
    int c = kCloudColour;
    const int left = w / 2 - (w / 192) * 96;
    int n = 0;
    for (int row = y + h / 4; row < h + 96; row += 80) {
        for (int x = (n % 2 == 0) ? left - 96 : left; x < w + 96; x += 192) {
            int e = queue_sprite_sorted(x + wave_sin(p, 64, 8), row + wave_cos(p, 48, 8), 26, SPR_CLOUD, row);
            set_entry_colour(e, c);
            p += 23;
        }
        c = colour_add(c, 16, 16, 16);
        ++n;
    }
}

void draw_window_scene(int mode, int t) {
    int w, h;
    screen_size(&w, &h);
    // Frames before the scene opened count as its first frame, so the
    // opening window never grows beyond its size at frame 0.
    t = std::max(t, 0);

    int x0 = w / 2;
    while (x0 >= -511) x0 -= 1024;
    for (int x = x0; x < w + 512; x += 1024) queue_sprite_scaled(x, h / 4 - 136, 0, SPR_BACKGROUND, 1000, 0);

    const int cy = h / 4 - 96;
    set_entry_colour(queue_rectangle(0, cy + 240, w, h, 0, 1), kGroundColour);
    for (int x = 0; x < w + 48; x += 96) {
        int f = (x / 96) & 1;
        int v = 128 + 64 * f;
        int e = queue_sprite_scaled(x, cy + 440, 13 + f, SPR_HILL, 2000 + 1000 * f, 0);
        set_entry_colour(e, colour_add(0x000000FF, v, v, v));
    }

    const int s = t >= kOpenFrames ? 0 : 32 * (kOpenFrames - t);
    const int cx = w / 2 - kWindowWidth / 2;
    draw_window_frame(cx - s, cy - s, kWindowWidth + 2 * s, kWindowHeight + 2 * s);
    set_clip_region(kContentLayer, cx - s, cy - s, cx + 3 * s + kWindowWidth, cy + 3 * s + kWindowHeight);
    if (mode == 1)
        queue_curtain(cx - s, cy - s, cx + 2 * s + kWindowWidth, cy + 2 * s + kWindowHeight, kContentLayer, -1);
    else
        set_entry_colour(queue_sprite_scaled(cx + 280, cy + 180, kContentLayer, SPR_WINDOW_PICTURE, 1000, 0), kPictureColour);

    draw_cloud_rows(t, t >= kOpenFrames ? 360 : 1320 - 32 * t);
}
