/** @file player.cpp
 * Player creation.
 */
#include "actors/player.h"

#include "actors/player_slots.h"
#include "world/game_math.h"
#include "world/object_update.h"

namespace {

// Must stay a power of two, because character numbers are masked with kCharacterCount - 1.
constexpr int kCharacterCount = 4;
// Walking speed in pixels per frame.
constexpr int kCharacterSpeed[kCharacterCount] = {
    4,  // character 0
    5,  // character 1
    4,  // character 2
    3,  // character 3
};
static_assert(sizeof kCharacterSpeed / sizeof kCharacterSpeed[0] == kCharacterCount);

}  // namespace

int player_create(int x, int y, int p, int character) {
    // Out-of-range characters wrap rather than fail, so character 5 becomes character 1.
    const int c = character & (kCharacterCount - 1);
    const int slot = spawn_object(x, y, kPlayerLayer, DK_PLAYER + c, kPlayerType + c);
    // The slot is written to the table before the failure check, so a failed spawn leaves its
    // negative result there rather than an older slot.
    g_player_slots[p & (kPlayerCount - 1)] = slot;
    if (slot < 0) return -1;
    prop_set(P_FLAGS, slot, static_cast<int>(kFlagPersistent));
    prop_set(PL_NUMBER, slot, p);
    prop_set(PL_CHARACTER, slot, c);
    prop_set(PL_FACING, slot, kFacingDown);
    prop_set(P_SPEED, slot, kCharacterSpeed[c]);
    return slot;
}

void player_target_point(int x, int y, int facing, int* tx, int* ty) {
    // The offset is computed around the origin, so the caller's position and the 8-pixel drop are
    // added afterwards.
    polar_offset(facing * 9000, 32, tx, ty);
    *tx += x;
    *ty += y + 8;
}
