/** @file datafile.cpp
 * The open-file table under the data-file operations: a file is a member
 * of a keyed archive standing in for one of the directories on its path,
 * or a loose file. Also the mapping of the game's paths to this platform's.
 */
#include "media/datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "media/archive.h"
#include "media/media_local.h"

namespace {

constexpr int kMaxOpenFiles = 512;
constexpr uint32_t kHandleTag = 0xF0000000u;
constexpr size_t kMaxPath = 4096;

struct OpenFile {
    bool used = false;
    int fd = -1;                  ///< a loose file's descriptor
    int archive = -1;             ///< registry index of a member's archive
    uint64_t data_at = 0;         ///< file offset of a stored member's data
    uint8_t* unpacked = nullptr;  ///< the decoded content of a packed member
    int64_t size = 0;
    int64_t pos = 0;
    bool at_end = false;
};

OpenFile g_files[kMaxOpenFiles];

/// Directory prefix (host form, no trailing '/') of the last archive that
/// answered a lookup; empty when none.
std::string g_archive_prefix;

OpenFile* file_of(DataFileHandle handle) {
    if ((handle & kHandleTag) != kHandleTag) return nullptr;
    uint32_t index = handle & ~kHandleTag;
    if (index >= kMaxOpenFiles || !g_files[index].used) return nullptr;
    return &g_files[index];
}

/// The absolute, normalised host path of a game path: relative paths are
/// joined to the current directory, "." is dropped and ".." removes the
/// directory before it.
bool full_path(const char* game_path, std::string* out) {
    char mapped[kMaxPath];
    if (!MapGamePath(game_path, mapped, sizeof mapped)) return false;
    std::string joined;
    if (mapped[0] != '/') {
        char cwd[kMaxPath];
        if (!getcwd(cwd, sizeof cwd)) return false;
        joined = cwd;
        joined += '/';
    }
    joined += mapped;
    out->clear();
    size_t at = 0;
    while (at < joined.size()) {
        size_t end = joined.find('/', at);
        if (end == std::string::npos) end = joined.size();
        size_t n = end - at;
        if (n == 0 || (n == 1 && joined[at] == '.')) {
        } else if (n == 2 && joined[at] == '.' && joined[at + 1] == '.') {
            size_t slash = out->rfind('/');
            out->resize(slash == std::string::npos ? 0 : slash);
        } else {
            *out += '/';
            out->append(joined, at, n);
        }
        at = end + 1;
    }
    return !out->empty();
}

std::string archive_name(const std::string& prefix) {
    const char* ext = g_media.archive_ext[0] ? g_media.archive_ext : "DXA";
    return prefix + "." + ext;
}

/// Finds the archive standing in for a directory of the full path: the one
/// remembered from the last lookup, else the outermost directory that has
/// one. Returns its registry index (one reference taken) and the length of
/// its directory prefix, or -1 when the file is loose.
int find_archive(const std::string& full, size_t* prefix_length) {
    const std::string& remembered = g_archive_prefix;
    if (!remembered.empty() && full.size() > remembered.size() + 1 &&
        full.compare(0, remembered.size(), remembered) == 0 && full[remembered.size()] == '/') {
        *prefix_length = remembered.size();
        return OpenArchive(archive_name(remembered).c_str());
    }
    // Every directory prefix, outermost first; the last component is the
    // file itself.
    for (size_t slash = full.find('/', 1); slash != std::string::npos; slash = full.find('/', slash + 1)) {
        std::string prefix = full.substr(0, slash);
        int archive = OpenArchive(archive_name(prefix).c_str());
        if (archive >= 0) {
            g_archive_prefix = prefix;
            *prefix_length = slash;
            return archive;
        }
    }
    return -1;
}

int g_last_fault = DATA_FAULT_NONE;

bool open_loose(const char* host_path, OpenFile* of) {
    int fd = open(host_path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        NoteDataFault(errno == ENOENT || errno == ENOTDIR ? DATA_FAULT_NOT_FOUND : DATA_FAULT_UNREADABLE);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        NoteDataFault(DATA_FAULT_UNREADABLE);
        return false;
    }
    of->fd = fd;
    of->size = st.st_size;
    return true;
}

/// Opens a member of an archive; false when it is missing or its packed
/// data is corrupt.
bool open_member(int archive, const char* member_path, OpenFile* of) {
    const ArchiveTables& t = ArchiveTablesOf(archive);
    int64_t found = FindArchiveMember(t, member_path, std::strlen(member_path));
    ArchiveEntry e;
    if (found < 0 || !ReadArchiveEntry(t, static_cast<uint32_t>(found), &e)) {
        NoteDataFault(DATA_FAULT_NOT_FOUND);
        return false;
    }
    uint64_t data_at = uint64_t{t.header.data_base} + e.data_offset;
    of->archive = archive;
    of->size = e.data_size;
    if (e.packed_size == kArchiveNotPacked) {
        of->data_at = data_at;
        return true;
    }
    // A packed member is decoded whole at open. Its packed bytes must exist
    // in the file and its decoded size must be one they can stand for.
    if (!PackedMemberFits(e, data_at, ArchiveFileSize(archive))) {
        NoteDataFault(DATA_FAULT_BAD_MEMBER);
        return false;
    }
    uint8_t* packed = new (std::nothrow) uint8_t[e.packed_size];
    uint8_t* unpacked = new (std::nothrow) uint8_t[e.data_size ? e.data_size : 1];
    bool ok = packed && unpacked;
    if (!ok) MediaLog("ファイルの情報を格納するメモリの確保に失敗しました");
    uint32_t decoded = 0, packed_size = 0;
    ok = ok && ReadArchiveBytes(archive, data_at, packed, e.packed_size) == e.packed_size &&
         ReadPackHeader(packed, e.packed_size, &decoded, &packed_size) && decoded == e.data_size &&
         UnpackArchiveData(packed, e.packed_size, unpacked, e.data_size) == int64_t{e.data_size};
    delete[] packed;
    if (!ok) {
        delete[] unpacked;
        NoteDataFault(DATA_FAULT_BAD_MEMBER);
        return false;
    }
    of->unpacked = unpacked;
    return true;
}

void close_file(OpenFile& of) {
    if (of.fd >= 0) close(of.fd);
    if (of.archive >= 0) ReleaseArchive(of.archive);
    delete[] of.unpacked;
    of = OpenFile{};
}

}  // namespace

void ForgetArchivePrefix() { g_archive_prefix.clear(); }

int NoteDataFault(int fault) {
    g_last_fault = fault;
    return fault;
}

int LastDataFault() {
    MediaLock lock;
    return g_last_fault;
}

bool MapGamePath(const char* game_path, char* out, size_t out_size) {
    if (!game_path || out_size == 0) return false;
    size_t n = 0;
    for (const char* p = game_path; *p; ++p) {
        // The second byte of a two-byte character may be a backslash byte;
        // it stays as it is.
        bool pair = IsCp932LeadByte(static_cast<uint8_t>(*p)) && p[1];
        if (n + (pair ? 2 : 1) >= out_size) return false;
        if (pair) {
            out[n++] = *p++;
            out[n++] = *p;
            continue;
        }
        out[n++] = (*p == '\\') ? '/' : *p;
    }
    out[n] = '\0';
    return true;
}

DataFileHandle OpenDataFile(const char* path) {
    MediaLock lock;
    int slot = -1;
    for (int i = 0; i < kMaxOpenFiles; ++i) {
        if (!g_files[i].used) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        MediaLog("同時に開けるファイルの数が限界を超えました");
        NoteDataFault(DATA_FAULT_UNREADABLE);
        return 0;
    }
    // A path that cannot be mapped names no file there is.
    NoteDataFault(DATA_FAULT_NOT_FOUND);
    OpenFile of;
    if (!g_media.archive_lookup) {
        char host[kMaxPath];
        if (!MapGamePath(path, host, sizeof host) || !open_loose(host, &of)) return 0;
    } else {
        std::string full;
        if (!full_path(path, &full)) return 0;
        size_t prefix_length = 0;
        int archive = find_archive(full, &prefix_length);
        if (archive < 0) {
            if (!open_loose(full.c_str(), &of)) return 0;
        } else if (!open_member(archive, full.c_str() + prefix_length + 1, &of)) {
            // A member missing from an existing archive is not looked for
            // loose.
            ReleaseArchive(archive);
            return 0;
        }
    }
    of.used = true;
    g_files[slot] = of;
    NoteDataFault(DATA_FAULT_NONE);
    return kHandleTag | static_cast<uint32_t>(slot);
}

size_t ReadDataFile(void* buffer, size_t size, size_t count, DataFileHandle handle) {
    MediaLock lock;
    OpenFile* of = file_of(handle);
    if (!of || !buffer || size == 0 || count == 0) return 0;
    if (count > SIZE_MAX / size) return 0;
    size_t want = size * count;
    size_t left = of->pos < of->size ? static_cast<size_t>(of->size - of->pos) : 0;
    size_t n = std::min(want, left);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t got = 0;
    if (of->unpacked) {
        std::memcpy(out, of->unpacked + of->pos, n);
        got = n;
    } else if (of->archive >= 0) {
        got = ReadArchiveBytes(of->archive, of->data_at + static_cast<uint64_t>(of->pos), out, n);
    } else {
        while (got < n) {
            ssize_t r = pread(of->fd, out + got, n - got, static_cast<off_t>(of->pos + got));
            if (r <= 0) break;
            got += static_cast<size_t>(r);
        }
    }
    of->pos += static_cast<int64_t>(got);
    if (got < want) of->at_end = true;
    return got;
}

int SeekDataFile(DataFileHandle handle, int64_t offset, int origin) {
    MediaLock lock;
    OpenFile* of = file_of(handle);
    if (!of || origin < 0 || origin > 2) return -1;
    int64_t base = origin == 0 ? 0 : origin == 1 ? of->pos : of->size;
    // Clamp before adding so that no offset can overflow the position.
    int64_t pos = offset < -base ? 0 : offset > of->size - base ? of->size : base + offset;
    of->pos = pos;
    of->at_end = false;
    return 0;
}

int64_t TellDataFile(DataFileHandle handle) {
    MediaLock lock;
    OpenFile* of = file_of(handle);
    return of ? of->pos : -1;
}

int AtEndOfDataFile(DataFileHandle handle) {
    MediaLock lock;
    OpenFile* of = file_of(handle);
    if (!of) return -1;
    return of->at_end ? 1 : 0;
}

int CloseDataFile(DataFileHandle handle) {
    MediaLock lock;
    OpenFile* of = file_of(handle);
    if (!of) return -1;
    close_file(*of);
    return 0;
}

int64_t GetDataFileSize(const char* path) {
    MediaLock lock;
    DataFileHandle h = OpenDataFile(path);
    if (!h) return -1;
    SeekDataFile(h, 0, 2);
    int64_t size = TellDataFile(h);
    CloseDataFile(h);
    return size;
}

int64_t ReadWholeDataFile(const char* path, int64_t max_size, uint8_t** out) {
    MediaLock lock;
    *out = nullptr;
    DataFileHandle h = OpenDataFile(path);
    if (!h) return -1;
    SeekDataFile(h, 0, 2);
    int64_t size = TellDataFile(h);
    SeekDataFile(h, 0, 0);
    if (size < 0 || size > max_size) {
        CloseDataFile(h);
        NoteDataFault(size < 0 ? DATA_FAULT_UNREADABLE : DATA_FAULT_TOO_LARGE);
        return -1;
    }
    uint8_t* buf = new (std::nothrow) uint8_t[size > 0 ? size : 1];
    if (!buf) {
        CloseDataFile(h);
        NoteDataFault(DATA_FAULT_TOO_LARGE);
        return -1;
    }
    size_t got = size > 0 ? ReadDataFile(buf, 1, static_cast<size_t>(size), h) : 0;
    CloseDataFile(h);
    if (static_cast<int64_t>(got) != size) {
        delete[] buf;
        NoteDataFault(DATA_FAULT_UNREADABLE);
        return -1;
    }
    *out = buf;
    return size;
}
