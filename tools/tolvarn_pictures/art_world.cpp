/** @file art_world.cpp
 * The map: 464 floor and wall tiles (with the four frames of the animated
 * ones), decorations (trees, rocks, flowers, houses, fences), the wall-edge
 * overlays, shadows and markers, and the fog texture.
 */
#include <algorithm>
#include <cmath>

#include "pictures.h"

namespace pictures {

namespace {

constexpr float kPi = 3.14159265f;

// Ground with speckles: base colour, speckle colour, density.
void ground(const Pen& p, int g, uint32_t base, uint32_t speck, float density) {
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            // One noise per material, so neighbouring tiles of it meet
            // without a seam; the specks vary per tile.
            float n = tile_noise(float(x), float(y), 32, int(base & 0xffff));
            uint32_t c = mix(shade(base, 0.92f), shade(base, 1.08f), n + (bayer(x, y) - 0.5f) * 0.3f);
            if (hash01(x, y, g * 7 + 1) < density) c = speck;
            p.put(x, y, c);
        }
}

void grass_tufts(const Pen& p, int seed, uint32_t c) {
    for (int i = 0; i < 4; ++i) {
        int x = 3 + int(hash01(i, seed, 3) * 26), y = 5 + int(hash01(i, seed, 4) * 24);
        p.put(x, y, c);
        p.put(x - 1, y - 1, c);
        p.put(x + 1, y - 1, c);
        p.put(x, y - 2, c);
    }
}

void bricks(const Pen& p, uint32_t base, uint32_t mortar, int seed) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int row = y / 8, off = row % 2 * 8;
            bool joint = y % 8 == 7 || (x + off) % 16 == 15;
            float n = hash01((x + off) / 16, row, seed);
            p.put(x, y, joint ? mortar : mix(shade(base, 0.9f), shade(base, 1.1f), n + bayer(x, y) * 0.2f));
        }
}

void water(const Pen& p, int g, int frame, uint32_t deep, uint32_t light) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float w = std::sin((x + frame * 8) * kPi / 16 + std::sin(y * kPi / 8) * 1.5f) * 0.5f + 0.5f;
            float n = tile_noise(float(x + frame * 8), float(y), 32, g);
            uint32_t c = mix(deep, light, w * 0.5f + n * 0.3f + (bayer(x, y) - 0.5f) * 0.25f);
            if (w > 0.93f && (y + frame) % 8 < 2) c = 0xe8f8ff;
            p.put(x, y, c);
        }
}

}  // namespace

// Tile rows: 0..15 grass, 16..31 flowery grass, 32..47 paths, 48..63 sand,
// 64..79 stone paving, 80..95 wooden floors, 96..111 brick wall tops,
// 112..127 wall faces, 128..135 cave floor, 136..139 the rock face under
// a floating ground's edge, 140..143 open sky (see-through), 144..159
// snow, 160..175 patterned floors, 176..191 bridges and plates; animated
// 192..207 water, 208..223 shore, 224..239 swamp, 240..255 moon tiles,
// with frames 1..3 at +64, +128, +192; 448..463 dug and scorched floors.
static void tile(const Pen& p, int g) {
    int frame = 0;
    if (g >= 256 && g < 448) {
        frame = (g - 192) / 64;
        g -= 64 * frame;
    }
    const int v = g % 16;
    if (g < 16) {
        ground(p, g, 0x4a9a3a, 0x5ab04a, 0.04f + v * 0.005f);
        grass_tufts(p, g, 0x2f7a30);
    } else if (g < 32) {
        ground(p, g, 0x4a9a3a, 0x5ab04a, 0.05f);
        static const uint32_t kPetal[4] = {0xf8f0f0, 0xf8d040, 0xe06080, 0x80a0ff};
        for (int i = 0; i < 3 + v % 3; ++i) {
            int x = 3 + int(hash01(i, g, 5) * 26), y = 3 + int(hash01(i, g, 6) * 26);
            uint32_t c = kPetal[(i + v) % 4];
            p.put(x - 1, y, c);
            p.put(x + 1, y, c);
            p.put(x, y - 1, c);
            p.put(x, y + 1, c);
            p.put(x, y, 0xf8e060);
        }
    } else if (g < 48) {  // dirt paths; low bits put grass on the edges
        ground(p, g, 0xb08a58, 0x8a6a40, 0.06f);
        // Grass creeping over the edges the low bits name, raggedly.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                int reach = 2 + int(hash01(x + y, v, 13) * 3);
                bool grass = ((v & 1) && y < reach) || ((v & 2) && y >= 32 - reach) || ((v & 4) && x < reach) ||
                             ((v & 8) && x >= 32 - reach);
                if (grass) p.put(x, y, bayer(x, y) < 0.3f ? 0x5ab04a : 0x4a9a3a);
            }
    } else if (g < 64) {
        ground(p, g, 0xe8d090, 0xc8a868, 0.05f);
        if (v % 4 == 1) disc(p, 10 + v, 20, 3, 2, 0xf8f0e0);  // shell
    } else if (g < 80) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                bool joint = x % 16 == 0 || y % 16 == 0;
                float n = hash01(x / 16 + v, y / 16, 11);
                p.put(x, y, joint ? 0x5a5a70 : mix(0x9a9ab0, 0xb8b8c8, n + bayer(x, y) * 0.3f - 0.15f));
            }
    } else if (g < 96) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                bool joint = y % 8 == 0 || (x + (y / 8) * 11 + v * 3) % 32 == 0;
                float n = tile_noise(float(x), float(y) * 0.2f, 32, g);
                p.put(x, y, joint ? 0x5a3a20 : mix(0xa06a3a, 0xc08a50, n + bayer(x, y) * 0.2f));
            }
    } else if (g < 112) {
        bricks(p, v % 2 ? 0x8a8aa0 : 0xa06050, 0x403848, g);
        rect(p, 0, 0, 32, 2, 0xd0d0e0);
    } else if (g < 128) {  // wall faces: darker, with a ledge
        bricks(p, v % 2 ? 0x5a5a70 : 0x703a30, 0x282030, g);
        gradient(p, 0, 24, 32, 8, 0x303040, 0x181820);
    } else if (g < 136) {
        ground(p, g, 0x4a4058, 0x302840, 0.08f);
        if (v % 5 == 0) disc(p, 20, 12, 2, 1.5f, 0x80f0ff);  // glowing crystal bit
    } else if (g < 140) {  // the rock face under the edge of a floating ground, hanging over the sky
        for (int x = 0; x < 32; ++x) {
            // A ragged lower edge, in points that neighbouring tiles continue.
            const int depth = 12 + int(hash01(x / 4 + v * 8, 0, 17) * 10) - std::abs(x % 8 - 4);
            for (int y = 0; y < depth; ++y) {
                const float n = tile_noise(float(x), float(y) * 0.5f, 32, 137);
                uint32_t c = mix(0x6a5a78, 0x3a3048, float(y) / float(depth) + (n - 0.5f) * 0.4f);
                if (y < 2) c = y == 0 ? 0xe8f0ff : 0xb8c8e8;  // the snow on the lip
                else if ((y + x / 11) % 6 == 0) c = shade(c, 0.8f);  // strata
                if (y == depth - 1) c = 0x282030;
                p.put(x, y, c);
            }
            if (hash01(x, v, 19) < 0.08f)  // a root hanging below
                for (int y = depth; y < depth + 6; ++y) p.put(x, y, 0x3a2a20);
        }
    } else if (g < 144) {
        // The open sky: see-through, so the sky layer drawn under the map
        // shows here.
    } else if (g < 160) {
        ground(p, g, 0xe8f0ff, 0xb8c8e8, 0.05f);
    } else if (g < 176) {  // patterned floors: checks and diamonds
        static const uint32_t kA[4] = {0x8a3a4a, 0x3a4a8a, 0x3a7a5a, 0x8a6a2a};
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                bool check = v < 8 ? ((x / 8 + y / 8) % 2) : (std::abs(x - 16) + std::abs(y - 16) < 12);
                p.put(x, y, check ? kA[v % 4] : shade(kA[v % 4], 1.4f));
            }
    } else if (g < 192) {
        if (v < 8) {  // wooden bridge over water
            water(p, 200, 0, 0x2050a0, 0x60a0e0);
            for (int y = 2; y < 30; y += 6) rect(p, 0, y, 32, 5, y % 12 ? 0xa06a3a : 0xb88050);
            rect(p, 0, 0, 32, 2, 0x5a3a20);
            rect(p, 0, 30, 32, 2, 0x5a3a20);
        } else {  // metal plate with rivets
            fill(p, 0x7a8298);
            rect(p, 0, 0, 32, 1, 0xc0c8d8);
            for (int i = 0; i < 4; ++i) disc(p, 4 + (i % 2) * 24, 4 + (i / 2) * 24, 1.5f, 1.5f, 0xd8e0f0);
        }
    } else if (g < 208) {
        water(p, g, frame, 0x1a4090, 0x5aa0e8);
    } else if (g < 224) {  // shore: sand above, waves below
        water(p, g, frame, 0x2a60b0, 0x70c0f0);
        for (int x = 0; x < 32; ++x) {
            int edge = 10 + int(std::sin((x + frame * 8) * kPi / 8) * 2);
            for (int y = 0; y < edge; ++y) p.put(x, y, y == edge - 1 ? 0xf8f8ff : 0xe8d090);
        }
    } else if (g < 240) {
        water(p, g, frame, 0x2a4a28, 0x6a8a3a);
        if ((v + frame) % 3 == 0) disc(p, 8 + frame * 4, 20, 2, 2, 0x9ab060);  // bubble
    } else if (g < 256) {  // glowing moon floor
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                float d = std::hypot(x - 15.5f, y - 15.5f) / 22;
                float pulse = 0.5f + 0.5f * std::sin(frame * kPi / 2 + d * 6);
                p.put(x, y, mix(0x302860, 0xa0a0ff, pulse * (1 - d) + bayer(x, y) * 0.2f));
            }
        disc(p, 16, 16, 4, 4, 0xfff0a8);
    } else {  // 448..463: dug and scorched floors
        ground(p, g, v < 8 ? 0x6a4a30 : 0x3a3030, 0x2a2020, 0.1f);
        disc(p, 16, 16, 8 + v % 4, 6 + v % 3, v < 8 ? 0x4a3020 : 0x201818);
    }
}

namespace {

// Map decorations, chosen by sprite id so every one shows a thing.
void tree(const Pen& p, int kind) {
    const float cx = p.w / 2.0f;
    rect(p, int(cx - 3), p.h - 22, 6, 20, pal::kBark);
    rect(p, int(cx - 3), p.h - 22, 2, 20, 0x5a3418);
    if (kind == 0) {  // round tree
        shaded(p, cx, p.h - 38.0f, 14, 14, ramp(pal::kLeaf));
    } else if (kind == 1) {  // pine
        for (int i = 0; i < 3; ++i)
            triangle(p, cx - 14 + i * 2, p.h - 18.0f - i * 12, cx + 14 - i * 2, p.h - 18.0f - i * 12, cx,
                     p.h - 38.0f - i * 12, i % 2 ? pal::kLeafDark : 0x2a7a40);
    } else if (kind == 2) {  // autumn tree
        shaded(p, cx, p.h - 38.0f, 14, 13, ramp(0xe08a28));
    } else {  // moon tree with glowing fruit
        shaded(p, cx, p.h - 38.0f, 14, 14, ramp(0x3a6a8a));
        for (int i = 0; i < 3; ++i) disc(p, cx - 6 + i * 6, p.h - 40.0f + (i % 2) * 6, 2, 2, pal::kMoon);
    }
    outline(p);
}

void small_thing(const Pen& p, int kind, int tint) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    static const uint32_t kFlower[4] = {0xe84060, 0xf8d040, 0xf0f0f8, 0x8080f0};
    switch (kind) {
        case 0:  // rock
            shaded(p, cx, cy + 3, 12, 9, ramp(tint % 2 ? 0x8a8aa0 : 0xa09078));
            break;
        case 1:  // flower bed
            disc(p, cx, cy + 6, 12, 5, pal::kLeafDark);
            for (int i = 0; i < 5; ++i) {
                float x = cx - 9 + i * 4.5f, y = cy + 2 + (i % 2) * 4;
                line(p, x, y, x, y + 5, 1, pal::kLeaf);
                disc(p, x, y, 2.5f, 2.5f, kFlower[(i + tint) % 4]);
                p.put(int(x), int(y), 0xf8e060);
            }
            break;
        case 2:  // fence
            for (int i = 0; i < 3; ++i) rect(p, 3 + i * 11, int(cy - 8), 4, 18, 0xc89858);
            rect(p, 0, int(cy - 4), p.w, 3, 0xa07840);
            rect(p, 0, int(cy + 3), p.w, 3, 0xa07840);
            break;
        case 3:  // bush
            shaded(p, cx - 5, cy + 3, 8, 7, ramp(pal::kLeafDark));
            shaded(p, cx + 5, cy + 3, 8, 7, ramp(pal::kLeafDark));
            shaded(p, cx, cy - 2, 9, 8, ramp(pal::kLeaf));
            if (tint % 2) disc(p, cx + 3, cy - 3, 1.5f, 1.5f, 0xe03040);
            break;
        case 4:  // mushroom
            rect(p, int(cx - 3), int(cy), 6, 9, 0xf0e8d0);
            shaded(p, cx, cy, 11, 7, ramp(tint % 2 ? 0xd04040 : 0x9060c0));
            disc(p, cx - 4, cy - 2, 1.5f, 1.5f, 0xffffff);
            disc(p, cx + 4, cy - 3, 1.5f, 1.5f, 0xffffff);
            break;
        case 5:  // barrel
            shaded(p, cx, cy + 2, 10, 12, ramp(0x9a6a3a));
            rect(p, int(cx - 10), int(cy - 4), 20, 2, 0x505060);
            rect(p, int(cx - 10), int(cy + 7), 20, 2, 0x505060);
            break;
        case 6:  // signpost
            rect(p, int(cx - 1), int(cy - 4), 3, 16, pal::kBark);
            plate(p, int(cx - 11), int(cy - 10), 22, 10, 0xc89858);
            line(p, cx - 6, cy - 5, cx + 6, cy - 5, 1, 0x5a3418);
            break;
        default:  // crate
            rect(p, int(cx - 11), int(cy - 9), 22, 20, 0xb07a40);
            line(p, cx - 10, cy - 8, cx + 10, cy + 10, 2, 0x7a4a20);
            line(p, cx + 10, cy - 8, cx - 10, cy + 10, 2, 0x7a4a20);
            break;
    }
    outline(p);
}

void house(const Pen& p) {  // 64 x 64 and larger: a leaf-roofed cottage
    const float cx = p.w / 2.0f;
    const float base = p.h - 4.0f, wall = p.h * 0.45f, half = p.w * 0.38f;
    rect(p, int(cx - half), int(base - wall), int(2 * half), int(wall), 0xe8d8b0);
    rect(p, int(cx - half), int(base - 3), int(2 * half), 3, 0xa08860);
    triangle(p, cx - half - 6, base - wall + 2, cx + half + 6, base - wall + 2, cx, base - wall - p.h * 0.4f,
             pal::kLeafDark);
    triangle(p, cx - half - 2, base - wall, cx + half + 2, base - wall, cx, base - wall - p.h * 0.34f, pal::kLeaf);
    rect(p, int(cx - half * 0.2f), int(base - wall * 0.6f), int(half * 0.4f), int(wall * 0.6f), 0x7a4a2a);
    rect(p, int(cx + half * 0.4f), int(base - wall * 0.8f), int(half * 0.3f), int(half * 0.3f), 0xffe080);
    outline(p);
}

void hill(const Pen& p) {  // the wide grassy knoll, also the title's hills
    const float cx = p.w / 2.0f;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float dx = (x + 0.5f - cx) / (p.w / 2.0f - 2), dy = (p.h - 2 - y) / (p.h * 0.85f);
            if (dy < 0 || dy > 1 - dx * dx) continue;
            float l = 0.6f + 0.3f * (-dx) + (bayer(x, y) - 0.5f) * 0.25f - (dy > 0.8f - dx * dx ? -0.2f : 0);
            p.put(x, y, l > 0.75f ? pal::kLeafLight : l > 0.45f ? pal::kLeaf : pal::kLeafDark);
        }
    for (int i = 0; i < 6; ++i) {
        float x = p.w * (0.2f + 0.12f * i), y = p.h * (0.55f + 0.07f * (i % 3));
        shaded(p, x, y, 9, 7, ramp(pal::kLeafDark));
    }
    outline(p);
}

void core(const Pen& p) {  // 96 x 96: the boss core, a caged moon
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    disc(p, cx, cy + 30, 36, 10, 0x505870);
    shaded(p, cx, cy, 24, 24, ramp(0xc0c8ff));
    disc(p, cx - 6, cy - 4, 6, 6, 0xfff8d0);
    for (int i = 0; i < 6; ++i) {
        float a = i * kPi / 3;
        line(p, cx + std::cos(a) * 30, cy + std::sin(a) * 30, cx + std::cos(a) * 20, cy + std::sin(a) * 20, 3,
             pal::kGold);
    }
    ring(p, cx, cy, 32, 29, 0x8a7040);
    outline(p);
}

// Edge shading where a map meets the void: white, fading with a dither, to
// be tinted dark blue. dir 0..7: top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right; pattern 0..3 varies the fringe.
void edge_overlay(const Pen& p, int dir, int pattern) {
    static const int kDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1}, kDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float a = 0;
            if (kDx[dir]) a = std::max(a, kDx[dir] < 0 ? 1 - x / 16.0f : (x - 15) / 16.0f);
            if (kDy[dir]) a = std::max(a, kDy[dir] < 0 ? 1 - y / 16.0f : (y - 15) / 16.0f);
            a += (hash01(x, y, pattern) - 0.5f) * 0.2f;
            if (a > bayer(x, y)) p.put(x, y, 0xf0f0ff);
        }
}

void floor_tile(int g, const Pen& p) { tile(p, g); }

// Wall-edge overlays: 8 directions in 4 fringe patterns.
void edge_overlays(int n, const Pen& p) { edge_overlay(p, n % 8, n / 8); }

void cottage(int, const Pen& p) { house(p); }

void big_tree(int, const Pen& p) {
    const float cx = p.w / 2.0f;
    rect(p, int(cx - 5), p.h - 28, 10, 26, pal::kBark);
    shaded(p, cx, p.h - 40.0f, 28, 20, ramp(pal::kLeaf));
    outline(p);
}

void well(int, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    shaded(p, cx, cy + 10, 22, 14, ramp(0x8a8aa0));
    disc(p, cx, cy + 6, 16, 8, 0x1a3060);
    rect(p, int(cx - 20), 6, 4, int(cy + 4), pal::kBark);
    rect(p, int(cx + 16), 6, 4, int(cy + 4), pal::kBark);
    triangle(p, cx - 26, 10, cx + 26, 10, cx, -6, 0xb04030);
    outline(p);
}

void moon_statue(int, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    rect(p, int(cx - 14), p.h - 16, 28, 12, 0x8a8aa0);
    shaded(p, cx, cy - 6, 16, 16, ramp(0xd0d0e0));
    disc(p, cx + 7, cy - 10, 12, 12, kKey);
    outline(p);
}

void knoll(int, const Pen& p) { hill(p); }
void boss_core(int, const Pen& p) { core(p); }

// Decorations by their cell's shape: tall cells hold trees, the rest
// houses and small things.
void decoration(int n, const Pen& p) {
    if (p.h > 40) {
        tree(p, n % 4);
    } else if (n % 13 == 5) {
        house(p);
    } else {
        small_thing(p, n % 8, n / 8);
    }
}

// Shadows are drawn white, to be tinted dark: small round ones growing,
// long ones of tall things, wide ones, fence and post shadows slanted.
void round_shadow(const Pen& p, float s) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    float rx = std::min(s, cx - 1), ry = std::min(s * 0.45f, cy - 1);
    disc(p, cx, cy, rx, ry, 0xffffff);
}

void growing_shadow(int n, const Pen& p) { round_shadow(p, 6 + n * 2.0f); }
void wide_shadow(int n, const Pen& p) { round_shadow(p, 10 + n * 3.0f); }

void long_shadow(int n, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    float w = 6 + n * 3.0f;
    disc(p, cx, cy, w, 5, 0xffffff);
    disc(p, cx + w * 0.6f, cy - 2, w * 0.6f, 3, 0xffffff);
}

void slanted_shadow(int n, const Pen& p) {
    const float cy = p.h / 2.0f;
    triangle(p, 2, cy + 3, p.w - 2.0f, cy + 3, p.w - 6.0f - n * 3, cy - 4, 0xffffff);
    rect(p, 2, int(cy + 1), p.w - 4, 3, 0xffffff);
}

void marker(int n, const Pen& p) {  // a loop of a ring that pulses
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    float r = 8 + n * 2.5f;
    ring(p, cx, cy, r, r - 2.5f, 0xff80ff);
    ring(p, cx, cy, r - 3, r - 4, 0xffd0ff);
}

void fog(int, const Pen& p) {  // a soft tileable cloud in light greys
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float n = tile_noise(float(x), float(y), 256, 31);
            float v = std::clamp((n - 0.3f) * 1.6f + (bayer(x, y) - 0.5f) * 0.1f, 0.0f, 1.0f);
            p.put(x, y, mix(0xa0a8b8, 0xffffff, v));
        }
}

namespace st = sheet_tables;

constexpr Family kFamilies[] = {
    {st::kMapTiles.first, grid_cells(st::kMapTiles), floor_tile},
    {3104, 32, edge_overlays},
    {3073, 1, cottage},
    {3074, 1, big_tree},
    {3075, 1, well},
    {3076, 1, moon_statue},
    // The knoll and the core sit inside the decorations' run, listed first.
    {3142, 1, knoll},
    {3143, 1, boss_core},
    {3136, 106, decoration},
    {7680, 6, growing_shadow},
    {7686, 3, long_shadow},
    {7689, 4, marker},
    {7693, 3, wide_shadow},
    {7696, 3, slanted_shadow},
    {960, 1, fog},
};

}  // namespace

const std::span<const Family> kWorldFamilies(kFamilies);

}  // namespace pictures
