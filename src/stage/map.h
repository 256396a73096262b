/** @file map.h
 * The map store: the stage header and the twelve map slots of the running
 * stage in one fixed array, the current map, and the cell queries and marks
 * that the map layer and the object behaviours use.
 */
#pragma once

#include <cstdint>

constexpr int kStageHeaderWords = 32;
constexpr int kMapSlotCount = 12;
constexpr int kMapHeaderWords = 32;
constexpr int kMapCellCount = 4096;
constexpr int kMapSlotWords = kMapHeaderWords + kMapCellCount;  // 4128
constexpr int kMapStoreWords = kStageHeaderWords + kMapSlotCount * kMapSlotWords;
static_assert(kMapStoreWords == 49568, "the map store holds 49568 words (198272 bytes)");

/// What every query returns for a position outside the current map: wall
/// plus the outside mark.
constexpr int kOutsideCell = 0x800020;

// Cell word bits and fields.
constexpr uint32_t kCellHole = 0x1;
constexpr uint32_t kCellGroundBlock = 0x2;
constexpr uint32_t kCellAirBlock = 0x4;
constexpr uint32_t kCellBlastGuard = 0x8;
constexpr uint32_t kCellOccupied = 0x10;
constexpr uint32_t kCellWall = 0x20;
constexpr int kCellGraphicShift = 6;  ///< bits 6..13: floor graphic 0..255
constexpr int kCellObjectShift = 14;  ///< bits 14..21: object field 0..255
constexpr uint32_t kCellObjectMask = 0x3fc000;
constexpr uint32_t kCellSpawn = 0x400000;
constexpr uint32_t kCellOutsideMark = 0x800000;
constexpr int kCellParamShift = 24;  ///< bits 24..30: param field 0..127
constexpr uint32_t kCellActorMark = 0x80000000u;

inline int cell_graphic(int cell) { return (cell >> kCellGraphicShift) & 0xff; }
inline int cell_object(int cell) { return (cell >> kCellObjectShift) & 0xff; }
inline int cell_param(int cell) { return (cell >> kCellParamShift) & 0x7f; }

// Stage header words with a meaning in play.
constexpr int kStageTitleFirst = 15;  ///< 15..26: title glyph codes, ended by a code <= 0
constexpr int kStageTitleLength = 12;
constexpr int kStageTimeLimit = 27;   ///< units of 600 frames
constexpr int kStageClockStart = 28;  ///< units of 800 frames
constexpr int kStageMinDanger = 29;
constexpr int kStageSeed = 30;        ///< seed of the scramble stream

// Map header words with a meaning in play.
constexpr int kMapWidth = 0;
constexpr int kMapHeight = 1;
constexpr int kMapType = 4;
constexpr int kMapGeneratorBudget = 6;
constexpr int kMapMusic = 7;
constexpr int kMapEntranceFirst = 8;  ///< 8 + e: column << 16 | row
constexpr int kMapExitFirst = 16;     ///< 16 + 2k: destination slot; 17 + 2k: its entrance
constexpr int kMapEntranceCount = 8;
constexpr int kMapExitCount = 8;

/// The store itself: words 0..31 the stage header, then slot s at
/// 32 + 4128 s (32 header words, then 4096 cells row by row).
extern int32_t g_map_store[kMapStoreWords];

/// Slot 0..11 becomes the current map (width and height copied from its
/// header); returns slot, or -1 for any other value, changing nothing.
int map_select(int slot);
int map_current();
void map_size(int* width, int* height);
/// Re-copies width and height from the current slot's header.
void map_refresh_size();
/// Word 0..4127 of the current slot; -1 outside that range.
int map_header_word(int index);
/// Stage header word 0..31; -1 outside that range.
int stage_header_word(int index);

/// The cell word, or kOutsideCell off the current map.
int map_cell(int column, int row);
/// Stores a cell word; ignored off the map.
void map_set_cell(int column, int row, int value);
/// The cell under world position (x, y): column (x + 16) / 32, row
/// (y + 16) / 32, truncating toward zero.
int map_cell_at(int x, int y);
/// map_cell_at after moving distance pixels along direction 1 +x, 2 +y,
/// 3 -x, 4 -y (any other direction: no move).
int map_cell_toward(int x, int y, int direction, int distance);
/// ORs bits into the cell under (x, y); ignored off the map.
void map_mark_at(int x, int y, int bits);
/// Clears bit in the cell under (x, y) when it is set; ignored off the map.
void map_unmark_at(int x, int y, int bit);
/// Replaces the object field of the cell under (x, y); ignored off the map.
void map_set_object_at(int x, int y, int value);

/// Zeroes the store and selects slot 0 (program start; tests).
void map_reset();
