/** @file ambient.h
 * The weather of a map: the map layer object fills the screen with falling
 * streaks and splashes on maps of type 1 and slowly drifting motes on maps
 * of type 2. The pieces are plain effects and only decorate.
 */
#pragma once

/// Kind table entry of the map layer object (class 2, kind 2).
constexpr int kMapLayerKindEntry = 258;

/// One frame of the map layer object's ambient effect.
void ambient_update(int slot);
