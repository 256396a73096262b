/** @file ambient.h
 * The map layer object and the weather of a map: the map layer object
 * (class 2, drawn as the map by DK_MAP) fills the screen with falling
 * streaks and splashes on maps of type 1 and slowly drifting motes on maps
 * of type 2. The pieces are plain effects and only decorate.
 */
#pragma once

#include "world/object_update.h"

/// Type word, layer and flag word of the map layer object (drawn by DK_MAP).
constexpr int kMapLayerType = 0x20000002;
constexpr int kMapLayerLayer = 5;
constexpr int kMapLayerFlags = 0x8000800;
/// The map layer object's property holding its ambient effect.
constexpr int kMapLayerEffect = 26;
enum AmbientEffect { AMBIENT_NONE = 0, AMBIENT_STREAKS = 2, AMBIENT_MOTES = 3 };

/// One frame of the map layer object's ambient effect.
void ambient_update(int slot);
