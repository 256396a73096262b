/** @file combat_local.h
 * Names shared by the actor framework, blasts and items (private to
 * src/actors): the effect sprite words they use.
 */
#pragma once

#include "data/sheet_tables.h"
#include "world/object_table.h"

// Effect sprite words.
constexpr int kSparkSprite = additive_sprite(SPR_SPARK);
constexpr int kStarSparkSprite = additive_sprite(SPR_STAR_SPARK);
constexpr int kSparkLayer = 20;
constexpr int kBurstSparkSpeed = 800;

/// Frames the screen shakes after a burst.
constexpr int kBurstShake = 20;
