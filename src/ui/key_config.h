/** @file key_config.h
 * The key configuration screen: the five game buttons bound by pressing
 * the key or controller button wanted for each.
 */
#pragma once

/// Items of the key configuration screen, in list order.
enum KeyConfigItem {
    KEYS_EXIT = 0,
    KEYS_SHOT = 1,       ///< items 1..5 are the assignable entries 0..4
    KEYS_SUBACTION = 2,
    KEYS_DIRECTION = 3,
    KEYS_MENU = 4,
    KEYS_SNAPSHOT = 5,
    KEYS_DEFAULT = 6,
};

/// The key configuration menu's screen (kind 228).
void key_config_screen(int slot);
