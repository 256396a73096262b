/** @file stage_flow.h
 * The director of a game: the new-game set-up with its standing objects,
 * stage start and map entry with the stage caption, and the per-frame state
 * machine that runs a stage from its opening iris through play, time-up,
 * exits, the tally and the ending, with the stage clock and its colours.
 */
#pragma once

/// The new-game set-up (scene 1) on an emptied object table: the system
/// object, the map layer object and player 0; the system object's slot, or
/// -1 when the table is full.
int new_game();
/// One frame of the state machine; the update cycle calls it after all
/// objects while a game runs.
void stage_director();

/// Loads the stage and resets the stage-wide state, then enters slot 0 at
/// entrance 0.
void stage_start(int stage);
/// Enters map slot (0..11) at an entrance: clears the previous map's
/// objects, walks the cells (creating their actors), places the players,
/// starts the music; at the very start of a stage shows the caption. A slot
/// of 12 or more clears the stage instead.
void map_enter(int slot, int entrance);
/// Extra-life step of a character (0..3) in points.
int extra_life_step(int character);
