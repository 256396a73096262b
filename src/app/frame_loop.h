/** @file frame_loop.h
 * The per-frame loop that runs a scene until it asks for another.
 */
#pragma once

/// Runs frames until the scene changes; returns the next scene number or a
/// negative number to end.
int frame_loop();
