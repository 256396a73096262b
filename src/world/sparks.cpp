/** @file sparks.cpp
 * Sparks, spark bursts and pops.
 */
#include "world/sparks.h"

#include "world/game_math.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"

int spawn_spark(int x, int y, int layer, int sprite, int heading, int speed, int scale) {
    int slot = spawn_object_moving(x, y, layer, sprite, heading, speed, kEffectType);
    if (slot < 0) return -1;
    prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagRemoveOffScreen | kFlagAnimate));
    prop_set(P_SCALE, slot, scale);
    prop_set(P_ROTATION, slot, game_random(kFullTurn));
    schedule(slot, OP_ADD_ALPHA, 8, 8, -32);
    schedule_once(slot, OP_KILL, 16);
    return slot;
}

// Draws scale from 1000 to 1999 and speed from speed to 2 speed - 1, and returns count even when
// some spawns fail.
int random_spark_burst(int x, int y, int layer, int sprite, int count, int speed) {
    for (int i = 0; i < count; ++i) {
        int scale = 1000 + game_random(1000);
        int s = speed + game_random(speed);
        int heading = game_random(kFullTurn);
        spawn_spark(x, y, layer, sprite, heading, s, scale);
    }
    return count;
}

int ring_spark_burst(int x, int y, int layer, int sprite, int count, int speed) {
    // This early return keeps the division below from dividing by zero.
    if (count <= 0) return 0;
    int heading = game_random(kFullTurn);
    // Integer division drops the remainder, so with count 7 the spread is 7 times kFullTurn / 7, a
    // little short of a full turn.
    int step = kFullTurn / count;
    for (int i = 0; i < count; ++i) {
        int slot = spawn_spark(x, y, layer, sprite, heading, speed, 1000);
        if (slot >= 0) prop_set(P_VY, slot, prop_get(P_VY, slot) / 2);
        heading += step;
    }
    return count;
}

int spawn_pop(int x, int y, int layer, int sprite) {
    int slot = spawn_effect(x, y, layer, sprite);
    if (slot < 0) return -1;
    prop_set(P_SCALE, slot, 0);
    // Each schedule entry takes a start age, a frame count and a per-frame amount: the scale rises
    // 100 a frame to 2000 at age 20, then falls 1600 to 400 by the kill at age 36.
    schedule(slot, OP_ADD_SCALE, 0, 20, 100);
    schedule(slot, OP_ADD_SCALE, 20, 16, -100);
    schedule(slot, OP_ADD_ALPHA, 20, 16, -16);
    schedule_once(slot, OP_KILL, 36);
    return slot;
}
