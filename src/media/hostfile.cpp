/** @file hostfile.cpp
 * Plain file calls on game paths.
 */
#include "media/hostfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include "media/datafile.h"

// Each call maps the game path to a host path in a 4096-byte buffer through MapGamePath, then runs
// the plain POSIX call; a path that fails to map returns the call's failure value. HostFileOpen
// also closes and rejects any opened path that is not a regular file.
FILE* HostFileOpen(const char* game_path, const char* mode) {
    char path[4096];
    if (!MapGamePath(game_path, path, sizeof path)) return nullptr;
    FILE* f = std::fopen(path, mode);
    if (f) {
        // Refuse directories and other non-regular files: reading one would
        // fail in odd ways later.
        struct stat st;
        if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
            std::fclose(f);
            return nullptr;
        }
    }
    return f;
}

int HostFileRemove(const char* game_path) {
    char path[4096];
    if (!MapGamePath(game_path, path, sizeof path)) return -1;
    return unlink(path) == 0 ? 0 : -1;
}

int HostFileMakeWritable(const char* game_path) {
    char path[4096];
    if (!MapGamePath(game_path, path, sizeof path)) return -1;
    struct stat st;
    // A path that cannot be stat'ed, such as a missing file, counts as success.
    if (stat(path, &st) != 0) return 0;
    if (st.st_mode & S_IWUSR) return 0;
    // Keeps the other mode bits and adds only owner write, so 0444 becomes 0644.
    return chmod(path, st.st_mode | S_IWUSR) == 0 ? 0 : -1;
}

bool HostDirectoryExists(const char* game_path) {
    char path[4096];
    if (!MapGamePath(game_path, path, sizeof path)) return false;
    struct stat st;
    // stat follows symbolic links, so a link to a directory also counts.
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}
