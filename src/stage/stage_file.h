/** @file stage_file.h
 * Stage files: "dat\tolv4\tolv4NN.dat", a plain 32-word stage header and
 * twelve sections of scrambled map-slot words, each ended by a plain
 * terminator word; the loader that fills the map store from one.
 */
#pragma once

#include <cstddef>
#include <cstdint>

/// Ends each section, stored plain.
constexpr uint32_t kSectionTerminator = 0xfedcba98u;
/// The largest stage file: the size of the map store.
constexpr int kStageFileMaxBytes = 198272;

/// Reads stage file number stage into the map store: 0 on success, -1 when
/// the file cannot be opened or is malformed (the store is then unchanged).
int stage_load(int stage);

/// Loads the bytes of a stage file into the map store, as stage_load does
/// after reading the file. A malformed file (more than 198272 bytes, shorter
/// than its header, ending before its twelfth terminator, or with a section
/// of more than 4128 words) is rejected whole: -1, the store unchanged.
int stage_load_bytes(const uint8_t* bytes, size_t size);
