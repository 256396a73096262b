/** @file state_digest.h
 * Digests of the game's state tables and of a presented frame, so two runs
 * can be compared.
 */
#pragma once

#include <cstdint>

/// 64-bit FNV-1a digest over the configuration record, the object table,
/// the timed commands, the input record and the map store (with the current
/// map), in that order.
uint64_t state_digest();
/// 64-bit FNV-1a digest of a frame: its width and height, then each pixel
/// (0x00RRGGBB) row by row; the pitch beyond the width does not count.
uint64_t frame_digest(const uint32_t* pixels, int width, int height, int pitch);
/// System property n (of slot 0 while no game runs).
int system_property_value(int n);
