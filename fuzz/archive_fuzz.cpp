/** @file archive_fuzz.cpp
 * Fuzz target for the archive reader: the input is an archive without its
 * key. It is keyed, written where the reader looks for it, and every member
 * the archive lists is opened, read, sought and closed through the data-file
 * operations, along with paths that walk "." and "..".
 */
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/archive_writer.h"
#include "media/archive_format.h"
#include "media/datafile.h"
#include "media/window.h"

namespace {

constexpr int kMaxMembersOpened = 32;

std::string g_dir;

void remove_work_dir() {
    unlink((g_dir + "/fz.dat").c_str());
    rmdir(g_dir.c_str());
}

const std::string& work_dir() {
    static std::string dir = [] {
        // Memory-backed when the machine has it: the archive is rewritten
        // for every input.
        char in_memory[] = "/dev/shm/tolvarn_fuzz_archiveXXXXXX";
        char on_disk[] = "/tmp/tolvarn_fuzz_archiveXXXXXX";
        const char* made = mkdtemp(in_memory);
        if (!made) made = mkdtemp(on_disk);
        if (!made) abort();
        SetArchiveLookup(1);
        SetArchiveExtension("dat");
        SetArchiveKey(nullptr);
        SetLogOutput(0);
        g_dir = made;
        atexit(remove_work_dir);
        return g_dir;
    }();
    return dir;
}

void read_member(const std::string& path) {
    DataFileHandle h = OpenDataFile(path.c_str());
    if (!h) return;
    uint8_t buf[4096];
    SeekDataFile(h, 0, 2);
    int64_t size = TellDataFile(h);
    SeekDataFile(h, size / 2, 0);
    while (ReadDataFile(buf, 1, sizeof buf, h) > 0) {
    }
    SeekDataFile(h, -7, 1);
    ReadDataFile(buf, 3, 5, h);
    AtEndOfDataFile(h);
    CloseDataFile(h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = work_dir();
    std::vector<uint8_t> keyed(data, data + size);
    uint8_t key[kArchiveKeySize];
    MakeArchiveKey(nullptr, key);
    ApplyArchiveKey(keyed.data(), keyed.size(), 0, key);
    std::string archive = dir + "/fz.dat";
    FILE* f = std::fopen(archive.c_str(), "wb");
    if (!f) abort();
    std::fwrite(keyed.data(), 1, keyed.size(), f);
    std::fclose(f);
    CloseUnusedArchives();

    std::vector<std::string> members;
    std::string error;
    ReadArchiveMembers(
        keyed, nullptr,
        [&](const ArchiveMember& m) {
            if (members.size() < kMaxMembersOpened) members.push_back(m.path);
        },
        &error);
    for (const std::string& m : members) read_member(dir + "/fz/" + m);
    for (const char* p : {"/fz/A", "/fz/SUB/B", "\\fz\\.\\SUB\\..\\A"}) read_member(dir + p);
    return 0;
}
