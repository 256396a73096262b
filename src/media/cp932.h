/** @file cp932.h
 * Conversion of the game's code page 932 text for the platform, which
 * speaks UTF-8 (window caption, message boxes, font glyph lookup).
 */
#pragma once

#include <cstddef>

/// Converts NUL-terminated CP932 text to UTF-8 in out (always terminated
/// when out_size > 0). Bytes that do not convert become '?'. Returns the
/// length written.
size_t Cp932ToUtf8(const char* in, char* out, size_t out_size);
/// Converts NUL-terminated UTF-8 text to CP932; characters without a CP932
/// form become '?'. Returns the length written.
size_t Utf8ToCp932(const char* in, char* out, size_t out_size);
