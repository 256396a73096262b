/** @file canvas.cpp
 * Drawing primitives of the picture builder.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace pictures {

// Checks the cell bounds before mirroring and the canvas bounds after offsetting, so a pen built
// by hand that reaches past the canvas still writes nothing outside it; with flip and w = 10, x =
// 2 lands on cell column 7.
void Pen::put(int x, int y, uint32_t c) const {
    if (!inside(x, y)) return;
    if (flip) x = w - 1 - x;
    int px = x0 + x, py = y0 + y;
    if (px < 0 || py < 0 || px >= canvas->width || py >= canvas->height) return;
    canvas->pixels[size_t(py) * canvas->width + px] = c;
}

// Anything outside the cell or the canvas reads as kKey, so callers see it as transparent.
uint32_t Pen::get(int x, int y) const {
    if (!inside(x, y)) return kKey;
    if (flip) x = w - 1 - x;
    int px = x0 + x, py = y0 + y;
    if (px < 0 || py < 0 || px >= canvas->width || py >= canvas->height) return kKey;
    return canvas->pixels[size_t(py) * canvas->width + px];
}

Pen whole(Canvas& c) { return Pen{&c, 0, 0, c.width, c.height}; }

// Clips the rectangle to the canvas and moves the origin to the edge, so the width and height
// never go negative; with x = -3, w = 10 on a canvas 100 wide, the pen starts at 0 and is 7 wide.
Pen cell(Canvas& c, int x, int y, int w, int h) {
    int x1 = std::min(x + w, c.width), y1 = std::min(y + h, c.height);
    x = std::max(x, 0);
    y = std::max(y, 0);
    return Pen{&c, x, y, std::max(x1 - x, 0), std::max(y1 - y, 0)};
}

uint32_t rgb(int r, int g, int b) {
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    uint32_t c = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    // Pure green is nudged to 0x00FE00 so a drawn colour can never be taken for the transparent
    // key.
    return c == kKey ? 0x00FE00 : c;
}

// Each channel is interpolated and rounded separately, then passed through rgb; mixing blue 0 with
// 255 at t = 0.5 gives 127.5, which rounds to 128.
uint32_t mix(uint32_t a, uint32_t b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto ch = [&](int s) {
        float u = float((a >> s) & 255), v = float((b >> s) & 255);
        return int(std::lround(u + (v - u) * t));
    };
    return rgb(ch(16), ch(8), ch(0));
}

// At f up to 1 the colour is mixed up from black; above 1 it is mixed toward white by f - 1, so
// 1.3 moves 30% of the way to white.
uint32_t shade(uint32_t c, float f) { return f <= 1 ? mix(0, c, f) : mix(c, 0xffffff, f - 1); }

Ramp ramp(uint32_t base) {
    // The dark tone is 55% of the base pulled a quarter of the way toward the fixed colour
    // 0x30206a; the light tone and the shine are 30% and 70% of the way to white.
    return {mix(shade(base, 0.55f), 0x30206a, 0.25f), base, shade(base, 1.3f), shade(base, 1.7f)};
}

float bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Only the low two bits of each coordinate are used, so the pattern repeats every 4 pixels;
    // the half step keeps results in 1/32..31/32, e.g. (0, 0) gives 0.03125.
    return (m[y & 3][x & 3] + 0.5f) / 16.0f;
}

float hash01(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Only the low 24 bits are kept, and dividing by 2^24 keeps the result below 1.
    return float(h & 0xffffff) / float(0x1000000);
}

float tile_noise(float x, float y, int period, int seed) {
    float total = 0, weight = 0, amp = 1;
    int cells = 4;
    // Four octaves with 4, 8, 16 and 32 lattice cells per period and amplitudes 1, 0.5, 0.25 and
    // 0.125; dividing by their sum, 1.875, keeps the result in 0..1.
    for (int octave = 0; octave < 4; ++octave, cells *= 2, amp *= 0.5f) {
        float fx = x * cells / period, fy = y * cells / period;
        int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        float tx = fx - ix, ty = fy - iy;
        // Smoothstep weights remove the creases of plain linear interpolation at lattice lines.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        auto at = [&](int a, int b) {
            // Lattice indices wrap modulo the cell count, negatives included (-1 with 4 cells
            // becomes 3), which is what makes x and x + period give the same value.
            return hash01(((a % cells) + cells) % cells, ((b % cells) + cells) % cells, seed + octave);
        };
        float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
        float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
        total += amp * (top + (bottom - top) * ty);
        weight += amp;
    }
    return total / weight;
}

void fill(const Pen& p, uint32_t c) { rect(p, 0, 0, p.w, p.h, c); }

void rect(const Pen& p, int x, int y, int w, int h, uint32_t c) {
    for (int j = std::max(y, 0); j < std::min(y + h, p.h); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, p.w); ++i) p.put(i, j, c);
}

namespace {
// Runs f(x, y, nx, ny) for every pixel centre inside the ellipse, with the
// normalised offset from its centre.
template <typename F>
void each_in_ellipse(const Pen& p, float cx, float cy, float rx, float ry, F f) {
    // A zero or negative radius draws nothing.
    if (rx <= 0 || ry <= 0) return;
    int xa = std::max(int(std::floor(cx - rx)), 0), xb = std::min(int(std::ceil(cx + rx)), p.w - 1);
    int ya = std::max(int(std::floor(cy - ry)), 0), yb = std::min(int(std::ceil(cy + ry)), p.h - 1);
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
            // Pixel centres are tested, and nx and ny are scaled so that the rim is at 1.
            float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
            if (nx * nx + ny * ny <= 1.0f) f(x, y, nx, ny);
        }
}
}  // namespace

void disc(const Pen& p, float cx, float cy, float rx, float ry, uint32_t c) {
    each_in_ellipse(p, cx, cy, rx, ry, [&](int x, int y, float, float) { p.put(x, y, c); });
}

void ring(const Pen& p, float cx, float cy, float r_out, float r_in, uint32_t c) {
    each_in_ellipse(p, cx, cy, r_out, r_out, [&](int x, int y, float nx, float ny) {
        // The normalised distance times r_out is the distance in pixels; with r_out 5 and r_in 3,
        // a pixel at 0.5 (2.5 px) is skipped.
        if (std::sqrt(nx * nx + ny * ny) * r_out >= r_in) p.put(x, y, c);
    });
}

void shaded(const Pen& p, float cx, float cy, float rx, float ry, const Ramp& r) {
    each_in_ellipse(p, cx, cy, rx, ry, [&](int x, int y, float nx, float ny) {
        // Light from the upper left; the rim darkens.
        float l = 0.55f - 0.45f * (nx * 0.6f + ny * 0.8f) - 0.25f * (nx * nx + ny * ny);
        // The dither offset stays within about ±0.084, enough to break up the boundaries between
        // tones.
        float d = bayer(x, y) * 0.18f - 0.09f;
        l += d;
        uint32_t c = l < 0.28f ? r.dark : l < 0.62f ? r.mid : l < 0.86f ? r.light : r.shine;
        p.put(x, y, c);
    });
}

void line(const Pen& p, float x0, float y0, float x1, float y1, float thick, uint32_t c) {
    float dx = x1 - x0, dy = y1 - y0;
    float len = std::sqrt(dx * dx + dy * dy);
    int steps = std::max(1, int(len * 2));
    float r = thick / 2;
    for (int s = 0; s <= steps; ++s) {
        float t = float(s) / steps;
        float x = x0 + dx * t, y = y0 + dy * t;
        if (thick <= 1.01f) {
            p.put(int(std::floor(x)), int(std::floor(y)), c);
        } else {
            disc(p, x, y, r, r, c);
        }
    }
}

void triangle(const Pen& p, float ax, float ay, float bx, float by, float cx, float cy, uint32_t c) {
    int xa = std::max(int(std::min({ax, bx, cx})), 0), xb = std::min(int(std::max({ax, bx, cx})) + 1, p.w - 1);
    int ya = std::max(int(std::min({ay, by, cy})), 0), yb = std::min(int(std::max({ay, by, cy})) + 1, p.h - 1);
    auto edge = [](float x0, float y0, float x1, float y1, float x, float y) {
        return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
    };
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float e0 = edge(ax, ay, bx, by, px, py), e1 = edge(bx, by, cx, cy, px, py),
                  e2 = edge(cx, cy, ax, ay, px, py);
            // Accepting either sign means both windings fill, and pixels lying exactly on an edge
            // are included.
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) p.put(x, y, c);
        }
}

void gradient(const Pen& p, int x, int y, int w, int h, uint32_t a, uint32_t b) {
    for (int j = 0; j < h; ++j) {
        // t runs from 0 on the top row to 1 on the bottom; a single row gets colour a.
        float t = h > 1 ? float(j) / (h - 1) : 0;
        for (int i = 0; i < w; ++i) {
            // Four bands of dither between eight steps.
            float q = t * 7 + bayer(x + i, y + j) - 0.5f;
            // With t = 0.5, q falls between about 3.03 and 3.97 and rounds to step 3 or 4
            // depending on the threshold.
            p.put(x + i, y + j, mix(a, b, std::round(std::clamp(q, 0.0f, 7.0f)) / 7));
        }
    }
}

void outline(const Pen& p, uint32_t c) {
    // The mask is taken before any painting, so outline pixels added in this pass do not spread
    // the outline further.
    std::vector<uint8_t> solid(size_t(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) solid[size_t(y) * p.w + x] = p.get(x, y) != kKey;
    auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < p.w && y < p.h && solid[size_t(y) * p.w + x]; };
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (!at(x, y) && (at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1))) p.put(x, y, c);
}

// The layers overlap to leave the rims: with w = 10, ink covers columns 0..9, the light tone 1..8,
// the dark tone 2..8 and the body 2..7, leaving column 1 light, 8 dark and 9 ink.
void plate(const Pen& p, int x, int y, int w, int h, uint32_t body) {
    rect(p, x, y, w, h, kInk);
    rect(p, x + 1, y + 1, w - 2, h - 2, shade(body, 1.35f));
    rect(p, x + 2, y + 2, w - 3, h - 3, shade(body, 0.6f));
    rect(p, x + 2, y + 2, w - 4, h - 4, body);
}

}  // namespace pictures
