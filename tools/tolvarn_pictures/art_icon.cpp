/** @file art_icon.cpp
 * The game's desktop icon at any size: the window icon's design, a ribbed
 * pumpkin with its stem under a crescent moon, painted with the builder's
 * shaded shapes and outline.
 */
#include <algorithm>
#include <cmath>

#include "pictures.h"

namespace pictures {

namespace {
constexpr uint32_t kIconPumpkin = 0xf08010, kIconStem = 0x2a7a20;
}  // namespace

void draw_icon(const Pen& p) {
    // Laid out on the window icon's 32-pixel grid, scaled to the pen.
    const float s = std::min(p.w, p.h) / 32.0f;
    const float cx = 16 * s, cy = 19.5f * s, rx = 12.6f * s, ry = 10 * s;
    const Ramp body = ramp(kIconPumpkin);
    shaded(p, cx, cy, rx, ry, body);
    // Four furrows bowing out from the stem to the base.
    const float furrow = std::max(1.0f, 0.7f * s);
    for (float k : {-0.7f, -0.3f, 0.3f, 0.7f})
        for (int y = int(cy - ry); y < int(cy + ry); ++y) {
            float t = (y + 0.5f - cy) / ry;
            if (std::fabs(t) > 0.9f) continue;
            float x = cx + k * rx * std::sqrt(1 - t * t);
            line(p, x, float(y), x, y + 1.0f, furrow, body.dark);
        }
    // The stem, leaning a little towards the moon.
    const Ramp stem = ramp(kIconStem);
    line(p, 15.5f * s, 10.5f * s, 17 * s, 5.5f * s, std::max(1.0f, 2.6f * s), stem.mid);
    line(p, 15.2f * s, 10.5f * s, 16.4f * s, 6 * s, std::max(1.0f, 0.8f * s), stem.light);
    // The crescent: a full moon with a disc of sky taken out of it.
    shaded(p, 25 * s, 7 * s, 4.4f * s, 4.4f * s, Ramp{0xd8c070, 0xf0dc90, pal::kMoon, 0xfffae0});
    disc(p, 28 * s, 5 * s, 3.9f * s, 3.9f * s, kKey);
    // A heavier outline on the larger sizes, so it reads at every scale.
    for (int i = 0, n = std::max(1, int(s / 1.5f)); i < n; ++i) outline(p);
}

}  // namespace pictures
