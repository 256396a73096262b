/** @file frame_loop.h
 * The per-frame loop that runs a scene until it asks for another, its
 * pacing, the frame-rate measurement, the quit dialog and screenshots.
 */
#pragma once

/// Runs frames until the scene changes; returns the next scene number, -1
/// to quit or -2 to quit and start a new copy of the program.
int frame_loop();
/// Ends one frame: rate readout, paced presentation, music step.
void pace_and_present();
/// True when the reduced drawing rate skips this frame.
bool is_skipped_frame();
/// The modal "really quit?" dialog; true when the player chose to quit or
/// the window was closed.
bool quit_dialog();
/// Saves the back buffer as the day's next screenshot; false when all 1000
/// names of the day are taken.
bool take_screenshot();
/// Counts a frame into the rate measurement; returns the rate x 100.
int frame_statistics();
void reset_frame_statistics();

/// Called after every paced frame (a pass of the frame loop or of the quit
/// dialog) with the number of frames run since the program started (1 for
/// the first); returning false ends the program as a closed window does.
/// The headless runner uses it; the game sets none.
using FramePassHook = bool (*)(int pass);
void set_frame_pass_hook(FramePassHook hook);
