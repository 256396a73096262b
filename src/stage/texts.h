/** @file texts.h
 * The message texts: 96 code page 932 texts read from "dat\tolv1.dat",
 * kept scrambled in memory and unscrambled one at a time when shown, laid
 * out into the shared message line buffer.
 */
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kTextCount = 96;
/// The file is read up to this many bytes; the rest is cut off.
constexpr int kTextFileMax = 32000;
/// A text (with its "@e") is unscrambled into a buffer of this size.
constexpr int kTextMax = 1600;
/// The fixed seed of the text file's scrambling.
constexpr uint32_t kTextSeed = 48213;
constexpr int kMessageLineCount = 32;
constexpr int kMessageLineBytes = 256;

/// Lines of the message text being shown, each NUL-terminated.
extern char g_message_lines[kMessageLineCount][kMessageLineBytes];

/// Reads and indexes the message-text file, then advances the loading
/// progress by one step. A missing file leaves every text empty; a missing
/// or damaged one is named on standard error.
void texts_load();
/// The same from bytes already in memory (the file's content as stored,
/// scrambled); anything past kTextFileMax bytes is cut off. Returns how many
/// texts end with their "@e" (kTextCount for a sound file).
int texts_load_bytes(const uint8_t* data, size_t size);
/// The plain bytes of text n (with its "@e") in out, cleared to zero first;
/// returns how many were written (0 for a text number outside 0..95).
int text_get(int n, char out[kTextMax]);
/// Lays text n out into g_message_lines after stepping over the first
/// skip line ends; returns the number of lines closed by "@n" or "@w".
int text_layout(int n, int skip);
/// Start of text n in the file (n = kTextCount: the end of the last text).
int text_offset(int n);
