/** @file sheets.cpp
 * Laying the pictures out on the four sheets by the game's own cut table
 * and grids, checking that no used cell is left blank, and the contact
 * sheet that shows every used sprite with its number.
 */
#include "sheets.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "data/sheet_tables.h"
#include "pictures.h"
#include "text.h"

namespace pictures {

namespace {

// The title's pictures, each a family of one.
constexpr Family kSceneFamilies[] = {
    {203, 1, [](int, const Pen& p) { draw_title_picture(p); }},
    {204, 1, [](int, const Pen& p) { draw_logo(p); }},
    {208, 1, [](int, const Pen& p) { draw_title_background(p); }},
};

const std::span<const Family> kAllFamilies[] = {kSceneFamilies, kInterfaceFamilies, kFigureFamilies,
                                                kWorldFamilies, kEffectFamilies};

const Family* family_of(int id) {
    for (std::span<const Family> families : kAllFamilies)
        for (const Family& f : families)
            if (id >= f.first && id < f.first + f.count) return &f;
    return nullptr;
}

// A family whose run holds no sprite the tables cut is one the tables have
// moved away from: its pictures would go nowhere.
bool families_match_the_tables(const std::vector<Cut>& cuts) {
    bool ok = true;
    for (std::span<const Family> families : kAllFamilies)
        for (const Family& f : families) {
            auto in_run = [&](const Cut& c) { return c.id >= f.first && c.id < f.first + f.count; };
            if (std::none_of(cuts.begin(), cuts.end(), in_run)) {
                std::fprintf(stderr, "the painter of sprites %d..%d paints none the sheet tables cut\n",
                             f.first, f.first + f.count - 1);
                ok = false;
            }
        }
    return ok;
}

}  // namespace

bool draw_sprite(int id, const Pen& p) {
    const Family* f = family_of(id);
    if (!f) return false;
    f->paint(id - f->first, p);
    return true;
}

std::vector<Cut> used_cuts() {
    // Later cuts of the same id replace earlier ones, as in the game.
    std::map<int, Cut> cuts;
    for (const sheet_tables::Grid& g : sheet_tables::kGrids)
        for (int row = 0; row < g.rows; ++row)
            for (int column = 0; column < g.columns; ++column) {
                int id = g.first + g.row_stride * row + column;
                cuts[id] = {id, g.sheet, g.x0 + g.dx * column, g.y0 + g.dy * row, g.width, g.height};
            }
    for (int r = 0; r < sheet_tables::kCutRecords; ++r) {
        const int* rec = sheet_tables::kCutTable[r];
        int id = rec[1] & 0x3fffffff;
        bool inset = !(rec[1] & sheet_tables::kNoInset);
        Cut c{id, rec[0] & 0x3fffffff, rec[2], rec[3], rec[4], rec[5]};
        if (rec[2] < 0) c = {id, c.sheet, 0, 0, kSheetSize, kSheetSize};
        if (inset && rec[2] >= 0) c = {id, c.sheet, c.x + 1, c.y + 1, c.w - 2, c.h - 2};
        cuts[id] = c;
    }
    std::vector<Cut> out;
    for (const auto& [id, c] : cuts) out.push_back(c);
    return out;
}

bool in_cut_table(int id) {
    for (int r = 0; r < sheet_tables::kCutRecords; ++r)
        if ((sheet_tables::kCutTable[r][1] & 0x3fffffff) == id) return true;
    return false;
}

bool blank_allowed(int id) {
    // The empty sprite, the glyphs of the space characters and the open sky
    // tiles (see-through, for the sky layer under the map).
    constexpr int kOpenSkyFirst = SPR_MAP_TILE_FIRST + 140, kOpenSkyLast = SPR_MAP_TILE_FIRST + 143;
    return id == 0 || id == 480 + 32 || id == 480 + 160 || (id >= kOpenSkyFirst && id <= kOpenSkyLast);
}

bool paint_sheets(std::vector<Canvas>& sheets) {
    sheets.assign(kSheetCount, Canvas(kSheetSize, kSheetSize));
    // Glyphs first; grids and cut-table pictures that share their pixels
    // (the frame-rate label, the solid patch, the fog) are drawn over them.
    for (const sheet_tables::Grid* g : {&sheet_tables::kGlyphsLow, &sheet_tables::kGlyphsHigh})
        for (int row = 0; row < g->rows; ++row)
            for (int column = 0; column < g->columns; ++column) {
                int id = g->first + g->row_stride * row + column;
                draw_glyph(id - 480, cell(sheets[g->sheet], g->x0 + g->dx * column, g->y0 + g->dy * row,
                                          g->width, g->height));
            }
    // Grid cells first, then the cut table in its order, so that where they
    // share pixels the cut table's picture is the one on the sheet (the
    // fog texture lies over the middle rows of the looping effects).
    std::vector<Cut> cuts = used_cuts();
    bool ok = families_match_the_tables(cuts);
    std::stable_partition(cuts.begin(), cuts.end(), [](const Cut& c) { return !in_cut_table(c.id); });
    for (const Cut& c : cuts) {
        if ((c.id >= 512 && c.id < 576) || (c.id >= 640 && c.id < 704) || c.w <= 0 || c.h <= 0) continue;
        if (c.sheet < 0 || c.sheet >= kSheetCount) continue;
        if (!draw_sprite(c.id, cell(sheets[c.sheet], c.x, c.y, c.w, c.h))) {
            std::fprintf(stderr, "no picture for sprite %d\n", c.id);
            ok = false;
        }
    }
    for (const Cut& c : used_cuts()) {
        if (blank_allowed(c.id) || c.w <= 0 || c.h <= 0) continue;
        const Canvas& s = sheets[c.sheet];
        bool drawn = false;
        for (int y = c.y; y < c.y + c.h && !drawn; ++y)
            for (int x = c.x; x < c.x + c.w && !drawn; ++x) drawn = s.pixels[size_t(y) * s.width + x] != kKey;
        if (!drawn) {
            std::fprintf(stderr, "sprite %d is blank\n", c.id);
            ok = false;
        }
    }
    return ok;
}

Canvas contact_sheet(const std::vector<Canvas>& sheets) {
    constexpr int kBox = 64, kTileW = 72, kTileH = 84, kColumns = 28;
    std::vector<Cut> cuts = used_cuts();
    const int rows = (int(cuts.size()) + kColumns - 1) / kColumns;
    Canvas out(kColumns * kTileW, rows * kTileH, 0x202028);
    for (size_t i = 0; i < cuts.size(); ++i) {
        const Cut& c = cuts[i];
        const int tx = int(i % kColumns) * kTileW, ty = int(i / kColumns) * kTileH;
        Pen tile = cell(out, tx + 4, ty + 2, kBox, kBox);
        // Checks show where the sprite is transparent.
        for (int y = 0; y < kBox; ++y)
            for (int x = 0; x < kBox; ++x) tile.put(x, y, ((x / 8 + y / 8) & 1) ? 0x50505c : 0x40404a);
        if (c.w > 0 && c.h > 0) {
            // Whole-number shrink of large sprites and zoom of small ones,
            // nearest pixel.
            const int shrink = std::max({1, (c.w + kBox - 1) / kBox, (c.h + kBox - 1) / kBox});
            const int zoom = shrink > 1 ? 1 : std::max(1, std::min(kBox / c.w, kBox / c.h));
            const int w = c.w * zoom / shrink, h = c.h * zoom / shrink, ox = (kBox - w) / 2, oy = (kBox - h) / 2;
            const Canvas& s = sheets[c.sheet];
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint32_t px = s.pixels[size_t(c.y + y * shrink / zoom) * s.width + c.x + x * shrink / zoom];
                    if (px != kKey) tile.put(ox + x, oy + y, px);
                }
        }
        char number[16];
        std::snprintf(number, sizeof number, "%d", c.id);
        Pen caption = cell(out, tx, ty + kBox + 3, kTileW, kTileH - kBox - 3);
        Mask m = text_mask(number, 12, false);
        stamp(caption, m, (caption.w - m.w) / 2, 1, 0xffffff, 0xffffff, 0, 0);
    }
    return out;
}

}  // namespace pictures
