/** @file map_layer.cpp
 * The map layer: the cells of the current map around the camera, the void
 * beyond its edges, decorations with their shadows, and the fog.
 */
#include "render/map_layer.h"

#include <algorithm>
#include <cstdint>

#include "data/sheet_tables.h"
#include "render/draw_queue.h"
#include "render/object_draw.h"
#include "stage/map.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/screen.h"

namespace {

constexpr int kVoidColour = 0x404080FF;
constexpr int kFirstAnimatedGraphic = 192;
constexpr int kFirstDecorationField = 16;
constexpr int kFogMapType = 4;
constexpr int kFogTile = 256;

// Layers of the map's pieces.
constexpr int kLayerFloor = 5;
constexpr int kLayerHole = 6;
constexpr int kLayerShadow = 8;
constexpr int kLayerDecoration = 9;
constexpr int kLayerFog = 21;
constexpr int kLayerVoid = 22;

const int (&decoration(int number))[4] { return sheet_tables::kDecorationTable.record[number]; }

int centred_shadow(int x, int y, int sprite) { return queue_sprite_scaled(x, y, kLayerShadow, sprite, 1000, 0); }

// The edge overlay of a cell beside the void: 4 when no neighbour is
// outside; up and down move it by 3, left and right by 1.
int edge_code(int column, int row) {
    int v = 4;
    if (map_cell(column, row - 1) == kOutsideCell) v -= 3;
    else if (map_cell(column, row + 1) == kOutsideCell) v += 3;
    if (map_cell(column - 1, row) == kOutsideCell) v -= 1;
    else if (map_cell(column + 1, row) == kOutsideCell) v += 1;
    return v;
}

void draw_cell(int column, int row, int sx, int sy, int ambient, int frame) {
    int p = (column & 1) + 2 * ((row + 1) & 1);
    int t = map_cell(column, row);
    if (t == kOutsideCell) {
        set_entry_colour(queue_sprite(sx, sy, kLayerVoid, SPR_VOID_FIRST + p), kVoidColour);
        return;
    }
    // Graphics 192..255 cycle through four pictures 64 apart, 8 frames each.
    int g = cell_graphic(t);
    if (g >= kFirstAnimatedGraphic) g += 64 * ((frame / 8) & 3);
    set_entry_colour(queue_sprite(sx, sy, kLayerFloor, SPR_MAP_TILE_FIRST + g), ambient);
    if (t & kCellHole) set_entry_colour(queue_sprite(sx + 1, sy + 1, kLayerHole, SPR_HOLE), ambient);
    int o = cell_object(t);
    if (o >= kFirstDecorationField && !(t & kCellSpawn)) {
        draw_decoration_shadow(sx + 16, sy + 16, o - kFirstDecorationField);
        set_entry_colour(draw_decoration(sx + 16, sy + 16, o - kFirstDecorationField), ambient);
    }
    int v = edge_code(column, row);
    if (v != 4)
        set_entry_colour(queue_sprite(sx, sy, kLayerVoid, SPR_WALL_EDGE_FIRST + 8 * p + v - (v > 4 ? 1 : 0)),
                         kVoidColour);
}

// Where a fog layer's tiling starts: minus the offset into the 256-pixel
// tile. The offset is taken non-negative, so a camera left of or above the
// world's origin still starts the tiling at or before the screen's edge and
// leaves no unfogged band.
int fog_start(int offset) {
    int r = offset % kFogTile;
    return -(r < 0 ? r + kFogTile : r);
}

void draw_fog(int ox, int oy, int w, int h, int ambient, int frame) {
    uint32_t a = static_cast<uint32_t>(ambient);
    int r = (a >> 24) & 0xff, g = (a >> 16) & 0xff, b = (a >> 8) & 0xff;
    int d = (256 - r) / 4 + (256 - g) / 4 + (256 - b) / 4;
    d = std::min(d, 64);
    if (sys_get(SYS_MAP_TYPE) != kFogMapType) d -= 32;
    if (d <= 0) return;
    int f = config_get(CFG_FOG_LEVEL);
    int alpha = f == 2 ? d * 2 : f == 3 ? d * 3 / 2 : d * 3;
    int colour = static_cast<int>((a & 0xFFFFFF00u) | static_cast<uint32_t>(alpha & 0xff));
    for (int k = 1; k <= f && k <= 3; ++k) {
        // Layer k follows 1/k of the camera and drifts left 1/k pixel a frame.
        int y0 = fog_start(-oy / k + 64 * k);
        int x0 = fog_start(static_cast<int>((static_cast<int64_t>(frame) - ox) / k) + 64 * k);
        for (int y = y0; y < h; y += kFogTile)
            for (int x = x0; x < w; x += kFogTile) set_entry_colour(queue_sprite(x, y, kLayerFog, SPR_FOG), colour);
    }
}

}  // namespace

int draw_decoration(int cx, int cy, int number) {
    if (number < 0 || number >= sheet_tables::kDecorationCount) return -1;
    const int(&d)[4] = decoration(number);
    return queue_sprite_sorted(cx + d[1], cy + d[2], kLayerDecoration, d[0], cy + 32);
}

void draw_decoration_shadow(int cx, int cy, int number) {
    if (number < 0 || number >= sheet_tables::kDecorationCount) return;
    const int(&d)[4] = decoration(number);
    int code = d[3], e;
    switch (code) {
        case 0: return;
        case 1: e = queue_rectangle(cx - 16, cy - 4, cx + 16, cy + 28, kLayerShadow, 1); break;
        case 2: e = queue_rectangle(cx - 48, cy - 4, cx + 48, cy + 28, kLayerShadow, 1); break;
        case 3: e = centred_shadow(cx, cy + 20, SPR_SHADOW_FIRST + 3); break;
        case 4: e = queue_rectangle(cx - 16, cy + 12, cx + 16, cy + 20, kLayerShadow, 1); break;
        case 5: e = centred_shadow(cx, cy + 24, SPR_SHADOW_FIRST + 5); break;
        case 6:
        case 7:
        case 8: e = centred_shadow(cx, cy + 24, SPR_SHADOW_FIRST + code); break;
        case SPR_SHADOW_SLANTED_FIRST: e = centred_shadow(cx + d[1], cy + 2, code); break;
        case SPR_SHADOW_SLANTED_FIRST + 1:
        case SPR_SHADOW_SLANTED_FIRST + 2: e = centred_shadow(cx + d[1], cy + 4, code); break;
        default: e = centred_shadow(cx, cy + 12, code); break;
    }
    set_entry_colour(e, kShadowColour);
}

void draw_map_layer(int) {
    if (sys_get(SYS_PHASE) >= PHASE_TALLY) return;
    int ox = 0, oy = 0;
    to_screen(&ox, &oy);
    int w, h;
    screen_size(&w, &h);
    int ambient = sys_get(SYS_AMBIENT);
    int frame = sys_get(SYS_FRAME_COUNTER);
    int c0 = -ox / 32, r0 = -oy / 32;
    int first_row = r0 - 1, last_row = r0 + h / 32 + 3;
    // The rows are queued from the bottom up. Decorations sort by their
    // row's key, so each goes in at the front of its layer instead of after
    // every row above it; the picture is the same, since the sorted layer
    // ends in key order and the cells' other pieces do not overlap.
    int y = oy % 32 - 48 + 32 * (last_row - first_row);
    for (int row = last_row; row >= first_row; --row, y -= 32) {
        int x = ox % 32 - 80;
        for (int column = c0 - 2; column <= c0 + w / 32 + 1; ++column, x += 32)
            draw_cell(column, row, x, y, ambient, frame);
    }
    draw_fog(ox, oy, w, h, ambient, frame);
}
