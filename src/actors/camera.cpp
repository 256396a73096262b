/** @file camera.cpp
 * The camera: the world position of the screen's top-left corner, kept on
 * the map and following a point.
 */
#include "actors/player.h"

#include "stage/map.h"
#include "world/object_table.h"
#include "world/screen.h"

namespace {

constexpr int kCell = 32;

// One axis: screen extent, map extent in cells, the camera property.
void follow(int v, int steps, int screen, int cells, int prop) {
    const int limit = kCell * cells - screen - kCell;
    // A map no wider than the screen is centred and stays still.
    if (kCell * limit < screen) {
        sys_set(prop, limit / 2);
        return;
    }
    int target = v - screen / 2;
    if (target > limit) target = limit;
    if (target < 0) target = 0;
    if (steps < 1) {
        sys_set(prop, target);
        return;
    }
    int camera = sys_get(prop);
    for (int i = 0; i < steps && camera != target; ++i) camera += camera < target ? 1 : -1;
    sys_set(prop, camera);
}

}  // namespace

void camera_follow_x(int x, int steps) {
    int w, h, mw, mh;
    screen_size(&w, &h);
    map_size(&mw, &mh);
    follow(x, steps, w, mw, SYS_CAMERA_X);
}

void camera_follow_y(int y, int steps) {
    int w, h, mw, mh;
    screen_size(&w, &h);
    map_size(&mw, &mh);
    follow(y, steps, h, mh, SYS_CAMERA_Y);
}
