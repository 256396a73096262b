/** @file canvas.h
 * Pixel canvases and the drawing primitives the picture builder paints with:
 * a pen clipped to one sprite cell, filled and shaded shapes with ordered
 * dithering, lines, outlines and a small hash noise.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pictures {

/// Pure green: the transparent colour of every sheet.
constexpr uint32_t kKey = 0x00FF00;
/// The outline colour shared by every figure, a very dark violet.
constexpr uint32_t kInk = 0x1c1426;

/// Pixels 0x00RRGGBB; starts all transparent.
struct Canvas {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    Canvas(int w, int h, uint32_t fill = kKey) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
};

/// Three tones of one material, dark to light, plus a highlight.
struct Ramp {
    uint32_t dark, mid, light, shine;
};

/// Draws into one cell of a canvas, in the cell's own coordinates, never
/// outside it. With `flip` set x runs right to left (mirrored pictures).
struct Pen {
    Canvas* canvas;
    int x0, y0, w, h;
    bool flip = false;
    void put(int x, int y, uint32_t c) const;
    uint32_t get(int x, int y) const;
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

/// A pen over the whole canvas.
Pen whole(Canvas& c);
/// A pen over the cell (x, y, w, h) of a canvas, clipped to the canvas.
Pen cell(Canvas& c, int x, int y, int w, int h);

uint32_t rgb(int r, int g, int b);
/// Linear mix of two colours, t in 0..1; never returns pure green.
uint32_t mix(uint32_t a, uint32_t b, float t);
/// The colour scaled by f (0 black .. 1 unchanged .. 2 white).
uint32_t shade(uint32_t c, float f);
/// A ramp of four tones from one base colour.
Ramp ramp(uint32_t base);

/// 4 x 4 ordered-dither threshold in 0..1.
float bayer(int x, int y);
/// Hash noise in 0..1, stable for (x, y, seed).
float hash01(int x, int y, int seed);
/// Smooth value noise with period `period` in both axes (tileable).
float tile_noise(float x, float y, int period, int seed);

void fill(const Pen& p, uint32_t c);
void rect(const Pen& p, int x, int y, int w, int h, uint32_t c);
void disc(const Pen& p, float cx, float cy, float rx, float ry, uint32_t c);
void ring(const Pen& p, float cx, float cy, float r_out, float r_in, uint32_t c);
/// An ellipse lit from the upper left, dithered between the ramp's tones.
void shaded(const Pen& p, float cx, float cy, float rx, float ry, const Ramp& r);
void line(const Pen& p, float x0, float y0, float x1, float y1, float thick, uint32_t c);
void triangle(const Pen& p, float ax, float ay, float bx, float by, float cx, float cy, uint32_t c);
/// A vertical gradient from top colour a to bottom colour b, dithered.
void gradient(const Pen& p, int x, int y, int w, int h, uint32_t a, uint32_t b);
/// Every transparent pixel that touches a drawn one (4-neighbourhood) gets c.
void outline(const Pen& p, uint32_t c = kInk);
/// A bevelled plate: light top-left rim, dark bottom-right rim, body colour.
void plate(const Pen& p, int x, int y, int w, int h, uint32_t body);

}  // namespace pictures
