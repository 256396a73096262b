/** @file datafile.cpp
 * The open-file table and loose-file reading under the data-file
 * operations, and the mapping of the game's paths to this platform's.
 */
#include "media/datafile.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "media/media_local.h"

namespace {

constexpr int kMaxOpenFiles = 512;
constexpr uint32_t kHandleTag = 0xF0000000u;

struct OpenFile {
    bool used = false;
    FILE* loose = nullptr;
    int64_t size = 0;
    bool at_end = false;
};

OpenFile g_files[kMaxOpenFiles];

OpenFile* file_of(DataFileHandle handle) {
    if ((handle & kHandleTag) != kHandleTag) return nullptr;
    uint32_t index = handle & ~kHandleTag;
    if (index >= kMaxOpenFiles || !g_files[index].used) return nullptr;
    return &g_files[index];
}

}  // namespace

bool MapGamePath(const char* game_path, char* out, size_t out_size) {
    if (!game_path || out_size == 0) return false;
    size_t n = 0;
    for (const char* p = game_path; *p; ++p) {
        if (n + 1 >= out_size) return false;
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
        return 0;
    }
    char host[4096];
    if (!MapGamePath(path, host, sizeof host)) return 0;
    FILE* f = std::fopen(host, "rb");
    if (!f) return 0;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return 0;
    }
    OpenFile& of = g_files[slot];
    of = OpenFile{};
    of.used = true;
    of.loose = f;
    of.size = st.st_size;
    return kHandleTag | static_cast<uint32_t>(slot);
}

size_t ReadDataFile(void* buffer, size_t size, size_t count, DataFileHandle handle) {
    MediaLock lock;
    OpenFile* of = file_of(handle);
    if (!of || !buffer || size == 0 || count == 0) return 0;
    if (count > SIZE_MAX / size) return 0;
    size_t want = size * count;
    size_t got = std::fread(buffer, 1, want, of->loose);
    if (got < want) of->at_end = true;
    return got;
}

int SeekDataFile(DataFileHandle handle, int64_t offset, int origin) {
    MediaLock lock;
    OpenFile* of = file_of(handle);
    if (!of) return -1;
    int64_t base = 0;
    if (origin == 1) base = ftello(of->loose);
    else if (origin == 2) base = of->size;
    int64_t pos = base + offset;
    if (pos < 0) pos = 0;
    if (pos > of->size) pos = of->size;
    fseeko(of->loose, pos, SEEK_SET);
    of->at_end = false;
    return 0;
}

int64_t TellDataFile(DataFileHandle handle) {
    MediaLock lock;
    OpenFile* of = file_of(handle);
    if (!of) return -1;
    return ftello(of->loose);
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
    if (of->loose) std::fclose(of->loose);
    *of = OpenFile{};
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
        return -1;
    }
    uint8_t* buf = new (std::nothrow) uint8_t[size > 0 ? size : 1];
    if (!buf) {
        CloseDataFile(h);
        return -1;
    }
    size_t got = size > 0 ? ReadDataFile(buf, 1, static_cast<size_t>(size), h) : 0;
    CloseDataFile(h);
    if (static_cast<int64_t>(got) != size) {
        delete[] buf;
        return -1;
    }
    *out = buf;
    return size;
}
