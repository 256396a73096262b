/** @file stage_view.h
 * The stage viewer: one map of a stage file drawn by the game's own map
 * layer on the headless backend and written as a PNG, or all its maps at
 * half size on one sheet.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Loads the stage file's bytes, draws map slot `map` on a screen exactly
/// as large as the map (sprite sheets from dat/ under the working
/// directory), marks the cells whose actors are not drawn, and writes the
/// picture to png_path. False with a message on failure.
bool view_stage_map(const std::vector<uint8_t>& file, int map, const std::string& png_path, std::string& error);
/// Draws every map of the stage file the same way, with a dot on each spawn
/// cell (red an enemy, gold an item, blue a device) instead of the labels,
/// halves each and puts them on one sheet, three to a row in map order,
/// each captioned with its number; writes the sheet to png_path.
bool overview_stage(const std::vector<uint8_t>& file, const std::string& png_path, std::string& error);
