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

/// What was wrong with the data file that a loader took last. The media
/// layer names the fault; the game says it in its own words.
enum DataFault {
    DATA_FAULT_NONE = 0,    ///< read and understood
    DATA_FAULT_NOT_FOUND,   ///< neither a loose file nor a member of an archive
    DATA_FAULT_UNREADABLE,  ///< there, but not a file that can be read (a directory, no permission)
    DATA_FAULT_BAD_MEMBER,  ///< an archive member whose packed bytes are damaged
    DATA_FAULT_TOO_LARGE,   ///< more bytes, or a larger picture or sound, than a load takes
    DATA_FAULT_EMPTY,       ///< no bytes at all
    DATA_FAULT_TRUNCATED,   ///< the file ends before what it holds does
    DATA_FAULT_NOT_IMAGE,   ///< not a PNG, JPEG or BMP picture
    DATA_FAULT_BAD_IMAGE,   ///< a picture whose data does not decode
    DATA_FAULT_NOT_SOUND,   ///< neither a WAV file nor an Ogg stream
    DATA_FAULT_BAD_WAV,     ///< WAV data that does not decode
    DATA_FAULT_BAD_OGG,     ///< an Ogg stream that does not decode as Vorbis
};

/// The fault of the last data file taken by OpenDataFile, ReadWholeDataFile,
/// LoadImageFile or LoadSoundFile (DATA_FAULT_NONE when it was sound). A
/// load that succeeds may still name a fault: a truncated Ogg track plays
/// as far as it goes.
int LastDataFault();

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
