/** @file stage_view.cpp
 * The stage viewer. The map is drawn by draw kind 7 itself, in daylight and
 * without fog, with the camera on the map's top-left corner; cells that
 * call for an actor (which the map layer leaves to the actors) and the
 * exit and switch plates get a short label in the game's bitmap font. The
 * overview puts every map of a stage on one sheet at half size.
 */
#include "stage_view.h"

#include <algorithm>
#include <cstdio>

#include "app/app.h"
#include "common/png_write.h"
#include "media/datafile.h"
#include "media/headless.h"
#include "media/image.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "render/map_layer.h"
#include "render/sprite_table.h"
#include "stage/map.h"
#include "stage/stage_file.h"
#include "stage_source.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/screen.h"

namespace {

constexpr int kFieldExitPlate = 2;
constexpr int kFieldSwitchOn = 3;
constexpr int kFieldSwitchOff = 4;

// The overview: maps to a row, the margin round each, the sheet's colour,
// and the box at full size for each map's caption.
constexpr int kOverviewColumns = 3;
constexpr int kOverviewGap = 8;
constexpr uint32_t kOverviewBackground = 0x202028;
constexpr int kCaptionWidth = 64, kCaptionHeight = 20;

bool start_media(int width, int height, std::string& error) {
    UseHeadlessBackend();
    HeadlessSetClock(0);
    if (SetScreenMode(width, height, 32, 60) != 0 || StartMediaLayer() != 0) {
        error = "cannot open a " + std::to_string(width) + " x " + std::to_string(height) + " headless screen";
        return false;
    }
    set_screen_size(width, height);
    SelectDrawTarget(-2);
    use_game_archives();
    SetTransparencyMode(0);
    return true;
}

// The label of a cell the map layer leaves bare: "E" and the exit plate's
// param, "+" or "-" and the switch, or the actor of a spawn cell; an empty
// text for any other cell.
void cell_label(int cell, char* out, size_t size) {
    int o = cell_object(cell), p = cell_param(cell);
    out[0] = '\0';
    if (cell & kCellSpawn) {
        if (o != 0) std::snprintf(out, size, "%s", spawn_label(o, p).c_str());
    } else if (o == kFieldExitPlate) {
        std::snprintf(out, size, "E%d", p);
    } else if (o == kFieldSwitchOn || o == kFieldSwitchOff) {
        std::snprintf(out, size, "%c%d", o == kFieldSwitchOn ? '+' : '-', p);
    }
}

}  // namespace

namespace {

// The overview's dot for a spawn cell, by the viewer's letter of its actor.
int marker_colour(char letter) {
    switch (letter) {
        case 'I':
            return PackColor(255, 208, 32);  // item
        case 'K':
        case 'D':
        case 'F':
        case 'T':
        case 'V':
        case 'S':
            return PackColor(64, 176, 255);  // block, door, floor switch, gate, device, stomper
        default:
            return PackColor(240, 48, 48);  // leaf, pumpkin, generator, spaceship, target, boss body
    }
}

// Draws the current map on a screen exactly as large as it, with the
// labels of the cells the map layer leaves bare when `labels` is set (a
// dot on each spawn cell when not) and `caption` in a box at its top-left
// corner when given; the picture is
// left presented. False with a message on failure.
bool draw_map(bool labels, const char* caption, std::string& error) {
    int w, h;
    map_size(&w, &h);
    if (!start_media(32 * w, 32 * h, error)) return false;
    if (GetDataFileSize("dat\\tolv2\\tolv200.png") < 0) {
        error = "no sprite sheets in dat/tolv2 here: run the viewer in the build directory";
        EndMediaLayer();
        return false;
    }
    build_sprite_table();

    reset_object_table();
    int system = alloc_slot();
    prop_set(P_TYPE, system, kSystemType);
    set_system_slot(system);
    sys_set(SYS_AMBIENT, -1);
    config_set(CFG_FOG_LEVEL, 0);
    // Cell (0, 0) is centred on the world's origin: its corner at (-16, -16).
    g_draw_camera = DrawCamera{-16, -16};
    reset_clip_regions();
    reset_draw_queue();
    draw_map_layer(0);

    SelectDrawTarget(-2);
    SetClipRect(0, 0, 32 * w, 32 * h);
    SetBlendState(0, 255);
    SetTint(255, 255, 255);
    DrawRectangle(0, 0, 32 * w, 32 * h, PackColor(0, 0, 0), 1);
    execute_draw_queue();
    reset_draw_queue();
    SetBlendState(0, 255);
    SetTint(255, 255, 255);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            char label[16];
            cell_label(map_cell(c, r), label, sizeof label);
            if (!label[0]) continue;
            if (labels) {
                draw_bitmap_text(32 * c + 2, 32 * r + 2, label);
            } else if (map_cell(c, r) & kCellSpawn) {
                // Too small for labels: a dot, red for an enemy, gold for an
                // item, blue for a device.
                const int colour = marker_colour(label[0]);
                DrawRectangle(32 * c + 9, 32 * r + 9, 32 * c + 23, 32 * r + 23, PackColor(0, 0, 0), 1);
                DrawRectangle(32 * c + 11, 32 * r + 11, 32 * c + 21, 32 * r + 21, colour, 1);
            }
        }
    if (caption) {
        DrawRectangle(0, 0, kCaptionWidth, kCaptionHeight, PackColor(0, 0, 0), 1);
        draw_bitmap_text(6, 4, caption);
    }
    PresentFrame();
    return true;
}

bool load_stage(const std::vector<uint8_t>& file, std::string& error) {
    if (stage_load_bytes(file.data(), file.size()) == 0) return true;
    error = "not a stage file the game can load";
    return false;
}

}  // namespace

bool view_stage_map(const std::vector<uint8_t>& file, int map, const std::string& png_path, std::string& error) {
    if (!load_stage(file, error)) return false;
    if (map_select(map) < 0) {
        error = "map " + std::to_string(map) + " is outside 0..11";
        return false;
    }
    int w, h;
    map_size(&w, &h);
    if (w == 0 || h == 0) {
        error = "map " + std::to_string(map) + " is empty in this stage";
        return false;
    }
    if (!draw_map(true, nullptr, error)) return false;
    const uint32_t* pixels;
    int pw, ph, pitch;
    bool ok = HeadlessPresentedFrame(&pixels, &pw, &ph, &pitch) && WritePng(png_path.c_str(), pixels, pw, ph, pitch);
    if (!ok) error = "cannot write " + png_path;
    EndMediaLayer();
    return ok;
}

bool overview_stage(const std::vector<uint8_t>& file, const std::string& png_path, std::string& error) {
    if (!load_stage(file, error)) return false;
    // Every map drawn at half size, kOverviewColumns to a row in map order,
    // each under its caption kept at full size so that it stays legible.
    struct Shrunk {
        int w = 0, h = 0;
        std::vector<uint32_t> pixels;
    };
    std::vector<Shrunk> maps;
    for (int m = 0; m < kStageMapCount; ++m) {
        map_select(m);
        int w, h;
        map_size(&w, &h);
        if (w == 0 || h == 0) continue;
        char caption[16];
        std::snprintf(caption, sizeof caption, "MAP %d", m);
        if (!draw_map(false, caption, error)) return false;
        const uint32_t* pixels;
        int pw, ph, pitch;
        if (!HeadlessPresentedFrame(&pixels, &pw, &ph, &pitch)) {
            EndMediaLayer();
            error = "no picture of map " + std::to_string(m);
            return false;
        }
        Shrunk s;
        s.w = pw / 2;
        s.h = ph / 2;
        s.pixels.resize(static_cast<size_t>(s.w) * s.h);
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                // The mean of the 2 x 2 block, channel by channel.
                const uint32_t* p = pixels + (2 * y) * pitch + 2 * x;
                uint32_t quad[4] = {p[0], p[1], p[pitch], p[pitch + 1]};
                uint32_t out = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    uint32_t sum = 0;
                    for (uint32_t q : quad) sum += (q >> shift) & 0xff;
                    out |= (sum / 4) << shift;
                }
                s.pixels[static_cast<size_t>(y) * s.w + x] = out;
            }
        for (int y = 0; y < kCaptionHeight && y < ph && y < s.h; ++y)
            for (int x = 0; x < kCaptionWidth && x < pw && x < s.w; ++x)
                s.pixels[static_cast<size_t>(y) * s.w + x] = pixels[y * pitch + x];
        EndMediaLayer();
        maps.push_back(std::move(s));
    }
    if (maps.empty()) {
        error = "the stage has no maps";
        return false;
    }
    // Columns as wide as their widest map, rows as tall as their tallest.
    const int columns = std::min<int>(kOverviewColumns, static_cast<int>(maps.size()));
    const int rows = (static_cast<int>(maps.size()) + columns - 1) / columns;
    std::vector<int> col_x(columns + 1, kOverviewGap), row_y(rows + 1, kOverviewGap);
    for (size_t i = 0; i < maps.size(); ++i) {
        const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
        col_x[c + 1] = std::max(col_x[c + 1], maps[i].w + kOverviewGap);
        row_y[r + 1] = std::max(row_y[r + 1], maps[i].h + kOverviewGap);
    }
    for (int c = 0; c < columns; ++c) col_x[c + 1] += col_x[c];
    for (int r = 0; r < rows; ++r) row_y[r + 1] += row_y[r];
    const int width = col_x[columns], height = row_y[rows];
    std::vector<uint32_t> sheet(static_cast<size_t>(width) * height, kOverviewBackground);
    for (size_t i = 0; i < maps.size(); ++i) {
        const int x0 = col_x[i % columns], y0 = row_y[i / columns];
        for (int y = 0; y < maps[i].h; ++y)
            std::copy_n(maps[i].pixels.begin() + static_cast<long>(y) * maps[i].w, maps[i].w,
                        sheet.begin() + static_cast<long>(y0 + y) * width + x0);
    }
    if (!WritePng(png_path.c_str(), sheet.data(), width, height, width)) {
        error = "cannot write " + png_path;
        return false;
    }
    return true;
}
