/** @file stage_source.h
 * The stage compiler: a readable stage source (data/stages/stageNN.txt) checked
 * and turned into the map store's words, and those words written as a
 * scrambled stage file.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kStageMapCount = 12;

/// A compiled stage: the stage header and, for each of the twelve map
/// slots, its words from slot word 0 (map header, then width x height
/// cells); an empty vector for a slot the source does not define.
struct StageImage {
    int32_t header[32] = {};
    std::vector<int32_t> slots[kStageMapCount];
};

/// The viewer's short label of a spawn cell: the actor's letter (door D,
/// floor switch F, gate T) and its param, with "*" after it when hidden or
/// a boss part, or "FIELD.PARAM" for a field no actor name has.
std::string spawn_label(int field, int param);

/// Compiles source text; file_name is used in messages only. On failure
/// returns false with one message naming the file, line, map, row and
/// column where they apply.
bool compile_stage_source(const std::string& text, const std::string& file_name, StageImage& out,
                          std::string& error);

/// The stage file's bytes: the plain header, then each slot's words
/// scrambled and ended by the terminator (a slot the source does not define
/// is written as an all-zero map header). Seeds are tried from header word
/// 30 upward until no stored word equals the terminator; the seed used is
/// stored in word 30. False with a message when the file would exceed the
/// 198272 bytes the game reads.
bool encode_stage_file(StageImage& image, std::vector<uint8_t>& out, std::string& error);

/// Compiles the source file into the stage file at output_path. On any
/// failure returns false with a message, and no file is left at
/// output_path (nor a stale one from an earlier run).
bool build_stage_file(const std::string& source_path, const std::string& output_path, std::string& error);
