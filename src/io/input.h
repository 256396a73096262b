/** @file input.h
 * The game input word: keys and controllers translated once per frame
 * through the player's button assignment, the held and pressed tests, and
 * the rules by which the key configuration changes the assignment.
 */
#pragma once

// The button assignment lives in the configuration record, with its
// defaults (restore_default_buttons) and kUnassigned.
#include "world/config.h"

/// Game input word bits.
enum GameInput {
    GAME_DOWN = 0x1,
    GAME_LEFT = 0x2,
    GAME_RIGHT = 0x4,
    GAME_UP = 0x8,
    GAME_SHOT = 0x10,
    GAME_SUBACTION = 0x20,
    GAME_DIRECTION = 0x40,
    GAME_MENU = 0x80,
    GAME_SNAPSHOT = 0x100,
    GAME_EXTRA1 = 0x200,
    GAME_EXTRA2 = 0x400,
    GAME_EXTRA3 = 0x800,
    GAME_CONFIRM = 0x1000,  ///< confirms in menus like SHOT
};

/// Entries of the key configuration screen, in order.
enum AssignEntry {
    ASSIGN_SHOT = 0,
    ASSIGN_SUBACTION = 1,
    ASSIGN_DIRECTION = 2,
    ASSIGN_MENU = 3,
    ASSIGN_SNAPSHOT = 4,
};
constexpr int kAssignEntryCount = 5;

/// Previous word <- current; current <- translation of the raw input.
/// Called once per frame.
void input_update();
/// True while any bit of mask is in the current word.
bool input_held(int mask);
/// True when a bit of mask is in the current word and none was in the
/// previous one.
bool input_pressed(int mask);
/// The translation of the raw input read afresh; the stored words stay.
int input_now();
/// The raw input: the pad words of the keyboard and controllers 1 to 4.
int input_raw();
/// The game input word of a raw input under the current assignment.
int input_translate(int raw);

/// Applies one frame of the key configuration screen to entry (AssignEntry)
/// with raw input raw. Plays effect 1 when it assigned a button and 2 when
/// it cleared the entry, and returns that number (0: nothing changed).
int assign_button(int entry, int raw);
