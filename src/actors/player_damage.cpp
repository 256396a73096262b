/** @file player_damage.cpp
 * Hurting a player: the guard's reduction, the hit popup and invulnerable
 * time, or a lost life with the respawn wait.
 */
#include <algorithm>

#include "actors/player.h"
#include "actors/player_slots.h"
#include "data/sheet_tables.h"
#include "world/object_table.h"
#include "world/sparks.h"

namespace {

constexpr int kLeastDamage = 2;
constexpr int kRespawnStun = 120;
constexpr int kAfterLifeInvulnerable = 240;
constexpr int kAfterHitInvulnerable = 120;
constexpr int kDangerEased = 4;
constexpr int kHitPopSprite = SPR_RING;
constexpr int kHitPopLayer = 20;

}  // namespace

void player_damage(int p, int damage) {
    p &= kPlayerCount - 1;
    // A player without an object, or with the invincibility item running, takes nothing; the
    // after-hit invulnerable time is tested only by player_can_be_hit, not here.
    if (player_slot(p) <= 0 || player_get(p, PL_INVINCIBLE) > 0) return;
    // Each guard point takes 2 off the damage, never below 2: damage 10 with guard 3 gives 4, and
    // with guard 5 gives 2.
    int d = damage - 2 * sys_get(SYS_GUARD_FIRST + p);
    if (d < kLeastDamage) d = kLeastDamage;
    int life = player_get(p, PL_LIFE) - d;
    // A lost life starts the respawn wait, costs one life (never below 0), and eases the danger
    // level by 4 (never below 0).
    if (life < 1) {
        player_set(p, PL_STUN, kRespawnStun);
        sys_set(SYS_PHASE, PHASE_RESPAWN);
        sys_set(SYS_LIVES_FIRST + p, std::max(sys_get(SYS_LIVES_FIRST + p) - 1, 0));
        player_set(p, PL_INVULNERABLE, kAfterLifeInvulnerable);
        life = 0;
        sys_set(SYS_DANGER, std::max(sys_get(SYS_DANGER) - kDangerEased, 0));
    } else {
        player_set(p, PL_INVULNERABLE, kAfterHitInvulnerable);
        spawn_pop(player_get(p, P_X), player_get(p, P_Y) - 32, kHitPopLayer, kHitPopSprite);
    }
    player_set(p, PL_LIFE, life);
}
