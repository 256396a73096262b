/** @file player_slots.cpp
 * The player slot table.
 */
#include "actors/player_slots.h"

int g_player_slots[kPlayerCount];
