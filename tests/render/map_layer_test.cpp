// The map layer: tiles, animation, holes, the void border and its edge
// overlays, decorations and their shadows, and the fog.
#include <gtest/gtest.h>

#include "data/sheet_tables.h"
#include "hud_fixture.h"
#include "render/map_layer.h"
#include "stage/map.h"

namespace {

constexpr int kAmbient = 0x80A0C0FF;

// A 3 x 2 map in slot 0 with cell (c, r) of graphic 10 r + c, its top-left
// cell's corner at screen (100, 60).
class MapLayerTest : public WorldDrawTest {
protected:
    void SetUp() override {
        WorldDrawTest::SetUp();
        map_reset();
        g_map_store[kStageHeaderWords + kMapWidth] = 3;
        g_map_store[kStageHeaderWords + kMapHeight] = 2;
        map_select(0);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) map_set_cell(c, r, (10 * r + c) << kCellGraphicShift);
        sys_set(SYS_AMBIENT, -1);
        config_set(CFG_FOG_LEVEL, 0);
        look_at(-116, -76);
    }
    void TearDown() override {
        map_reset();
        WorldDrawTest::TearDown();
    }
    static void look_at(int x, int y) { g_draw_camera = DrawCamera{x, y}; }
    static void draw() {
        reset_draw_queue();
        draw_map_layer(0);
    }
    static std::vector<const DrawEntry*> on_layer(int layer) {
        std::vector<const DrawEntry*> out;
        // Layer n's normal list is list 2n; its entries run until the next
        // head, the latest unsorted one first.
        for (int e = g_draw_queue[2 * layer].next; e >= kListHeadCount; e = g_draw_queue[e].next)
            out.insert(out.begin(), &g_draw_queue[e]);
        return out;
    }
    static const DrawEntry* at(int id, int x, int y) {
        for (const DrawEntry* d : with_sprite(id))
            if (d->x == x && d->y == y) return d;
        return nullptr;
    }
};

}  // namespace

TEST_F(MapLayerTest, TilesSitOnTheirCellsAndTheVoidFillsTheRest) {
    sys_set(SYS_AMBIENT, kAmbient);
    draw();
    // Columns -5..18 and rows -3..16 around the camera: 480 cells.
    auto tiles = on_layer(5);
    ASSERT_EQ(tiles.size(), 6u);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            const DrawEntry* t = at(3584 + 10 * r + c, 100 + 32 * c, 60 + 32 * r);
            ASSERT_NE(t, nullptr) << c << "," << r;
            EXPECT_EQ(t->colour, kAmbient);
            EXPECT_EQ(t->type, DRAW_SPRITE);
        }
    int voids = 0;
    for (const DrawEntry* d : on_layer(22))
        if (d->sprite >= 154 && d->sprite <= 157) {
            ++voids;
            EXPECT_EQ(d->colour, 0x404080FF);
        }
    EXPECT_EQ(voids, 480 - 6);
    // Pattern 0..3 by column and row parity: column -1, row 0 is
    // 1 + 2 x 1; column -2, row 1 is 0.
    EXPECT_NE(at(157, 68, 60), nullptr);
    EXPECT_NE(at(154, 36, 92), nullptr);
}

TEST_F(MapLayerTest, EdgeOverlaysShadeEveryCellBesideTheVoid) {
    draw();
    // Each of the six cells of a 3 x 2 map touches the void: corners and
    // top or bottom edges; pattern p = (column AND 1) + 2 ((row + 1) AND 1).
    struct Case {
        int column, row, sprite;
    } cases[] = {
        {0, 0, 3104 + 8 * 2 + 0},  // top-left
        {1, 0, 3104 + 8 * 3 + 1},  // top
        {2, 0, 3104 + 8 * 2 + 2},  // top-right
        {0, 1, 3104 + 8 * 0 + 5},  // bottom-left (v 6)
        {1, 1, 3104 + 8 * 1 + 6},  // bottom (v 7)
        {2, 1, 3104 + 8 * 0 + 7},  // bottom-right (v 8)
    };
    for (const Case& c : cases) {
        const DrawEntry* e = at(c.sprite, 100 + 32 * c.column, 60 + 32 * c.row);
        ASSERT_NE(e, nullptr) << c.column << "," << c.row;
        EXPECT_EQ(e->colour, 0x404080FF);
    }
    int edges = 0;
    for (const DrawEntry* d : on_layer(22)) edges += d->sprite >= 3104 && d->sprite <= 3135;
    EXPECT_EQ(edges, 6);
}

TEST_F(MapLayerTest, AnimatedGraphicsHolesAndTheStageClearPhase) {
    map_set_cell(0, 0, (200 << kCellGraphicShift) | kCellHole);
    map_set_cell(1, 0, 191 << kCellGraphicShift);
    struct Case {
        int frame, tile;
    } cases[] = {{0, 200}, {7, 200}, {8, 264}, {16, 328}, {24, 392}, {32, 200}};
    for (const Case& c : cases) {
        sys_set(SYS_FRAME_COUNTER, c.frame);
        draw();
        EXPECT_NE(at(3584 + c.tile, 100, 60), nullptr) << c.frame;
        EXPECT_NE(at(3584 + 191, 132, 60), nullptr) << c.frame;  // not animated
    }
    auto holes = on_layer(6);
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_EQ(holes[0]->sprite, 1289);
    EXPECT_EQ(holes[0]->x, 101);
    EXPECT_EQ(holes[0]->y, 61);

    sys_set(SYS_PHASE, 9);
    draw();
    EXPECT_GT(draw_queue_used(), kListHeadCount);
    sys_set(SYS_PHASE, 10);
    draw();
    EXPECT_EQ(draw_queue_used(), kListHeadCount);
}

TEST_F(MapLayerTest, DecorationsOfTheObjectFieldWithTheirShadows) {
    sys_set(SYS_AMBIENT, kAmbient);
    map_set_cell(0, 0, (16 + 1) << kCellObjectShift);  // decoration 1: (3173, 0, -16, shadow 1)
    map_set_cell(1, 0, static_cast<int>(kCellSpawn | ((16 + 1) << kCellObjectShift)));  // an actor
    map_set_cell(2, 0, 15 << kCellObjectShift);  // below 16: no decoration
    draw();
    auto decorations = on_layer(9);
    ASSERT_EQ(decorations.size(), 1u);
    const DrawEntry* d = decorations[0];
    EXPECT_EQ(d->sprite, 3173);
    EXPECT_EQ(d->x, 116);
    EXPECT_EQ(d->y, 60);
    EXPECT_EQ(d->key, 76 + 32);
    EXPECT_EQ(d->colour, kAmbient);
    auto shadows = on_layer(8);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(shadows[0]->type, DRAW_STRETCHED);
    EXPECT_EQ(shadows[0]->x, 100);
    EXPECT_EQ(shadows[0]->y, 72);
    EXPECT_EQ(shadows[0]->x2, 132);
    EXPECT_EQ(shadows[0]->y2, 104);
    EXPECT_EQ(shadows[0]->colour, 0x10003080);
}

TEST_F(MapLayerTest, ShadowCodesPlaceTheirShapes) {
    using sheet_tables::kDecorationTable;
    struct Case {
        int number;
        int type, sprite, x, y, x2, y2;  // for rectangles x, y, x2, y2 are corners
    } cases[] = {
        {1, DRAW_STRETCHED, 2, 84, 196, 116, 228},   // code 1
        {46, DRAW_STRETCHED, 2, 52, 196, 148, 228},  // code 2
        {81, DRAW_ROTATED, 7683, 100, 220, 0, 0},    // code 3
        {3, DRAW_STRETCHED, 2, 84, 212, 116, 220},   // code 4
        {82, DRAW_ROTATED, 7685, 100, 224, 0, 0},    // code 5
        {83, DRAW_ROTATED, 7686, 100, 224, 0, 0},    // code 6
        {85, DRAW_ROTATED, 7688, 100, 224, 0, 0},    // code 8
        {86, DRAW_ROTATED, 7696, 96, 202, 0, 0},     // 7696 at dx -4
        {88, DRAW_ROTATED, 7698, 104, 204, 0, 0},    // 7698 at dx 4
        {12, DRAW_ROTATED, 7683, 100, 212, 0, 0},    // any other: that sprite
        {67, DRAW_ROTATED, 7680, 100, 212, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        reset_draw_queue();
        draw_decoration_shadow(100, 200, c.number);
        auto all = added();
        ASSERT_EQ(all.size(), 1u);
        const DrawEntry* s = all[0];
        EXPECT_EQ(s->type, c.type);
        EXPECT_EQ(s->sprite, c.sprite);
        EXPECT_EQ(s->colour, 0x10003080);
        EXPECT_EQ(s->x, c.x);
        EXPECT_EQ(s->y, c.y);
        if (c.type == DRAW_STRETCHED) {
            EXPECT_EQ(s->x2, c.x2);
            EXPECT_EQ(s->y2, c.y2);
        } else {
            EXPECT_EQ(s->scale, 1000);
            EXPECT_EQ(s->angle, 0);
        }
        EXPECT_EQ(on_layer(8).size(), 1u);
    }
    // No shadow for code 0, nor for numbers outside the table; no decoration
    // outside it either.
    reset_draw_queue();
    draw_decoration_shadow(100, 200, 16);
    draw_decoration_shadow(100, 200, 256);
    draw_decoration_shadow(100, 200, -1);
    EXPECT_EQ(draw_decoration(100, 200, 256), -1);
    EXPECT_EQ(draw_decoration(100, 200, -1), -1);
    EXPECT_EQ(draw_queue_used(), kListHeadCount);
    EXPECT_EQ(kDecorationTable.record[12][3], 7683);
}

TEST_F(MapLayerTest, FogFollowsAmbientLightMapTypeAndFogLevel) {
    look_at(0, 0);
    struct Case {
        int ambient, map_type, level;
        int layers, alpha;
    } cases[] = {
        {-1, 4, 3, 0, 0},                                 // white: no fog
        {0x000000FF, 4, 3, 3, 96},                        // black, type 4
        {0x000000FF, 0, 3, 3, 48},                        // black, other types
        {0x000000FF, 4, 0, 0, 0},                         // FOG LEVEL 0
        {0x000000FF, 4, 1, 1, 192},
        {0x000000FF, 4, 2, 2, 128},
        {0x404040FF, 2, 1, 1, 3 * (64 - 32)},             // d = 144 -> 64 - 32
        {static_cast<int>(0xC0C0C0FFu), 1, 1, 0, 0},      // d = 48 - 32 = 16
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.ambient << std::dec << " type " << c.map_type
                                        << " level " << c.level);
        sys_set(SYS_AMBIENT, c.ambient);
        sys_set(SYS_MAP_TYPE, c.map_type);
        config_set(CFG_FOG_LEVEL, c.level);
        draw();
        auto fog = on_layer(21);
        if (c.ambient == static_cast<int>(0xC0C0C0FFu)) {
            // d = 16 at FOG LEVEL 1: one layer of alpha 48.
            ASSERT_FALSE(fog.empty());
            EXPECT_EQ(fog[0]->colour & 0xff, 48);
            continue;
        }
        // Layer k starts at -((0 / k + 64 k) mod 256) on both axes: 3 x 3
        // tiles cover the 640 x 480 screen for k = 1 and 2, 4 x 3 for k = 3.
        const size_t kTiles[4] = {0, 9, 18, 30};
        ASSERT_EQ(fog.size(), kTiles[c.layers]);
        for (size_t i = 0; i < fog.size(); ++i) {
            EXPECT_EQ(fog[i]->sprite, 960);
            EXPECT_EQ(fog[i]->colour, static_cast<int>((static_cast<uint32_t>(c.ambient) & 0xFFFFFF00u) | c.alpha));
        }
        if (c.layers >= 2) {
            EXPECT_EQ(fog[0]->x, -64);
            EXPECT_EQ(fog[0]->y, -64);
            EXPECT_EQ(fog[9]->x, -128);
            EXPECT_EQ(fog[9]->y, -128);
        }
    }
}

TEST_F(MapLayerTest, FogDriftsWithTheFrameAndCoversTheScreenLeftOfTheOrigin) {
    sys_set(SYS_AMBIENT, 0x000000FF);
    sys_set(SYS_MAP_TYPE, 4);
    config_set(CFG_FOG_LEVEL, 1);
    sys_set(SYS_FRAME_COUNTER, 10);
    look_at(100, 50);
    draw();
    auto fog = on_layer(21);
    ASSERT_FALSE(fog.empty());
    EXPECT_EQ(fog[0]->x, -((10 + 100 + 64) % 256));
    EXPECT_EQ(fog[0]->y, -((50 + 64) % 256));
    // A camera far above and left of the world's origin: the tiling still
    // starts at or before the screen's corner.
    sys_set(SYS_FRAME_COUNTER, 0);
    look_at(-1000, -700);
    draw();
    fog = on_layer(21);
    ASSERT_FALSE(fog.empty());
    EXPECT_LE(fog[0]->x, 0);
    EXPECT_GT(fog[0]->x, -256);
    EXPECT_LE(fog[0]->y, 0);
    EXPECT_GT(fog[0]->y, -256);
}

TEST_F(MapLayerTest, AMapObjectOfDrawKindSevenDrawsTheMap) {
    sys_set(SYS_CAMERA_X, -116);
    sys_set(SYS_CAMERA_Y, -76);
    make_object(0x20000002, 0, 0, 5, 7);
    update_objects();
    EXPECT_EQ(on_layer(5).size(), 6u);
    EXPECT_NE(at(3584, 100, 60), nullptr);
}
