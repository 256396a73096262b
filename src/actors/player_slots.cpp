/** @file player_slots.cpp
 * The player slot table and the player queries.
 */
#include "actors/player_slots.h"

#include "world/game_math.h"

// Indexed by player number masked to 0..3; a slot above 0 means that player has an object.
int g_player_slots[kPlayerCount];

namespace {
constexpr int kNoPlayerDistance2 = 0x3fffffff;

bool player_exists(int p) { return player_slot(p) > 0; }
}  // namespace

int angle_to_player(int p, int x, int y) {
    if (!player_exists(p)) return kHalfTurn;
    return angle_of_vector(x, y, player_get(p, P_X), player_get(p, P_Y));
}

int distance2_to_player(int p, int x, int y) {
    if (!player_exists(p)) return kNoPlayerDistance2;
    return distance2(x, y, player_get(p, P_X), player_get(p, P_Y));
}

bool player_has_lives(int p) { return sys_get(SYS_LIVES_FIRST + (p & (kPlayerCount - 1))) > 0; }

// Needs lives left, no stun, life above 0, P_Z at 0 or below and no capture; a missing player
// reads 0 life and so fails.
bool player_can_act(int p) {
    return player_has_lives(p) && player_get(p, PL_STUN) <= 0 && player_get(p, PL_LIFE) > 0 &&
           player_get(p, P_Z) <= 0 && player_get(p, PL_ACTION) != ACTION_CAPTURED;
}

// Also needs no after-hit invulnerability and a play or time-up phase, so a player can never be
// hit during respawn or closing.
bool player_can_be_hit(int p) {
    int phase = sys_get(SYS_PHASE);
    return player_can_act(p) && player_get(p, PL_INVULNERABLE) < 1 &&
           (phase == PHASE_PLAY || phase == PHASE_TIME_UP);
}
