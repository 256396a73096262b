// Data files: the archive key, name search form, lookup order between
// archives and loose files, reading and seeking, packed members and
// hostile archives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "media/archive_format.h"
#include "support/archive_fixture.h"

namespace {

// Fills a buffer of kArchiveKeySize bytes through MakeArchiveKey and hands it back as a vector, so
// tests can compare whole keys with EXPECT_EQ and see every differing byte. A null text is passed
// straight through.
std::vector<uint8_t> key_of(const char* text) {
    std::vector<uint8_t> key(kArchiveKeySize);
    MakeArchiveKey(text, key.data());
    return key;
}

}  // namespace

// ApplyArchiveKey is checked as an XOR whose key position follows the absolute file offset modulo
// twelve, so a member read from the middle of an archive is decoded with the right key bytes.
TEST(ArchiveKey, IsTheKeyTextRepeatedAndTransformedByteByByte) {
    // "ABCDE" fills twelve bytes as ABCDEABCDEAB before the transform.
    EXPECT_EQ(key_of("ABCDE"), (std::vector<uint8_t>{0xBE, 0x24, 0xC9, 0xBB, 0xBA, 0xED, 0xBD, 0x97, 0x22,
                                                     0x3A, 0xC2, 0x8E}));
    // No key: twelve 0xAA bytes transformed.
    EXPECT_EQ(key_of(nullptr), (std::vector<uint8_t>{0x55, 0xAA, 0x20, 0x55, 0x55, 0x06, 0x55, 0xAA, 0x55,
                                                     0xD5, 0x7C, 0x66}));
    // Only the first twelve characters of the text feed the key. A longer text that agrees on them
    // gives the same key.
    EXPECT_EQ(key_of("0123456789AB"), key_of("0123456789ABCDEF"));  // first twelve only
    // The key follows the absolute offset: taking it off at offset 13
    // starts at key byte 1.
    std::vector<uint8_t> key = key_of("ABCDE");
    // Zero bytes XORed with the key come out as the key bytes themselves, so the result shows
    // which key byte each offset used. Offset 13 is 13 % 12 = 1, so the bytes get key[1] and
    // key[2].
    uint8_t bytes[2] = {0, 0};
    ApplyArchiveKey(bytes, 2, 13, key.data());
    EXPECT_EQ(bytes[0], key[1]);
    EXPECT_EQ(bytes[1], key[2]);
    // Long runs at every starting position: byte i gets key[(offset + i) % 12].
    for (uint64_t offset : {0, 5, 11, 12, 1000003}) {
        // 203 bytes is 16 whole keys plus 11 bytes, so every run ends partway through the key.
        // Offset 12 must act like 0, offset 11 wraps after one byte, and 1000003 % 12 = 7 starts
        // at key byte 7.
        std::vector<uint8_t> run(203, 0x3C);
        ApplyArchiveKey(run.data(), run.size(), offset, key.data());
        for (size_t i = 0; i < run.size(); ++i)
            ASSERT_EQ(run[i], 0x3C ^ key[(offset + i) % 12]) << offset << " " << i;
    }
}

// A search name is the upper-cased name padded with zeros to whole four-byte words. Its checksum
// is the sum of the name bytes before the padding.
TEST(ArchiveSearchName, UpperCasesAsciiAndKeepsTwoByteCharacters) {
    struct Case {
        const char* name;
        // At least one zero byte always follows the name. "abc" fits one word, but "abcd" needs a
        // second word, and the empty name still takes one word.
        std::string form;  // search bytes with their zero padding
        uint16_t checksum;
    } cases[] = {
        {"a.png", std::string("A.PNG\0\0\0", 8), 'A' + '.' + 'P' + 'N' + 'G'},
        {"abc", std::string("ABC\0", 4), 'A' + 'B' + 'C'},
        {"abcd", std::string("ABCD\0\0\0\0", 8), 'A' + 'B' + 'C' + 'D'},
        {"", std::string("\0\0\0\0", 4), 0},
        // Two-byte characters whose second byte is a letter or a backslash
        // are copied as they are.
        {"\x82\x61z", std::string("\x82\x61Z\0", 4), 0x82 + 0x61 + 'Z'},
        {"\x83\x5C", std::string("\x83\x5C\0\0", 4), 0x83 + 0x5C},
        {"ab\\cd", std::string("AB\0\0", 4), 'A' + 'B'},  // ends at a backslash
    };
    for (const Case& c : cases) {
        ArchiveSearchName s;
        // The length is passed explicitly, so the name need not end at a terminator.
        ASSERT_TRUE(MakeArchiveSearchName(c.name, std::strlen(c.name), &s)) << c.name;
        // s.words * 4 bytes are compared, so the padding is checked along with the text.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(s.bytes), 4u * s.words), c.form) << c.name;
        EXPECT_EQ(s.checksum, c.checksum) << c.name;
    }
}

// With 600 letters the sum is compared after truncation to 16 bits. The zero that must follow the
// name pushes the word count to 151 (604 bytes) instead of 150.
TEST(ArchiveSearchName, ChecksumDropsCarriesBeyondSixteenBits) {
    std::string name(600, 'Z');
    ArchiveSearchName s;
    ASSERT_TRUE(MakeArchiveSearchName(name.c_str(), name.size(), &s));
    EXPECT_EQ(s.checksum, static_cast<uint16_t>(600 * 'Z'));
    EXPECT_EQ(s.words, 151);
}

// Each case is wrapped in a nine-byte header: the decoded size and the total packed size including
// the header, as four host-order bytes each, then the key code byte. The code byte marks where a
// match or an escaped key code starts.
TEST(UnpackArchiveData, DecodesLiteralsEscapesAndMatches) {
    struct Case {
        const char* what;
        std::vector<uint8_t> packed;  // after the 9-byte header
        // The case comments trace this byte's effect. For "distance 1", 'x' and then m = 0x10 copy
        // six bytes from one back, giving seven x's.
        uint8_t code;
        std::string expect;
    } cases[] = {
        {"literals", {'a', 'b', 'c'}, 0xFF, "abc"},
        {"key code twice is one key code byte", {'a', 0xFF, 0xFF, 'b'}, 0xFF, "a\xFF" "b"},
        // m = 0: length 4, one-byte distance field 4 -> distance 5 > length.
        {"distance longer than length", {'a', 'b', 'c', 'd', 'e', 0xFF, 0x00, 4}, 0xFF, "abcdeabcd"},
        // m = 2 << 3: length 6, distance 1 repeats the last byte.
        {"distance 1", {'x', 0xFF, 0x10, 0}, 0xFF, "xxxxxxx"},
        // Key code 0x10: c = 0x11 > code gives m = 0x10 (length 6).
        {"byte above the key code counts one less", {'p', 'q', 0x10, 0x11, 1}, 0x10, "pqpqpqpq"},
        // m = 4 | 0: length (0 | 1 << 5) + 4 = 36 from distance 1.
        {"length byte", {'z', 0xFF, 0x04, 1, 0}, 0xFF, std::string(37, 'z')},
        // m = 1: two-byte distance field 0x0001 -> distance 2.
        {"two-byte distance", {'a', 'b', 0xFF, 0x01, 1, 0}, 0xFF, "ababab"},
        // m = 2: three-byte distance field 0x000002 -> distance 3.
        {"three-byte distance", {'a', 'b', 'c', 0xFF, 0x02, 2, 0, 0}, 0xFF, "abcabca"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> src(kPackHeaderSize);
        uint32_t decoded = static_cast<uint32_t>(c.expect.size());
        uint32_t total = static_cast<uint32_t>(kPackHeaderSize + c.packed.size());
        std::memcpy(src.data(), &decoded, 4);
        std::memcpy(src.data() + 4, &total, 4);
        src[8] = c.code;
        src.insert(src.end(), c.packed.begin(), c.packed.end());
        // The output buffer is eight bytes larger than needed, and its size is passed as the
        // limit. The result must still be exactly the decoded size from the header.
        std::vector<uint8_t> out(c.expect.size() + 8, 0xEE);
        ASSERT_EQ(UnpackArchiveData(src.data(), src.size(), out.data(), out.size()), int64_t(decoded)) << c.what;
        EXPECT_EQ(std::string(out.begin(), out.begin() + decoded), c.expect) << c.what;
    }
}

// Each corrupt stream must give -1 rather than a partial count. All use 0xFF as the key code.
TEST(UnpackArchiveData, RejectsCorruptStreams) {
    struct Case {
        const char* what;
        uint32_t decoded;
        int32_t total_delta;  // packed size in the header minus the real size
        std::vector<uint8_t> packed;
    } cases[] = {
        {"distance before the start", 6, 0, {'a', 0xFF, 0x00, 1}},
        {"length past the decoded size", 4, 0, {'a', 0xFF, 0x00, 0}},
        {"distance field of size 3", 5, 0, {'a', 0xFF, 0x03}},
        {"code cut off after the key code", 2, 0, {'a', 0xFF}},
        {"distance field cut off", 5, 0, {'a', 'b', 0xFF, 0x01, 0}},
        {"length byte cut off", 40, 0, {'a', 0xFF, 0x04}},
        {"output shorter than the decoded size", 5, 0, {'a', 'b'}},
        {"literal past the decoded size", 1, 0, {'a', 'b'}},
        {"packed size larger than the data", 2, 1, {'a', 'b'}},
        {"packed size inside the header", 0, -9, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> src(kPackHeaderSize);
        // total_delta shifts the packed size written in the header. A delta of -9 with no data
        // gives a total of 0, which is smaller than the header itself.
        uint32_t total = static_cast<uint32_t>(kPackHeaderSize + c.packed.size() + c.total_delta);
        std::memcpy(src.data(), &c.decoded, 4);
        std::memcpy(src.data() + 4, &total, 4);
        src[8] = 0xFF;
        src.insert(src.end(), c.packed.begin(), c.packed.end());
        // One spare byte is allocated, but only c.decoded is passed as the limit, so a write past
        // the decoded size must be refused, not absorbed.
        std::vector<uint8_t> out(c.decoded + 1);
        EXPECT_EQ(UnpackArchiveData(src.data(), src.size(), out.data(), c.decoded), -1) << c.what;
    }
}

using DataFileLookup = ArchiveFixture;

// write_archive is called after the loose files exist. The archive still decides the answer for
// every name under its directory.
TEST_F(DataFileLookup, MemberOfAnArchiveWinsOverTheLooseFile) {
    write_bytes(at("dat/tolv2/a.png"), bytes_of("loose"));
    write_bytes(at("dat/tolv2/b.png"), bytes_of("loose b"));
    write_archive("dat/tolv2.dat", {file_node("a.png", "from the archive")});
    std::string got;
    ASSERT_TRUE(read_data(game("dat/tolv2/a.png"), &got));
    EXPECT_EQ(got, "from the archive");
    // Missing from the archive: not looked for loose.
    EXPECT_EQ(OpenDataFile(game("dat/tolv2/b.png").c_str()), 0u);
    EXPECT_EQ(GetDataFileSize(game("dat/tolv2/b.png").c_str()), -1);
    // 16 is the length of "from the archive", so the size comes from the archive entry, not the
    // loose file.
    EXPECT_EQ(GetDataFileSize(game("dat/tolv2/a.png").c_str()), 16);
    // With archive lookup off only loose files are read.
    SetArchiveLookup(0);
    ASSERT_TRUE(read_data(game("dat/tolv2/a.png"), &got));
    EXPECT_EQ(got, "loose");
}

TEST_F(DataFileLookup, StageFileComesFromTheOutermostArchiveThenTheInnerThenLoose) {
    // Three set-ups in their own directories: each lacks the archives of
    // the ones before it.
    for (int setup = 0; setup < 3; ++setup) {
        // Each set-up uses its own directory, so archives written for an earlier set-up cannot
        // shadow the later ones.
        std::string dir = "s" + std::to_string(setup) + "/";
        if (setup == 0)
            write_archive(dir + "dat.dat", {dir_node("tolv4", {file_node("tolv400.dat", "outer")})});
        if (setup <= 1) write_archive(dir + "dat/tolv4.dat", {file_node("tolv400.dat", "inner")});
        // The loose file is written in every set-up. It must lose to either archive whenever one
        // exists.
        write_bytes(at(dir + "dat/tolv4/tolv400.dat"), bytes_of("loose"));
        std::string got;
        ASSERT_TRUE(read_data(game(dir + "dat/tolv4/tolv400.dat"), &got)) << setup;
        EXPECT_EQ(got, setup == 0 ? "outer" : setup == 1 ? "inner" : "loose");
        // Asked again, through the remembered prefix, the answer holds.
        ASSERT_TRUE(read_data(game(dir + "dat/tolv4/tolv400.dat"), &got)) << setup;
        EXPECT_EQ(got, setup == 0 ? "outer" : setup == 1 ? "inner" : "loose");
    }
}

TEST_F(DataFileLookup, RelativePathsAndDotComponentsResolveAgainstTheCurrentDirectory) {
    write_archive("dat.dat", {dir_node("sub", {file_node("x.bin", "x")})});
    char home[4096];
    ASSERT_NE(getcwd(home, sizeof home), nullptr);
    // The path below is relative, so it resolves against root_ only while it is the current
    // directory.
    ASSERT_EQ(chdir(root_.c_str()), 0);
    std::string got;
    // ".\\" is dropped and "other\\.." cancels out, so the lookup reaches dat\sub\x.bin even
    // though no "other" directory exists anywhere.
    bool found = read_data("dat\\.\\other\\..\\sub\\x.bin", &got);
    // The old directory is restored before any assertion, so a failure here cannot leave later
    // tests running in root_.
    ASSERT_EQ(chdir(home), 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(got, "x");
}

TEST_F(DataFileLookup, NamesMatchAsciiInAnyCaseAndTwoByteCharactersExactly) {
    write_archive("dat.dat", {dir_node("Sub", {file_node("Tolv200.PNG", "png"), file_node("\x83\x5C.txt", "so"),
                                               file_node("\x82\x61.txt", "two-byte")})});
    std::string got;
    // Stored and asked-for names differ in the case of every ASCII letter, and all three spellings
    // must find the same member.
    for (const char* name : {"sub\\tolv200.png", "SUB\\TOLV200.PNG", "sUb\\tOLV200.pNg"}) {
        ASSERT_TRUE(read_data(game(std::string("dat\\") + name), &got)) << name;
        EXPECT_EQ(got, "png");
    }
    ASSERT_TRUE(read_data(game("dat\\sub\\\x83\x5C.TXT"), &got));  // trail byte 0x5C is no separator
    EXPECT_EQ(got, "so");
    ASSERT_TRUE(read_data(game("dat\\sub\\\x82\x61.txt"), &got));
    EXPECT_EQ(got, "two-byte");
    // 0x41 is the upper-case form of the trail byte 0x61. The miss shows that bytes inside a
    // two-byte character are never case-folded.
    EXPECT_EQ(OpenDataFile(game("dat\\sub\\\x82\x41.txt").c_str()), 0u);  // another character
    // The name matches the directory entry "Sub", but a directory never opens as a data file.
    EXPECT_EQ(OpenDataFile(game("dat\\sub").c_str()), 0u);                 // a directory is no file
}

TEST_F(DataFileLookup, ArchiveUnderTheAllFfKeyIsReadWithItThroughout) {
    std::vector<uint8_t> bytes = archive_bytes({file_node("a.txt", std::string(100, 'q') + "end")}, 1, nullptr);
    // XOR undoes itself. Applying the no-text key to bytes built under it, and then twelve 0xFF
    // bytes, leaves the archive keyed with 0xFF alone.
    ApplyArchiveKey(bytes.data(), bytes.size(), 0, key_of(nullptr).data());
    uint8_t ff[kArchiveKeySize];
    std::memset(ff, 0xFF, sizeof ff);
    ApplyArchiveKey(bytes.data(), bytes.size(), 0, ff);
    write_bytes(at("dat.dat"), bytes);
    std::string got;
    // The member is 103 bytes long, so its data spans many twelve-byte key periods. All of them
    // must be read with the 0xFF key.
    ASSERT_TRUE(read_data(game("dat/a.txt"), &got));
    EXPECT_EQ(got, std::string(100, 'q') + "end");
    // Under neither key the file is no archive and the loose file is read.
    write_bytes(at("other.dat"), archive_bytes({file_node("a.txt", "x")}, 3, "another key"));
    write_bytes(at("other/a.txt"), bytes_of("loose"));
    ASSERT_TRUE(read_data(game("other/a.txt"), &got));
    EXPECT_EQ(got, "loose");
}

TEST_F(DataFileLookup, ReadsStopAtTheEndAndSeeksAreClamped) {
    const std::string text = "0123456789";
    std::string packable(5000, 'r');
    // The 5000 identical bytes give a member that is stored packed, while the ten-byte text is
    // stored as it is.
    write_archive("dat.dat", {file_node("stored.bin", text), file_node("packed.bin", packable)});
    write_bytes(at("loose/file.bin"), bytes_of(text));
    // A stored member, a packed member and a loose file behave alike.
    for (const std::string& rel : {std::string("dat/stored.bin"), std::string("dat/packed.bin"),
                                   std::string("loose/file.bin")}) {
        SCOPED_TRACE(rel);
        DataFileHandle h = OpenDataFile(game(rel).c_str());
        ASSERT_NE(h, 0u);
        // Every handle returned here has the top four bits set.
        EXPECT_EQ(h & 0xF0000000u, 0xF0000000u);
        int64_t size = rel == "dat/packed.bin" ? 5000 : 10;
        const std::string& content = rel == "dat/packed.bin" ? packable : text;
        char buf[16];
        // Whence 0, 1 and 2 count from the start, the current position and the end. Here -3 from
        // the end lands at size - 3.
        EXPECT_EQ(SeekDataFile(h, -3, 2), 0);
        EXPECT_EQ(TellDataFile(h), size - 3);
        // Eight bytes are asked for, but only the three that remain come back. The count returned
        // is in bytes.
        EXPECT_EQ(ReadDataFile(buf, 4, 2, h), 3u);  // the remaining bytes
        EXPECT_EQ(std::string(buf, 3), content.substr(size - 3));
        // A short read sets the end flag, and a further read then returns 0.
        EXPECT_NE(AtEndOfDataFile(h), 0);
        EXPECT_EQ(ReadDataFile(buf, 1, 8, h), 0u);
        EXPECT_EQ(SeekDataFile(h, 100000, 0), 0);  // beyond the end lands at the end
        EXPECT_EQ(TellDataFile(h), size);
        // A seek clears the end flag even when it lands exactly at the end.
        EXPECT_EQ(AtEndOfDataFile(h), 0);
        // Seeks before the start clamp to 0. INT64_MAX from position 0 clamps to the size instead
        // of overflowing.
        EXPECT_EQ(SeekDataFile(h, -1000000, 1), 0);
        EXPECT_EQ(TellDataFile(h), 0);
        EXPECT_EQ(SeekDataFile(h, INT64_MAX, 1), 0);
        EXPECT_EQ(TellDataFile(h), size);
        EXPECT_EQ(SeekDataFile(h, 2, 0), 0);
        EXPECT_EQ(ReadDataFile(buf, 1, 3, h), 3u);
        EXPECT_EQ(std::string(buf, 3), content.substr(2, 3));
        EXPECT_EQ(AtEndOfDataFile(h), 0);
        EXPECT_EQ(CloseDataFile(h), 0);
        // A second close of the same handle fails, and the closed handle is then refused by tell
        // and seek.
        EXPECT_EQ(CloseDataFile(h), -1);
        EXPECT_EQ(TellDataFile(h), -1);
        EXPECT_EQ(SeekDataFile(h, 0, 0), -1);
    }
    // Handle 0 and a handle never issued are refused with -1.
    EXPECT_EQ(CloseDataFile(0), -1);
    EXPECT_EQ(TellDataFile(0x12345678), -1);
}

TEST(ArchiveWalk, DotDotAndRootComponentsWalkDirectoriesInsideTheArchive) {
    std::vector<uint8_t> bytes = archive_bytes(
        {file_node("a.txt", "a"), dir_node("sub", {dir_node("deep", {file_node("x", "x")}), file_node("y", "y")})}, 3,
        nullptr);
    ApplyArchiveKey(bytes.data(), bytes.size(), 0, key_of(nullptr).data());
    ArchiveHeader h;
    ASSERT_TRUE(ParseArchiveHeader(bytes.data(), &h));
    // The lookup here works on the decoded table block directly, without going through the
    // data-file layer.
    ArchiveTables t{h, bytes.data() + h.table_offset, h.table_size};
    struct Case {
        const char* path;
        const char* expect;  // nullptr: not found
    } cases[] = {
        {"a.txt", "a"},        {"sub/../a.txt", "a"}, {"./sub/./y", "y"},      {"/sub/deep/x", "x"},
        {"sub\\deep\\x", "x"}, {"SUB/DEEP/../Y", "y"}, {"../a.txt", nullptr}, {"sub", nullptr},
        {"sub/", nullptr},     {"deep/x", nullptr},    {"sub/nope/x", nullptr}, {"sub/y/x", nullptr},
    };
    for (const Case& c : cases) {
        // The result is an entry index, or -1 when the path ends at nothing, at a directory, or
        // climbs above the root. "sub/y/x" fails because it uses a file as a directory.
        int64_t found = FindArchiveMember(t, c.path, std::strlen(c.path));
        if (!c.expect) {
            EXPECT_EQ(found, -1) << c.path;
            continue;
        }
        ArchiveEntry e;
        ASSERT_GE(found, 0) << c.path;
        ASSERT_TRUE(ReadArchiveEntry(t, static_cast<uint32_t>(found), &e));
        // Each member is one stored byte, so reading the first data byte at data_base +
        // data_offset proves which entry was found.
        EXPECT_EQ(bytes[h.data_base + e.data_offset], c.expect[0]) << c.path;
    }
}

TEST_F(DataFileLookup, HostileArchivesFailTheOpenWithoutReadingOutside) {
    // Each case damages one field of a small unkeyed archive; the open
    // must fail (or give the bytes that exist) and touch nothing outside.
    std::vector<uint8_t> good = archive_bytes(
        {dir_node("d", {file_node("m.bin", std::string(3000, 'm'))}), file_node("s.bin", "stored")}, 3, nullptr);
    ApplyArchiveKey(good.data(), good.size(), 0, key_of(nullptr).data());
    ArchiveHeader h;
    ASSERT_TRUE(ParseArchiveHeader(good.data(), &h));
    // Writes a host-order 32-bit value at a byte offset of the plain archive. The damage is
    // applied before the key goes back on.
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
    const size_t tb = h.table_offset;
    // The file table sits at h.file_table within the table block that starts at table_offset.
    // Entry offsets below are counted from there.
    const size_t files = tb + h.file_table;
    // File table: root, d, s.bin, then m.bin (44 bytes each).
    const size_t d_entry = files + 44, s_entry = files + 88, m_entry = files + 132;
    struct Case {
        const char* what;
        const char* member;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"version 4", "d/m.bin", [](auto& b) { b[2] = 4; }},
        {"table block past the end", "s.bin", [&](auto& b) { put32(b, 4, h.table_size + 1); }},
        {"table block offset huge", "s.bin", [&](auto& b) { put32(b, 12, 0xFFFFFFF0u); }},
        {"file table outside the block", "s.bin", [&](auto& b) { put32(b, 16, 0xFFFFFF00u); }},
        {"directory table outside the block", "s.bin", [&](auto& b) { put32(b, 20, h.table_size); }},
        {"name word count beyond the table", "s.bin",
         [&](auto& b) { put32(b, tb + ArchiveLe32(&b[s_entry]), 0xFFFF); }},
        {"name offset beyond the table", "s.bin", [&](auto& b) { put32(b, s_entry, 0xFFFFFFF0u); }},
        {"directory record beyond the table", "d/m.bin", [&](auto& b) { put32(b, d_entry + 32, 0x7FFFFFF0); }},
        {"entry count huge", "nothing.bin", [&](auto& b) { put32(b, tb + h.dir_table + 8, 0xFFFFFFFFu); }},
        {"packed size past the end", "d/m.bin", [&](auto& b) { put32(b, m_entry + 40, 0x7FFFFFFF); }},
        {"packed size too small", "d/m.bin", [&](auto& b) { put32(b, m_entry + 40, 5); }},
        {"decoded size lies", "d/m.bin", [&](auto& b) { put32(b, m_entry + 36, 2999); }},
        {"decoded size huge", "d/m.bin", [&](auto& b) { put32(b, m_entry + 36, 0xFFFFFFF0u); }},
        {"packed data offset past the end", "d/m.bin", [&](auto& b) { put32(b, m_entry + 32, 0xFFFFFF00u); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so exactly one field is wrong at a time.
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        // The damaged plain bytes are keyed again, so the file is still recognised as an archive
        // and its tables are what get tested.
        ApplyArchiveKey(bad.data(), bad.size(), 0, key_of(nullptr).data());
        // Each case gets its own archive name, so the registry cannot answer from an archive
        // written for an earlier case.
        std::string dir = "h" + std::to_string(n++);
        write_bytes(at(dir + ".dat"), bad);
        SetArchiveKey(nullptr);
        EXPECT_EQ(OpenDataFile(game(dir + "/" + c.member).c_str()), 0u) << c.what;
    }
    // A stored member whose size runs past the file gives the bytes there are.
    std::vector<uint8_t> longer = good;
    // Offset 36 of a stored entry is its size. It is set far past the end of the archive file.
    put32(longer, s_entry + 36, 0x7FFFFFFF);
    ApplyArchiveKey(longer.data(), longer.size(), 0, key_of(nullptr).data());
    write_bytes(at("long.dat"), longer);
    DataFileHandle f = OpenDataFile(game("long/s.bin").c_str());
    ASSERT_NE(f, 0u);
    std::vector<char> buf(good.size() + 100);
    // The read asks for more than the whole archive holds. It gets the member's six bytes plus
    // whatever follows them, but fewer than the file's size, and ends at the end of the file.
    size_t got = ReadDataFile(buf.data(), 1, buf.size(), f);
    EXPECT_EQ(std::string(buf.data(), 6), "stored");
    EXPECT_LT(got, good.size());
    EXPECT_NE(AtEndOfDataFile(f), 0);
    CloseDataFile(f);
}

TEST_F(DataFileLookup, TheFileTableHolds512AndLogsTheNextOnlyWhenTheLogIsOn) {
    write_archive("dat.dat", {file_node("a", "a")});
    std::vector<DataFileHandle> open;
    // Handles are opened until one fails or 600 are held, so the count shows the table's limit
    // rather than the loop's.
    for (DataFileHandle h; open.size() < 600 && (h = OpenDataFile(game("dat/a").c_str())) != 0;) open.push_back(h);
    EXPECT_EQ(open.size(), 512u);
    // The table-full message reaches stderr with logging on, and nothing does with it off. Either
    // way the open returns 0.
    for (int log : {1, 0}) {
        SetLogOutput(log);
        testing::internal::CaptureStderr();
        EXPECT_EQ(OpenDataFile(game("dat/a").c_str()), 0u);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("同時に開けるファイルの数が限界を超えました") != std::string::npos, log == 1);
    }
    // Logging is switched back on before cleanup, so the loop above does not leave it off.
    SetLogOutput(1);
    for (DataFileHandle h : open) EXPECT_EQ(CloseDataFile(h), 0);
    // Closing frees the slots, so an open succeeds again.
    DataFileHandle again = OpenDataFile(game("dat/a").c_str());
    EXPECT_NE(again, 0u);
    CloseDataFile(again);
}

TEST_F(DataFileLookup, MoreArchivesThanTheRegistryHoldsAreOpenedInTurn) {
    // Each of the 520 archives holds a member f whose content is the archive's own number.
    for (int i = 0; i < 520; ++i)
        write_archive("r" + std::to_string(i) + ".dat", {file_node("f", std::to_string(i))});
    std::string got;
    // Reading them in order must open every archive in turn, and each must give its own number
    // back.
    for (int i = 0; i < 520; ++i) {
        ASSERT_TRUE(read_data(game("r" + std::to_string(i) + "/f"), &got)) << i;
        EXPECT_EQ(got, std::to_string(i));
    }
}
