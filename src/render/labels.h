/** @file labels.h
 * The label table (the game's fixed words, code page 932, drawn by index)
 * and the message line buffer that laid-out message texts are drawn from.
 */
#pragma once

constexpr int kLabelCount = 446;
/// Labels 0..439 may be queued.
constexpr int kLabelDrawable = 440;
constexpr int kMessageLineCount = 32;
constexpr int kMessageLineBytes = 256;

/// Text of a label; "" for an empty label or an index outside the table.
const char* label_text(int index);

/// Lines of the message text being shown, each NUL-terminated.
extern char g_message_lines[kMessageLineCount][kMessageLineBytes];
