// The archive tool: its packer, archives of every version read back through
// the game's own reader, and the pack, list and extract commands.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "media/archive_format.h"
#include "support/archive_fixture.h"

namespace {

// A fixed seed gives the same bytes on every run, so failures reproduce; each byte is the low 8
// bits of one generator output.
std::vector<uint8_t> random_bytes(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> v(n);
    for (uint8_t& b : v) b = static_cast<uint8_t>(gen());
    return v;
}

/// Bytes that pack well, with repeats near and more than 64 KiB back.
std::vector<uint8_t> packable_bytes() {
    // The second copy of the block matches the first 70000 bytes back, which is further than
    // 65536.
    std::vector<uint8_t> block = random_bytes(70000, 7);
    std::vector<uint8_t> v = block;
    v.insert(v.end(), block.begin(), block.end());  // distance 70000: a three-byte field
    // The six-byte pattern repeats every 6 bytes, giving matches close behind the current
    // position.
    for (int i = 0; i < 3000; ++i) v.push_back(static_cast<uint8_t>("abcabd"[i % 6]));
    v.insert(v.end(), 20000, 0x55);  // long runs need the length byte
    return v;
}

/// Runs the tool in this process; returns its status and what it printed.
int run_tool(std::vector<std::string> args, std::string* out = nullptr) {
    // argv[0] is a program name, as a real command line would have, so the command is argv[1].
    args.insert(args.begin(), "tolvarn_dat");
    std::vector<char*> argv;
    // The pointers reach into args' own strings, which live until this function returns.
    for (std::string& a : args) argv.push_back(a.data());
    // Standard output and errors go to anonymous temporary files; only standard output is read
    // back, and errors are discarded when their file is closed.
    FILE* o = std::tmpfile();
    FILE* e = std::tmpfile();
    int status = RunArchiveTool(static_cast<int>(argv.size()), argv.data(), o, e);
    if (out) {
        // The file position sits at the end after the tool's writes, so it is rewound before
        // reading.
        std::rewind(o);
        out->clear();
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, o)) > 0) out->append(chunk, n);
    }
    std::fclose(o);
    std::fclose(e);
    return status;
}

/// A keyless version-1 archive made by hand: a chain of `levels` folders
/// named D, each the only member of the one above, the last one empty.
std::vector<uint8_t> folder_chain(int levels) {
    // Each file entry is ten 32-bit words (40 bytes): name, attributes, six zero words, its folder
    // record and a final zero.
    constexpr uint32_t kEntry = 40;
    std::vector<uint8_t> table;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) table.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // The one name every folder shares: one word, its checksum, "D" twice
    // (search form and name as given).
    put32(1u | uint32_t{'D'} << 16);
    put32('D');
    put32('D');
    // Offsets count from the start of the table; the shared name record takes the first 12 bytes,
    // so each entry's name offset of 0 points at it.
    const uint32_t file_table = static_cast<uint32_t>(table.size());
    // There are levels + 1 entries, one for each folder including the top one, and entry e points
    // at folder record e.
    for (int e = 0; e <= levels; ++e) {
        put32(0);                     // name
        put32(kArchiveDirectoryBit);  // attributes
        for (int t = 0; t < 6; ++t) put32(0);
        put32(static_cast<uint32_t>(e) * kArchiveDirRecordSize);  // its folder record
        put32(0);
    }
    const uint32_t dir_table = static_cast<uint32_t>(table.size());
    // Folder record d holds its own entry's offset, its parent record (none for d = 0), its member
    // count, and the offset of its first member, which is the next folder's entry; e.g. with
    // levels = 2, record 0 has one member at offset 40 and record 2 has none.
    for (int d = 0; d <= levels; ++d) {
        put32(static_cast<uint32_t>(d) * kEntry);
        put32(d == 0 ? kArchiveNoParent : static_cast<uint32_t>(d - 1) * kArchiveDirRecordSize);
        put32(d < levels ? 1 : 0);
        put32(static_cast<uint32_t>(d + 1) * kEntry);
    }
    // Six little-endian words open a zero-padded header, with version 1 in the high 16 bits of the
    // magic word; the table follows straight after the header.
    std::vector<uint8_t> bytes(kArchiveHeaderSize, 0);
    const uint32_t header[] = {kArchiveMagic | 1u << 16, static_cast<uint32_t>(table.size()),
                               kArchiveHeaderSize, kArchiveHeaderSize, file_table, dir_table};
    for (int w = 0; w < 6; ++w)
        for (int i = 0; i < 4; ++i) bytes[4 * w + i] = static_cast<uint8_t>(header[w] >> (8 * i));
    bytes.insert(bytes.end(), table.begin(), table.end());
    // The whole buffer is run from offset 0 through the key made from nullptr, the form the tool
    // reads with --no-key.
    uint8_t key[kArchiveKeySize];
    MakeArchiveKey(nullptr, key);
    ApplyArchiveKey(bytes.data(), bytes.size(), 0, key);
    return bytes;
}

// A path that cannot be opened yields "<missing>", so it never compares equal to an empty file.
std::string read_host(const std::string& path) {
    std::string s;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) s.append(chunk, n);
    std::fclose(f);
    return s;
}

}  // namespace

TEST(PackArchiveData, UnpacksToTheSameBytes) {
    // Forty rounds of 0..255 give 10240 bytes that hold every value, so whichever byte serves as
    // the key code also has to be packed as a literal.
    std::vector<uint8_t> every_value;
    for (int r = 0; r < 40; ++r)
        for (int b = 0; b < 256; ++b) every_value.push_back(static_cast<uint8_t>(b));
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        bool shrinks;
    } cases[] = {
        {"empty", {}, false},
        {"one byte", {0x42}, false},
        {"random", random_bytes(50000, 3), false},
        {"every byte value, so the key code is a literal too", every_value, true},
        {"repeats near and far, long runs", packable_bytes(), true},
        {"one byte repeated", std::vector<uint8_t>(100000, 0), true},
    };
    // Every case must unpack to exactly its own length and bytes; only those marked shrinks must
    // also pack to under half their size, so random data has no size bound.
    for (const Case& c : cases) {
        std::vector<uint8_t> packed = PackArchiveData(c.data.data(), c.data.size());
        std::vector<uint8_t> back(c.data.size());
        ASSERT_EQ(UnpackArchiveData(packed.data(), packed.size(), back.data(), back.size()),
                  int64_t(c.data.size()))
            << c.what;
        EXPECT_EQ(back, c.data) << c.what;
        if (c.shrinks) {
            EXPECT_LT(packed.size(), c.data.size() / 2) << c.what;
        }
    }
}

using ArchiveRoundTrip = ArchiveFixture;

TEST_F(ArchiveRoundTrip, EveryVersionAndKeyReadsBackThroughTheGamesReader) {
    const std::vector<uint8_t> packable = packable_bytes();
    const std::vector<uint8_t> noise = random_bytes(3000, 11);
    auto tree = [&] {
        return std::vector<ArchiveNode>{
            file_node("Packable.bin", packable),
            file_node("empty", std::vector<uint8_t>{}),
            dir_node("tolv2", {file_node("noise.png", noise), file_node("\x83\x5C\x82\x61.txt", "cp932"),
                               dir_node("deeper", {file_node("last.txt", "last")})}),
            dir_node("nothing", {}),
        };
    };
    struct Key {
        const char* what;
        const char* text;  // nullptr: no key
    } keys[] = {{"game key", nullptr}, {"own key", "my-key-longer-than-12"}, {"no key", nullptr}};
    int n = 0;
    // Four versions times three keys make twelve archives, v0.dat to v11.dat, each read under its
    // own name.
    for (int version = 0; version <= 3; ++version) {
        for (const Key& k : keys) {
            SCOPED_TRACE(std::string(k.what) + " version " + std::to_string(version));
            // "game key" uses the fixture's game_key(), "own key" its literal text, and "no key"
            // passes nullptr to both the writer and SetArchiveKey.
            std::string key = std::string(k.what) == "game key" ? game_key() : k.text ? k.text : "";
            const char* key_text = std::string(k.what) == "no key" ? nullptr : key.c_str();
            std::string dir = "v" + std::to_string(n++);
            std::vector<uint8_t> bytes = archive_bytes(tree(), version, key_text);
            write_bytes(at(dir + ".dat"), bytes);
            // The game's reader must hold the same key as the writer before any read.
            SetArchiveKey(key_text);
            // Versions 2 and 3 pack their members, so the whole archive falls below half the
            // packable file; versions 0 and 1 store members as they are, so it outgrows both
            // payloads.
            if (version >= 2) {
                EXPECT_LT(bytes.size(), packable.size() / 2);  // packed members
            } else {
                EXPECT_GT(bytes.size(), packable.size() + noise.size());
            }
            std::string got;
            // Names are looked up regardless of case: "Packable.bin" is found as packable.bin and
            // "empty" as EMPTY.
            ASSERT_TRUE(read_data(game(dir + "/packable.bin"), &got));
            EXPECT_TRUE(got == std::string(packable.begin(), packable.end()));
            ASSERT_TRUE(read_data(game(dir + "/EMPTY"), &got));
            EXPECT_EQ(got, "");
            ASSERT_TRUE(read_data(game(dir + "/tolv2/noise.png"), &got));
            EXPECT_TRUE(got == std::string(noise.begin(), noise.end()));
            ASSERT_TRUE(read_data(game(dir + "/tolv2/\x83\x5C\x82\x61.txt"), &got));
            EXPECT_EQ(got, "cp932");
            ASSERT_TRUE(read_data(game(dir + "/tolv2/deeper/last.txt"), &got));
            EXPECT_EQ(got, "last");
        }
    }
}

TEST_F(ArchiveRoundTrip, PackListAndExtractCommands) {
    write_bytes(at("src/tolv2/Sheet.png"), bytes_of("sheet"));
    write_bytes(at("src/tolv2/big.bin"), packable_bytes());
    write_bytes(at("src/tolv1.dat"), bytes_of("texts"));
    mkdir(at("src/empty").c_str(), 0777);
    // Default key: the game's; the game reads the archive as it stands.
    ASSERT_EQ(run_tool({"pack", at("src"), at("dat.dat")}), 0);
    std::string listed;
    // list prints one "path<TAB>size" line per file in byte order, so Sheet.png comes before
    // big.bin; the empty folder adds no line.
    ASSERT_EQ(run_tool({"list", at("dat.dat")}, &listed), 0);
    EXPECT_EQ(listed, "tolv1.dat\t5\ntolv2/Sheet.png\t5\ntolv2/big.bin\t" +
                          std::to_string(packable_bytes().size()) + "\n");
    std::string got;
    // The game reads the default-key archive as folder "dat", with the names in a different case
    // from the one they were packed with.
    ASSERT_TRUE(read_data(game("dat/TOLV2/sheet.png"), &got));
    EXPECT_EQ(got, "sheet");
    ASSERT_EQ(run_tool({"extract", at("dat.dat"), at("out")}), 0);
    for (const char* f : {"tolv2/Sheet.png", "tolv2/big.bin", "tolv1.dat"})
        EXPECT_EQ(read_host(at(std::string("out/") + f)), read_host(at(std::string("src/") + f))) << f;
    // Keys must agree; --no-key and --key TEXT select others.
    ASSERT_EQ(run_tool({"pack", at("src"), at("plain.dat"), "--version", "0", "--no-key"}), 0);
    // An archive packed with --no-key fails to list under the default key, with status 1.
    EXPECT_EQ(run_tool({"list", at("plain.dat")}), 1);
    EXPECT_EQ(run_tool({"list", at("plain.dat"), "--no-key"}, &listed), 0);
    EXPECT_EQ(listed.substr(0, 12), "tolv1.dat\t5\n");
    ASSERT_EQ(run_tool({"pack", at("src"), at("own.dat"), "--key", "secret", "--version", "2"}), 0);
    EXPECT_EQ(run_tool({"extract", at("own.dat"), at("own"), "--key", "secret"}), 0);
    EXPECT_EQ(read_host(at("own/tolv1.dat")), "texts");
}

TEST_F(ArchiveRoundTrip, ToolRefusesBadUsageClashingNamesAndUnsafeMembers) {
    // Status 2 marks usage errors: no command, a missing argument, version 9, --key together with
    // --no-key, and an unknown command; status 1 marks failures on files or data.
    EXPECT_EQ(run_tool({}), 2);
    EXPECT_EQ(run_tool({"pack", at("src")}), 2);
    EXPECT_EQ(run_tool({"list", at("a.dat"), "--version", "9"}), 2);
    EXPECT_EQ(run_tool({"list", at("a.dat"), "--key", "x", "--no-key"}), 2);
    EXPECT_EQ(run_tool({"unpack", at("a.dat")}), 2);
    EXPECT_EQ(run_tool({"list", at("missing.dat")}), 1);
    // The two names differ only in case, so they would clash in the archive, and pack refuses them
    // with status 1.
    write_bytes(at("clash/a.txt"), bytes_of("1"));
    write_bytes(at("clash/A.TXT"), bytes_of("2"));
    EXPECT_EQ(run_tool({"pack", at("clash"), at("clash.dat")}), 1);

    // A member named ".." must not be written outside the output directory.
    std::vector<uint8_t> bytes = archive_bytes({file_node("zz", "escape")}, 1, nullptr);
    // The key is undone so the stored name can be edited as plain bytes, then applied again at the
    // end; both the upper and lower case forms of the name are turned into "..".
    uint8_t key[kArchiveKeySize];
    MakeArchiveKey(nullptr, key);
    ApplyArchiveKey(bytes.data(), bytes.size(), 0, key);
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if ((bytes[i] == 'Z' && bytes[i + 1] == 'Z') || (bytes[i] == 'z' && bytes[i + 1] == 'z'))
            bytes[i] = bytes[i + 1] = '.';
    ApplyArchiveKey(bytes.data(), bytes.size(), 0, key);
    write_bytes(at("evil.dat"), bytes);
    // The extraction must fail without even creating the first folder of the output path.
    EXPECT_EQ(run_tool({"extract", at("evil.dat"), at("x/y"), "--no-key"}), 1);
    struct stat st;
    EXPECT_NE(stat(at("x").c_str(), &st), 0);
}

TEST_F(ArchiveRoundTrip, FoldersNestedDeeperThanThePackerMakesAreRefusedNotWalked) {
    // As deep as pack takes from disk: listed; one folder more: refused.
    auto nested = [](int levels) {
        ArchiveNode n = file_node("last.txt", "last");
        for (int i = 0; i < levels; ++i) n = dir_node("d", {n});
        return n;
    };
    // A file nested kArchiveMaxDepth folders deep is as deep as pack goes; one folder more must be
    // refused when read.
    write_bytes(at("limit.dat"), archive_bytes({nested(kArchiveMaxDepth)}, 3, nullptr));
    write_bytes(at("over.dat"), archive_bytes({nested(kArchiveMaxDepth + 1)}, 3, nullptr));
    std::string listed;
    ASSERT_EQ(run_tool({"list", at("limit.dat"), "--no-key"}, &listed), 0);
    // Each folder "d" adds "d/", two bytes, to the one listed line; e.g. three levels give
    // "d/d/d/last.txt\t4\n".
    EXPECT_EQ(listed.size(), 2u * kArchiveMaxDepth + std::string("last.txt\t4\n").size());
    EXPECT_EQ(run_tool({"list", at("over.dat"), "--no-key"}), 1);
    // A chain of a hundred thousand folders ran the walk out of stack.
    write_bytes(at("chain.dat"), folder_chain(100000));
    // A chain past the limit makes list fail with nothing printed, and extract fail as well.
    EXPECT_EQ(run_tool({"list", at("chain.dat"), "--no-key"}, &listed), 1);
    EXPECT_EQ(listed, "");
    EXPECT_EQ(run_tool({"extract", at("chain.dat"), at("chain"), "--no-key"}), 1);
    // A chain of kArchiveMaxDepth levels is accepted and lists nothing, because its only contents
    // are folders.
    write_bytes(at("short.dat"), folder_chain(kArchiveMaxDepth));
    EXPECT_EQ(run_tool({"list", at("short.dat"), "--no-key"}, &listed), 0);
    EXPECT_EQ(listed, "");
}

TEST_F(ArchiveRoundTrip, TheBuiltDataSetPackedWholeReadsBackByteForByte) {
    // The game's own data set, shipped as one archive standing in for dat.
    ASSERT_EQ(run_tool({"pack", TOLVARN_DAT_DIR, at("dat.dat")}), 0);
    ArchiveNode tree;
    std::string error;
    // The same directory is read from disk into a tree, which serves as the expected contents.
    ASSERT_TRUE(ReadDirectoryTree(TOLVARN_DAT_DIR, &tree, &error)) << error;
    int files = 0;
    // A std::function lets the lambda call itself for subfolders; rel builds up each member's
    // path, ending in a slash.
    std::function<void(const ArchiveNode&, const std::string&)> check = [&](const ArchiveNode& n,
                                                                             const std::string& rel) {
        for (const ArchiveNode& c : n.children) {
            if (c.is_directory) {
                check(c, rel + c.name + "/");
                continue;
            }
            std::string got;
            ASSERT_TRUE(read_data(game("dat/" + rel + c.name), &got)) << rel + c.name;
            EXPECT_TRUE(got == std::string(c.data.begin(), c.data.end())) << rel + c.name;
            ++files;
        }
    };
    check(tree, "");
    // This keeps the test from passing on an empty tree, where no file would be checked.
    EXPECT_GT(files, 0);
}
