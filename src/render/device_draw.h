/** @file device_draw.h
 * The draw kinds of the stage devices: the boss core with its life bar, the
 * sky layer and the vortex (35), switch posts and doors (36), the stump of
 * the breakable block (41), the hopper of the stomper (45) and the final
 * boss figure of the large boss body (46).
 */
#pragma once

#include "actors/device.h"

/// Draw kind 35, by the device's role: the boss core (shown once open) and
/// its life bar, the sky layer, the vortex of an open vent.
void draw_device(int slot);
/// Draw kind 36: a door or floor switch (param 0..7) closed or open, or the
/// post of a gate (param 8 and above), up or flat.
void draw_switch(int slot);
/// Draw kind 41: the breakable block, drawn as a stump.
void draw_stump(int slot);
/// Draw kind 45: the stomper, drawn as a hopper with its shadow.
void draw_hopper(int slot);
/// Draw kind 46: the large boss body, drawn as the final boss: a jointed
/// figure of twenty parts, or from its phase 19 on a collapsing one.
void draw_boss_body(int slot);

/// Draw layer of the figure in a phase: below the floor before it rises
/// and after it sinks, above the players in phase 4, else its own layer.
int boss_body_layer(int phase, int own_layer);
