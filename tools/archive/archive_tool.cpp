/** @file archive_tool.cpp
 * The tolvarn_dat command line: pack a directory tree into a keyed
 * archive, list an archive's members, extract them.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/archive_key.h"
#include "archive_writer.h"

namespace {

constexpr char kUsage[] =
    "usage: tolvarn_dat pack DIR ARCHIVE [--version 0..3] [--key TEXT | --no-key]\n"
    "       tolvarn_dat list ARCHIVE [--key TEXT | --no-key]\n"
    "       tolvarn_dat extract ARCHIVE DIR [--key TEXT | --no-key]\n"
    "Without a key option the game's own key is used.\n";

// Reads the whole file in 64 KiB chunks. Returns false if the file cannot be opened or a read
// error occurs.
bool read_file(const std::string& path, std::vector<uint8_t>* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out->insert(out->end(), chunk, chunk + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Returns false when the file cannot be opened, the write is short, or closing fails. The close
// check also catches errors in flushing buffered data.
bool write_file(const std::string& path, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

/// Creates every directory of path that is missing.
bool make_directories(const std::string& path) {
    // Makes each prefix that ends before a '/', then the whole path. The search starts at 1 so a
    // leading '/' is not made as an empty name. For out/a/b it makes out, out/a and out/a/b, and
    // an existing directory (EEXIST) is not an error.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string dir = path.substr(0, slash);
        if (!dir.empty() && mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// Holds the positional arguments after the command and the key choice. has_key_option is set by
// --key or --no-key, so a second key option is refused.
struct Options {
    std::vector<std::string> args;
    int version = 3;
    bool has_key_option = false;
    std::string key;
    bool no_key = false;
};

bool parse(int argc, char** argv, Options* o, FILE* err) {
    // argv[1] is the command, so options start at argv[2].
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--version" && i + 1 < argc) {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            // The whole value must be a number from 0 to 3.
            if (*end || v < 0 || v > 3) {
                std::fprintf(err, "tolvarn_dat: --version takes 0 to 3\n");
                return false;
            }
            o->version = static_cast<int>(v);
        } else if (a == "--key" && i + 1 < argc && !o->has_key_option) {
            o->has_key_option = true;
            o->key = argv[++i];
        } else if (a == "--no-key" && !o->has_key_option) {
            o->has_key_option = true;
            o->no_key = true;
        } else if (a.rfind("--", 0) == 0) {
            std::fprintf(err, "tolvarn_dat: unknown or repeated option %s\n%s", a.c_str(), kUsage);
            return false;
        } else {
            o->args.push_back(a);
        }
    }
    // Without a key option, the game's own key text is formatted into a 16-byte buffer.
    if (!o->has_key_option) {
        char key[16];
        format_archive_key(key);
        o->key = key;
    }
    return true;
}

int pack(const Options& o, FILE* err) {
    ArchiveNode root;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!ReadDirectoryTree(o.args[0], &root, &error) ||
        !BuildArchive(root, o.version, o.no_key ? nullptr : o.key.c_str(), &bytes, &error)) {
        std::fprintf(err, "tolvarn_dat: %s\n", error.c_str());
        return 1;
    }
    if (!write_file(o.args[1], bytes)) {
        std::fprintf(err, "tolvarn_dat: cannot write %s\n", o.args[1].c_str());
        return 1;
    }
    return 0;
}

/// Reads the archive and calls visit for every member; 0 or 1.
int walk(const Options& o, const std::function<void(const ArchiveMember&)>& visit, FILE* err) {
    std::vector<uint8_t> bytes;
    if (!read_file(o.args[0], &bytes)) {
        std::fprintf(err, "tolvarn_dat: cannot read %s\n", o.args[0].c_str());
        return 1;
    }
    std::string error;
    if (!ReadArchiveMembers(bytes, o.no_key ? nullptr : o.key.c_str(), visit, &error)) {
        std::fprintf(err, "tolvarn_dat: %s: %s\n", o.args[0].c_str(), error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Returns 2 for usage errors, 1 when reading, packing or writing fails, and 0 otherwise. Options
// are parsed before the command is checked.
int RunArchiveTool(int argc, char** argv, FILE* out, FILE* err) {
    Options o;
    std::string command = argc > 1 ? argv[1] : "";
    if (!parse(argc, argv, &o, err)) return 2;
    // pack and extract take two paths and list takes one. An unknown command gets 0, which leads
    // to the usage text.
    size_t want = command == "pack" || command == "extract" ? 2 : command == "list" ? 1 : 0;
    if (want == 0 || o.args.size() != want) {
        std::fputs(kUsage, err);
        return 2;
    }
    if (command == "pack") return pack(o, err);
    if (command == "list") {
        // Prints each member as its path, a tab, and its unpacked size.
        return walk(o, [&](const ArchiveMember& m) { std::fprintf(out, "%s\t%u\n", m.path.c_str(), m.size); }, err);
    }
    std::string dir = o.args[1];
    bool failed = false;
    // A member that cannot be written is reported and the walk goes on. The final status is 1 if
    // any write failed.
    int status = walk(o,
                      [&](const ArchiveMember& m) {
                          std::string path = dir + "/" + m.path;
                          // path always holds the '/' added after dir, so rfind finds one and the
                          // member's directories are made before the file is written.
                          size_t slash = path.rfind('/');
                          if (!make_directories(path.substr(0, slash)) || !write_file(path, m.data)) {
                              std::fprintf(err, "tolvarn_dat: cannot write %s\n", path.c_str());
                              failed = true;
                          }
                      },
                      err);
    return status != 0 || failed ? 1 : 0;
}
