/** @file table_checks.h
 * Every fixed table of the game with its checker, for the soak runner and
 * the tests: the object table, the timed commands, the draw queue, the
 * input record and the sound manager.
 */
#pragma once

#include <span>

#include "world/table_check.h"

/// One table the game keeps for the whole run and the check of its rules.
struct GameTable {
    const char* name;
    void (*check)(TableCheck* check);
};

/// The tables, in the order the frame goes through them.
std::span<const GameTable> game_tables();

/// Checks every table; for each one with a broken rule, writes a line
/// "NAME: FIRST FAULT (N faults)" into `report` (at most `capacity` bytes
/// in all, ended by a zero). The number of tables with faults.
int check_game_tables(char* report, int capacity);
