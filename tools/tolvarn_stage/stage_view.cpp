/** @file stage_view.cpp
 * The stage viewer. The map is drawn by draw kind 7 itself, in daylight and
 * without fog, with the camera on the map's top-left corner; cells that
 * call for an actor (which the map layer leaves to the actors) and the
 * exit and switch plates get a short label in the game's bitmap font.
 */
#include "stage_view.h"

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

bool view_stage_map(const std::vector<uint8_t>& file, int map, const std::string& png_path, std::string& error) {
    if (stage_load_bytes(file.data(), file.size()) != 0) {
        error = "not a stage file the game can load";
        return false;
    }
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
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            char label[16];
            cell_label(map_cell(c, r), label, sizeof label);
            if (label[0]) draw_bitmap_text(32 * c + 2, 32 * r + 2, label);
        }
    PresentFrame();

    const uint32_t* pixels;
    int pw, ph, pitch;
    bool ok = HeadlessPresentedFrame(&pixels, &pw, &ph, &pitch) && WritePng(png_path.c_str(), pixels, pw, ph, pitch);
    if (!ok) error = "cannot write " + png_path;
    EndMediaLayer();
    return ok;
}
