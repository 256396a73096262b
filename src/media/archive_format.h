/** @file archive_format.h
 * The keyed data archive: its layout, key, name search form, table walk and
 * the decoder of packed members. Shared by the media layer's reader and the
 * archive tool; nothing here touches files.
 *
 * An archive is one byte stream XOR-ed with a 12-byte key by absolute file
 * offset. Unkeyed, it holds a 24-byte header, the members' data, and a table
 * block made of the name table, the file table and the directory table.
 */
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kArchiveKeySize = 12;
constexpr int kArchiveHeaderSize = 24;
constexpr uint16_t kArchiveMagic = 0x5844;  ///< "DX"
constexpr int kArchiveMaxVersion = 3;
constexpr uint32_t kArchiveDirectoryBit = 0x10;
constexpr uint32_t kArchiveNotPacked = 0xFFFFFFFFu;  ///< packed size of a stored member
constexpr uint32_t kArchiveNoParent = 0xFFFFFFFFu;   ///< parent of the root directory
constexpr int kArchiveDirRecordSize = 16;
constexpr int kPackHeaderSize = 9;  ///< decoded size, packed size, key code byte
/// Longest member name component (in bytes) that can be searched for.
constexpr int kArchiveMaxName = 1024;

/// First byte of a two-byte code page 932 character.
inline bool IsCp932LeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

/// Size of a file entry: 40 bytes up to version 1, 44 (with the packed
/// size) from version 2.
constexpr uint32_t ArchiveEntrySize(uint16_t version) { return version >= 2 ? 44 : 40; }

/// Derives the archive key from the key text (first 12 bytes, repeated to
/// fill 12); null or empty text gives the keyless key.
void MakeArchiveKey(const char* text, uint8_t key[kArchiveKeySize]);
/// Puts on or takes off the key from bytes that sit at file offset `offset`.
void ApplyArchiveKey(uint8_t* bytes, size_t count, uint64_t offset, const uint8_t key[kArchiveKeySize]);

struct ArchiveHeader {
    uint16_t magic;
    uint16_t version;
    uint32_t table_size;    ///< size of the table block
    uint32_t data_base;     ///< added to every member's data offset
    uint32_t table_offset;  ///< file offset of the table block
    uint32_t file_table;    ///< file table, from the start of the table block
    uint32_t dir_table;     ///< directory table, from the start of the table block
};

struct ArchiveEntry {
    uint32_t name_offset;
    uint32_t attributes;
    uint32_t data_offset;  ///< data position, or the directory record of a directory
    uint32_t data_size;
    uint32_t packed_size;  ///< kArchiveNotPacked when stored as is
};

struct ArchiveDirRecord {
    uint32_t own_entry;
    uint32_t parent;
    uint32_t entry_count;
    uint32_t first_entry;
};

/// Decodes an unkeyed header; false unless magic and version are accepted.
bool ParseArchiveHeader(const uint8_t raw[kArchiveHeaderSize], ArchiveHeader* out);

/// An unkeyed table block with its header: every read below is checked
/// against the block's bounds.
struct ArchiveTables {
    ArchiveHeader header;
    const uint8_t* block;
    uint32_t block_size;
};

/// The file entry at `offset` in the file table; false when it lies outside.
bool ReadArchiveEntry(const ArchiveTables& t, uint32_t offset, ArchiveEntry* out);
/// The directory record at `offset` in the directory table.
bool ReadArchiveDirRecord(const ArchiveTables& t, uint32_t offset, ArchiveDirRecord* out);

/// A name in search form: ASCII letters upper-cased, two-byte code page 932
/// characters as they are, zero-padded to whole words; checksum is the
/// 16-bit sum of the name's bytes.
struct ArchiveSearchName {
    uint8_t bytes[kArchiveMaxName + 4];
    uint16_t words;
    uint16_t checksum;
};
/// Builds the search form of the first `length` bytes of name (stopping
/// early at a backslash); false when the name is too long.
bool MakeArchiveSearchName(const char* name, size_t length, ArchiveSearchName* out);

/// Finds a member from its path inside the archive, components separated
/// by '/' or '\\'; returns the offset of its file entry in the file table,
/// or -1. ".", ".." and an empty leading component walk directories.
int64_t FindArchiveMember(const ArchiveTables& t, const char* path, size_t length);

/// The member's name as stored: the writer keeps the name with its letter
/// case right after the search form; archives without it give the search
/// form. Writes at most cap - 1 bytes and a terminator; false when the name
/// record lies outside the table block.
bool ArchiveEntryName(const ArchiveTables& t, const ArchiveEntry& e, char* out, size_t cap);

/// True when a packed member's bytes lie inside a file of file_size bytes
/// and its decoded size is one they can stand for (a 4-byte match code
/// makes at most 8195 bytes), which bounds what decoding allocates.
bool PackedMemberFits(const ArchiveEntry& e, uint64_t data_at, uint64_t file_size);

/// Reads the 9-byte header of packed data. False when it is too short or
/// its packed size exceeds `available`.
bool ReadPackHeader(const uint8_t* src, size_t available, uint32_t* decoded_size, uint32_t* packed_size);
/// Decodes packed data (with its 9-byte header) into dst, which must hold
/// the header's decoded size. Returns the number of bytes produced, or -1
/// when the data is corrupt: a match reaching before the start of the
/// output or past its end, a truncated code, a distance field of size 3, or
/// output that does not fill the decoded size.
int64_t UnpackArchiveData(const uint8_t* src, size_t src_size, uint8_t* dst, size_t dst_size);

/// Little-endian reads and writes.
inline uint16_t ArchiveLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t ArchiveLe32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
