/** @file hostfile.h
 * Plain file calls for the files the game reads and writes itself (the
 * configuration file, its backups, message texts, screenshots). Paths are
 * the game's own, with backslashes; none of these go through archives.
 */
#pragma once

#include <cstdio>

/// fopen on a game path; nullptr on failure.
FILE* HostFileOpen(const char* game_path, const char* mode);
/// Deletes a file; 0 or -1.
int HostFileRemove(const char* game_path);
/// Gives the owner write permission on a file that lacks it (the platform's
/// form of clearing a read-only attribute); 0 also when it is missing.
int HostFileMakeWritable(const char* game_path);
/// True when the game path names an existing directory.
bool HostDirectoryExists(const char* game_path);
