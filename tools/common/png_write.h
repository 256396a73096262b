/** @file png_write.h
 * Writing 32-bit pixels as PNG files, for the tools.
 */
#pragma once

#include <cstdint>

/// Writes pixels 0x00RRGGBB (pitch in pixels) as an 8-bit RGB PNG, or, with
/// alpha, 0xAARRGGBB as RGBA. Returns false when the file cannot be written.
bool WritePng(const char* path, const uint32_t* pixels, int width, int height, int pitch,
              bool alpha = false);
