// The rasterizer's shortcuts against its general paths: every draw of a
// grid of blits, states and clips gives the same pixels with the shortcuts
// and the widest span loop as with the per-pixel walks and the scalar
// colour rule.
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "media/headless.h"
#include "media/image_fixture.h"
#include "support/raster_reference.h"

namespace {

/// An image with every kind of pixel: transparent (keyed), translucent and
/// opaque, in a pattern that shows rows and columns apart.
int make_mixed(int w, int h) {
    // Pixel i is transparent when i % 7 == 3, and that check wins over the next one. It is
    // translucent with alpha i * 37 % 255 when i % 5 == 1, and opaque otherwise. For example, i =
    // 3 gives alpha 0, i = 6 gives 222, and i = 0 gives 255.
    std::vector<uint32_t> px(size_t(w * h));
    for (int i = 0; i < w * h; ++i) {
        const uint32_t alpha = i % 7 == 3 ? 0u : i % 5 == 1 ? uint32_t(i * 37 % 255) : 255u;
        // The multiply and shift keep 24 colour bits that differ between neighbouring pixels, so a
        // pixel taken from the wrong row or column shows up.
        px[size_t(i)] = alpha << 24 | (uint32_t(i) * 2654435761u >> 8 & 0xffffffu);
    }
    return DrawTest::MakeImage(w, h, px);
}

class RasterPaths : public DrawTest {
protected:
    // The reference path is switched off before the base teardown. A failed ASSERT inside
    // expect_same returns with it still on, and later tests must not inherit that.
    void TearDown() override {
        UseRasterReference(false);
        DrawTest::TearDown();
    }

    /// Draws with the reference and with the shortcuts from the same
    /// screen; the pixels must be equal.
    void expect_same(const std::function<void()>& draw, const std::string& what) {
        // Only the back buffer is restored between the two runs. A draw must therefore set its own
        // blend, tint and clip, and must not rely on the front buffer or on images the first run
        // changed.
        const std::vector<uint32_t> before = Screen();
        UseRasterReference(true);
        draw();
        const std::vector<uint32_t> reference = Screen();
        std::copy(before.begin(), before.end(), g_media.back.pixels);
        UseRasterReference(false);
        draw();
        ASSERT_EQ(Screen(), reference) << what;
    }
};

}  // namespace

TEST_F(RasterPaths, UprightRotatedBlitsTakeThePixelsOfTheWalk) {
    std::vector<int> images = {make_mixed(1, 1), make_mixed(5, 3), make_mixed(16, 16), make_mixed(31, 17)};
    // A sub-image, so that rows are read through the parent's pitch.
    images.push_back(CreateSubImage(3, 2, 11, 9, images[3]));
    // The scales include negatives, a near-zero value, a very large one, and one just above 1,
    // which sits at the edge of rounding.
    const double scales[] = {1.0, 0.625, 0.5, 2.0, 3.0, 1.37, -1.0, -0.8, 1e-3, 40.0, 1.0000001};
    // Angles whose sine is zero (upright) and some that only come close.
    const double angles[] = {0.0, -0.0, 1e-12, 3.1415927, -2.0e-300};
    const struct {
        int mode, parameter, tint[3];
    } states[] = {{0, 255, {255, 255, 255}},
                  {1, 255, {200, 100, 50}},
                  {1, 140, {255, 255, 255}},
                  {2, 255, {90, 255, 30}}};
    // Centres at both screen corners and off the left edge reach clipping at every side.
    const int centres[][2] = {{32, 24}, {0, 0}, {63, 47}, {-5, 30}, {31, 9}};
    int n = 0;
    for (int image : images)
        for (double scale : scales)
            for (double angle : angles)
                for (int mirrored = 0; mirrored <= 1; ++mirrored)
                    for (const auto& c : centres) {
                        // State and clip follow the running count instead of two more loops, which
                        // keeps the grid at 5 x 11 x 5 x 2 x 5 = 2750 draws. Cycles of 4 and 3
                        // still give neighbouring draws different pairs.
                        const auto& st = states[n % 4];
                        const bool clipped = n % 3 == 0;
                        // The lambda captures n by reference after this increment. Both runs of
                        // expect_same therefore see the same n for the keyed flag `n % 5 != 0`.
                        ++n;
                        expect_same(
                            [&] {
                                SetBlendState(st.mode, st.parameter);
                                SetTint(st.tint[0], st.tint[1], st.tint[2]);
                                // The clip is reset after the draw, so the second run and the next
                                // draw start unclipped.
                                if (clipped) SetClipRect(7, 5, 50, 40);
                                BlitImageRotated(c[0], c[1], scale, angle, image, n % 5 != 0, mirrored);
                                SetClipRect(0, 0, kW, kH);
                            },
                            "image " + std::to_string(image) + " scale " + std::to_string(scale) + " angle " +
                                std::to_string(angle) + " mirrored " + std::to_string(mirrored) + " at " +
                                std::to_string(c[0]) + "," + std::to_string(c[1]));
                    }
}

namespace {

/// One drawing call of a random frame.
struct Call {
    // kind picks the case in draw_frame. a to d are coordinates, and e (0..4) picks the image and
    // the flags.
    int kind;
    int a, b, c, d, e;
    double scale, angle;
};

struct Frame {
    // A 2000-character line for the calls that draw long text.
    std::string long_text = std::string(2000, 'W');
    std::vector<Call> calls;
    std::vector<int> images;
    // The capture image is also in images, so a frame can blit the same image it captures into.
    int capture;
};

/// A frame of `calls` calls of the given kinds (all when empty).
Frame random_frame(uint32_t seed, int calls, std::vector<int> kinds = {}) {
    // A fixed seed gives the same frame every time.
    std::mt19937 rng(seed);
    Frame f;
    f.images = {make_mixed(9, 7), make_mixed(1, 1), make_mixed(20, 13),
                DrawTest::MakeImage(2, 2, {~0u, ~0u, ~0u, ~0u})};
    f.capture = CreateBlankImage(40, 30);
    f.images.push_back(f.capture);
    // coord returns -20 to size + 19. For 64, that is rng % 104 - 20, giving -20..83, so calls
    // reach past every edge.
    auto coord = [&](int size) { return int(rng() % uint32_t(size + 40)) - 20; };
    for (int i = 0; i < calls; ++i) {
        const int kind = kinds.empty() ? int(rng() % 15) : kinds[rng() % kinds.size()];
        // The items of a braced list are evaluated left to right, so the rng calls happen in the
        // written order.
        Call c{kind, coord(64), coord(48), coord(64), coord(48), int(rng() % 5), 0, 0};
        c.scale = std::vector<double>{1.0, 0.5, 2.0, 1.3, -0.7}[rng() % 5];
        // Half the calls are upright. The others turn in steps of 0.01 up to 6.27.
        c.angle = rng() % 2 ? 0.0 : double(rng() % 628) / 100.0;
        f.calls.push_back(c);
    }
    return f;
}

void draw_frame(void* context) {
    const Frame& f = *static_cast<const Frame*>(context);
    for (const Call& c : f.calls) {
        // There are five images, so e = 4 picks the capture image.
        const int image = f.images[size_t(c.e) % f.images.size()];
        switch (c.kind) {
            case 0:
                BlitImage(c.a, c.b, image, c.e & 1);
                break;
            case 1:
                BlitImageMirrored(c.a, c.b, image, 1);
                break;
            case 2:
                BlitImageStretched(c.a, c.b, c.c, c.d, image, c.e % 3 != 0);
                break;
            case 3:
                BlitImageRotated(c.a, c.b, c.scale, c.angle, image, 1, c.e & 1);
                break;
            case 4:
                DrawRectangle(c.a, c.b, c.c, c.d, PackColor(c.a * 4, c.b * 5, 90), c.e & 1);
                break;
            case 5:
                DrawSegment(c.a, c.b, c.c, c.d, PackColor(255, c.c * 4, 0));
                break;
            case 6:
                DrawTextLine(c.a, c.b, c.e & 1 ? "Tile" : "AB C", PackColor(250, 250, 200),
                             PackColor(0, 0, 40));
                break;
            case 7:
                SetBlendState(c.e % 3, c.a * 4);
                break;
            case 8:
                SetTint(c.a * 4, c.b * 5, c.c * 3);
                break;
            case 9:
                SetClipRect(c.a, c.b, c.c, c.d);
                break;
            case 10:
                SetClipRect(0, 0, DrawTest::kW, DrawTest::kH);
                break;
            case 11:
                SelectDrawTarget(c.e == 0 ? -4 : -2);
                break;
            case 12:
                // The region is 40 x 30, the size of the capture image.
                CaptureTargetRegion(c.a, c.b, c.a + 40, c.b + 30, f.capture, 1);
                break;
            case 13:
                BlitImage(c.a, c.b, image, 1);
                break;
            case 14:
                DrawTextLine(c.a, c.b, f.long_text.c_str(), PackColor(90, 250, 90), PackColor(0, 0, 0));
                break;
        }
    }
    // The frame always ends on target -2, the one SetUp selects, so the comparisons read the same
    // buffer.
    SelectDrawTarget(-2);
}

// The image's window is read through its store's width, so a sub-image gives only its own pixels.
std::vector<uint32_t> pixels_of(int handle) {
    const MediaImage* img = LookupImage(handle);
    std::vector<uint32_t> px;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x)
            px.push_back(img->store->pixels[(img->y + y) * img->store->width + img->x + x]);
    return px;
}

}  // namespace

TEST_F(RasterPaths, RecordedFramesDrawnInTilesEqualDrawsMadeOneByOne) {
    // Random frames of every call, state change, target switch and capture;
    // then frames that fill the recording's commands, and its text store,
    // more than once without a capture.
    const struct {
        int calls;
        std::vector<int> kinds;
    } frames[] = {{30, {}}, {200, {}}, {200, {}}, {200, {}}, {17000, {0, 1, 4, 7, 8}}, {100, {0, 6, 14}}};
    // The seed is the frame's index, so each frame is a fixed random sequence.
    for (uint32_t seed = 0; seed < std::size(frames); ++seed) {
        Frame f = random_frame(seed, frames[seed].calls, frames[seed].kinds);
        for (int bands : {1, 2, 3, 8}) {
            // A frame changes the state, both buffers and the capture image, so all of them are
            // reset before each run.
            auto reset = [&] {
                SetBlendState(0, 255);
                SetTint(255, 255, 255);
                SetClipRect(0, 0, kW, kH);
                Fill(0x00203040u);
                std::fill(g_media.front.pixels, g_media.front.pixels + kW * kH, 0x00405060u);
                const MediaImage* cap = LookupImage(f.capture);
                std::fill(cap->store->pixels, cap->store->pixels + 40 * 30, 0xff102030u);
            };
            reset();
            UseRasterReference(true);
            DrawInBands(draw_frame, &f);
            const std::vector<uint32_t> back = Screen(), captured = pixels_of(f.capture);
            const std::vector<uint32_t> front(g_media.front.pixels, g_media.front.pixels + kW * kH);
            // Drawing in bands must leave the same draw state as drawing one call at a time. Mode,
            // one tint channel and one clip edge are compared.
            const DrawState state = g_raster.draw;
            reset();
            UseRasterReference(false);
            SetDrawBands(bands);
            DrawInBands(draw_frame, &f);
            ASSERT_EQ(Screen(), back) << "seed " << seed << " bands " << bands;
            ASSERT_EQ(std::vector<uint32_t>(g_media.front.pixels, g_media.front.pixels + kW * kH), front)
                << "seed " << seed << " bands " << bands;
            ASSERT_EQ(pixels_of(f.capture), captured) << "seed " << seed << " bands " << bands;
            EXPECT_EQ(g_raster.draw.mode, state.mode);
            EXPECT_EQ(g_raster.draw.tint_g, state.tint_g);
            EXPECT_EQ(g_raster.draw.clip_x2, state.clip_x2);
        }
        // Each seed's images are released so that handles do not pile up across frames.
        for (int image : f.images) ReleaseImage(image, 0);
    }
}

namespace {

/// Stretches that enlarge, shrink and mirror a picture wider than a
/// gathered group, and turned blits of a picture read through its
/// parent's pitch, each drawn twice (the second time from the prepared
/// picture) in every blend state.
struct GatherScene {
    // wide is a 37 x 11 image and sub is a sub-image of it.
    int wide, sub;
};

void draw_gathers(void* context) {
    const GatherScene& s = *static_cast<const GatherScene*>(context);
    // The entries mix sizes larger and smaller than 37 x 11. Some have a third or fourth value
    // below the first or second, and one reaches far past every edge.
    const int stretches[][4] = {{-3, 2, 70, 9},   {60, 4, -9, 30},  {5, 40, 29, 1},   {2, 3, 22, 47},
                                {40, 0, 41, 48},  {0, 20, 64, 21},  {63, 47, 0, 0},   {-100, -5, 180, 60}};
    const double turns[] = {0.3, 1.9, 2.8, -0.77, 4.4};
    const double scales[] = {1.0, 0.37, 1.6, 3.3, -2.1, 0.09};
    // The four states are mode 0 at 150; mode 1 with red tint 120; mode 2 with blue tint 60; and
    // mode 0 at 255.
    for (int state = 0; state < 4; ++state) {
        SetBlendState(state % 3, state == 3 ? 255 : 150);
        SetTint(state == 1 ? 120 : 255, 255, state == 2 ? 60 : 255);
        for (int twice = 0; twice < 2; ++twice) {
            for (const auto& r : stretches) BlitImageStretched(r[0], r[1], r[2], r[3], s.wide, 1);
            int k = 0;
            for (double turn : turns)
                for (double scale : scales) {
                    ++k;
                    // For k from 1 to 30, positions spread over the screen. Odd k uses sub, and
                    // every third k is mirrored.
                    BlitImageRotated(k * 7 % 64, k * 5 % 48, scale, turn, k % 2 ? s.sub : s.wide, 1, k % 3 == 0);
                }
        }
    }
}

}  // namespace

TEST_F(RasterPaths, GatheredAndWalkedRowsTakeThePixelsTheyName) {
    GatherScene scene{make_mixed(37, 11), 0};
    // sub is made after wide, because it needs wide's handle.
    scene.sub = CreateSubImage(5, 2, 23, 9, scene.wide);
    // A set background gives translucent pixels a known colour to blend with.
    Fill(0x00506070u);
    // Both runs go through DrawInBands, so the banded path is compared against the reference.
    expect_same([&] { DrawInBands(draw_gathers, &scene); }, "stretched and turned");
}
