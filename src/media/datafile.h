/** @file datafile.h
 * Data-file reading: every file the media layer loads (images, sounds,
 * stage files) is opened here, from a keyed archive standing in for one of
 * the directories on its path or as a loose file. Paths are the game's own,
 * with backslashes; they are mapped to this platform's paths in one place.
 */
#pragma once

#include <cstddef>
#include <cstdint>

/// Handle of an open data file: table index OR 0xF0000000; 0 is failure.
using DataFileHandle = uint32_t;

DataFileHandle OpenDataFile(const char* path);
/// Reads up to size * count bytes; returns the number of bytes read (loose
/// files too), 0 once the end has been reached.
size_t ReadDataFile(void* buffer, size_t size, size_t count, DataFileHandle handle);
/// origin 0 start, 1 current, 2 end; the position is clamped to 0..size.
int SeekDataFile(DataFileHandle handle, int64_t offset, int origin);
int64_t TellDataFile(DataFileHandle handle);
int AtEndOfDataFile(DataFileHandle handle);
int CloseDataFile(DataFileHandle handle);
/// Size of the file in bytes, or -1 when it cannot be opened.
int64_t GetDataFileSize(const char* path);

/// Closes every archive that no open data file uses and forgets the
/// remembered archive prefix, so that archives written or removed since are
/// seen as they are now; returns the number closed.
int CloseUnusedArchives();

/// Turns a game path (backslashes) into a path of this platform. Returns
/// false when it does not fit in out.
bool MapGamePath(const char* game_path, char* out, size_t out_size);

/// Reads a whole data file of at most max_size bytes into a buffer made with
/// new[]; returns its size, or -1 when it cannot be opened, is larger than
/// max_size or cannot be read whole.
int64_t ReadWholeDataFile(const char* path, int64_t max_size, uint8_t** out);
