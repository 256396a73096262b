/** @file shot.cpp
 * The player's shots: creation along an angle, flight, the first actor hit,
 * and the debris where a shot stops.
 */
#include "actors/actor.h"
#include "actors/player.h"
#include "data/sheet_tables.h"
#include "stage/map.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"
#include "world/sparks.h"

namespace {

constexpr int kShotType = 0x2000000c;
constexpr int kShotLayer = 8;
constexpr int kShotOffset = 16;
constexpr int kShotSpeed = 3072;  // 12 pixels a frame
constexpr int kShotRadius = 16;
constexpr int kShotDamage = 80;
constexpr int kShotPiercing = 2;  // a type that flies on through actors

constexpr int kSparkLayer = 20;
constexpr int kHitSpark = additive_sprite(SPR_SPARK);
constexpr int kDebris = additive_sprite(SPR_SHOT_FIRST + 1);
constexpr int kSparkSpeed = 256;

void remove_current() { cur_set(P_FLAGS, static_cast<int>(kFlagRemove)); }

}  // namespace

// The shot starts 16 out along the angle; a failed spawn (below 1) is returned as it is, with no
// properties written.
int spawn_shot(int x, int y, int angle, int lifetime, int player, int type) {
    int dx, dy;
    polar_offset(angle, kShotOffset, &dx, &dy);
    const int shot = spawn_object(x + dx, y + dy, kShotLayer, DK_SHOT, kShotType);
    if (shot < 1) return shot;
    prop_set(P_HIT_RADIUS, shot, kShotRadius);
    prop_set(SHOT_DAMAGE, shot, kShotDamage);
    prop_set(SHOT_TYPE, shot, type);
    prop_set(SHOT_LIFETIME, shot, lifetime);
    prop_set(SHOT_OWNER, shot, player);
    set_heading_speed(shot, angle, kShotSpeed, true);
    return shot;
}

// The blast-guard test comes before the age test, but an expired shot is removed either way and
// leaves no debris.
void shot_update(int) {
    const int x = cur_get(P_X), y = cur_get(P_Y);
    // Blast guards stop shots.
    bool stopped = (map_cell_at(x, y) & static_cast<int>(kCellBlastGuard)) != 0;
    if (cur_get(P_AGE) >= cur_get(SHOT_LIFETIME)) {
        remove_current();
        return;
    }
    if (!stopped) {
        // Only a shot not already stopped looks for an actor; each frame it hurts at most the one
        // actor found, on behalf of its owner.
        const int actor = find_touching(x, y, kShotRadius, kActorCanBeHit, CLASS_ACTOR);
        if (actor > 0) {
            spawn_spark(x, y, kSparkLayer, kHitSpark, game_random(kFullTurn), kSparkSpeed, 1000);
            actor_damage(actor, cur_get(SHOT_OWNER), cur_get(SHOT_DAMAGE), 0);
            // Only the piercing type flies on after a hit; every other type stops here and leaves
            // debris.
            if (cur_get(SHOT_TYPE) != kShotPiercing) stopped = true;
        }
    }
    if (!stopped) return;
    // Debris gets a random spin of either sign and a scheduled scale change; a failed spark gets
    // neither, but the shot is still removed.
    const int debris = spawn_spark(x, y, kSparkLayer, kDebris, game_random(kFullTurn), kSparkSpeed, 1000);
    const int spin = game_random(6000) - 3000;
    if (debris > 0) {
        prop_set(P_SPIN, debris, spin);
        schedule(debris, OP_ADD_SCALE, 0, 15, -50);
    }
    remove_current();
}
