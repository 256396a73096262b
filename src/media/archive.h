/** @file archive.h
 * The registry of open archives (at most 512), private to src/media: each
 * keeps its file, its unkeyed table block and its key, and a reference
 * count of the data files open in it.
 */
#pragma once

#include <cstdint>

#include "media/archive_format.h"

constexpr int kMaxOpenArchives = 512;

/// Opens the archive at a host path, or finds it already registered under
/// that name, and takes one reference. Returns its registry index, or -1
/// when the file is missing, is not an archive or the registry is full.
int OpenArchive(const char* host_path);
/// Gives back one reference; the archive stays registered.
void ReleaseArchive(int index);

/// What a data file needs from its archive.
const ArchiveTables& ArchiveTablesOf(int index);
const uint8_t* ArchiveKeyOf(int index);
/// Reads up to count keyed bytes at a file offset and takes the key off;
/// returns the number of bytes that exist there.
size_t ReadArchiveBytes(int index, uint64_t offset, uint8_t* out, size_t count);
/// Size of the archive file in bytes.
uint64_t ArchiveFileSize(int index);
/// Forgets the archive prefix remembered from the last archive lookup.
void ForgetArchivePrefix();
