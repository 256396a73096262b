/** @file stage_view.h
 * The stage viewer: one map of a stage file drawn by the game's own map
 * layer on the headless backend and written as a PNG.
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
