/** @file art_scenes.cpp
 * The big pictures: the title background (a whole sheet), the title picture
 * and logo, and the loading picture.
 */
#include <algorithm>
#include <cmath>

#include "pictures.h"
#include "text.h"

namespace pictures {

namespace {

constexpr float kPi = 3.14159265f;

// Ridge height of a layer of hills at x, periodic over `period` pixels so
// the picture tiles side by side.
float ridge(float x, int period, int seed) {
    float a = 2 * kPi * x / period;
    return std::sin(a * 2 + seed) * 0.5f + std::sin(a * 5 + seed * 2.3f) * 0.3f + std::sin(a * 11 + seed) * 0.2f;
}

void moon_disc(const Pen& p, float cx, float cy, float r) {
    for (int y = int(cy - r * 1.6f); y < cy + r * 1.6f; ++y)
        for (int x = int(cx - r * 1.6f); x < cx + r * 1.6f; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            if (d > 1 && d < 1.6f && bayer(x, y) < (1.6f - d) * 0.5f) p.put(x, y, mix(p.get(x, y), 0xfff0c0, 0.35f));
        }
    shaded(p, cx, cy, r, r, Ramp{0xd8c070, 0xf0dc90, pal::kMoon, 0xfffae0});
    disc(p, cx - r * 0.3f, cy + r * 0.2f, r * 0.18f, r * 0.15f, 0xd8c070);
    disc(p, cx + r * 0.35f, cy - r * 0.3f, r * 0.12f, r * 0.1f, 0xd8c070);
}

}  // namespace

void draw_night_scene(const Pen& p, int seed, bool moon) {
    const int horizon = p.h * 3 / 4;
    gradient(p, 0, 0, p.w, horizon, 0x0a0c30, 0x3a3a80);
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < p.w; ++x) {
            float h = hash01(x, y, seed);
            if (h > 0.9975f) p.put(x, y, h > 0.9993f ? 0xffffff : 0xa0a8e0);
        }
    if (moon) moon_disc(p, p.w * 0.75f, p.h * 0.22f, p.h * 0.1f);
    static const uint32_t kLayers[3] = {0x2a2a60, 0x1a3a48, 0x123024};
    for (int layer = 0; layer < 3; ++layer) {
        float base = horizon - p.h * 0.12f + layer * p.h * 0.08f;
        for (int x = 0; x < p.w; ++x) {
            int top = int(base - (ridge(float(x), p.w, seed + layer) * 0.5f + 0.5f) * p.h * (0.12f - layer * 0.03f));
            for (int y = std::max(top, 0); y < p.h; ++y)
                p.put(x, y, y == top ? shade(kLayers[layer], 1.4f) : kLayers[layer]);
        }
    }
}

void draw_title_background(const Pen& p) {
    // The title shows this sheet centred a quarter of the screen down less
    // 136 pixels, and covers it from row 792 down with its ground colour:
    // the band that shows on any screen lies between rows 380 and 792.
    constexpr int kGroundRow = 792;
    gradient(p, 0, 0, p.w, kGroundRow, 0x05071a, 0x3a3a80);
    for (int y = 0; y < kGroundRow; ++y)
        for (int x = 0; x < p.w; ++x) {
            float h = hash01(x, y, 3);
            if (h > 0.9975f) p.put(x, y, h > 0.9993f ? 0xffffff : 0xa0a8e0);
        }
    moon_disc(p, p.w * 0.74f, 590, 46);
    static const uint32_t kLayers[2] = {0x2a2a60, 0x1a3a48};
    for (int layer = 0; layer < 2; ++layer) {
        float base = kGroundRow - 40 + layer * 40;
        for (int x = 0; x < p.w; ++x) {
            int top = int(base - (ridge(float(x), p.w, 3 + layer) * 0.5f + 0.5f) * (90 - layer * 40));
            for (int y = std::max(top, 0); y < kGroundRow; ++y)
                p.put(x, y, y == top ? shade(kLayers[layer], 1.4f) : kLayers[layer]);
        }
    }
    rect(p, 0, kGroundRow, p.w, p.h - kGroundRow, 0x104030);
    // Distant glowing windows of the leaf village.
    for (int i = 0; i < 12; ++i) {
        int x = int(hash01(i, 1, 5) * p.w), y = kGroundRow - 6 - int(hash01(i, 2, 5) * 20);
        rect(p, x, y, 2, 2, 0xffd060);
    }
}

void draw_title_picture(const Pen& p) {
    draw_night_scene(p, 11, false);
    // The moon clock standing on the hill.
    const float cx = p.w * 0.5f, cy = p.h * 0.36f, r = p.h * 0.2f;
    rect(p, int(cx - 5), int(cy + r), 10, int(p.h * 0.3f), 0x5a4a70);
    disc(p, cx, cy, r + 4, r + 4, pal::kGold);
    shaded(p, cx, cy, r, r, Ramp{0xd8c070, 0xf0dc90, pal::kMoon, 0xfffae0});
    for (int i = 0; i < 12; ++i) {
        float a = i * kPi / 6;
        disc(p, cx + std::sin(a) * (r - 8), cy - std::cos(a) * (r - 8), 2.5f, 2.5f, pal::kBark);
    }
    line(p, cx, cy, cx + r * 0.5f, cy - r * 0.3f, 4, 0x802020);
    line(p, cx, cy, cx - r * 0.1f, cy - r * 0.75f, 2, kInk);
    disc(p, cx, cy, 4, 4, kInk);
    // Friends and foes gathered round.
    const float ground = p.h * 0.93f;
    draw_leaf_person(p, p.w * 0.18f, ground, 90, pal::kLeaf);
    draw_leaf_person(p, p.w * 0.32f, ground - 20, 70, 0xe08a28);
    draw_pumpkin(p, p.w * 0.72f, ground - 30, 34, pal::kPumpkin, -0.3f, 1);
    draw_pumpkin(p, p.w * 0.87f, ground - 20, 24, 0x9060c0, -0.5f, 0.8f);
    outline(p);
}

void draw_logo(const Pen& p) {
    Mask title = scale_mask(text_mask("TOLVARN", 48, true), 2, 2);
    int tx = (p.w - title.w) / 2, ty = 40;
    // A crescent moon behind the letters.
    disc(p, p.w * 0.5f, ty + title.h / 2.0f, title.h * 1.1f, title.h * 1.1f, 0xf0dc90);
    disc(p, p.w * 0.5f + title.h * 0.45f, ty + title.h / 2.0f - title.h * 0.3f, title.h * 1.05f, title.h * 1.05f,
         kKey);
    stamp(p, title, tx + 4, ty + 5, 0x201838, 0x201838, 0x201838, 2);  // drop shadow
    stamp(p, title, tx, ty, 0xb8ff70, 0x208040, kInk, 3);
    Mask sub = text_mask("\xe3\x83\x88\xe3\x83\xab\xe3\x83\xb4\xe3\x82\xa1\xe3\x83\xbc\xe3\x83\xb3", 32, true);
    stamp(p, sub, (p.w - sub.w) / 2, ty + title.h + 22, 0xfff8d0, 0xf0a030, kInk, 2);
    // Leaves at both ends of the name.
    for (int s = -1; s <= 1; s += 2) {
        float x = p.w / 2.0f + s * (title.w / 2.0f + 24);
        float y = ty + title.h / 2.0f;
        triangle(p, x - 14, y + 10, x + 14, y - 10, x + s * 4, y + 14, pal::kLeaf);
        triangle(p, x - 14, y + 10, x + 14, y - 10, x - s * 4, y - 14, pal::kLeafLight);
    }
}

void draw_loading_picture(const Pen& p) {
    fill(p, 0xffffff);
    Pen card = cell(*p.canvas, p.x0 + 8, p.y0 + 8, p.w - 16, p.h - 16);
    draw_night_scene(card, 21, true);
    draw_leaf_person(card, card.w * 0.2f, card.h * 0.95f, 80, pal::kLeaf);
    draw_pumpkin(card, card.w * 0.8f, card.h * 0.82f, 26, pal::kPumpkin, -0.4f, 1);
    Mask title = text_mask("TOLVARN", 40, true);
    stamp(card, title, (card.w - title.w) / 2, card.h / 2 - title.h, 0xb8ff70, 0x208040, kInk, 2);
    // Rounded corners on the white.
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if ((5 - x) * (5 - x) + (5 - y) * (5 - y) > 25)
                    card.put(k % 2 ? card.w - 1 - x : x, k / 2 ? card.h - 1 - y : y, 0xffffff);
}

}  // namespace pictures
