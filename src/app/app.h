/** @file app.h
 * Program entry, start-up with the loading screen, the scene loop and
 * shutdown.
 */
#pragma once

#include "app/archive_key.h"

// Scene numbers.
enum Scene {
    SCENE_TITLE = 0,
    SCENE_NEW_GAME = 1,
    SCENE_OPTIONS = 7,
    SCENE_EXIT = 8,
    SCENE_QUIT = -1,
    SCENE_RESTART = -2,
};

// Start-up error codes.
constexpr int kErrorConfigDeclined = 23;
constexpr int kErrorMediaFailed = 126;

/// The whole program: start-up, scenes, shutdown, restart; 0 or -1.
int game_main();
int game_init();
void apply_screen_settings();
void load_resources();
/// Draws one step of the loading animation when 16 ms have passed since the
/// last one; start-up installs it as the loaders' progress hook.
void loading_screen_step();
/// Number of loading steps drawn since start-up.
int loading_steps_drawn();
/// Frees the loading picture; later steps show the replacement image.
void release_loading_image(int replacement);
int scene_setup(int scene);
void show_error_box(int code);
/// Data files are looked for in the game's keyed archives (extension "dat",
/// the game's key) before loose files, as the game reads them.
void use_game_archives();

/// Window size table indexed by configuration value 17.
extern const int kWindowSizes[8][2];

/// Ends the program after the scene loop: a final scene number below -1
/// starts one new process of exe_path (detached, in the current directory).
/// Returns the number of processes started.
int program_finish(int final_scene, const char* exe_path);
/// Path of the running game's executable (empty when unknown).
const char* own_executable_path();
/// Called by game_main in place of program_finish when the game asked for
/// a restart; none (the default) starts the new process. The headless
/// runner sets one that only reports the request.
using RestartHandler = void (*)();
void set_restart_handler(RestartHandler handler);
