/** @file data_report.cpp
 * The one-line reports of missing and damaged data files, with the files
 * already named this run.
 */
#include "world/data_report.h"

#include <cstdio>
#include <cstring>

#include "media/datafile.h"

namespace {

// What each DataFault says, by its number.
const char* const kFaultWords[] = {
    "",  // DATA_FAULT_NONE
    "not found",  // DATA_FAULT_NOT_FOUND
    "cannot be read",  // DATA_FAULT_UNREADABLE
    "damaged in its archive",  // DATA_FAULT_BAD_MEMBER
    "too large",  // DATA_FAULT_TOO_LARGE
    "empty",  // DATA_FAULT_EMPTY
    "truncated",  // DATA_FAULT_TRUNCATED
    "not a PNG picture",  // DATA_FAULT_NOT_IMAGE
    "damaged picture",  // DATA_FAULT_BAD_IMAGE
    "not a WAV or Ogg Vorbis sound",  // DATA_FAULT_NOT_SOUND
    "bad WAV data",  // DATA_FAULT_BAD_WAV
    "bad Ogg stream",  // DATA_FAULT_BAD_OGG
};
static_assert(sizeof kFaultWords / sizeof kFaultWords[0] == DATA_FAULT_BAD_OGG + 1, "a word for every fault");

// The game's data files number 75 with the effects' Ogg forms, and a stage
// file a stage: room for every one of them.
constexpr int kRememberedFiles = 192;
constexpr int kPathBytes = 48;

struct DataReports {
    bool off;
    int count;
    char named[kRememberedFiles][kPathBytes];
};
DataReports g_reports;

// True the first time a path comes (a path too long to keep is always new).
bool first_time(const char* path) {
    for (int i = 0; i < g_reports.count; ++i)
        if (std::strcmp(g_reports.named[i], path) == 0) return false;
    if (g_reports.count < kRememberedFiles && std::strlen(path) < static_cast<size_t>(kPathBytes))
        std::strcpy(g_reports.named[g_reports.count++], path);
    return true;
}

}  // namespace

void report_data_problem(const char* game_path, const char* what) {
    if (g_reports.off || !game_path || !first_time(game_path)) return;
    std::fputs("tolvarn: ", stderr);
    for (const char* p = game_path; *p; ++p) std::fputc(*p == '\\' ? '/' : *p, stderr);
    std::fprintf(stderr, ": %s\n", what);
}

void report_data_fault(const char* game_path, int fault) {
    if (fault <= DATA_FAULT_NONE || fault > DATA_FAULT_BAD_OGG) return;
    report_data_problem(game_path, kFaultWords[fault]);
}

void reset_data_reports(bool off) {
    g_reports.off = off;
    g_reports.count = 0;
}
