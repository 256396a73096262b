/** @file record.h
 * The input record of the running game: a header with the game's random
 * seed and starting settings, then one game input word per frame and a
 * marker at the start of each stage. The player reads its input from here.
 */
#pragma once

#include <cstdint>

#include "world/table_check.h"

/// Words in the record: one hour of frames at 60 per second.
constexpr int kRecordWords = 216000;
/// Index of the first frame word, after the header.
constexpr int kRecordHeaderWords = 32;
/// Words of a stage marker.
constexpr int kStageMarkerWords = 6;

/// Starts the record of a new game and seeds the media layer's random
/// source from it.
void record_begin();
/// Writes the marker of a stage starting and reseeds the media layer's
/// random source from the game's seed.
void record_stage_marker(int stage);
/// Advances one frame and stores the input read afresh.
void record_frame();
/// The word at the frame index: this frame's input for the player.
int record_input();

/// Word i of the record (0 outside it), the frame index and the overflow
/// flag.
int record_word(int i);
int record_frame_index();
bool record_overflowed();
/// Checks the record's rules: the frame index within the record, and until
/// the index wraps, a whole header with the frames after it.
void check_input_record(TableCheck* check);
