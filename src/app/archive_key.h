/** @file archive_key.h
 * The game's archive key, shared by the game and the archive tool: the
 * text of a fixed eight-digit number formatted with "%08d".
 */
#pragma once

#include <cstdio>

constexpr int kArchiveKeyNumber = 40617293;
static_assert(kArchiveKeyNumber >= 10000000 && kArchiveKeyNumber <= 99999999, "eight digits");

/// Formats the archive key into out (at least 9 bytes).
inline void format_archive_key(char* out) { std::snprintf(out, 9, "%08d", kArchiveKeyNumber); }
