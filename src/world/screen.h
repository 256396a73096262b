/** @file screen.h
 * The screen the game draws for: its size, the visible rectangle that
 * decides which objects are off screen, the colour values of black and
 * white, and the progress hook the resource loaders report to.
 */
#pragma once

/// The screen size the game draws for (640 x 480 until start-up sets it).
void screen_size(int* width, int* height);
/// Sets the screen size; start-up does it from the configuration, tools
/// that render at a size of their own on the headless backend directly.
void set_screen_size(int width, int height);
/// The rectangle, in world positions, outside which objects that ask for it
/// are removed; the object update moves it with the camera every frame.
void set_visible_rect(int x1, int y1, int x2, int y2);
bool is_off_screen(int x, int y);

/// Colour values of black and white, obtained once the media layer runs.
extern int g_black;
extern int g_white;

/// Called by every resource loader after each file it read (sheets, cuts,
/// sounds); start-up installs the loading screen's step. Nothing happens
/// while no hook is installed.
using LoadProgressHook = void (*)();
void set_load_progress_hook(LoadProgressHook hook);
void load_progress();
