/** @file main.cpp
 * tolvarn_stage: the stage compiler and viewer.
 *
 *   tolvarn_stage build SOURCE.txt OUTPUT.dat   compiles a stage source
 *   tolvarn_stage view STAGE.dat MAP OUT.png    draws map MAP (0..11) of a
 *                                               stage file, run where dat/
 *                                               holds the sprite sheets
 *   tolvarn_stage overview STAGE.dat OUT.png    every map of it at half
 *                                               size on one sheet
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "stage_source.h"
#include "stage_view.h"

namespace {

constexpr int kOverview = -2;

int usage() {
    std::fprintf(stderr,
                 "usage: tolvarn_stage build SOURCE.txt OUTPUT.dat\n"
                 "       tolvarn_stage view STAGE.dat MAP OUT.png\n"
                 "       tolvarn_stage overview STAGE.dat OUT.png\n");
    return 2;
}

bool read_file(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int build(const char* source, const char* output) {
    std::string error;
    if (build_stage_file(source, output, error)) return 0;
    std::fprintf(stderr, "tolvarn_stage: %s\n", error.c_str());
    return 1;
}

// Runs a picture command on the stage file's bytes; map -2 asks for the
// overview, any other value for that one map.
int picture(const char* stage, int map, const char* png) {
    std::string text, error;
    if (!read_file(stage, text)) {
        std::fprintf(stderr, "tolvarn_stage: cannot read %s\n", stage);
        return 1;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    const bool ok = map == kOverview ? overview_stage(bytes, png, error) : view_stage_map(bytes, map, png, error);
    if (!ok) {
        std::fprintf(stderr, "tolvarn_stage: %s: %s\n", stage, error.c_str());
        return 1;
    }
    return 0;
}

int view(const char* stage, const char* map, const char* png) {
    char* end;
    long n = std::strtol(map, &end, 10);
    if (*map == '\0' || *end != '\0') return usage();
    return picture(stage, n < -1 || n > 99 ? -1 : static_cast<int>(n), png);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "build") == 0) return build(argv[2], argv[3]);
    if (argc == 5 && std::strcmp(argv[1], "view") == 0) return view(argv[2], argv[3], argv[4]);
    if (argc == 4 && std::strcmp(argv[1], "overview") == 0) return picture(argv[2], kOverview, argv[3]);
    return usage();
}
