/** @file scratch_dir.h
 * Temporary directories for tests: made under the system's temporary
 * directory (TMPDIR, else /tmp), never in the working directory or the
 * source tree, and removed with everything in them.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

/// Makes a fresh directory `name`.XXXXXX under the temporary directory and
/// returns its absolute path; empty when none could be made.
inline std::string make_scratch_dir(const char* name) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / (std::string(name) + ".XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

/// Removes a scratch directory and everything below it; symbolic links are
/// removed, never followed.
inline void remove_scratch_dir(const std::string& path) {
    if (path.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(path, error);
}
