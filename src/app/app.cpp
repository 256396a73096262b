/** @file app.cpp
 * Start-up, resource loading, the scene loop and shutdown.
 */
#include "app/app.h"

#include <spawn.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "app/frame_loop.h"
#include "app/kind_registry.h"
#include "director/stage_flow.h"
#include "io/sound.h"
#include "media/datafile.h"
#include "media/hostfile.h"
#include "media/image.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "render/enemy_draw.h"
#include "render/object_draw.h"
#include "render/sprite_table.h"
#include "stage/texts.h"
#include "ui/hint.h"
#include "ui/menu.h"
#include "ui/title.h"
#include "world/config.h"
#include "world/data_report.h"
#include "world/object_table.h"
#include "world/screen.h"

extern char** environ;

const int kWindowSizes[8][2] = {
    {320, 240},    // 0
    {640, 480},    // 1
    {800, 600},    // 2
    {1024, 768},   // 3
    {1280, 1024},  // 4
    {1600, 1200},  // 5
    {1920, 1080},  // 6
    {1920, 1200},  // 7
};

namespace {

const char kCaption[] = "\x83\x67\x83\x8b\x83\x94\x83\x40\x81\x5b\x83\x93";  // トルヴァーン
const char kErrorCaption[] =
    "\x83\x47\x83\x89\x81\x5b\x82\xaa\x94\xad\x90\xb6\x82\xb5\x82\xbd\x82\xcc\x82\xc5\x83\x41\x83"
    "\x76\x83\x8a\x83\x50\x81\x5b\x83\x56\x83\x87\x83\x93\x82\xf0\x8f\x49\x97\xb9\x82\xb5\x82\xdc"
    "\x82\xb7";  // エラーが発生したのでアプリケーションを終了します

struct LoadingState {
    int image = -1;  ///< the loading picture
    uint32_t last_step = 0;
    int steps = 0;
};
LoadingState g_loading;

void apply_vsync_setting() { SetVSyncWait(config_get(CFG_FRAME_PACING) < 1 ? 1 : 0); }

// A player who starts the game from the wrong directory sees an empty
// screen; say on standard error what was missing and where we looked.
// Returns false then: the files in it are not named one by one.
bool report_missing_data() {
    if (HostDirectoryExists("dat")) return true;
    FILE* archive = HostFileOpen("dat.dat", "rb");
    if (archive) {
        std::fclose(archive);
        return true;
    }
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) std::snprintf(cwd, sizeof cwd, ".");
    std::fprintf(stderr,
                 "tolvarn: no game data found: looked for the directory %s/dat (or the archive "
                 "%s/dat.dat); the game runs without pictures, sounds and stages. Start it from "
                 "the directory that holds dat.\n",
                 cwd, cwd);
    return false;
}

// Loading steps the loading screen shows at least.
constexpr int kLoadingHoldSteps = 60;

// Holds the loading screen after the sprite sheets until it has shown its
// least number of steps, then lets later steps show the empty sprite in
// place of the loading picture. A closed window has nothing left to show:
// the hold ends with it.
void hold_loading_screen() {
    while (loading_steps_drawn() < kLoadingHoldSteps && !IsMediaClosed()) {
        WaitMilliseconds(1);
        ProcessMessage();
        loading_screen_step();
    }
    release_loading_image(sprite_image(SPR_NONE));
}

}  // namespace

void use_game_archives() {
    SetArchiveLookup(1);
    SetArchiveExtension("dat");
    char key[16];
    format_archive_key(key);
    SetArchiveKey(key);
}

void show_error_box(int code) {
    char text[32];
    std::snprintf(text, sizeof text, "Error:%04d", code);
    ShowMessageBox(text, kErrorCaption, MB_BUTTONS_OK);
}

void apply_screen_settings() {
    SetWindowIcon(101);
    SetWindowCaption(kCaption);
    SetTransparencyMode(0);
    int depth = config_get(CFG_COLOUR_DEPTH) < 1 ? 32 : 16;
    apply_vsync_setting();
    int mode = config_get(CFG_SCREEN_MODE);
    int width, height;
    if (mode < 2) {
        width = 640;
        height = 480;
        if (mode > 0) GetDesktopSize(&width, &height);
        ChangeWindowMode(0);
    } else {
        // The options screen stores 0..7 only; anything else from a damaged
        // file is brought back into the table.
        int index = config_get(CFG_WINDOW_SIZE);
        if (index < 0) index = 0;
        if (index > 7) index = 7;
        width = kWindowSizes[index][0];
        height = kWindowSizes[index][1];
        ChangeWindowMode(1);
    }
    SetScreenMode(width, height, depth, 60);
    set_screen_size(width, height);
    set_visible_rect(-64, -64, width + 64, height + 200);
}

int game_init() {
    if (config_load() == -1) {
        show_error_box(kErrorConfigDeclined);
        return -1;
    }
    g_loading = LoadingState{};
    apply_screen_settings();
    SetLogOutput(0);
    if (StartMediaLayer() == -1) {
        std::fprintf(stderr, "tolvarn: the media layer could not start (no display?): Error:%04d\n",
                     kErrorMediaFailed);
        show_error_box(kErrorMediaFailed);
        return -1;
    }
    apply_vsync_setting();
    SetTextureSplitting(1);
    SetMadeImageDepth(1);
    SetCursorVisible(0);
    SelectDrawTarget(-2);
    SetRunInBackground(1);
    use_game_archives();
    SetTransparencyMode(0);
    g_black = PackColor(0, 0, 0);
    g_white = PackColor(255, 255, 255);
    reset_data_reports(!report_missing_data());
    g_loading.image = LoadImageFile("dat\\tolv0.dat");
    report_data_fault("dat\\tolv0.dat", LastDataFault());
    // Every page of the display starts white.
    int width, height;
    screen_size(&width, &height);
    for (int page = 0; page < 4; ++page) {
        DrawRectangle(0, 0, width, height, g_white, 1);
        PresentFrame();
    }
    loading_screen_step();
    SetDefaultFontSize(12);
    SetDefaultFontWeight(2);
    SetDefaultFontFace("MS UI Gothic", -1);
    SetDefaultFontStyle(1);
    loading_screen_step();
    return 0;
}

void loading_screen_step() {
    // Single precision, as the game's angle arithmetic is.
    constexpr float kPi = 3.1415927f;
    uint32_t now = MillisecondClock();
    if (now - g_loading.last_step < 16) return;
    g_loading.last_step = now;
    int w, h;
    screen_size(&w, &h);
    const int n = g_loading.steps;
    SetBlendState(0, 255);
    DrawRectangle(0, 0, w, h, g_white, 1);
    // The picture fades in over 32 steps.
    SetBlendState(1, n < 32 ? 8 * n : 255);
    BlitImageRotated(w / 2, h / 2, 1.0, 0.0, g_loading.image, 1, 0);
    // A wave of sixteen bars along the bottom left, one phase step a step.
    for (int i = 1; i <= 16; ++i) {
        int s = static_cast<int>(20.0f * std::sin(static_cast<float>(i + n) * kPi / 13.0f));
        DrawRectangle(4 * i, h, 4 * i + 2, h - 20 - s, g_black, 1);
    }
    SetBlendState(1, static_cast<int>(120.0f * std::sin(static_cast<float>(n) * kPi / 12.0f)) + 120);
    DrawTextLine(0, h - 52, "NOW LOADING", g_black, 0);
    PresentFrame();
    ++g_loading.steps;
}

int loading_steps_drawn() { return g_loading.steps; }

void release_loading_image(int replacement) {
    ReleaseImage(g_loading.image, 0);
    g_loading.image = replacement;
}

void load_resources() {
    set_load_progress_hook(loading_screen_step);
    build_sprite_table();
    hold_loading_screen();
    register_kinds();
    connect_world_hooks();
    // The leaf topics' hint icons wear the leaf figure.
    set_hint_figure_drawer(draw_leaf_icon);
    sound_load_all();
    texts_load();
    set_load_progress_hook(nullptr);
}

int scene_setup(int scene) {
    // Every scene starts from an empty object table and no timed commands.
    menus_reset();
    reset_object_table();
    int width, height;
    screen_size(&width, &height);
    reset_clip_regions();
    config_set(CFG_MODE_BITS, 0);
    switch (scene) {
        case SCENE_TITLE:
            return title_setup();
        case SCENE_NEW_GAME:
            // A fresh game: character 0 on stage 0, with nothing kept from a
            // previous game's record or restart.
            for (int n : {CFG_HUD_DIGIT, CFG_RECORD_HEADER, CFG_PLAYER_CHARACTER, CFG_START_STAGE,
                          CFG_RESTART_HEADER, CFG_RESTART_CHARACTER, CFG_RESTART_STAGE})
                config_set(n, 0);
            config_set(CFG_MODE_BITS, 18);
            return new_game();
        case SCENE_OPTIONS:
            return menu_open(width / 2 - 144, height / 4 - 52, 0, 0, -1, MENU_OPTIONS);
        case SCENE_EXIT:
            return SCENE_QUIT;
        default:
            return scene;
    }
}

const char* own_executable_path() {
    static char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    path[n > 0 ? n : 0] = '\0';
    return path;
}

int program_finish(int final_scene, const char* exe_path) {
    if (final_scene >= -1 || !exe_path || !*exe_path) return 0;
    // The new copy starts from the current directory, where its
    // configuration and data are, and is not waited for.
    char* argv[] = {const_cast<char*>(exe_path), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, exe_path, nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "tolvarn: cannot restart %s\n", exe_path);
        return 0;
    }
    return 1;
}

namespace {
RestartHandler g_restart_handler = nullptr;
}  // namespace

void set_restart_handler(RestartHandler handler) { g_restart_handler = handler; }

int game_main() {
    if (game_init() == -1) return -1;
    load_resources();
    int scene = SCENE_TITLE;
    while (scene >= 0) {
        scene = scene_setup(scene);
        if (scene >= 0) scene = frame_loop();
    }
    EndMediaLayer();
    if (scene < SCENE_QUIT && g_restart_handler) g_restart_handler();
    else program_finish(scene, own_executable_path());
    return 0;
}
