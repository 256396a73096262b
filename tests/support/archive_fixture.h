/** @file archive_fixture.h
 * Test helpers for data files and archives: a temporary directory of its
 * own per test, files and archives written into it, data files read back
 * through the media layer with archive lookup on and the game's settings.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/archive_key.h"
#include "archive/archive_writer.h"
#include "media/datafile.h"
#include "media/window.h"
#include "support/scratch_dir.h"

inline std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

inline ArchiveNode file_node(const std::string& name, std::vector<uint8_t> data) {
    ArchiveNode n;
    n.name = name;
    n.data = std::move(data);
    return n;
}
inline ArchiveNode file_node(const std::string& name, const std::string& text) {
    return file_node(name, bytes_of(text));
}
inline ArchiveNode dir_node(const std::string& name, std::vector<ArchiveNode> children) {
    ArchiveNode n;
    n.name = name;
    n.is_directory = true;
    n.children = std::move(children);
    return n;
}

inline std::string game_key() {
    char key[16];
    format_archive_key(key);
    return key;
}

inline void write_bytes(const std::string& path, const std::vector<uint8_t>& data) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0777);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(std::fwrite(data.data(), 1, data.size(), f), data.size());
    std::fclose(f);
}

/// Archive bytes of a tree (root's children become the archive's root).
inline std::vector<uint8_t> archive_bytes(std::vector<ArchiveNode> members, int version = 3,
                                          const char* key = nullptr) {
    std::vector<uint8_t> out;
    std::string error;
    ArchiveNode root = dir_node("", std::move(members));
    EXPECT_TRUE(BuildArchive(root, version, key, &out, &error)) << error;
    return out;
}

/// Archive lookup on with the game's extension and key; every test works
/// in a fresh temporary directory, removed when the test ends.
class ArchiveFixture : public testing::Test {
protected:
    void SetUp() override {
        SetArchiveLookup(1);
        SetArchiveExtension("dat");
        SetArchiveKey(game_key().c_str());
        CloseUnusedArchives();
        root_ = make_scratch_dir("tolvarn_archive");
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override {
        CloseUnusedArchives();
        SetArchiveLookup(0);
        SetArchiveExtension(nullptr);
        SetArchiveKey(nullptr);
        remove_scratch_dir(root_);
    }
    /// Host path of a file in the test's directory ('/' separators).
    std::string at(const std::string& rel) const { return root_ + "/" + rel; }
    /// Game path of the same file (backslashes after the directory).
    std::string game(const std::string& rel) const {
        std::string out = root_;
        for (char c : "\\" + rel) out += c == '/' ? '\\' : c;
        return out;
    }
    void write_archive(const std::string& rel, std::vector<ArchiveNode> members, int version = 3) {
        write_bytes(at(rel), archive_bytes(std::move(members), version, game_key().c_str()));
    }
    /// Whole content of a data file; false when it cannot be opened.
    bool read_data(const std::string& game_path, std::string* out) {
        DataFileHandle h = OpenDataFile(game_path.c_str());
        if (!h) return false;
        out->clear();
        char chunk[4096];
        size_t n;
        while ((n = ReadDataFile(chunk, 1, sizeof chunk, h)) > 0) out->append(chunk, n);
        EXPECT_EQ(CloseDataFile(h), 0);
        return true;
    }
    std::string root_;
};
