/** @file actor_hooks.h
 * The two operations of the actor framework that map entry, the stage flow
 * and the player reach: creating an actor and hurting one. Until the actor
 * framework registers them no actor appears and none is hurt.
 */
#pragma once

struct ActorHooks {
    /// Creates an actor of type 1..15 at (x, y) on layer; its slot or -1.
    int (*spawn)(int x, int y, int layer, int type);
    /// Hurts the actor in slot by damage at a blast level, from a player.
    void (*damage)(int slot, int damage, int blast_level, int player);
};
extern ActorHooks g_actor_hooks;

/// The one way the stage's own code creates actors: map entry's spawn and
/// device cells, the time-up divers. Returns -1 (no actor, the caller skips
/// it) while the actor framework has not registered its spawn operation.
int spawn_stage_actor(int x, int y, int layer, int type);
/// Hurts an actor through the actor framework; nothing without it.
void hurt_actor(int slot, int damage, int blast_level, int player);
