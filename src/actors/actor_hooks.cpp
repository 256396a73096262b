/** @file actor_hooks.cpp
 * Actor creation and damage as the stage and the player reach them.
 */
#include "actors/actor_hooks.h"

ActorHooks g_actor_hooks;

int spawn_stage_actor(int x, int y, int layer, int type) {
    return g_actor_hooks.spawn ? g_actor_hooks.spawn(x, y, layer, type) : -1;
}

void hurt_actor(int slot, int damage, int blast_level, int player) {
    if (g_actor_hooks.damage && slot > 0) g_actor_hooks.damage(slot, damage, blast_level, player);
}
