// Drawing: the colour rule in every blend mode, the colour key, blit
// placement (plain, mirrored, stretched, rotated), clipping, rectangles,
// segments, banded drawing and the front buffer.
#include <algorithm>
#include <cmath>
#include <random>

#include "media/headless.h"
#include "media/image_fixture.h"

namespace {

/// The colour rule written out channel by channel.
uint32_t expected_pixel(uint32_t target, uint32_t source, int mode, int parameter, const int tint[3]) {
    uint32_t alpha = source >> 24;
    if (alpha == 0) return target;
    uint32_t a = uint32_t(mode == 0 ? 255 : parameter) * alpha / 255;
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        int shift = 16 - 8 * c;
        uint32_t s = (source >> shift & 255) * uint32_t(tint[c]) / 255;
        uint32_t t = target >> shift & 255;
        uint32_t v = mode == 2 ? std::min(255u, t + s * a / 255) : (s * a + t * (255 - a)) / 255;
        out |= v << shift;
    }
    return out;
}

}  // namespace

using Draw = DrawTest;

TEST_F(Draw, BlendModesFollowTheColourRuleWithTintAndClamping) {
    // One row of sources over one row of targets, every channel value kind
    // (0, 1, middle, 254, 255) and alphas 0, 1, 128, 255.
    std::mt19937 rng(7);
    const uint32_t levels[] = {0, 1, 127, 128, 200, 254, 255};
    const uint32_t alphas[] = {0, 1, 128, 255, 255};
    std::vector<uint32_t> src(kW), dst(kW);
    for (int x = 0; x < kW; ++x) {
        auto channel = [&] { return levels[rng() % 7]; };
        src[size_t(x)] = alphas[rng() % 5] << 24 | channel() << 16 | channel() << 8 | channel();
        dst[size_t(x)] = channel() << 16 | channel() << 8 | channel();
    }
    int image = MakeImage(kW, 1, src);
    const struct {
        int mode, parameter;  // as passed
        int used;             // parameter the rule uses
    } states[] = {{0, 40, 255}, {0, 255, 255}, {1, 0, 0}, {1, 128, 128}, {1, 300, 255},
                  {2, 77, 77},  {2, 255, 255}, {2, -9, 0}};
    const struct {
        int given[3], used[3];
    } tints[] = {{{255, 255, 255}, {255, 255, 255}}, {{300, -5, 128}, {255, 0, 128}}, {{17, 200, 90}, {17, 200, 90}}};
    for (const auto& st : states)
        for (const auto& tn : tints)
            for (int level = 0; level <= BestSpanLevel(); ++level) {
                SetSpanLevel(level);
                for (int x = 0; x < kW; ++x) g_media.back.pixels[x] = dst[size_t(x)];
                SetBlendState(st.mode, st.parameter);
                SetTint(tn.given[0], tn.given[1], tn.given[2]);
                BlitImage(0, 0, image, 1);
                for (int x = 0; x < kW; ++x)
                    ASSERT_EQ(At(x, 0), expected_pixel(dst[size_t(x)], src[size_t(x)], st.mode, st.used, tn.used))
                        << "mode " << st.mode << " parameter " << st.parameter << " tint " << tn.given[0] << " x "
                        << x << " level " << level;
            }
    SetSpanLevel(BestSpanLevel());
}

TEST(SpanLoops, MatchTheScalarRuleBitForBit) {
    std::mt19937 rng(11);  // 32-bit results
    for (int level = 1; level <= BestSpanLevel(); ++level) {
        SetSpanLevel(level);
        SpanFunction fast = g_span;
        for (int round = 0; round < 4000; ++round) {
            SpanParams p{int(rng() % 3), uint32_t(rng() % 256), uint32_t(rng() % 256), uint32_t(rng() % 256),
                         uint32_t(rng() % 256), rng() % 2 == 0, rng() % 2 == 0, rng() % 4 == 0};
            if (p.mode == 0) p.parameter = 255;
            if (round % 4 == 0) p.parameter = 255;
            // Rows of every length around the group sizes, with pixels past
            // the end that must stay as they are.
            constexpr int kMax = 70, kPast = 20;
            const int n = int(rng() % kMax);
            uint32_t src[kMax + kPast], a[kMax + kPast], b[kMax + kPast];
            for (int i = 0; i < n + kPast; ++i) {
                // Runs of transparent, opaque, keyed (transparent or opaque)
                // and mixed groups.
                const int kind = round % 4;
                uint32_t alpha = kind == 0 ? 255u : kind == 1 ? 0u : kind == 2 ? (rng() % 2) * 255u : rng() % 256;
                if (rng() % 9 == 0) alpha = rng() % 256;
                src[i] = alpha << 24 | (rng() & 0xffffff);
                a[i] = b[i] = rng() & 0xffffff;
            }
            SpanScalar(a, src, n, p);
            fast(b, src, n, p);
            for (int i = 0; i < n + kPast; ++i)
                ASSERT_EQ(a[i], b[i]) << "level " << level << " round " << round << " i " << i << " n " << n;
            // The same pixels as rows: three rows of a third each, the
            // source read with its pitch or one source row repeated.
            const int w = (n + kPast) / 3, src_pitch = round % 2 ? w : 0;
            for (int i = 0; i < n + kPast; ++i) b[i] = a[i];
            SpanScalarRows(a, w, src, src_pitch, w - round % 5, 3, p);
            g_span_rows(b, w, src, src_pitch, w - round % 5, 3, p);
            for (int i = 0; i < n + kPast; ++i) ASSERT_EQ(a[i], b[i]) << "rows, level " << level << " round " << round;
            // A prepared row (tint and parameter worked into the pixels),
            // drawn untinted and keyed at parameter 255 in the same mode,
            // gives what the row gives with the state on a 32-bit screen.
            if (p.rgb565) continue;
            uint32_t prepared[kMax + kPast], scalar_prepared[kMax + kPast];
            g_span_prepare(prepared, src, n, p);
            SpanScalarPrepare(scalar_prepared, src, n, p);
            ASSERT_TRUE(std::equal(prepared, prepared + n, scalar_prepared)) << "level " << level << " round " << round;
            SpanParams q = p;
            q.parameter = 255;
            q.tint_r = q.tint_g = q.tint_b = 255;
            q.tinted = false;
            q.keyed = true;
            for (int i = 0; i < n + kPast; ++i) b[i] = a[i];
            SpanScalar(a, src, n, p);
            fast(b, prepared, n, q);
            for (int i = 0; i < n + kPast; ++i)
                ASSERT_EQ(a[i], b[i]) << "prepared, level " << level << " round " << round << " i " << i;
            // Weighted from the prepared row, the blend of modes 0 and 1
            // gives the same again, by the scalar loop and by the level's.
            if (p.mode == 2) continue;
            uint64_t weighted[kMax + kPast], scalar_weighted[kMax + kPast];
            SpanScalarWeigh(scalar_weighted, prepared, n);
            uint32_t c[kMax + kPast];
            for (int i = 0; i < n + kPast; ++i) b[i] = c[i] = a[i];
            SpanScalar(a, src, n, p);
            SpanScalarWeighted(b, scalar_weighted, n);
            for (int i = 0; i < n + kPast; ++i) ASSERT_EQ(a[i], b[i]) << "weighted, round " << round << " i " << i;
            if (!g_span_weighted) continue;
            g_span_weigh(weighted, prepared, n);
            ASSERT_TRUE(std::equal(weighted, weighted + n, scalar_weighted)) << "level " << level << " round " << round;
            g_span_weighted(c, weighted, n);
            for (int i = 0; i < n + kPast; ++i)
                ASSERT_EQ(a[i], c[i]) << "weighted, level " << level << " round " << round << " i " << i;
        }
    }
    SetSpanLevel(BestSpanLevel());
}

TEST_F(Draw, ColourKeyedPixelsAreUntouchedInEveryMode) {
    int image = MakeImage(2, 1, {0x0000ff00u, 0xff808080u});  // key green (alpha 0 after keying)
    for (int mode = 0; mode <= 2; ++mode) {
        Fill(0x00102030u);
        SetBlendState(mode, 200);
        BlitImage(5, 5, image, 1);
        EXPECT_EQ(At(5, 5), 0x00102030u) << mode;
        EXPECT_NE(At(6, 5), 0x00102030u) << mode;
    }
    // Without transparency every pixel is drawn, the key colour too.
    SetBlendState(0, 255);
    BlitImage(5, 5, image, 0);
    EXPECT_EQ(At(5, 5), 0x0000ff00u);
}

TEST_F(Draw, RotatedAtScaleOneAngleZeroCoversWhatThePlainBlitCovers) {
    const struct {
        int w, h, cx, cy;
    } cases[] = {{7, 5, 20, 20}, {8, 6, 20, 20}, {1, 1, 3, 3}, {9, 4, 2, 1}, {6, 9, 63, 47}};
    for (const auto& c : cases) {
        int image = MakePattern(c.w, c.h);
        for (int mirrored = 0; mirrored <= 1; ++mirrored) {
            Fill(0);
            if (mirrored)
                BlitImageMirrored(c.cx - c.w / 2, c.cy - c.h / 2, image, 1);
            else
                BlitImage(c.cx - c.w / 2, c.cy - c.h / 2, image, 1);
            std::vector<uint32_t> plain = Screen();
            Fill(0);
            BlitImageRotated(c.cx, c.cy, 1.0, 0.0, image, 1, mirrored);
            EXPECT_EQ(Screen(), plain) << c.w << "x" << c.h << " mirrored " << mirrored;
        }
    }
}

TEST_F(Draw, RotatedTurnsClockwiseAndScales) {
    // A 2 x 1 image, left red, right blue; its centre is the point (1, 0)
    // of the image (halves rounded toward zero), the top edge between the
    // two pixels. Turned a quarter clockwise about (10, 10): red lands above
    // and blue below the centre, both left of it.
    int image = MakeImage(2, 1, {0xffff0000u, 0xff0000ffu});
    Fill(0);
    BlitImageRotated(10, 10, 1.0, M_PI / 2, image, 1, 0);
    EXPECT_EQ(At(9, 9), 0x00ff0000u);
    EXPECT_EQ(At(9, 10), 0x000000ffu);
    EXPECT_EQ(At(10, 9), 0u);
    EXPECT_EQ(At(10, 10), 0u);
    // Mirrored before turning: the colours swap places.
    Fill(0);
    BlitImageRotated(10, 10, 1.0, M_PI / 2, image, 1, 1);
    EXPECT_EQ(At(9, 9), 0x000000ffu);
    EXPECT_EQ(At(9, 10), 0x00ff0000u);
    // Scale 3 at angle 0: 6 x 3 pixels, x 7..12 and y 10..12.
    Fill(0);
    BlitImageRotated(10, 10, 3.0, 0.0, image, 1, 0);
    int covered = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) covered += At(x, y) != 0;
    EXPECT_EQ(covered, 18);
    EXPECT_EQ(At(7, 10), 0x00ff0000u);
    EXPECT_EQ(At(9, 12), 0x00ff0000u);
    EXPECT_EQ(At(10, 10), 0x000000ffu);
    EXPECT_EQ(At(12, 12), 0x000000ffu);
    // Scale 0 draws nothing.
    Fill(0);
    BlitImageRotated(10, 10, 0.0, 0.0, image, 1, 0);
    EXPECT_EQ(Screen(), std::vector<uint32_t>(size_t(kW * kH), 0u));
}

TEST_F(Draw, MirroredEqualsReversedStretchAndStretchMapsCentres) {
    int image = MakePattern(5, 4);
    Fill(0);
    BlitImageMirrored(3, 2, image, 1);
    std::vector<uint32_t> mirrored = Screen();
    Fill(0);
    BlitImageStretched(3 + 5, 2, 3, 2 + 4, image, 1);
    EXPECT_EQ(Screen(), mirrored);

    // Doubled: each source pixel covers a 2 x 2 block; upside down with
    // reversed y.
    Fill(0);
    BlitImageStretched(0, 10, 10, 2, image, 1);
    const MediaImage* img = LookupImage(image);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(At(x, 2 + y), img->store->pixels[(3 - y / 2) * 5 + x / 2] & 0xffffff) << x << "," << y;
    EXPECT_EQ(At(10, 2), 0u);
    EXPECT_EQ(At(0, 10), 0u);
    // Natural width, double height: rows repeat, columns as they are.
    Fill(0);
    BlitImageStretched(20, 0, 25, 8, image, 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(At(20 + x, y), img->store->pixels[(y / 2) * 5 + x] & 0xffffff) << x << "," << y;
    // Equal corners on one axis draw nothing.
    Fill(0);
    BlitImageStretched(4, 4, 4, 20, image, 1);
    EXPECT_EQ(Screen(), std::vector<uint32_t>(size_t(kW * kH), 0u));
}

TEST_F(Draw, EmptyClipSuppressesAllDrawing) {
    int image = MakePattern(8, 8);
    SetClipRect(10, 10, 10, 100);
    Fill(0x00112233u);
    std::vector<uint32_t> before = Screen();
    BlitImage(5, 5, image, 0);
    BlitImageMirrored(5, 5, image, 0);
    BlitImageStretched(0, 0, 40, 40, image, 0);
    BlitImageRotated(12, 12, 2.0, 0.5, image, 0, 1);
    DrawRectangle(0, 0, 50, 40, PackColor(255, 255, 255), 1);
    DrawSegment(0, 0, 50, 40, PackColor(255, 255, 255));
    DrawTextLine(10, 10, "ABC", PackColor(255, 255, 255), PackColor(0, 0, 0));
    EXPECT_EQ(Screen(), before);

    // Corners are ordered and clamped; drawing stays inside.
    SetClipRect(70, 30, 60, -5);
    DrawRectangle(-100, -100, 100, 100, PackColor(255, 255, 255), 1);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_EQ(At(x, y) == 0xffffffu, x >= 60 && y < 30) << x << "," << y;
}

TEST_F(Draw, RectanglesAndSegmentsCoverTheirPixels) {
    const uint32_t white = uint32_t(PackColor(255, 255, 255));
    // Outline of 3 <= x < 8, 2 <= y < 6 from reversed corners.
    Fill(0);
    SetBlendState(2, 128);  // additive: a pixel drawn twice would show it
    DrawRectangle(8, 6, 3, 2, int(white), 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            bool inside = x >= 3 && x < 8 && y >= 2 && y < 6;
            bool border = inside && (x == 3 || x == 7 || y == 2 || y == 5);
            ASSERT_EQ(At(x, y), border ? 0x808080u : 0u) << x << "," << y;
        }
    SetBlendState(0, 255);
    // Segments: the end point is not drawn, the steps follow the line.
    const struct {
        int x1, y1, x2, y2;
        std::vector<std::pair<int, int>> pixels;
    } segments[] = {
        {2, 2, 6, 2, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {6, 4, 2, 6, {{6, 4}, {5, 5}, {4, 5}, {3, 6}}},
        {1, 1, 1, 4, {{1, 1}, {1, 2}, {1, 3}}},
        {5, 5, 5, 5, {}},
        {-100000, 3, 2, 3, {{0, 3}, {1, 3}}},
    };
    for (const auto& s : segments) {
        Fill(0);
        DrawSegment(s.x1, s.y1, s.x2, s.y2, int(white));
        std::vector<uint32_t> want(size_t(kW * kH), 0u);
        for (auto [x, y] : s.pixels) want[size_t(y * kW + x)] = 0xffffffu;
        EXPECT_EQ(Screen(), want) << s.x1 << "," << s.y1 << " -> " << s.x2 << "," << s.y2;
    }
    // Across the whole int range: the screen's part of the diagonal.
    Fill(0);
    DrawSegment(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, int(white));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_EQ(At(x, y), x == y ? 0xffffffu : 0u) << x << "," << y;
}

namespace {

struct BusyScene {
    int sprite, tile, capture;
};

void draw_busy(void* context) {
    const BusyScene& s = *static_cast<const BusyScene*>(context);
    for (int y = 0; y < DrawTest::kH; y += 8)
        for (int x = 0; x < DrawTest::kW; x += 8) BlitImage(x, y, s.tile, 0);
    SetTint(200, 128, 255);
    SetBlendState(1, 180);
    for (int i = 0; i < 40; ++i) BlitImageRotated(i * 7 % 64, i * 13 % 48, 0.5 + i * 0.1, i * 0.3, s.sprite, 1, i & 1);
    SetBlendState(2, 255);
    for (int i = 0; i < 20; ++i) BlitImageStretched(i * 3, i * 2, i * 3 + 20, i * 2 - 9, s.sprite, 1);
    SetClipRect(5, 5, 60, 40);
    DrawSegment(0, 0, 63, 47, PackColor(255, 0, 0));
    DrawRectangle(3, 3, 50, 45, PackColor(0, 0, 255), 0);
    DrawTextLine(2, 20, "Ab", PackColor(255, 255, 255), PackColor(0, 0, 0));
    // A capture taken in the middle of the frame, across the bands.
    CaptureTargetRegion(0, 0, DrawTest::kW, DrawTest::kH, s.capture, 1);
    SetBlendState(0, 255);
    BlitImageStretched(40, 40, 8, 8, s.capture, 0);
}

std::vector<uint32_t> store_pixels(int handle) {
    const MediaImage* img = LookupImage(handle);
    return std::vector<uint32_t>(img->store->pixels, img->store->pixels + img->width * img->height);
}

}  // namespace

TEST_F(Draw, BandsDrawTheSamePixelsAsOneRun) {
    std::vector<uint32_t> px(16 * 16);
    for (int i = 0; i < 256; ++i) px[size_t(i)] = (i % 5 == 0 ? 0u : uint32_t(i) << 24) | uint32_t(i * 0x010305);
    BusyScene scene{MakeImage(16, 16, px), MakePattern(8, 8), CreateBlankImage(kW, kH)};
    SetDrawBands(1);
    DrawInBands(draw_busy, &scene);
    std::vector<uint32_t> single = Screen();
    std::vector<uint32_t> captured = store_pixels(scene.capture);
    DrawState after_single = g_raster.draw;

    SetBlendState(0, 255);
    SetTint(255, 255, 255);
    SetClipRect(0, 0, kW, kH);
    Fill(0x00203040u);
    SetDrawBands(3);
    DrawInBands(draw_busy, &scene);
    EXPECT_EQ(Screen(), single);
    EXPECT_EQ(store_pixels(scene.capture), captured);
    EXPECT_EQ(g_raster.draw.mode, after_single.mode);
    EXPECT_EQ(g_raster.draw.clip_x2, after_single.clip_x2);
    SetDrawBands(2);
}

TEST_F(Draw, FrontBufferDrawingShowsOnFlush) {
    int image = MakeImage(1, 1, {0xffabcdefu});
    PresentFrame();
    SelectDrawTarget(-4);
    BlitImage(3, 2, image, 0);
    FlushDrawing();
    const uint32_t* frame;
    int w, h, pitch;
    ASSERT_TRUE(HeadlessPresentedFrame(&frame, &w, &h, &pitch));
    EXPECT_EQ(frame[2 * pitch + 3], 0xabcdefu);
    EXPECT_EQ(At(3, 2), 0x00203040u);  // the back buffer is untouched
    SelectDrawTarget(-2);
}

TEST_F(Draw, ExtremeArgumentsDrawOnlyInsideTheClip) {
    // Whatever the numbers, drawing stays inside the clip rectangle (and the
    // sanitizer build checks that nothing is read or written out of bounds).
    int image = MakePattern(9, 7);
    int sub = CreateSubImage(8, 6, 50, 50, image);  // 1 x 1 at the corner
    const int big = INT32_MAX, small = INT32_MIN;
    SetClipRect(8, 6, 40, 30);
    Fill(0);
    for (int mode = 0; mode <= 2; ++mode) {
        SetBlendState(mode, 200);
        for (int handle : {image, sub}) {
            for (int x : {small, -20, 0, 35, big})
                for (int y : {small, -20, 0, 25, big}) {
                    BlitImage(x, y, handle, 0);
                    BlitImageMirrored(x, y, handle, 1);
                    // ~v mirrors v about -1/2 without overflow.
                    BlitImageStretched(x, y, ~x, ~y, handle, 0);
                    BlitImageStretched(x, y, x / 2 + 20, y / 3 + 10, handle, 1);
                    DrawRectangle(x, y, ~x, y / 2, PackColor(9, 9, 9), x & 1);
                    DrawSegment(x, y, ~x, ~y, PackColor(200, 1, 1));
                    for (double scale : {1e-9, -3.5, 0.25, 1e9})
                        for (double angle : {0.0, 1.0, -1e6, 1e300})
                            BlitImageRotated(x, y, scale, angle, handle, 1, (x ^ y) & 1);
                }
            BlitImageRotated(20, 20, NAN, 0.0, handle, 1, 0);
            BlitImageRotated(20, 20, 1.0, INFINITY, handle, 1, 0);
        }
    }
    int inside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (x < 8 || x >= 40 || y < 6 || y >= 30) {
                ASSERT_EQ(At(x, y), 0u) << x << "," << y;
            } else {
                inside += At(x, y) != 0;
            }
    EXPECT_EQ(inside, 32 * 24);  // the whole clip rectangle was drawn over
}
