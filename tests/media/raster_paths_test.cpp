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
    std::vector<uint32_t> px(size_t(w * h));
    for (int i = 0; i < w * h; ++i) {
        const uint32_t alpha = i % 7 == 3 ? 0u : i % 5 == 1 ? uint32_t(i * 37 % 255) : 255u;
        px[size_t(i)] = alpha << 24 | (uint32_t(i) * 2654435761u >> 8 & 0xffffffu);
    }
    return DrawTest::MakeImage(w, h, px);
}

class RasterPaths : public DrawTest {
protected:
    void TearDown() override {
        UseRasterReference(false);
        DrawTest::TearDown();
    }

    /// Draws with the reference and with the shortcuts from the same
    /// screen; the pixels must be equal.
    void expect_same(const std::function<void()>& draw, const std::string& what) {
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
    const double scales[] = {1.0, 0.625, 0.5, 2.0, 3.0, 1.37, -1.0, -0.8, 1e-3, 40.0, 1.0000001};
    // Angles whose sine is zero (upright) and some that only come close.
    const double angles[] = {0.0, -0.0, 1e-12, 3.1415927, -2.0e-300};
    const struct {
        int mode, parameter, tint[3];
    } states[] = {{0, 255, {255, 255, 255}}, {1, 255, {200, 100, 50}}, {1, 140, {255, 255, 255}}, {2, 255, {90, 255, 30}}};
    const int centres[][2] = {{32, 24}, {0, 0}, {63, 47}, {-5, 30}, {31, 9}};
    int n = 0;
    for (int image : images)
        for (double scale : scales)
            for (double angle : angles)
                for (int mirrored = 0; mirrored <= 1; ++mirrored)
                    for (const auto& c : centres) {
                        const auto& st = states[n % 4];
                        const bool clipped = n % 3 == 0;
                        ++n;
                        expect_same(
                            [&] {
                                SetBlendState(st.mode, st.parameter);
                                SetTint(st.tint[0], st.tint[1], st.tint[2]);
                                if (clipped) SetClipRect(7, 5, 50, 40);
                                BlitImageRotated(c[0], c[1], scale, angle, image, n % 5 != 0, mirrored);
                                SetClipRect(0, 0, kW, kH);
                            },
                            "image " + std::to_string(image) + " scale " + std::to_string(scale) + " angle " +
                                std::to_string(angle) + " mirrored " + std::to_string(mirrored) + " at " +
                                std::to_string(c[0]) + "," + std::to_string(c[1]));
                    }
}
