/** @file archive.cpp
 * The registry of open archives: opening an archive file, checking its
 * header under the derived key (or the all-0xFF key), and keeping its
 * unkeyed table block while data files are open in it.
 */
#include "media/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <string>

#include "media/datafile.h"
#include "media/media_local.h"

namespace {

struct OpenArchiveRecord {
    bool used = false;
    std::string path;  ///< the name it was opened under
    int refs = 0;
    int fd = -1;
    uint64_t file_size = 0;
    uint8_t* block = nullptr;
    ArchiveTables tables{};
    uint8_t key[kArchiveKeySize] = {};
};

OpenArchiveRecord g_archives[kMaxOpenArchives];

void close_record(OpenArchiveRecord& a) {
    if (a.fd >= 0) close(a.fd);
    delete[] a.block;
    a = OpenArchiveRecord{};
}

/// pread until count bytes or the end of the file.
size_t read_at(int fd, uint64_t offset, uint8_t* out, size_t count) {
    size_t got = 0;
    while (got < count) {
        ssize_t n = pread(fd, out + got, count - got, static_cast<off_t>(offset + got));
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

/// Reads and checks the header under `key`; false when it does not decode.
bool read_header(int fd, const uint8_t key[kArchiveKeySize], ArchiveHeader* header) {
    uint8_t raw[kArchiveHeaderSize];
    if (read_at(fd, 0, raw, sizeof raw) != sizeof raw) return false;
    ApplyArchiveKey(raw, sizeof raw, 0, key);
    return ParseArchiveHeader(raw, header);
}

/// Opens the file as an archive into the free record a; false when it is
/// not one.
bool load_archive(OpenArchiveRecord& a, const char* host_path) {
    int fd = open(host_path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    a.fd = fd;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    a.file_size = static_cast<uint64_t>(st.st_size);
    MakeArchiveKey(g_media.archive_key_set ? g_media.archive_key : nullptr, a.key);
    ArchiveHeader header;
    if (!read_header(fd, a.key, &header)) {
        std::memset(a.key, 0xFF, sizeof a.key);
        if (!read_header(fd, a.key, &header)) return false;
    }
    // The table block must lie inside the file: its size bounds what is
    // allocated for it.
    if (uint64_t{header.table_offset} + header.table_size > a.file_size) return false;
    a.block = new (std::nothrow) uint8_t[header.table_size ? header.table_size : 1];
    if (!a.block) return false;
    if (read_at(fd, header.table_offset, a.block, header.table_size) != header.table_size) return false;
    ApplyArchiveKey(a.block, header.table_size, header.table_offset, a.key);
    a.tables = ArchiveTables{header, a.block, header.table_size};
    ArchiveDirRecord root;
    return ReadArchiveDirRecord(a.tables, 0, &root);
}

int free_record() {
    for (int i = 0; i < kMaxOpenArchives; ++i)
        if (!g_archives[i].used) return i;
    return -1;
}

}  // namespace

int OpenArchive(const char* host_path) {
    for (int i = 0; i < kMaxOpenArchives; ++i) {
        if (g_archives[i].used && g_archives[i].path == host_path) {
            ++g_archives[i].refs;
            return i;
        }
    }
    int slot = free_record();
    if (slot < 0) {
        // Full: archives no file uses any more make room.
        for (OpenArchiveRecord& a : g_archives)
            if (a.refs == 0) close_record(a);
        slot = free_record();
        if (slot < 0) return -1;
    }
    OpenArchiveRecord& a = g_archives[slot];
    if (!load_archive(a, host_path)) {
        close_record(a);
        return -1;
    }
    a.used = true;
    a.path = host_path;
    a.refs = 1;
    return slot;
}

void ReleaseArchive(int index) {
    if (index >= 0 && index < kMaxOpenArchives && g_archives[index].refs > 0) --g_archives[index].refs;
}

const ArchiveTables& ArchiveTablesOf(int index) { return g_archives[index].tables; }

const uint8_t* ArchiveKeyOf(int index) { return g_archives[index].key; }

uint64_t ArchiveFileSize(int index) { return g_archives[index].file_size; }

size_t ReadArchiveBytes(int index, uint64_t offset, uint8_t* out, size_t count) {
    OpenArchiveRecord& a = g_archives[index];
    size_t got = read_at(a.fd, offset, out, count);
    ApplyArchiveKey(out, got, offset, a.key);
    return got;
}

int CloseUnusedArchives() {
    MediaLock lock;
    int closed = 0;
    for (OpenArchiveRecord& a : g_archives) {
        if (a.used && a.refs == 0) {
            close_record(a);
            ++closed;
        }
    }
    ForgetArchivePrefix();
    return closed;
}
