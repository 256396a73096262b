/** @file labels.h
 * The label table: the game's fixed words, code page 932, drawn by index.
 */
#pragma once

constexpr int kLabelCount = 446;
/// Labels 0..439 may be queued.
constexpr int kLabelDrawable = 440;

/// Text of a label; "" for an empty label or an index outside the table.
const char* label_text(int index);
