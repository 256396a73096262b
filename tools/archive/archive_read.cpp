/** @file archive_read.cpp
 * Walking every member of an archive held in memory, for listing and
 * extracting: bounded by the archive's own bytes, safe against directory
 * records that loop, chains of directories deeper than the packer makes and
 * names that would leave the output directory.
 */
#include <algorithm>
#include <set>
#include <string>

#include "archive_writer.h"
#include "media/archive_format.h"

namespace {

// State shared by the recursive walk: the decrypted file, its parsed tables, the callback, and the
// offsets of directory records already walked, which are used to cut loops.
struct Walk {
    const std::vector<uint8_t>& file;
    ArchiveTables tables;
    const std::function<void(const ArchiveMember&)>& visit;
    std::set<uint32_t> seen;  ///< directory records already walked
    std::string* error;
};

// Refuses empty names, "." and "..", and any name containing '/', so a joined path cannot climb
// out of the output directory.
bool safe_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool member_data(const Walk& w, const ArchiveEntry& e, ArchiveMember* m) {
    // Positions are summed in 64 bits, so a large data offset cannot wrap back inside the file.
    uint64_t at = uint64_t{w.tables.header.data_base} + e.data_offset;
    uint64_t available = at < w.file.size() ? w.file.size() - at : 0;
    m->size = e.data_size;
    m->packed = e.packed_size != kArchiveNotPacked;
    if (!m->packed) {
        // A stored member that runs past the end gives the bytes there are.
        size_t start = static_cast<size_t>(std::min<uint64_t>(at, w.file.size()));
        size_t n = static_cast<size_t>(std::min<uint64_t>(e.data_size, available));
        m->data.assign(w.file.begin() + start, w.file.begin() + start + n);
        return true;
    }
    // A packed member must lie wholly inside the file and unpack to exactly its stated size.
    // Anything else is reported as corrupt.
    if (!PackedMemberFits(e, at, w.file.size())) return false;
    m->data.resize(e.data_size);
    return UnpackArchiveData(w.file.data() + at, e.packed_size, m->data.data(), m->data.size()) ==
           int64_t{e.data_size};
}

bool walk_directory(Walk& w, uint32_t dir_offset, const std::string& prefix, int depth) {
    if (depth > kArchiveMaxDepth) {
        *w.error = "directories nest more than " + std::to_string(kArchiveMaxDepth) + " deep under " +
                   prefix.substr(0, prefix.find('/')) + "/";
        return false;
    }
    ArchiveDirRecord dir;
    // A directory record that was already walked, or one that cannot be read, is skipped without
    // error, so a loop of records ends here.
    if (!w.seen.insert(dir_offset).second || !ReadArchiveDirRecord(w.tables, dir_offset, &dir)) return true;
    uint32_t entry_size = ArchiveEntrySize(w.tables.header.version);
    for (uint64_t i = 0; i < dir.entry_count; ++i) {
        uint64_t offset = dir.first_entry + i * entry_size;
        ArchiveEntry e;
        // The listing of this directory stops without error at the first entry that lies out of
        // range, so a truncated directory yields fewer members.
        if (offset > UINT32_MAX || !ReadArchiveEntry(w.tables, static_cast<uint32_t>(offset), &e)) break;
        char name[kArchiveMaxName + 1];
        if (!ArchiveEntryName(w.tables, e, name, sizeof name) || !safe_name(name)) {
            *w.error = "member name unsafe or unreadable in " + (prefix.empty() ? std::string("/") : prefix);
            return false;
        }
        ArchiveMember m;
        m.path = prefix + name;
        if (e.attributes & kArchiveDirectoryBit) {
            // For a directory entry, the data offset is the offset of its directory record.
            if (!walk_directory(w, e.data_offset, m.path + "/", depth + 1)) return false;
            continue;
        }
        if (!member_data(w, e, &m)) {
            *w.error = m.path + ": packed data is corrupt";
            return false;
        }
        w.visit(m);
    }
    return true;
}

}  // namespace

bool ReadArchiveMembers(const std::vector<uint8_t>& archive, const char* key_text,
                        const std::function<void(const ArchiveMember&)>& visit, std::string* error) {
    if (archive.size() < kArchiveHeaderSize) {
        *error = "too short to be an archive";
        return false;
    }
    uint8_t key[kArchiveKeySize];
    MakeArchiveKey(key_text, key);
    uint8_t raw[kArchiveHeaderSize];
    ArchiveHeader header;
    std::copy(archive.begin(), archive.begin() + kArchiveHeaderSize, raw);
    ApplyArchiveKey(raw, sizeof raw, 0, key);
    // If the header does not parse under the given key, a key of all 0xFF bytes is tried next. key
    // then holds whichever key worked, for the full decryption below.
    if (!ParseArchiveHeader(raw, &header)) {
        std::fill(key, key + kArchiveKeySize, 0xFF);
        std::copy(archive.begin(), archive.begin() + kArchiveHeaderSize, raw);
        ApplyArchiveKey(raw, sizeof raw, 0, key);
        if (!ParseArchiveHeader(raw, &header)) {
            *error = "not an archive, or not under this key";
            return false;
        }
    }
    if (uint64_t{header.table_offset} + header.table_size > archive.size()) {
        *error = "the table block lies outside the file";
        return false;
    }
    // The whole copy is decrypted once, and the walk starts at directory record 0 with an empty
    // prefix.
    std::vector<uint8_t> plain(archive);
    ApplyArchiveKey(plain.data(), plain.size(), 0, key);
    Walk w{plain, ArchiveTables{header, plain.data() + header.table_offset, header.table_size}, visit, {}, error};
    return walk_directory(w, 0, "", 0);
}
