/** @file archive_writer.h
 * Making, listing and extracting keyed data archives: the work behind the
 * tolvarn_dat tool, also used by tests, benchmarks and fuzz targets.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// Directories nest at most this deep below an archive's root, in a tree
/// that is packed and in an archive that is listed or extracted: a deeper
/// chain is refused rather than walked, so a crafted archive cannot run the
/// walk out of stack.
constexpr int kArchiveMaxDepth = 64;

/// A directory tree to pack: a directory has children, a file has data.
struct ArchiveNode {
    std::string name;
    bool is_directory = false;
    std::vector<uint8_t> data;
    std::vector<ArchiveNode> children;
};

/// Packs data into the archive's compressed form (9-byte header, then
/// literals and matches escaped by the least used byte value).
std::vector<uint8_t> PackArchiveData(const uint8_t* data, size_t size);

/// Builds a whole keyed archive from a root directory node. Versions 0 and
/// 1 store every member as it is; 2 and 3 pack a member where that makes it
/// smaller. key_text null means no key. False (with a message) when names
/// clash or the archive would not fit its 32-bit offsets.
bool BuildArchive(const ArchiveNode& root, int version, const char* key_text, std::vector<uint8_t>* out,
                  std::string* error);

/// Reads a directory tree of the host file system (entries sorted by name,
/// so the same tree gives the same archive).
bool ReadDirectoryTree(const std::string& dir, ArchiveNode* root, std::string* error);

/// One member found in an archive: its path ('/' between components) and
/// its content (the bytes that exist when a stored member runs past the end
/// of the file).
struct ArchiveMember {
    std::string path;
    uint32_t size = 0;
    bool packed = false;
    std::vector<uint8_t> data;
};

/// Walks every file of a keyed archive held in memory (the key is taken off
/// a copy, with the all-0xFF key as fallback as the game does). Directory
/// records that loop or point outside are skipped. False when the archive
/// does not decode, a packed member is corrupt or directories nest deeper
/// than kArchiveMaxDepth.
bool ReadArchiveMembers(const std::vector<uint8_t>& archive, const char* key_text,
                        const std::function<void(const ArchiveMember&)>& visit, std::string* error);

/// The tolvarn_dat command line: pack, list, extract. Output and messages
/// go to the given streams; returns the process exit status.
int RunArchiveTool(int argc, char** argv, FILE* out, FILE* err);
