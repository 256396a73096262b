/** @file key_assign.cpp
 * How the key configuration screen changes the player's button assignment.
 */
#include "io/input.h"
#include "io/sound.h"
#include "world/config.h"

namespace {

/// The configuration value that holds an entry's button.
constexpr int button_value(int entry) { return CFG_BUTTON_FIRST + entry; }

// Configuration values of the entries the rules name.
constexpr int kShot = button_value(ASSIGN_SHOT);
constexpr int kDirection = button_value(ASSIGN_DIRECTION);
constexpr int kMenu = button_value(ASSIGN_MENU);

bool single_button(int v) { return v >= 0x10 && v <= 0x8000 && (v & (v - 1)) == 0; }

}  // namespace

int assign_button(int entry, int raw) {
    if (entry < 0 || entry >= kAssignEntryCount) return 0;
    const int n = button_value(entry);
    const int old = config_get(n);
    int v = raw;
    // Holding right clears an entry; SHOT cannot be cleared.
    if ((v & GAME_RIGHT) && n != kShot) v = kUnassigned;
    if (v <= 15 || v == old) return 0;
    if (v == kUnassigned) {
        config_set(n, kUnassigned);
        play_se(SE_SIGH);
        return 2;
    }
    // One button at a time: two at once, or a button above 12, is ignored.
    if (!single_button(v)) return 0;
    const bool tied = config_get(kShot) == config_get(kMenu);
    bool clash = false;
    for (int j = CFG_BUTTON_FIRST; j <= 11; ++j) {
        if (j == n || config_get(j) != v) continue;
        clash = true;
        // The entry that held the button takes the assigning entry's old
        // one; SHOT and DIRECTION share it instead, so one button can fire
        // while keeping the facing.
        bool shared = (n == kShot && j == kDirection) || (n == kDirection && j == kShot);
        if (!shared) config_set(j, old);
    }
    // SHOT and MENU on one button stay together.
    if (tied && clash) {
        if (n == kShot) config_set(kMenu, v);
        if (n == kDirection) config_set(kShot, v);
    }
    config_set(n, v);
    play_se(SE_CONFIRM);
    return 1;
}
