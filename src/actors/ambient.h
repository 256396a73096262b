/** @file ambient.h
 * The weather of a map: the map layer object fills the screen with falling
 * streaks and splashes on maps of type 1 and slowly drifting motes on maps
 * of type 2. The pieces are plain effects and only decorate.
 */
#pragma once

#include "stage/stage_flow.h"
#include "world/object_update.h"

/// Kind table entry of the map layer object (class 2, its kind).
constexpr int kMapLayerKindEntry = kClass2KindFirst + (kMapLayerType & 0xffff);

/// One frame of the map layer object's ambient effect.
void ambient_update(int slot);
