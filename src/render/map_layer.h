/** @file map_layer.h
 * The map layer: draw kind 7, the drawing of the current map (floor tiles,
 * holes, the void border with its edge shading, decorations with their
 * shadows) and the drifting fog over it.
 */
#pragma once

/// Draw kind 7: queues the current map around the camera, then the fog.
void draw_map_layer(int slot);
/// Queues decoration number (0..255) centred on cell centre (cx, cy), depth
/// sorted on layer 9; the entry index, or -1 for a number outside 0..255.
int draw_decoration(int cx, int cy, int number);
/// Queues the shadow of decoration number under cell centre (cx, cy) on
/// layer 8; a number outside 0..255 draws nothing.
void draw_decoration_shadow(int cx, int cy, int number);
