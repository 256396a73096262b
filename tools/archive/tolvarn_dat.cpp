/** @file tolvarn_dat.cpp
 * The archive tool's entry: packs, lists and extracts keyed data archives.
 */
#include <cstdio>

#include "archive_writer.h"

int main(int argc, char** argv) { return RunArchiveTool(argc, argv, stdout, stderr); }
