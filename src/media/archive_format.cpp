/** @file archive_format.cpp
 * Archive key, name search form, bounded walks over the archive's tables,
 * and the decoder of packed members.
 */
#include "media/archive_format.h"

#include <cstring>

namespace {

// swap_halves exchanges the two 4-bit halves of a byte (0x1F becomes 0xF1); rotate_right moves the
// bits down n places and wraps the low bits to the top (rotate_right(0x01, 3) is 0x20).
uint8_t swap_halves(uint8_t b) { return static_cast<uint8_t>(b << 4 | b >> 4); }
uint8_t rotate_right(uint8_t b, int n) { return static_cast<uint8_t>(b >> n | b << (8 - n)); }

// Both slash forms end a path component.
bool is_separator(char c) { return c == '/' || c == '\\'; }

/// Length of the path component starting at p (at most `left` bytes):
/// up to the next separator, never splitting a two-byte character.
size_t component_length(const char* p, size_t left) {
    // Over a CP932 lead byte with a nonzero byte after it, the count steps by two, so a trail byte
    // that happens to equal a separator value is not taken for one.
    size_t n = 0;
    while (n < left && p[n] && !is_separator(p[n]))
        n += (IsCp932LeadByte(static_cast<uint8_t>(p[n])) && n + 1 < left && p[n + 1]) ? 2 : 1;
    return n < left ? n : left;
}

/// True when the name record at name_offset holds exactly this search name.
bool name_matches(const ArchiveTables& t, uint32_t name_offset, const ArchiveSearchName& name) {
    // A name record is a 16-bit word count, a 16-bit checksum, then 4 bytes per word of search
    // form; the bound is summed in 64 bits so a large offset cannot wrap past block_size.
    uint64_t at = name_offset;
    uint64_t need = 4 + 4ull * name.words;
    if (at + need > t.block_size) return false;
    const uint8_t* rec = t.block + at;
    return ArchiveLe16(rec) == name.words && ArchiveLe16(rec + 2) == name.checksum &&
           std::memcmp(rec + 4, name.bytes, 4u * name.words) == 0;
}

/// Searches a directory's entries for a name; `want_directory` picks
/// directory entries or the others. Returns the entry's offset, or -1.
int64_t find_in_directory(const ArchiveTables& t, const ArchiveDirRecord& dir,
                          const ArchiveSearchName& name, bool want_directory) {
    // The entry size follows the header version; ReadArchiveEntry reads a packed size only when it
    // is 44.
    uint32_t entry_size = ArchiveEntrySize(t.header.version);
    for (uint64_t i = 0; i < dir.entry_count; ++i) {
        uint64_t offset = dir.first_entry + i * entry_size;
        ArchiveEntry e;
        // Entries are consecutive: once one lies outside, all later do.
        if (offset > UINT32_MAX || !ReadArchiveEntry(t, static_cast<uint32_t>(offset), &e)) return -1;
        // The directory bit has to agree, so a file and a directory with the same name in one
        // directory are told apart.
        bool is_directory = (e.attributes & kArchiveDirectoryBit) != 0;
        if (is_directory == want_directory && name_matches(t, e.name_offset, name))
            return static_cast<int64_t>(offset);
    }
    return -1;
}

}  // namespace

// The text fills the 12 key bytes by repetition and is cut at 12, so "abc" gives abcabcabcabc;
// then each key position gets its own fixed byte transform.
void MakeArchiveKey(const char* text, uint8_t key[kArchiveKeySize]) {
    size_t length = text ? std::strlen(text) : 0;
    if (length > kArchiveKeySize) length = kArchiveKeySize;
    for (int i = 0; i < kArchiveKeySize; ++i)
        key[i] = length ? static_cast<uint8_t>(text[i % length]) : 0xAA;
    key[0] = static_cast<uint8_t>(~key[0]);
    key[1] = swap_halves(key[1]);
    key[2] ^= 0x8A;
    key[3] = static_cast<uint8_t>(~swap_halves(key[3]));
    key[4] = static_cast<uint8_t>(~key[4]);
    key[5] ^= 0xAC;
    key[6] = static_cast<uint8_t>(~key[6]);
    key[7] = static_cast<uint8_t>(~rotate_right(key[7], 3));
    key[8] = rotate_right(key[8], 5);
    key[9] ^= 0x7F;
    key[10] = swap_halves(key[10]) ^ 0xD6;
    key[11] ^= 0xCC;
}

void ApplyArchiveKey(uint8_t* bytes, size_t count, uint64_t offset, const uint8_t key[kArchiveKeySize]) {
    // The key repeated from the first byte's key position, 48 bytes long
    // (a multiple of 12 and of 8), XOR-ed a word at a time.
    constexpr size_t kSpan = 4 * kArchiveKeySize;
    uint8_t pattern[kSpan];
    // k is the key position of the block's first byte, so bytes read from any file offset line up
    // with the key as applied from position 0: offset 14 starts at key[2].
    size_t k = static_cast<size_t>(offset % kArchiveKeySize);
    for (size_t i = 0; i < kSpan; ++i) pattern[i] = key[(k + i) % kArchiveKeySize];
    size_t i = 0;
    // Because 48 is a multiple of 12, every whole span starts at the same key position, and one
    // pattern serves them all; memcpy keeps the 8-byte XOR free of alignment needs.
    for (; i + kSpan <= count; i += kSpan) {
        for (size_t w = 0; w < kSpan; w += 8) {
            uint64_t a, b;
            std::memcpy(&a, bytes + i + w, 8);
            std::memcpy(&b, pattern + w, 8);
            a ^= b;
            std::memcpy(bytes + i + w, &a, 8);
        }
    }
    // Fewer than 48 bytes remain here, and they continue the pattern from its start.
    for (size_t j = 0; i < count; ++i, ++j) bytes[i] ^= pattern[j];
}

// Fields are little-endian at fixed offsets 0..23; out is filled even when the magic or a too-new
// version makes the result false.
bool ParseArchiveHeader(const uint8_t raw[kArchiveHeaderSize], ArchiveHeader* out) {
    out->magic = ArchiveLe16(raw);
    out->version = ArchiveLe16(raw + 2);
    out->table_size = ArchiveLe32(raw + 4);
    out->data_base = ArchiveLe32(raw + 8);
    out->table_offset = ArchiveLe32(raw + 12);
    out->file_table = ArchiveLe32(raw + 16);
    out->dir_table = ArchiveLe32(raw + 20);
    return out->magic == kArchiveMagic && out->version <= kArchiveMaxVersion;
}

// The offset counts from the start of the file table; bytes 8..31 of an entry are not read.
bool ReadArchiveEntry(const ArchiveTables& t, uint32_t offset, ArchiveEntry* out) {
    uint64_t at = uint64_t{t.header.file_table} + offset;
    uint32_t size = ArchiveEntrySize(t.header.version);
    if (at + size > t.block_size) return false;
    const uint8_t* p = t.block + at;
    out->name_offset = ArchiveLe32(p);
    out->attributes = ArchiveLe32(p + 4);
    out->data_offset = ArchiveLe32(p + 32);
    out->data_size = ArchiveLe32(p + 36);
    out->packed_size = size == 44 ? ArchiveLe32(p + 40) : kArchiveNotPacked;
    return true;
}

// The offset counts from the start of the directory table; the root record is at 0.
bool ReadArchiveDirRecord(const ArchiveTables& t, uint32_t offset, ArchiveDirRecord* out) {
    uint64_t at = uint64_t{t.header.dir_table} + offset;
    if (at + kArchiveDirRecordSize > t.block_size) return false;
    const uint8_t* p = t.block + at;
    out->own_entry = ArchiveLe32(p);
    out->parent = ArchiveLe32(p + 4);
    out->entry_count = ArchiveLe32(p + 8);
    out->first_entry = ArchiveLe32(p + 12);
    return true;
}

// Search form: ASCII letters upper-cased, two-byte characters kept as they are, stopping at a
// backslash, a NUL or length bytes; the checksum is the byte sum cut to 16 bits. A name too long
// for kArchiveMaxName gives false.
bool MakeArchiveSearchName(const char* name, size_t length, ArchiveSearchName* out) {
    size_t n = 0;
    uint32_t sum = 0;
    for (size_t i = 0; i < length && name[i] && name[i] != '\\';) {
        if (n + 2 > kArchiveMaxName) return false;
        uint8_t b = static_cast<uint8_t>(name[i]);
        if (IsCp932LeadByte(b) && i + 1 < length && name[i + 1]) {
            uint8_t trail = static_cast<uint8_t>(name[i + 1]);
            out->bytes[n++] = b;
            out->bytes[n++] = trail;
            sum += b + trail;
            i += 2;
            continue;
        }
        if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
        out->bytes[n++] = b;
        sum += b;
        ++i;
    }
    // Padding always adds at least one zero byte: "abc" becomes "ABC\0" in 1 word, while "abcd"
    // needs 2 words.
    size_t words = (n + 4) / 4;
    std::memset(out->bytes + n, 0, words * 4 - n);
    out->words = static_cast<uint16_t>(words);
    out->checksum = static_cast<uint16_t>(sum);
    return true;
}

// Walks from the root directory: every component but the last must name a directory, the last a
// non-directory; "." stays and ".." climbs. Returns the entry's offset in the file table, or -1.
int64_t FindArchiveMember(const ArchiveTables& t, const char* path, size_t length) {
    ArchiveDirRecord dir;
    if (!ReadArchiveDirRecord(t, 0, &dir)) return -1;
    ArchiveSearchName name;
    size_t at = 0;
    bool leading = true;
    for (;;) {
        size_t n = component_length(path + at, length - at);
        // The last component ends at length or at a NUL, so a path ending in a separator has an
        // empty last component and fails.
        bool last = at + n >= length || !path[at + n];
        const char* part = path + at;
        if (last) {
            if (n == 0 || !MakeArchiveSearchName(part, n, &name)) return -1;
            return find_in_directory(t, dir, name, false);
        }
        if (n == 0) {
            // An empty leading component (a path starting with a separator)
            // returns to the root; doubled separators stay where they are.
            if (leading && !ReadArchiveDirRecord(t, 0, &dir)) return -1;
        } else if (n == 1 && part[0] == '.') {
        } else if (n == 2 && part[0] == '.' && part[1] == '.') {
            // The root's parent is kArchiveNoParent, so ".." above the root fails.
            if (dir.parent == kArchiveNoParent || !ReadArchiveDirRecord(t, dir.parent, &dir)) return -1;
        } else {
            if (!MakeArchiveSearchName(part, n, &name)) return -1;
            int64_t offset = find_in_directory(t, dir, name, true);
            ArchiveEntry e;
            // A directory entry's data_offset is the offset of its own record in the directory
            // table.
            if (offset < 0 || !ReadArchiveEntry(t, static_cast<uint32_t>(offset), &e) ||
                !ReadArchiveDirRecord(t, e.data_offset, &dir))
                return -1;
        }
        leading = false;
        // Skips the component and the separator after it.
        at += n + 1;
    }
}

// On true, out holds the name NUL-terminated and cut to cap - 1 bytes; on false, out is an empty
// string whenever cap is nonzero.
bool ArchiveEntryName(const ArchiveTables& t, const ArchiveEntry& e, char* out, size_t cap) {
    if (cap == 0) return false;
    out[0] = '\0';
    uint64_t at = e.name_offset;
    if (at + 4 > t.block_size) return false;
    uint32_t words = ArchiveLe16(t.block + at);
    uint64_t bytes = 4ull * words;
    if (words == 0 || at + 4 + bytes > t.block_size) return false;
    const uint8_t* search = t.block + at + 4;
    const uint8_t* chosen = search;
    // The name with its letter case follows when its search form is the
    // stored one; any other bytes there belong to something else.
    if (at + 4 + 2 * bytes <= t.block_size) {
        // The stored bytes count as the cased name only when their search form, taken over the
        // same byte count, matches the word count and the search bytes exactly.
        const uint8_t* stored = search + bytes;
        ArchiveSearchName check;
        if (MakeArchiveSearchName(reinterpret_cast<const char*>(stored), bytes, &check) &&
            check.words == words && std::memcmp(check.bytes, search, bytes) == 0)
            chosen = stored;
    }
    size_t n = 0;
    while (n < bytes && chosen[n] && n + 1 < cap) {
        out[n] = static_cast<char>(chosen[n]);
        ++n;
    }
    out[n] = '\0';
    return true;
}

// The packed bytes must hold at least the pack header and lie inside the file; data_at is tested
// before the subtraction so it cannot wrap, and the decoded size may be at most 2049 times the
// packed payload.
bool PackedMemberFits(const ArchiveEntry& e, uint64_t data_at, uint64_t file_size) {
    constexpr uint64_t kMaxUnpackRatio = 2049;
    return e.packed_size >= kPackHeaderSize && data_at <= file_size && e.packed_size <= file_size - data_at &&
           e.data_size <= (e.packed_size - kPackHeaderSize) * kMaxUnpackRatio;
}

// The decoded size and the packed size, which counts the header too, are little-endian words; the
// packed size must fit in the available bytes.
bool ReadPackHeader(const uint8_t* src, size_t available, uint32_t* decoded_size, uint32_t* packed_size) {
    if (available < kPackHeaderSize) return false;
    *decoded_size = ArchiveLe32(src);
    *packed_size = ArchiveLe32(src + 4);
    return *packed_size >= kPackHeaderSize && *packed_size <= available;
}

// Byte 8 is the code byte. Any other byte is a literal; the code byte twice is one literal code
// byte; the code byte with another byte after it starts a back-reference. Example with code 0x10:
// 0x10 0x19 0x02 gives m 0x18, length 3+4 = 7 and one distance byte, copying 7 bytes from 3 back.
int64_t UnpackArchiveData(const uint8_t* src, size_t src_size, uint8_t* dst, size_t dst_size) {
    uint32_t decoded, packed;
    if (!ReadPackHeader(src, src_size, &decoded, &packed) || decoded > dst_size) return -1;
    const uint8_t code = src[8];
    size_t in = kPackHeaderSize;
    size_t out = 0;
    while (in < packed) {
        uint8_t b = src[in++];
        if (b != code || (in < packed && src[in] == code)) {
            if (b == code) ++in;  // the key code twice stands for itself
            if (out >= decoded) return -1;
            dst[out++] = b;
            continue;
        }
        if (in >= packed) return -1;
        uint32_t c = src[in++];
        // Values above the code byte are shifted down by one, since a following code byte already
        // means a literal.
        uint32_t m = c > code ? c - 1 : c;
        size_t length = m >> 3;
        if (m & 4) {
            if (in >= packed) return -1;
            length |= size_t{src[in++]} << 5;
        }
        length += 4;
        uint32_t field = m & 3;
        // Size 3 would reuse an earlier distance; this format never writes
        // it, so it marks corrupt data.
        if (field == 3 || packed - in < field + 1) return -1;
        size_t distance = src[in];
        if (field >= 1) distance |= size_t{src[in + 1]} << 8;
        if (field == 2) distance |= size_t{src[in + 2]} << 16;
        in += field + 1;
        distance += 1;
        // A back-reference must not reach before dst or write past the decoded size.
        if (distance > out || length > decoded - out) return -1;
        uint8_t* to = dst + out;
        const uint8_t* from = to - distance;
        // For an overlapping copy, distance 1 and length 5 repeat the last byte five times.
        if (distance >= length) {
            std::memcpy(to, from, length);
        } else {
            // Overlapping: each byte copied may be read again further on.
            for (size_t i = 0; i < length; ++i) to[i] = from[i];
        }
        out += length;
    }
    // The output has to fill exactly the decoded size, or the data counts as corrupt.
    return out == decoded ? static_cast<int64_t>(out) : -1;
}
