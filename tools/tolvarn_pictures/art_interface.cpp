/** @file art_interface.cpp
 * Window and HUD pieces, menu words, digits, clock and moon icons, curtain
 * tiles and the bitmap-font glyphs.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pictures.h"
#include "text.h"

namespace pictures {

namespace {

constexpr float kPi = 3.14159265f;

// Hand-made 4 x 7 digits, one string a row, '#' = ink.
constexpr int kDigitW = 4, kDigitH = 7;
constexpr const char* kDigits[10][kDigitH] = {
    {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."},  // 0
    {".#..", "##..", ".#..", ".#..", ".#..", ".#..", "###."},  // 1
    {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"},  // 2
    {"###.", "...#", "...#", ".##.", "...#", "...#", "###."},  // 3
    {"..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#."},  // 4
    {"####", "#...", "###.", "...#", "...#", "#..#", ".##."},  // 5
    {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."},  // 6
    {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."},  // 7
    {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."},  // 8
    {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."},  // 9
};

Mask digit_mask(int d, int fx, int fy) {
    Mask m;
    m.w = kDigitW;
    m.h = kDigitH;
    m.bits.resize(kDigitW * kDigitH);
    for (int y = 0; y < kDigitH; ++y)
        for (int x = 0; x < kDigitW; ++x) m.bits[y * kDigitW + x] = kDigits[d][y][x] == '#';
    return scale_mask(m, fx, fy);
}

// A clock face; hour 0..11 points the hand, -1 draws only the frame.
void clock_face(const Pen& p, int hour) {
    float c = p.w / 2.0f, r = p.w / 2.0f - 1.5f;
    disc(p, c, c, r, r, pal::kGold);
    disc(p, c, c, r - 2, r - 2, hour < 0 ? 0x2a2050 : pal::kMoon);
    for (int i = 0; i < 12; ++i) {
        float a = i * kPi / 6;
        p.put(int(c + std::sin(a) * (r - 3.5f)), int(c - std::cos(a) * (r - 3.5f)), pal::kBark);
    }
    if (hour >= 0) {
        float a = hour * kPi / 6;
        line(p, c, c, c + std::sin(a) * (r - 5), c - std::cos(a) * (r - 5), 2, 0x802020);
        line(p, c, c, c + std::sin(a * 12) * (r - 3), c - std::cos(a * 12) * (r - 3), 1, kInk);
        // Day hours are warm, night hours cool.
        bool night = hour < 3 || hour > 8;
        disc(p, c, c + r * 0.45f, 2.5f, 2.5f, night ? 0x4050c0 : 0xf06020);
    } else {
        ring(p, c, c, r - 2, r - 4, 0x6a5aa0);
    }
    outline(p);
}

// Moon phase 0 new .. 3 full.
void moon(const Pen& p, int phase) {
    float c = p.w / 2.0f, r = p.w / 2.0f - 3;
    disc(p, c, c, r, r, 0x303860);
    float offset = (3 - phase) * r * 0.7f;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            bool in = dx * dx + dy * dy <= r * r;
            bool shadow = (dx + offset) * (dx + offset) + dy * dy <= r * r && phase < 3;
            if (in && (!shadow || phase == 0)) {
                if (phase == 0) continue;
                float l = 0.6f - 0.3f * (dx + dy) / r + bayer(x, y) * 0.2f;
                p.put(x, y, l > 0.6f ? pal::kMoon : 0xe0c870);
            }
        }
    if (phase == 3) {
        disc(p, c - 3, c + 2, 2.5f, 2, 0xd8c068);
        disc(p, c + 3, c - 3, 1.5f, 1.5f, 0xd8c068);
    }
    outline(p);
}

void menu_word(const Pen& p, const char* text, uint32_t top, uint32_t bottom) {
    Mask m = text_mask(text, 24, true);
    stamp(p, m, (p.w - m.w) / 2, (p.h - m.h) / 2, top, bottom, kInk, 2);
}

// Frame band across a 64-pixel cell: a golden rail with rivets.
void rail(const Pen& p, bool horizontal) {
    for (int i = 0; i < 64; ++i)
        for (int k = 0; k < 14; ++k) {
            int across = 25 + k;
            uint32_t c = k == 0 || k == 13 ? kInk : k < 4 ? 0xffe8a0 : k < 9 ? pal::kGold : 0xa07020;
            if ((i % 16 == 7) && k > 4 && k < 9) c = 0xfff8e0;
            horizontal ? p.put(i, across, c) : p.put(across, i, c);
        }
}

}  // namespace

void draw_glyph(int code, const Pen& p) {
    uint32_t unicode = code;
    if (code >= 161 && code <= 223) unicode = 0xff61 + (code - 161);
    if (code == 92) unicode = 0xa5;  // the yen sign of code page 932
    if (code == 32 || code == 160) return;
    // The font's half-width glyphs are drawn half as wide again as their
    // height asks, so that they fill the 11-pixel pitch of bitmap text.
    Mask m = glyph_mask(unicode, 12, 18);
    if (m.w == 0) return;
    // Centred on the pen step that follows the glyph in bitmap text (13 for
    // katakana, 5 for "I", 11 for the rest), so letters sit evenly apart.
    int pitch = code >= 160 ? 13 : code == 'I' ? 5 : 11;
    int x = std::max(0, std::min(p.w - m.w, (pitch - m.w) / 2));
    int y = code >= 160 ? (p.h - m.h) / 2 : 12 - m.h;
    // Punctuation that sits low or high keeps its place on the line.
    if (code == ',' || code == '.' || code == '_') y = 11 - m.h;
    if (code == '\'' || code == '"' || code == '^' || code == '`' || code == '-' || code == '=' || code == '*' ||
        code == '+' || code == '~' || code == ':' || code == ';')
        y = (p.h - m.h) / 2 - (code == '\'' || code == '"' || code == '^' ? 3 : 0);
    if (y < 1) y = 1;
    stamp(p, m, x, y, 0xffffff, 0xffffff, 0x181020, 1);
}

namespace {

void fps_label(int, const Pen& p) {
    rect(p, 0, 1, p.w, p.h - 2, 0x202448);
    label(p, "FPS", 10, 0xffffff, 0xffffff, false);
}

void solid_patch(int, const Pen& p) { fill(p, 0xffffff); }

void window_background(int, const Pen& p) {
    gradient(p, 0, 0, p.w, p.h, 0x2a3070, 0x121838);
    for (int y = 0; y < p.h; y += 24)
        for (int x = (y / 24 % 2) * 12; x < p.w; x += 24) p.put(x, y, 0x4a50a0);
    rect(p, 0, 0, p.w, 2, 0x6a70c0);
}

// HUD icons.
void life_icon(int, const Pen& p) {  // a leaf heart
    float c = p.w / 2.0f;
    disc(p, c - 4, c - 2, 6, 6, 0xe83050);
    disc(p, c + 4, c - 2, 6, 6, 0xe83050);
    triangle(p, c - 10, c, c + 10, c, c, c + 11, 0xe83050);
    disc(p, c - 5, c - 4, 2, 2, 0xffb0c0);
    outline(p);
}

void attack_icon(int, const Pen& p) {  // a shot
    line(p, 5, p.h - 6, p.w - 8, 7, 4, 0xffe060);
    disc(p, p.w - 9, 8, 5, 5, 0xfff8c0);
    outline(p);
}

void range_icon(int, const Pen& p) {  // target rings
    float c = p.w / 2.0f;
    ring(p, c, c, 13, 10, 0x50c0ff);
    ring(p, c, c, 7, 4, 0x50c0ff);
    disc(p, c, c, 2, 2, 0xffffff);
    outline(p);
}

void guard_icon(int, const Pen& p) {  // a shield
    float c = p.w / 2.0f;
    disc(p, c, c - 2, 11, 9, 0x60c060);
    triangle(p, c - 11, c - 2, c + 11, c - 2, c, c + 13, 0x60c060);
    line(p, c, c - 8, c, c + 9, 2, 0xe0ffe0);
    outline(p);
}

// The life gauge's strip, and (cap) its end.
void gauge(const Pen& p, bool cap) {
    gradient(p, 0, 0, p.w, p.h, 0x80ff80, 0x208040);
    rect(p, 0, 0, p.w, 1, 0xe0ffe0);
    if (cap) rect(p, p.w - 1, 0, 1, p.h, kInk);
}

void gauge_strip(int, const Pen& p) { gauge(p, false); }
void gauge_cap(int, const Pen& p) { gauge(p, true); }

// The HUD panel, and (piece) the panel piece without the gauge's trough.
void panel(const Pen& p, bool piece) {
    rect(p, 0, 0, p.w, p.h, kInk);
    gradient(p, 1, 1, p.w - 2, p.h - 2, 0x404890, 0x1a1e48);
    rect(p, 1, 1, p.w - 2, 1, 0x8088d0);
    if (!piece) {
        // The life gauge's trough (the gauge is drawn from x 22, y 5) and
        // a leaf beside the lives digit.
        rect(p, 20, 3, 104, 10, kInk);
        rect(p, 21, 4, 102, 8, 0x0c0e24);
        rect(p, 21, 11, 102, 1, 0x3a4080);
        triangle(p, 2, 10, 7, 4, 6, 11, pal::kLeafLight);
        triangle(p, 2, 10, 7, 4, 3, 6, pal::kLeaf);
    } else {
        rect(p, 1, p.h - 2, p.w - 2, 1, 0x0c0e24);
    }
}

void hud_panel(int, const Pen& p) { panel(p, false); }
void hud_panel_piece(int, const Pen& p) { panel(p, true); }

void title_item(int index, const Pen& p) {
    static const char* const kWords[8] = {"NEW GAME", "CONTINUE", "STAGE SELECT", "REPLAY",
                                          "RANKING",  "MANUAL",   "OPTIONS",      "EXIT"};
    menu_word(p, kWords[index], 0xfff8d0, 0xf0a030);
}

// Void cells: a starry deep, drawn light to be tinted; the four patterns
// tile a 64 x 64 field.
void void_cell(int index, const Pen& p) {
    int ox = index % 2 * 32, oy = index / 2 * 32;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float n = tile_noise(float(x + ox), float(y + oy), 64, 7);
            uint32_t c = mix(0x505870, 0x8890b0, n + bayer(x, y) * 0.2f - 0.1f);
            if (hash01(x + ox, y + oy, 9) > 0.985f) c = 0xf0f0ff;
            p.put(x, y, c);
        }
}

// Bottom-left icon: a leaf badge.
void leaf_badge(int, const Pen& p) {
    disc(p, 15, 15, 13, 13, 0x2a6a30);
    triangle(p, 8, 22, 22, 6, 16, 18, pal::kLeafLight);
    triangle(p, 8, 22, 22, 6, 12, 12, pal::kLeaf);
    line(p, 8, 22, 20, 9, 1, pal::kLeafDark);
    outline(p);
}

void glow_ring(int, const Pen& p) {
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float d = std::hypot(x + 0.5f - p.w / 2.0f, y + 0.5f - p.h / 2.0f) / (p.w / 2.0f);
            float v = 1 - std::fabs(d - 0.7f) * 4;
            if (v + bayer(x, y) * 0.5f > 0.6f) p.put(x, y, mix(0x8080ff, 0xffffff, v));
        }
}

void chain_label(int, const Pen& p) { menu_word(p, "CHAIN", 0xffffff, 0xff6040); }

// Window frame corner, top left: rails meet at a jewel.
void frame_corner(int, const Pen& p) {
    Pen right = p, down = p;
    for (int i = 32; i < 64; ++i)
        for (int k = 0; k < 14; ++k) {
            uint32_t c = k == 0 || k == 13 ? kInk : k < 4 ? 0xffe8a0 : k < 9 ? pal::kGold : 0xa07020;
            right.put(i, 25 + k, c);
            down.put(25 + k, i, c);
        }
    disc(p, 32, 32, 12, 12, kInk);
    disc(p, 32, 32, 11, 11, pal::kGold);
    shaded(p, 32, 32, 7, 7, ramp(0x40a0ff));
}

// Window frame edges: 0 the top rail, 1 the side rail.
void frame_edge(int index, const Pen& p) { rail(p, index == 0); }

void title_plate(int, const Pen& p) {
    plate(p, 16, 12, p.w - 32, p.h - 24, 0x3a3a8a);
    rect(p, 20, 16, p.w - 40, 2, 0x8a8ae0);
    disc(p, 16, p.h / 2.0f, 10, 10, pal::kGold);
    disc(p, p.w - 17, p.h / 2.0f, 10, 10, pal::kGold);
    outline(p);
}

void tally_label(int index, const Pen& p) {
    static const char* const kLabels[4] = {"TIME BONUS", "LIFE BONUS", "ITEM BONUS", "NO MISS"};
    Mask m = text_mask(kLabels[index], 16, true);
    stamp(p, m, (p.w - m.w) / 2, (p.h - m.h) / 2, 0xffffff, 0x80e0ff, kInk, 1);
}

// Curtain tiles: a quilt of night motifs.
void curtain_tile(int k, const Pen& p) {
    static const uint32_t kBase[8] = {0x283070, 0x302868, 0x203860, 0x382858,
                                      0x283868, 0x302060, 0x203050, 0x383070};
    fill(p, kBase[k]);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x + y + k) % 8 == 0 && bayer(x, y) > 0.5f) p.put(x, y, shade(kBase[k], 1.3f));
    if (k % 4 == 0) disc(p, 16, 16, 6, 6, pal::kMoon);
    if (k % 4 == 1) triangle(p, 16, 8, 8, 22, 24, 22, pal::kLeaf);
    if (k % 4 == 2) disc(p, 16, 17, 7, 6, pal::kPumpkin);
    if (k % 4 == 3) {
        line(p, 16, 8, 16, 24, 2, pal::kGold);
        line(p, 8, 16, 24, 16, 2, pal::kGold);
    }
    rect(p, 0, 0, 32, 1, shade(kBase[k], 1.5f));
    rect(p, 0, 31, 32, 1, shade(kBase[k], 0.6f));
}

void small_digit(int digit, const Pen& p) {
    stamp(p, digit_mask(digit, 1, 1), 1, 3, 0xffffff, 0xc8d0ff, kInk, 1);
}

void large_digit(int digit, const Pen& p) {
    stamp(p, digit_mask(digit, 3, 4), 1, 1, 0xfffff0, 0xffb030, kInk, 1);
}

// Stage icon: a flag.
void stage_icon(int, const Pen& p) {
    line(p, 9, 4, 9, 27, 2, pal::kBark);
    triangle(p, 10, 5, 25, 10, 10, 16, pal::kCap);
    disc(p, 9, 27, 4, 2, pal::kLeafDark);
    outline(p);
}

void moon_phase(int phase, const Pen& p) { moon(p, phase); }

// Stage numbers 1..5 on a leaf.
void stage_number(int index, const Pen& p) {
    shaded(p, 15, 15, 13, 13, ramp(pal::kLeaf));
    Mask m = digit_mask(index + 1, 2, 2);
    stamp(p, m, (p.w - m.w) / 2, (p.h - m.h) / 2, 0xffffff, 0xffe080, kInk, 1);
    outline(p);
}

// Stage caption plate: 0 its body, 1 its end.
void caption_plate(int index, const Pen& p) {
    plate(p, index == 0 ? 1 : -4, 6, index == 0 ? 34 : 30, 18, 0x5050a0);
    if (index == 0) label(p, "STG", 11, 0xffffff, 0xffd070, true, 0);
    outline(p);
}

// Result stars: bronze, silver, gold.
void result_star(int index, const Pen& p) {
    static const uint32_t kMetal[3] = {0xc07840, 0xc8d0e0, 0xf8d040};
    float c = 15;
    for (int i = 0; i < 5; ++i) {
        float a = i * 2 * kPi / 5 - kPi / 2, b = a + kPi / 5, e = a - kPi / 5;
        triangle(p, c + std::cos(a) * 14, c + std::sin(a) * 14, c + std::cos(b) * 6, c + std::sin(b) * 6,
                 c + std::cos(e) * 6, c + std::sin(e) * 6, kMetal[index]);
    }
    disc(p, c, c, 6.5f, 6.5f, kMetal[index]);
    disc(p, c - 2, c - 2, 2, 2, 0xffffff);
    outline(p);
}

void clock_hour(int hour, const Pen& p) { clock_face(p, hour); }
void clock_frame(int, const Pen& p) { clock_face(p, -1); }

constexpr Family kFamilies[] = {
    {1, 1, fps_label},      {2, 1, solid_patch},    {128, 1, window_background}, {129, 1, life_icon},
    {130, 1, gauge_strip},  {131, 1, attack_icon},  {132, 1, range_icon},        {133, 1, hud_panel},
    {134, 1, guard_icon},   {144, 8, title_item},   {152, 1, gauge_cap},         {154, 4, void_cell},
    {192, 1, leaf_badge},   {193, 1, glow_ring},    {194, 1, chain_label},       {199, 1, frame_corner},
    {200, 2, frame_edge},   {202, 1, title_plate},  {209, 4, tally_label},       {215, 1, hud_panel_piece},
    {224, 8, curtain_tile}, {576, 10, small_digit}, {586, 10, large_digit},      {596, 1, stage_icon},
    {597, 4, moon_phase},   {601, 5, stage_number}, {606, 2, caption_plate},     {608, 3, result_star},
    {611, 12, clock_hour},  {623, 1, clock_frame},
};

}  // namespace

const std::span<const Family> kInterfaceFamilies(kFamilies);

}  // namespace pictures
