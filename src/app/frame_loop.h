/** @file frame_loop.h
 * The per-frame loop that runs a scene until it asks for another.
 */
#pragma once

/// Runs frames until the scene changes; returns the next scene number or a
/// negative number to end.
int frame_loop();

/// Called after every pass has been presented with the number of passes
/// run since the program started (1 for the first); returning false ends
/// the program as a closed window does. The headless runner uses it; the
/// game sets none.
using FramePassHook = bool (*)(int pass);
void set_frame_pass_hook(FramePassHook hook);
