/** @file object_draw.cpp
 * The default sprite drawer, the camera and screen shake, the lit colour
 * and the wave helpers.
 */
#include "render/object_draw.h"

#include <cmath>
#include <cstdint>

#include "actors/actor.h"
#include "render/draw_queue.h"
#include "render/sprite_table.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/object_update.h"

namespace {

// Pi as the game's single-precision conversions see it.
constexpr float kPi = 3.1415927f;
constexpr int kFlagDepthSorted = 0x8000;

float wave_angle(int a, int d) { return static_cast<float>(a) * kPi / static_cast<float>(d); }

// a x m remainder d, with a x m wrapping as a 32-bit product and the
// remainder taking the sign of the product.
int wrapped_remainder(int a, uint32_t m, int d) {
    return static_cast<int>(static_cast<uint32_t>(a) * m) % d;
}

}  // namespace

int wave_sin(int a, int d, int m) {
    return truncate_to_int(std::sin(wave_angle(a, d)) * static_cast<float>(m));
}

int wave_cos(int a, int d, int m) {
    return truncate_to_int(std::cos(wave_angle(a, d)) * static_cast<float>(m));
}

void shake_offset(int* sx, int* sy) {
    *sx = 0;
    *sy = 0;
    if (sys_get(SYS_SHAKE) <= 0) return;
    int g = sys_get(SYS_FRAME_COUNTER);
    *sx = wrapped_remainder(g, 13, 7) - 3;
    *sy = wrapped_remainder(g, 9, 5) - 2;
}

void to_screen(int* x, int* y) {
    int sx, sy;
    shake_offset(&sx, &sy);
    *x = *x - g_draw_camera.x + sx;
    *y = *y - g_draw_camera.y + sy;
}

void to_screen_with_depth(int* x, int* y, int* z) {
    to_screen(x, y);
    *z -= g_draw_camera.y;
}

int lit_colour(int* x) {
    int c = colour_add(sys_get(SYS_AMBIENT), 96, 96, 96);
    if (cur_get(AP_HIT_FLASH) > 0) {
        int age = cur_get(P_AGE);
        if (age % 8 < 4) c = kHitFlashColour;
        *x += wrapped_remainder(age, 5, 3) - 1;
    }
    return c;
}

int draw_default() {
    int x = cur_get(P_X), y = cur_get(P_Y), z = cur_get(P_Z);
    int flags = cur_get(P_FLAGS);
    if (!(flags & static_cast<int>(kFlagScreenFixed))) to_screen_with_depth(&x, &y, &z);
    int layer = cur_get(P_LAYER);
    int sprite = static_cast<int>(static_cast<uint32_t>(cur_get(P_SPRITE)) & kSpriteWordBits);
    int scale = cur_get(P_SCALE), angle = cur_get(P_ROTATION);
    int e = (flags & kFlagDepthSorted) ? queue_sprite_scaled_sorted(x, y, layer, sprite, z, scale, angle)
                                       : queue_sprite_scaled(x, y, layer, sprite, scale, angle);
    set_entry_colour(e, cur_get(P_COLOUR));
    return e;
}

void draw_object(int sprite) {
    if (sprite >= 1 && sprite < kDrawKindCount) {
        if (g_kind_table[kDrawKindFirst + sprite]) g_kind_table[kDrawKindFirst + sprite](current_object());
    } else {
        draw_default();
    }
}
