/** @file hud.h
 * The HUD queued every frame of a running game (player panel, time, keys,
 * stage clock and moon, kill chain, stage-clear tally, opening curtain) and
 * the window panel shared with the title and menu screens.
 */
#pragma once

constexpr int kHudLayer = 24;

/// Queues the HUD; called by the object update after the stage flow while
/// a game runs.
void draw_hud();
/// The framed scene: background, ground, hills, the window opening over
/// its first 30 frames (t = frames since the scene opened), its content
/// (mode 1 a tile curtain, other modes the title picture) and the clouds.
void draw_window_scene(int mode, int t);
/// The window frame alone: title plate, corners, edges, background.
void draw_window_frame(int x, int y, int width, int height);
/// Rows of drifting clouds from screen row y + h / 4 down past the bottom.
void draw_cloud_rows(int t, int y);
/// Covers the box from (x0, y0), below y1 and left of x1, with 32 x 32
/// curtain tiles, one number of the game's random stream per tile, row by
/// row from the top, each left to right.
void queue_curtain(int x0, int y0, int x1, int y1, int layer, int colour);
