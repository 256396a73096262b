/** @file sprite_table.cpp
 * Building the sprite table from the four sheets (fixed grids plus the cut
 * and animation tables of the data set) and stepping animations.
 */
#include "render/sprite_table.h"

#include <cstdio>

#include "data/sheet_tables.h"
#include "media/datafile.h"
#include "media/image.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "world/data_report.h"
#include "world/screen.h"

Sprite g_sprite_table[kSpriteCount];
int g_sheet_images[kSheetCount] = {-1, -1, -1, -1};

namespace {

// The readers of the two tables never look past this many integers.
constexpr int kCutReadLimit = 8000 / sheet_tables::kCutFields;
constexpr int kAnimationReadLimit = 8192 / sheet_tables::kAnimationFields;
void tick() { load_progress(); }

int sheet(int number) {
    return number >= 0 && number < kSheetCount ? g_sheet_images[number] : -1;
}

void cut_grid(const sheet_tables::Grid& g, bool tick_per_row) {
    for (int row = 0; row < g.rows; ++row) {
        for (int column = 0; column < g.columns; ++column) {
            int id = g.first + g.row_stride * row + column;
            g_sprite_table[id].image = CreateSubImage(g.x0 + g.dx * column, g.y0 + g.dy * row,
                                                      g.width, g.height, sheet(g.sheet));
        }
        if (tick_per_row) tick();
    }
}

void cut_table() {
    for (int r = 0; r < kCutReadLimit; ++r) {
        const int* rec = sheet_tables::kCutTable[r];
        if (rec[0] < 0) break;
        int id = rec[1] & 0x3fffffff;
        int parent = sheet(rec[0] & 0x3fffffff);
        int image;
        if (rec[2] < 0) {
            image = parent;
        } else if (rec[1] & sheet_tables::kNoInset) {
            image = CreateSubImage(rec[2], rec[3], rec[4], rec[5], parent);
        } else {
            image = CreateSubImage(rec[2] + 1, rec[3] + 1, rec[4] - 2, rec[5] - 2, parent);
        }
        if (id < kSpriteCount) g_sprite_table[id].image = image;
        tick();
    }
}

void animation_table() {
    for (int r = 0; r < kAnimationReadLimit; ++r) {
        const int* rec = sheet_tables::kAnimationTable[r];
        if (rec[0] < 0) break;
        if (rec[0] >= kSpriteCount) continue;
        g_sprite_table[rec[0]].next = rec[1];
        g_sprite_table[rec[0]].duration = rec[2];
    }
}

}  // namespace

void build_sprite_table() {
    SetColorKey(0, 255, 0);
    tick();
    for (int s = 0; s < kSheetCount; ++s) {
        char path[64];
        std::snprintf(path, sizeof path, "dat\\tolv2\\tolv2%02d.png", s);
        g_sheet_images[s] = LoadImageFile(path);
        report_data_fault(path, LastDataFault());
        tick();
    }
    int blank = CreateSubImage(4, 4, 8, 8, sheet(0));
    for (int id = 0; id < kSpriteCount; ++id) g_sprite_table[id] = {blank, id, kSpriteHold};
    reset_clip_regions();

    // Bitmap-font glyphs: codes 32..95 in the grid's rows 0..3, 160..223 in
    // rows 4..7.
    cut_grid(sheet_tables::kGlyphsLow, true);
    cut_grid(sheet_tables::kGlyphsHigh, true);
    cut_table();
    // Map tiles.
    cut_grid(sheet_tables::kMapTiles, false);
    tick();
    // Actor frames, 32 x 48 and 48 x 48.
    cut_grid(sheet_tables::kActorFrames, false);
    cut_grid(sheet_tables::kActorFramesWide, false);
    // Looping effects: each row two loops of four frames, 4 frames a step.
    cut_grid(sheet_tables::kLoopEffects, false);
    constexpr sheet_tables::Grid kLoops = sheet_tables::kLoopEffects;
    for (int id = kLoops.first; id < kLoops.first + kLoops.row_stride * kLoops.rows; ++id) {
        g_sprite_table[id].next = (id & 3) == 3 ? id - 3 : id + 1;
        g_sprite_table[id].duration = 4;
    }
    tick();
    cut_grid(sheet_tables::kSmallPictures, false);
    int width, height;
    screen_size(&width, &height);
    g_sprite_table[SPR_CAPTURE].image = CreateBlankImage(width, height);
    animation_table();
    tick();

    // Draw every sheet once, in black, before play starts.
    SetTint(0, 0, 0);
    for (int s = 0; s < kSheetCount; ++s) BlitImage(0, 0, g_sheet_images[s], 0);
    BlitImage(0, 0, g_sprite_table[SPR_CAPTURE].image, 0);
    FlushDrawing();
    SetTint(255, 255, 255);
}

int sprite_image(int word) {
    uint32_t id = static_cast<uint32_t>(word) & kSpriteIdMask;
    return id < kSpriteCount ? g_sprite_table[id].image : -1;
}

int advance_sprite(int word, int age) {
    uint32_t id = static_cast<uint32_t>(word) & kSpriteIdMask;
    if (age < 1 || id >= kSpriteCount) return word;
    const Sprite& s = g_sprite_table[id];
    // A zero or negative frame count would divide by zero: such a frame holds.
    if (s.duration < 1 || age % s.duration != 0) return word;
    return static_cast<int>((static_cast<uint32_t>(word) & 0xff000000u) |
                            static_cast<uint32_t>(s.next));
}
