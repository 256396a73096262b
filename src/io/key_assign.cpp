/** @file key_assign.cpp
 * The player's button assignment: its defaults and how the key
 * configuration screen changes it.
 */
#include "app/config.h"
#include "io/input.h"
#include "io/sound.h"

namespace {

// Default mask of configuration values 5..13.
constexpr int kAssignValueCount = 9;
const int kDefaultButtons[] = {
    16,           // 5 SHOT: Z, button 1
    32,           // 6 SUBACTION: X, button 2
    64,           // 7 DIRECTION: C, button 3
    4096,         // 8 MENU: Escape, button 9
    kUnassigned,  // 9 SNAPSHOT
    kUnassigned,  // 10
    kUnassigned,  // 11 menu confirm
    kUnassigned,  // 12
    kUnassigned,  // 13
};
static_assert(sizeof kDefaultButtons / sizeof kDefaultButtons[0] == kAssignValueCount);

// Configuration values of the entries the rules name.
constexpr int kShot = 5;
constexpr int kDirection = 7;
constexpr int kMenu = 8;

bool single_button(int v) { return v >= 0x10 && v <= 0x8000 && (v & (v - 1)) == 0; }

}  // namespace

void restore_default_buttons() {
    for (int i = 0; i < kAssignValueCount; ++i) config_set(CFG_BUTTON_FIRST + i, kDefaultButtons[i]);
}

int assign_button(int entry, int raw) {
    if (entry < 0 || entry >= kAssignEntryCount) return 0;
    const int n = CFG_BUTTON_FIRST + entry;
    const int old = config_get(n);
    int v = raw;
    // Holding right clears an entry; SHOT cannot be cleared.
    if ((v & GAME_RIGHT) && n != kShot) v = kUnassigned;
    if (v <= 15 || v == old) return 0;
    if (v == kUnassigned) {
        config_set(n, kUnassigned);
        play_se(2);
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
    play_se(1);
    return 1;
}
