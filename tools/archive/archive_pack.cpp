/** @file archive_pack.cpp
 * Writing keyed data archives: the packer of member data and the layout of
 * header, data and table block.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "archive_writer.h"
#include "media/archive_format.h"

namespace {

// Upper limit on the hash table's index width. PackArchiveData picks between 8 and this many bits
// from the data size.
constexpr int kMaxHashBits = 16;
constexpr uint32_t kWindow = 1u << 20;  ///< how far back matches are searched
constexpr int kMaxChain = 16;           ///< candidates tried per position
constexpr size_t kGoodMatch = 256;      ///< a match this long ends the search
constexpr size_t kMinMatch = 4;
constexpr size_t kMaxMatch = 8191 + 4;  ///< 13 bits of length, plus 4
// Marks an empty hash bucket in head, or the end of a chain in prev.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Multiplies the four little-endian bytes at p by a fixed odd constant and keeps the top bits
// bits. It needs four readable bytes at p, which insert and the search both check first.
uint32_t hash4(const uint8_t* p, int bits) { return (ArchiveLe32(p) * 2654435761u) >> (32 - bits); }

// Little-endian writers: put16 and put32 append, while set32 overwrites four bytes already in out,
// so at + 4 must not pass out.size().
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v);
    put16(out, v >> 16);
}
void set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

/// Bytes a match code takes: key code, m, optional length byte, distance.
size_t match_cost(size_t length, size_t distance) {
    // This must stay in step with put_match: 2 bytes for the key code and m, one length byte when
    // length - 4 needs more than 5 bits, and field + 1 distance bytes. For example, length 40 at
    // distance 300 gives extra 36 (which needs the length byte) and d 299 (field 1), so the cost
    // is 2 + 1 + 1 + 1 = 5.
    size_t d = distance - 1;
    size_t field = d < 0x100 ? 0 : d < 0x10000 ? 1 : 2;
    return 2 + ((length - 4) >> 5 ? 1 : 0) + field + 1;
}

void put_match(std::vector<uint8_t>& out, uint8_t code, size_t length, size_t distance) {
    size_t extra = length - 4;
    size_t d = distance - 1;
    uint32_t field = d < 0x100 ? 0 : d < 0x10000 ? 1 : 2;
    // m packs the low 5 bits of extra into bits 3 to 7, a flag for the extra length byte into bit
    // 2, and the distance width minus one into bits 0 and 1. With field at most 2 the largest m is
    // 254, so m + 1 still fits a byte. For length 40 at distance 300, m is 4 << 3 | 4 | 1 = 37.
    uint32_t m = static_cast<uint32_t>(extra & 31) << 3 | (extra >> 5 ? 4u : 0u) | field;
    // A literal byte equal to the key code goes out doubled. The skip on the next line keeps the
    // second byte of a match from ever equaling the key code, so the two cases stay apart. With
    // code 20, m 37 is written as 38, while m 19 is written unchanged.
    out.push_back(code);
    // The byte after the key code skips the key code's own value.
    out.push_back(static_cast<uint8_t>(m < code ? m : m + 1));
    // extra >> 5 is at most 255 because kMaxMatch caps extra at 8191. The distance then follows in
    // field + 1 little-endian bytes.
    if (extra >> 5) out.push_back(static_cast<uint8_t>(extra >> 5));
    for (uint32_t i = 0; i <= field; ++i) out.push_back(static_cast<uint8_t>(d >> (8 * i)));
}

/// True when a name holds a path separator: '/', or a backslash that is
/// not the second byte of a two-byte character.
bool has_separator(const std::string& name) {
    for (size_t i = 0; i < name.size(); ++i) {
        uint8_t b = static_cast<uint8_t>(name[i]);
        // The byte after a lead byte is skipped, so a backslash there counts as part of the
        // character. A lead byte in the last position is checked like any other byte, and a zero
        // byte also counts as a separator.
        if (IsCp932LeadByte(b) && i + 1 < name.size()) {
            ++i;
        } else if (b == '/' || b == '\\' || b == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Output is a header of kPackHeaderSize bytes, filled in at the end, followed by literals and
// match codes chosen greedily from left to right.
std::vector<uint8_t> PackArchiveData(const uint8_t* data, size_t size) {
    // The least used byte value is the key code: it costs a second byte
    // each time it appears as a literal.
    size_t counts[256] = {};
    for (size_t i = 0; i < size; ++i) ++counts[data[i]];
    // min_element returns the first of equal counts, so ties go to the lowest byte value.
    uint8_t code = static_cast<uint8_t>(std::min_element(counts, counts + 256) - counts);

    std::vector<uint8_t> out(kPackHeaderSize, 0);
    // The reserve is the input size plus a little extra for incompressible input, where every byte
    // is a literal and key code bytes double.
    out.reserve(size + size / 64 + kPackHeaderSize);
    // A hash table no larger than the data: small members pack quickly.
    int bits = 8;
    while (bits < kMaxHashBits && (size_t{1} << bits) < size) ++bits;
    // head maps each hash to the newest position with that hash, and prev links each position to
    // the one before it in its bucket. For 1000 bytes, bits becomes 10, giving a table of 1024
    // buckets.
    std::vector<uint32_t> head(size_t{1} << bits, kNone);
    std::vector<uint32_t> prev(std::min<size_t>(kWindow, size ? size : 1), kNone);
    // When the data is smaller than the window, prev has one slot per position and positions index
    // it directly. Otherwise prev is a ring of kWindow slots indexed by the low 20 bits of the
    // position.
    size_t mask = prev.size() == kWindow ? kWindow - 1 : SIZE_MAX;
    auto insert = [&](size_t pos) {
        // The last three positions are never hashed, because hash4 reads four bytes.
        if (pos + 4 > size) return;
        uint32_t h = hash4(data + pos, bits);
        prev[pos & mask] = head[h];
        head[h] = static_cast<uint32_t>(pos);
    };
    size_t i = 0;
    size_t misses = 0;  // searches in a row that found no match
    while (i < size) {
        size_t best = 0, best_distance = 0;
        if (i + kMinMatch <= size) {
            size_t limit = std::min(kMaxMatch, size - i);
            uint32_t candidate = head[hash4(data + i, bits)];
            for (int chain = 0; candidate != kNone && chain < kMaxChain; ++chain) {
                size_t distance = i - candidate;
                // Candidates further down the chain lie farther back, so the first one outside the
                // window ends the search.
                if (distance > kWindow - 1) break;
                // A candidate can only beat best if it also matches at offset best, so this
                // one-byte test skips most losers before the full count.
                if (data[candidate + best] == data[i + best]) {
                    size_t n = 0;
                    while (n < limit && data[candidate + n] == data[i + n]) ++n;
                    if (n > best) {
                        best = n;
                        best_distance = distance;
                        if (n == limit || n >= kGoodMatch) break;
                    }
                }
                uint32_t next = prev[candidate & mask];
                // The ring has been overwritten past this point.
                if (next == kNone || next >= candidate) break;
                candidate = next;
            }
        }
        // A match is taken only when its code is shorter than the bytes it replaces. Length 4 at
        // distance 1 costs 3 and is used, while length 4 at distance 300 costs 4 and goes out as
        // literals.
        if (best >= kMinMatch && match_cost(best, best_distance) < best) {
            put_match(out, code, best, best_distance);
            // Every byte a match covers is hashed, so later data can match inside it.
            for (size_t k = 0; k < best; ++k) insert(i + k);
            i += best;
            misses = 0;
            continue;
        }
        // Data that keeps finding nothing (already compressed pictures and
        // music) is searched at ever wider steps, the bytes between going
        // out as literals.
        size_t step = 1 + (++misses >> 5);
        insert(i);
        for (size_t end = std::min(size, i + step); i < end; ++i) {
            out.push_back(data[i]);
            if (data[i] == code) out.push_back(code);
        }
    }
    // Header layout: unpacked size at offset 0, total packed size including the header at offset
    // 4, and the key code at offset 8.
    set32(out, 0, static_cast<uint32_t>(size));
    set32(out, 4, static_cast<uint32_t>(out.size()));
    out[8] = code;
    return out;
}

// Lays the archive out as header, member data and table block, then runs the key over every byte
// from offset 0. On any failure it returns false with the reason in *error and leaves *out
// untouched.
bool BuildArchive(const ArchiveNode& root, int version, const char* key_text, std::vector<uint8_t>* out,
                  std::string* error) {
    if (version < 0 || version > kArchiveMaxVersion) {
        *error = "version must be 0 to 3";
        return false;
    }
    const uint32_t entry_size = ArchiveEntrySize(static_cast<uint16_t>(version));
    // Entries in file-table order: the root's own entry, then each
    // directory's children together, directories in the order met.
    std::vector<const ArchiveNode*> entries{&root};
    std::vector<uint32_t> entry_dir{0};  // directory index of directory entries
    std::vector<const ArchiveNode*> dirs{&root};
    std::vector<uint32_t> dir_parent{kArchiveNoParent}, dir_own{0}, dir_first, dir_count;
    // The walk is breadth-first. dirs grows while this loop runs, and the loop uses an index so
    // the pushes do no harm. Each directory's children are appended together, so entries
    // dir_first[d] through dir_first[d] + dir_count[d] - 1 are exactly its children.
    for (size_t d = 0; d < dirs.size(); ++d) {
        const ArchiveNode& dir = *dirs[d];
        dir_first.push_back(static_cast<uint32_t>(entries.size()));
        dir_count.push_back(static_cast<uint32_t>(dir.children.size()));
        std::vector<std::string> seen;
        for (const ArchiveNode& child : dir.children) {
            ArchiveSearchName search;
            if (child.name.empty() || child.name == "." || child.name == ".." || has_separator(child.name) ||
                !MakeArchiveSearchName(child.name.data(), child.name.size(), &search)) {
                *error = "cannot store the name \"" + child.name + "\"";
                return false;
            }
            // The search form is the byte string compared for duplicates, so two children with the
            // same form are refused within one directory. Names in different directories never
            // clash.
            std::string form(reinterpret_cast<const char*>(search.bytes), 4u * search.words);
            if (std::find(seen.begin(), seen.end(), form) != seen.end()) {
                *error = "two names differ only in letter case: \"" + child.name + "\"";
                return false;
            }
            seen.push_back(form);
            entries.push_back(&child);
            // For a directory child, this is the index it is about to get in dirs. For a file, the
            // value is never read.
            entry_dir.push_back(static_cast<uint32_t>(dirs.size()));
            if (child.is_directory) {
                dir_parent.push_back(static_cast<uint32_t>(d));
                dir_own.push_back(static_cast<uint32_t>(entries.size() - 1));
                dirs.push_back(&child);
            }
        }
    }

    // Member data right after the header; packed where that is smaller.
    std::vector<uint8_t> bytes(kArchiveHeaderSize, 0);
    std::vector<uint32_t> data_offset(entries.size(), 0), packed_size(entries.size(), kArchiveNotPacked);
    for (size_t e = 0; e < entries.size(); ++e) {
        const ArchiveNode& node = *entries[e];
        if (node.is_directory) continue;
        // Offsets are relative to the end of the header, which is the data base written into the
        // header below.
        data_offset[e] = static_cast<uint32_t>(bytes.size() - kArchiveHeaderSize);
        // The bound uses the unpacked size, so a member that would fit only when packed is still
        // refused.
        if (node.data.size() > UINT32_MAX - bytes.size()) {
            *error = "the archive would pass 4 GiB";
            return false;
        }
        if (version >= 2) {
            std::vector<uint8_t> packed = PackArchiveData(node.data.data(), node.data.size());
            // Packing is tried only for version 2 and up, and kept only when strictly smaller.
            // Otherwise packed_size stays kArchiveNotPacked and the raw bytes are stored.
            if (packed.size() < node.data.size()) {
                packed_size[e] = static_cast<uint32_t>(packed.size());
                bytes.insert(bytes.end(), packed.begin(), packed.end());
                continue;
            }
        }
        bytes.insert(bytes.end(), node.data.begin(), node.data.end());
    }

    // Table block: names (search form, then the name as given), file
    // table, directory table.
    std::vector<uint8_t> table;
    std::vector<uint32_t> name_offset(entries.size());
    for (size_t e = 0; e < entries.size(); ++e) {
        // The root entry gets an empty name.
        const std::string& name = e == 0 ? std::string() : entries[e]->name;
        ArchiveSearchName search;
        MakeArchiveSearchName(name.data(), name.size(), &search);
        name_offset[e] = static_cast<uint32_t>(table.size());
        // Each name record holds the word count and checksum as 16-bit values, then the search
        // form of 4 * words bytes, then the name as given, zero-padded to the same length.
        put16(table, search.words);
        put16(table, search.checksum);
        table.insert(table.end(), search.bytes, search.bytes + 4u * search.words);
        size_t at = table.size();
        table.resize(at + 4u * search.words, 0);
        std::memcpy(table.data() + at, name.data(), name.size());
    }
    uint32_t file_table = static_cast<uint32_t>(table.size());
    for (size_t e = 0; e < entries.size(); ++e) {
        const ArchiveNode& node = *entries[e];
        put32(table, name_offset[e]);
        // Each entry is name offset, attributes, 24 zero bytes, data offset and size, which makes
        // 40 bytes, plus the packed size when entries are 44 bytes.
        put32(table, node.is_directory ? kArchiveDirectoryBit : 0);
        table.resize(table.size() + 24, 0);  // the three times, unused
        // A directory entry's data offset holds the byte offset of its directory record, and its
        // size is 0.
        put32(table, node.is_directory ? entry_dir[e] * kArchiveDirRecordSize : data_offset[e]);
        put32(table, node.is_directory ? 0 : static_cast<uint32_t>(node.data.size()));
        if (entry_size == 44) put32(table, packed_size[e]);
    }
    uint32_t dir_table = static_cast<uint32_t>(table.size());
    for (size_t d = 0; d < dirs.size(); ++d) {
        // A directory record holds its own entry, its parent's record (kArchiveNoParent for the
        // root), its child count and its first child entry, all as byte offsets. With 44-byte
        // entries, entry 3 lies at 132.
        put32(table, dir_own[d] * entry_size);
        put32(table, dir_parent[d] == kArchiveNoParent ? kArchiveNoParent : dir_parent[d] * kArchiveDirRecordSize);
        put32(table, dir_count[d]);
        put32(table, dir_first[d] * entry_size);
    }
    if (table.size() > UINT32_MAX - bytes.size()) {
        *error = "the archive would pass 4 GiB";
        return false;
    }
    uint32_t table_offset = static_cast<uint32_t>(bytes.size());
    bytes.insert(bytes.end(), table.begin(), table.end());

    // The header goes into the zero bytes reserved at the start. file_table and dir_table are
    // offsets inside the table block.
    std::vector<uint8_t> header;
    put16(header, kArchiveMagic);
    put16(header, static_cast<uint32_t>(version));
    put32(header, static_cast<uint32_t>(table.size()));
    put32(header, kArchiveHeaderSize);  // data base
    put32(header, table_offset);
    put32(header, file_table);
    put32(header, dir_table);
    std::copy(header.begin(), header.end(), bytes.begin());

    uint8_t key[kArchiveKeySize];
    MakeArchiveKey(key_text, key);
    ApplyArchiveKey(bytes.data(), bytes.size(), 0, key);
    *out = std::move(bytes);
    return true;
}

namespace {

// Fills node from one directory: names are sorted byte-wise for a stable order, subdirectories are
// read recursively up to kArchiveMaxDepth, and regular files are read whole. Entries that stat
// cannot read, and other file kinds, are skipped without an error.
bool read_tree(const std::string& dir, ArchiveNode* node, int depth, std::string* error) {
    if (depth > kArchiveMaxDepth) {
        *error = dir + ": directories nest too deep";
        return false;
    }
    DIR* d = opendir(dir.c_str());
    if (!d) {
        *error = dir + ": cannot open the directory";
        return false;
    }
    std::vector<std::string> names;
    while (dirent* ent = readdir(d)) {
        std::string name = ent->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    node->is_directory = true;
    for (const std::string& name : names) {
        std::string path = dir + "/" + name;
        struct stat st;
        // stat follows symbolic links, so a link is stored as the file or directory it points to.
        if (stat(path.c_str(), &st) != 0) continue;
        ArchiveNode child;
        child.name = name;
        if (S_ISDIR(st.st_mode)) {
            if (!read_tree(path, &child, depth + 1, error)) return false;
        } else if (S_ISREG(st.st_mode)) {
            FILE* f = std::fopen(path.c_str(), "rb");
            if (!f) {
                *error = path + ": cannot read the file";
                return false;
            }
            child.data.resize(static_cast<size_t>(st.st_size));
            size_t got = std::fread(child.data.data(), 1, child.data.size(), f);
            std::fclose(f);
            // The size is cut to what fread returned, so a file that shrinks after stat gives only
            // the bytes actually read.
            child.data.resize(got);
        } else {
            continue;
        }
        node->children.push_back(std::move(child));
    }
    return true;
}

}  // namespace

// Resets root first so its name and children start empty, then reads dir into it. On failure, root
// keeps whatever was read so far.
bool ReadDirectoryTree(const std::string& dir, ArchiveNode* root, std::string* error) {
    *root = ArchiveNode{};
    return read_tree(dir, root, 0, error);
}
