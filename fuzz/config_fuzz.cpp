/** @file config_fuzz.cpp
 * Fuzz target: the configuration file from any bytes, then everything that
 * reads its values: the screen settings and media layer start, and the
 * real frame loop on the headless backend through the title, the options
 * screen and a game started with the file's character and stage, with
 * arrow keys held so the cursors, settings and button mapping are used.
 * Runs in a scratch directory of its own, since the options and the pause
 * menu may write the configuration file: give the corpus and artifact
 * paths as absolute paths (scripts/fuzz.sh does).
 */
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/app.h"
#include "app/frame_loop.h"
#include "app/kind_registry.h"
#include "director/stage_flow.h"
#include "media/headless.h"
#include "media/input.h"
#include "media/window.h"
#include "render/object_draw.h"
#include "render/sprite_table.h"
#include "ui/menu.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/screen.h"

namespace {

constexpr int kPassesPerScene = 8;
constexpr int kArrows[] = {KEY_RIGHT, KEY_DOWN, KEY_LEFT, KEY_UP};

int g_passes = 0;
char g_dir[] = "/tmp/fuzz_config.XXXXXX";

bool on_pass(int pass) {
    HeadlessAdvanceClock(1);
    HeadlessReleaseAll();
    HeadlessSetKey(kArrows[(pass / 3) % 4], (pass % 3) != 2);
    return ++g_passes < kPassesPerScene;
}

void run_loop() {
    g_passes = 0;
    set_frame_pass_hook(on_pass);
    frame_loop();
    set_frame_pass_hook(nullptr);
}

// The scratch directory goes when the run ends, with all the game wrote
// (the configuration file, userdata/ with its backups and screenshots).
void remove_scratch() {
    std::error_code error;
    std::filesystem::remove_all(g_dir, error);
}

bool start_once() {
    if (!mkdtemp(g_dir) || chdir(g_dir) != 0) std::abort();
    std::atexit(remove_scratch);
    UseHeadlessBackend();
    HeadlessSetClock(0);
    register_kinds();
    connect_world_hooks();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = start_once();
    (void)started;
    config_defaults();
    if (!config_read_bytes(data, size)) return 0;
    apply_screen_settings();
    if (StartMediaLayer() != 0) return 0;
    build_sprite_table();

    if (scene_setup(SCENE_TITLE) >= 0) run_loop();
    if (scene_setup(SCENE_OPTIONS) >= 0) run_loop();
    // A game as the pause menu's restart starts one: the file's character
    // and stage, not the fresh ones of NEW GAME.
    menus_reset();
    reset_object_table();
    if (new_game() >= 0) run_loop();

    EndMediaLayer();
    return 0;
}
