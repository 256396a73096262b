/** @file screen.cpp
 * The screen size, the visible rectangle, black and white, and the loading
 * progress hook.
 */
#include "world/screen.h"

int g_black = 0;
int g_white = 0;

namespace {

struct ScreenState {
    int width = 640;
    int height = 480;
    // Corners x1, y1, x2, y2 of the visible rectangle. These are kept only until the first
    // update_objects replaces them with the camera position widened by the screen size.
    int visible[4] = {-64, -64, 640 + 64, 480 + 200};
    LoadProgressHook progress = nullptr;
};
ScreenState g_screen;

}  // namespace

void screen_size(int* width, int* height) {
    if (width) *width = g_screen.width;
    if (height) *height = g_screen.height;
}

void set_screen_size(int width, int height) {
    g_screen.width = width;
    g_screen.height = height;
}

void set_visible_rect(int x1, int y1, int x2, int y2) {
    g_screen.visible[0] = x1;
    g_screen.visible[1] = y1;
    g_screen.visible[2] = x2;
    g_screen.visible[3] = y2;
}

bool is_off_screen(int x, int y) {
    const int* v = g_screen.visible;
    // The edges count as on screen. With the default rectangle, x = 704 is on screen and x = 705
    // is off.
    return x < v[0] || x > v[2] || y < v[1] || y > v[3];
}

// Passing nullptr removes the hook, so load_progress does nothing afterwards.
void set_load_progress_hook(LoadProgressHook hook) { g_screen.progress = hook; }

void load_progress() {
    if (g_screen.progress) g_screen.progress();
}
