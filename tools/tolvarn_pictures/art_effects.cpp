/** @file art_effects.cpp
 * Blasts and effects: the three kinds of burst (harmless gold, hostile red,
 * friendly cyan) in small and large sizes, puffs, twinkles, shots, digging
 * marks and cursors, the items, the thirty-two looping effects, popups and
 * the cloud.
 */
#include <algorithm>
#include <cmath>

#include "pictures.h"

namespace pictures {

namespace {

constexpr float kPi = 3.14159265f;

// Burst colours: harmless (gold), hostile (red), friendly (cyan).
const uint32_t kBurstCore[3] = {0xfff8d0, 0xffe0c0, 0xe0ffff};
const uint32_t kBurstMid[3] = {0xffc030, 0xff4020, 0x30d0ff};
const uint32_t kBurstEdge[3] = {0xc06010, 0x801020, 0x1060c0};

// One frame (0..7) of a burst: it swells, rings out and breaks into smoke.
void burst(const Pen& p, int kind, int frame, bool tall) {
    const float cx = p.w / 2.0f, cy = tall ? p.h * 0.6f : p.h / 2.0f;
    // The burst grows over the first frames and then holds: frame 0 gives 0.2, frame 3 gives 0.8,
    // and frames 4 and later give 1.
    const float grow = std::min(frame + 1, 5) / 5.0f;
    const float r = (p.w / 2.0f - 1) * grow;
    if (frame >= 6) {  // the last frames: puffs of smoke drifting apart
        // This inner r hides the outer one. Puffs sit w/5 from the centre at frame 6 and 3w/10 at
        // frame 7. They shrink from w/6 to w/8 as they spread.
        const float spread = (frame - 4) * p.w / 10.0f, r = p.w / (frame == 6 ? 6.0f : 8.0f);
        for (int i = 0; i < 5; ++i) {
            // Adding the kind turns the ring of five puffs, so each kind's smoke lies at different
            // angles.
            float a = i * 2 * kPi / 5 + kind;
            // Subtracting the frame lifts the puffs 6 or 7 pixels. A tall burst spreads them 1.3
            // times as far vertically.
            float x = cx + std::cos(a) * spread, y = cy + std::sin(a) * spread * (tall ? 1.3f : 1.0f) - frame;
            Ramp smoke = {0x585068, 0x807890, 0xa8a0b8, 0xc8c0d8};
            shaded(p, x, y, r, r, smoke);
        }
        return;
    }
    // No fading happens for frames 0 to 3. Frame 4 gives 0.2 and frame 5 gives 0.4.
    const float fade = frame < 4 ? 0 : (frame - 3) / 5.0f;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            // Scaling dy by 0.75 in a tall burst makes vertical distances count for less, so the
            // shape reaches further up and down than across.
            float dx = x + 0.5f - cx, dy = (y + 0.5f - cy) * (tall ? 0.75f : 1.0f);
            // The distance is divided by at least 1, which avoids dividing by a radius near zero
            // when the pen is very narrow.
            float d = std::sqrt(dx * dx + dy * dy) / std::max(r, 1.0f);
            // The edge swings by up to 15% in seven lobes, and adding the frame turns the lobes a
            // little each frame.
            float jag = 0.15f * std::sin(std::atan2(dy, dx) * 7 + frame);
            if (d > 1 + jag) continue;
            // Later frames hollow out and thin into dither.
            if (d < fade * 0.9f || hash01(x, y, frame) < fade * 0.6f) continue;
            // An ordered-dither offset nudges t, so the borders between colour bands break into a
            // pattern instead of a hard circle.
            float t = d + (bayer(x, y) - 0.5f) * 0.2f;
            uint32_t c = t < 0.35f ? kBurstCore[kind] : t < 0.75f ? kBurstMid[kind] : kBurstEdge[kind];
            p.put(x, y, c);
        }
    // The pillar shows only while the burst is still growing or full, frames 0 to 4. It spans
    // 12×grow pixels across.
    if (tall && frame < 5) {  // a pillar of fire rising
        // The density threshold falls with height and frame. At frame 0 it is 0.7 on every row. At
        // frame 4 it is -0.1 by row 20, so the lower part of the pillar thins away.
        for (int y = 0; y < int(cy); ++y)
            for (int x = int(cx - 6 * grow); x < cx + 6 * grow; ++x)
                if (bayer(x, y) < 0.7f - y * 0.01f * frame) p.put(x, y, kBurstMid[kind]);
    }
}

// Items: 0..3 bottles red, blue, green, yellow; 4 poison; 5 invincibility;
// 6 banana; 7 life extend; 8 moon orb; 9 empty can; 10 bubble; 11..15
// fruits; 16..23 gems rising in value; 24..31 coins.
void item(const Pen& p, int type) {
    // Items are centred 16 pixels above the bottom of the pen. item_icon relies on this when it
    // shortens the pen to make room for its pedestal.
    const float cx = p.w / 2.0f, cy = p.h - 16.0f;
    static const uint32_t kBottle[5] = {0xe03030, 0x3060e0, 0x30b040, 0xf0c020, 0x8a30a0};
    // Types 0 to 4 share one bottle shape, and each type's colour is taken directly from kBottle.
    // The poison bottle, type 4, also gets a skull.
    if (type <= 4) {
        shaded(p, cx, cy + 3, 9, 9, ramp(kBottle[type]));
        rect(p, int(cx - 3), int(cy - 13), 6, 8, 0xd0e0f0);
        rect(p, int(cx - 4), int(cy - 15), 8, 3, 0x8a5a30);
        disc(p, cx - 3, cy, 2, 3, 0xffffff);
        if (type == 4) {  // skull mark
            disc(p, cx, cy + 4, 3.5f, 3, 0xf0f0f0);
            p.put(int(cx - 1), int(cy + 4), kInk);
            p.put(int(cx + 1), int(cy + 4), kInk);
        }
    } else if (type == 5) {  // invincibility: a star with a halo
        // The five points lie on radius 13, starting at angle -π/2. Each point's base corners sit
        // ±0.63 rad away on radius 5, and the centre disc fills the gap between them.
        for (int i = 0; i < 5; ++i) {
            float a = i * 2 * kPi / 5 - kPi / 2;
            triangle(p, cx + std::cos(a) * 13, cy + std::sin(a) * 13, cx + std::cos(a + 0.63f) * 5,
                     cy + std::sin(a + 0.63f) * 5, cx + std::cos(a - 0.63f) * 5, cy + std::sin(a - 0.63f) * 5,
                     0xff60ff);
        }
        disc(p, cx, cy, 5.5f, 5.5f, 0xff60ff);
        disc(p, cx - 2, cy - 2, 2, 2, 0xffe0ff);
    } else if (type == 6) {  // banana
        // Fourteen discs run along an arc from 0.15π to 0.8π. The first two are brown and form the
        // stem.
        for (int i = 0; i < 14; ++i) {
            float a = kPi * 0.15f + i * kPi * 0.05f;
            disc(p, cx + std::cos(a) * 11 - 2, cy - 8 + std::sin(a) * 11, 3.2f, 3.2f, i < 2 ? 0x6a4a20 : 0xf8e040);
        }
    } else if (type == 7) {  // life extend: a tiny cap
        disc(p, cx, cy, 10, 8, pal::kCap);
        disc(p, cx + 6, cy + 4, 7, 2.5f, 0xa02020);
        disc(p, cx, cy - 8, 2.5f, 2.5f, 0xffffff);
        rect(p, int(cx - 2), int(cy - 2), 4, 4, 0xffffff);
    } else if (type == 8) {  // moon orb
        shaded(p, cx, cy, 11, 11, ramp(0x6070e0));
        disc(p, cx - 1, cy - 1, 6, 6, pal::kMoon);
        disc(p, cx + 2, cy - 3, 5, 5, 0x6070e0);
    } else if (type == 9) {  // empty can
        rect(p, int(cx - 7), int(cy - 10), 14, 20, 0xb0b8c8);
        rect(p, int(cx - 7), int(cy - 4), 14, 7, 0xe05030);
        rect(p, int(cx - 7), int(cy - 10), 14, 2, 0xe0e8f0);
    } else if (type == 10) {  // bubble with a friend inside
        ring(p, cx, cy - 2, 13, 12, 0xc0e8ff);
        disc(p, cx - 5, cy - 8, 3, 2, 0xffffff);
        shaded(p, cx, cy + 1, 6, 6, ramp(0x8a68c8));
    } else if (type <= 15) {  // fruits
        static const uint32_t kFruit[5] = {0xe03040, 0xf08020, 0x9040c0, 0x80d040, 0xf0d040};
        // Fruit types 11 to 15 map onto the five colours as type − 11.
        shaded(p, cx, cy + 1, 9, 9, ramp(kFruit[type - 11]));
        line(p, cx, cy - 8, cx + 2, cy - 12, 2, pal::kBark);
        triangle(p, cx + 1, cy - 10, cx + 8, cy - 13, cx + 4, cy - 8, pal::kLeaf);
    } else if (type <= 23) {  // gems: more facets and richer colours as they rise
        static const uint32_t kGem[8] = {0xa0a0b0, 0x50c050, 0x40a0f0, 0x2050e0,
                                         0xa040e0, 0xe04080, 0xf0c030, 0xf0f8ff};
        // Gem k runs from 0 to 7, and its size grows from 7 up to 12.25.
        int k = type - 16;
        float r = 7 + k * 0.75f;
        Ramp g = ramp(kGem[k]);
        triangle(p, cx - r, cy - 2, cx + r, cy - 2, cx, cy + r, g.mid);
        triangle(p, cx - r, cy - 2, cx, cy - 2, cx, cy + r, g.dark);
        rect(p, int(cx - r * 0.6f), int(cy - 2 - r * 0.5f), int(r * 1.2f), int(r * 0.5f) + 1, g.light);
        triangle(p, cx - r, cy - 2, cx - r * 0.6f, cy - 2 - r * 0.5f, cx - r * 0.6f, cy - 2, g.light);
        triangle(p, cx + r, cy - 2, cx + r * 0.6f, cy - 2 - r * 0.5f, cx + r * 0.6f, cy - 2, g.mid);
        p.put(int(cx - 2), int(cy - 4), 0xffffff);
        // Only k 6 and 7 sparkle, which are types 22 and 23.
        if (k >= 6) {  // the best two sparkle
            line(p, cx + r, cy - r, cx + r, cy - r + 4, 1, 0xffffff);
            line(p, cx + r - 2, cy - r + 2, cx + r + 2, cy - r + 2, 1, 0xffffff);
        }
    } else {  // coins
        // Odd coin types are gold and even ones silver, so types 24 to 31 give four of each.
        shaded(p, cx, cy, 8, 9, ramp(type % 2 ? pal::kGold : 0xc8d0e0));
        rect(p, int(cx - 1), int(cy - 5), 2, 10, shade(type % 2 ? pal::kGold : 0xc8d0e0, 0.6f));
    }
    // outline runs after everything is drawn, so it traces the finished shape.
    outline(p);
}

// The 32 looping effects: eight motifs in four colours, four frames each.
void loop_frame(const Pen& p, int loop, int frame) {
    static const uint32_t kColour[4] = {0xffe060, 0x60e0ff, 0xff70c0, 0x90ff70};
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    const uint32_t c = kColour[loop / 8];
    // t takes the values 0, 0.25, 0.5 and 0.75.
    const float t = frame / 4.0f;
    switch (loop % 8) {
        case 0:  // twinkling star
            line(p, cx, cy - 4 - frame * 3, cx, cy + 4 + frame * 3, 1, c);
            line(p, cx - 4 - frame * 3, cy, cx + 4 + frame * 3, cy, 1, c);
            disc(p, cx, cy, 3, 3, 0xffffff);
            break;
        case 1:  // expanding ring
            ring(p, cx, cy, 4 + frame * 3.5f, 2 + frame * 3.5f, c);
            break;
        case 2:  // flame
            for (int i = 0; i < 3; ++i) {
                // Each flame is offset by one step in a four-step cycle. It rises 4 pixels per
                // step and shrinks, then drops back at the wrap.
                float x = cx - 6 + i * 6, y = cy + 6 - ((frame + i) % 4) * 4;
                disc(p, x, y, 4 - ((frame + i) % 4) * 0.7f, 5 - ((frame + i) % 4), c);
            }
            break;
        case 3:  // spinning leaf
            {
                // The leaf turns a quarter of π per frame, a half turn over the four frames.
                float a = t * kPi;
                triangle(p, cx + std::cos(a) * 11, cy + std::sin(a) * 11, cx - std::cos(a) * 11,
                         cy - std::sin(a) * 11, cx + std::cos(a + 1.57f) * 4, cy + std::sin(a + 1.57f) * 4, c);
            }
            break;
        case 4:  // rising bubbles
            for (int i = 0; i < 3; ++i)
                ring(p, cx - 7 + i * 7, cy + 10 - ((frame * 3 + i * 5) % 16), 3, 2, c);
            break;
        case 5:  // orbiting sparks
            for (int i = 0; i < 3; ++i) {
                // Each frame turns the sparks 30°. Frame 4 would sit at 120°, which is exactly the
                // next spark's start, so the wrap to frame 0 shows no jump.
                float a = t * kPi / 1.5f + i * 2 * kPi / 3;
                disc(p, cx + std::cos(a) * 10, cy + std::sin(a) * 10, 2.5f, 2.5f, c);
            }
            disc(p, cx, cy, 2, 2, 0xffffff);
            break;
        case 6:  // heart beat
            {
                // The heart is drawn at 1.25 scale on odd frames and at normal scale on even
                // frames.
                float s = 1 + (frame % 2) * 0.25f;
                disc(p, cx - 4 * s, cy - 2, 5 * s, 5 * s, c);
                disc(p, cx + 4 * s, cy - 2, 5 * s, 5 * s, c);
                triangle(p, cx - 9 * s, cy, cx + 9 * s, cy, cx, cy + 10 * s, c);
            }
            break;
        default:  // zigzag spark
            {
                float y0 = cy - 12;
                for (int i = 0; i < 4; ++i) {
                    // Each segment reverses the one before it, and each frame reverses them all,
                    // so the zigzag flickers from side to side.
                    float x0 = cx + ((i + frame) % 2 ? -5 : 5), x1 = cx + ((i + frame) % 2 ? 5 : -5);
                    line(p, x0, y0 + i * 6, x1, y0 + i * 6 + 6, 2, c);
                }
            }
            break;
    }
    // The outline uses a darkened copy of the motif's colour instead of the default.
    outline(p, shade(c, 0.35f));
}

// Bursts: three kinds of 8 frames each, small and tall.
void small_bursts(int n, const Pen& p) { burst(p, n / 8, n % 8, false); }
void large_bursts(int n, const Pen& p) { burst(p, n / 8, n % 8, true); }

// Falling streak along +x, the head bright, the tail fading (drawn
// additively).
void streak(int, const Pen& p) {
    const float cy = p.h / 2.0f;
    for (int x = 2; x < p.w - 2; ++x) {
        // t runs from 0 at x = 2 to 1 at x = w − 3. c therefore climbs on a curve from 40 to 240,
        // so the brightness gathers at the +x head.
        const float t = float(x - 2) / float(p.w - 5);
        const int c = int(40 + 200 * t * t);
        p.put(x, int(cy), rgb(c * 3 / 4, c * 7 / 8, c));
        p.put(x, int(cy) - 1, rgb(c / 3, c / 3, c / 2));
    }
}

void dust_puff(int f, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    // The outer puffs drift outward by f pixels each frame, and all three grow and rise half a
    // pixel per frame. From frame 3 on they turn grey.
    for (int i = 0; i < 3; ++i)
        disc(p, cx - 8 + i * 8 + (i - 1) * f, cy + 1 - f * 0.5f, 3 + f * 0.8f - (i == 1 ? 0 : 1),
             3 + f * 0.5f, f < 3 ? 0xe8e0d0 : 0xb0a898);
    outline(p, 0x8a8070);
}

void twinkle(int f, const Pen& p) {  // 7 x 7
    // The arm length over frames 0 to 7 goes 0, 1, 2, 3, 3, 2, 1, 0, so the twinkle grows and
    // shrinks back.
    int r = f < 4 ? f : 7 - f;
    line(p, 3, 3 - r, 3, 3 + r, 1, 0xffffff);
    line(p, 3 - r, 3, 3 + r, 3, 1, 0xffffff);
    p.put(3, 3, 0xfff0a0);
}

void shot(int kind, const Pen& p) {  // pointing along +x
    static const uint32_t kShot[4] = {0xffe060, 0x60e0ff, 0xff6080, 0xa0ff60};
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    // kind must be 0 to 3, to match the four shot colours.
    uint32_t c = kShot[kind];
    disc(p, cx - 2, cy, 6, 3, shade(c, 0.7f));
    disc(p, cx + 1, cy, 4, 4, c);
    disc(p, cx + 2, cy - 1, 1.5f, 1.5f, 0xffffff);
}

void caught_mark(int, const Pen& p) {  // over a trapped leaf person
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    disc(p, cx, cy - 2, 9, 9, 0xffffff);
    triangle(p, cx - 3, cy + 5, cx + 3, cy + 5, cx - 4, cy + 11, 0xffffff);
    rect(p, int(cx - 1), int(cy - 8), 3, 8, 0xe03030);
    rect(p, int(cx - 1), int(cy + 2), 3, 3, 0xe03030);
    outline(p);
}

void cell_cursor(int f, const Pen& p) {  // four pulsing frames
    // The corners step inward 0, 1, 2 pixels and then back to 1 on frame 3, so a repeat returns
    // smoothly to frame 0.
    int in = f < 3 ? f : 1;
    for (int k = 0; k < 4; ++k) {
        // Bit 0 of k chooses the right side and bit 1 the bottom. sx and sy point the arms inward,
        // and each 8-pixel arm gets a yellow line one pixel further in.
        int x = k % 2 ? p.w - 1 - in : in, y = k / 2 ? p.h - 1 - in : in;
        int sx = k % 2 ? -1 : 1, sy = k / 2 ? -1 : 1;
        for (int i = 0; i < 8; ++i) {
            p.put(x + sx * i, y, 0xffffff);
            p.put(x, y + sy * i, 0xffffff);
            p.put(x + sx * i, y + sy, 0xffe040);
            p.put(x + sx, y + sy * i, 0xffe040);
        }
    }
}

// A hole: open, half dug, then the first cracks.
void open_hole(int, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    disc(p, cx, cy + 1, 12, 10, 0x3a2418);
    disc(p, cx, cy + 3, 10, 7, 0x120808);
    ring(p, cx, cy + 1, 13, 12, 0x8a6a40);
}

void half_dug_hole(int, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    disc(p, cx, cy + 1, 8, 6, 0x4a3020);
    disc(p, cx, cy + 2, 5, 3, 0x201010);
}

void cracks(int, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    line(p, cx - 8, cy - 4, cx, cy, 1, 0x3a2418);
    line(p, cx, cy, cx + 7, cy - 5, 1, 0x3a2418);
    line(p, cx, cy, cx + 2, cy + 8, 1, 0x3a2418);
    line(p, cx - 5, cy + 5, cx - 1, cy + 2, 1, 0x3a2418);
}

void items(int type, const Pen& p) { item(p, type); }

void item_icon(int type, const Pen& p) {  // the item on a pedestal
    // Shortening the copied pen by 8 raises the item's centre to 24 pixels above the real bottom.
    // That leaves the lowest rows for the plate.
    Pen top = p;
    top.h = p.h - 8;
    item(top, type);
    plate(p, 3, p.h - 9, p.w - 6, 8, 0x5a5aa0);
}

// Looping effects: groups of four frames.
void loop_frames(int n, const Pen& p) { loop_frame(p, n / 4, n % 4); }

void hit_popup(int, const Pen& p) {  // a starburst ring
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    // Twelve spikes spread 30° apart. Each has its base on radius 14 at ±0.2 rad and its tip at
    // radius 30.
    for (int i = 0; i < 12; ++i) {
        float a = i * kPi / 6;
        triangle(p, cx + std::cos(a - 0.2f) * 14, cy + std::sin(a - 0.2f) * 14, cx + std::cos(a + 0.2f) * 14,
                 cy + std::sin(a + 0.2f) * 14, cx + std::cos(a) * 30, cy + std::sin(a) * 30, 0xffe040);
    }
    ring(p, cx, cy, 16, 11, 0xfff8c0);
    outline(p, 0xa04010);
}

void invincibility_sweep(int, const Pen& p) {  // a soft band of light, drawn white to be tinted
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            // Both factors fall from 1 at the centre to 0 at the edges. Tripling along and capping
            // it at 1 keeps the band at full strength wherever the pixel lies within two-thirds of
            // the half-width from the centre.
            float across = 1 - std::fabs(y + 0.5f - cy) / cy, along = 1 - std::fabs(x + 0.5f - cx) / cx;
            if (across * std::min(1.0f, along * 3) > bayer(x, y) * 0.9f + 0.05f) p.put(x, y, 0xffffff);
        }
}

void floor_glow(int, const Pen& p) {  // under the final boss
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            // The distance is scaled by the half-width. Where d reaches 1 the glow stops, and
            // nearer the centre it is denser and lighter.
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / cx;
            if (1 - d > bayer(x, y) * 0.8f) p.put(x, y, mix(0x6040c0, 0xe0c0ff, 1 - d));
        }
}

void spark(int, const Pen& p) {
    const float cx = p.w / 2.0f, cy = p.h / 2.0f;
    line(p, cx, 2, cx, p.h - 3.0f, 1, 0xffffff);
    line(p, 2, cy, p.w - 3.0f, cy, 1, 0xffffff);
    disc(p, cx, cy, 3, 3, 0xfff0a0);
}

void alert_mark(int, const Pen& p) {
    const float cx = p.w / 2.0f;
    triangle(p, cx, 2, cx - 13, p.h - 4.0f, cx + 13, p.h - 4.0f, 0xf8d040);
    rect(p, int(cx - 1), 10, 3, 9, kInk);
    rect(p, int(cx - 1), 21, 3, 3, kInk);
    outline(p);
}

void cloud(int, const Pen& p) {  // drawn light to be tinted
    // Each bump gives its centre x and y as fractions of the pen and a size fraction. The size
    // becomes a width of 0.75× and a height of 1.1× the pen.
    const float bumps[6][3] = {{0.18f, 0.62f, 0.2f},  {0.35f, 0.45f, 0.28f}, {0.55f, 0.4f, 0.3f},
                               {0.74f, 0.52f, 0.24f}, {0.88f, 0.66f, 0.14f}, {0.5f, 0.7f, 0.3f}};
    for (const auto& b : bumps)
        disc(p, p.w * b[0], p.h * b[1], p.w * b[2] * 0.75f, p.h * b[2] * 1.1f, 0xf0f0ff);
    // Only the lower 40% is shaded, and only on pixels the bumps have drawn. The dither threshold
    // rises from 0.2 at 0.6h to 1.2 at the bottom, so the underside darkens toward its base.
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.get(x, y) != kKey && y > p.h * 0.6f && bayer(x, y) < (y - p.h * 0.6f) / (p.h * 0.4f) + 0.2f)
                p.put(x, y, 0xc0c4e0);
}

// Each entry gives the first sheet cell, the number of cells, and the drawing function. That
// function receives the cell's index within the family.
constexpr Family kFamilies[] = {
    {896, 24, small_bursts},
    {928, 24, large_bursts},
    {961, 1, streak},
    {962, 4, dust_puff},
    {1188, 8, twinkle},
    {1280, 4, shot},
    {1284, 1, caught_mark},
    {1285, 4, cell_cursor},
    {1289, 1, open_hole},
    {1290, 1, half_dug_hole},
    {1291, 1, cracks},
    {1408, 32, items},
    {1440, 32, item_icon},
    {sheet_tables::kLoopEffects.first, grid_cells(sheet_tables::kLoopEffects), loop_frames},
    {190, 1, hit_popup},
    {207, 1, invincibility_sweep},
    {176, 1, floor_glow},
    {191, 1, spark},
    {197, 1, alert_mark},
    {198, 1, cloud},
};

}  // namespace

const std::span<const Family> kEffectFamilies(kFamilies);

}  // namespace pictures
