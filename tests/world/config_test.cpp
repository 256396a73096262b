// The configuration record, its file, the first-start questions and the
// daily backups.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "media/headless.h"
#include "media/hostfile.h"
#include "media/window.h"
#include "world/config.h"

namespace {

// stat succeeds for any kind of entry, so a directory at the path also counts as existing.
bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Writes count copies of one byte: files of a chosen wrong length, and filler backups that only
// need to exist.
void write_bytes(const char* path, size_t count, unsigned char value) {
    FILE* f = std::fopen(path, "wb");
    for (size_t i = 0; i < count; ++i) std::fputc(value, f);
    std::fclose(f);
}

// The number is padded to six digits, so the date number 80105 (5 January 2008) gives
// userdata/config_backup080105.sav.
std::string backup_path(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "userdata/config_backup%06d.sav", number);
    return name;
}

class ConfigTest : public testing::Test {
protected:
    // Each test starts with no configuration file, no userdata directory, no queued answers, no
    // fixed date and a fixed clock, so results do not carry over between tests.
    void SetUp() override {
        std::remove("tolvarn.sav");
        std::system("rm -rf userdata");
        HeadlessClearAnswers();
        HeadlessSetDate(nullptr);
        HeadlessSetClock(123456);
    }
};

}  // namespace

TEST_F(ConfigTest, ValuesAreHeldMasked) {
    // The masks depend only on the index, so these two values stay the same from run to run.
    EXPECT_EQ(config_mask(0), 13245u);
    EXPECT_EQ(config_mask(1), 1103528490u);
    config_set(4, 10);
    EXPECT_EQ(config_get(4), 10);
    // The stored word is the value XOR the mask of its index, and config_get undoes it.
    EXPECT_EQ(config_raw_word(4), 10u ^ config_mask(4));
    config_set(4, 0);
    EXPECT_EQ(config_raw_word(4), config_mask(4));  // zero still leaves the mask in memory
    // config_add works on the decoded value: 0 plus -3 gives -3.
    config_add(4, -3);
    EXPECT_EQ(config_get(4), -3);
}

TEST_F(ConfigTest, SaveAndLoadRoundTripButTheSeedWord) {
    config_defaults();
    config_set(17, 5);
    config_set(600, -123456);
    config_set(CFG_SCRAMBLE_SEED, 5);
    // Uses a clock value above 2^31 for this save; the file written under it must still read back.
    HeadlessSetClock(0x90000000u);  // a clock past 2^31 still gives a readable file
    // config_save returns the bytes written, and 4096 is a whole file.
    ASSERT_EQ(config_save(), 4096);
    config_defaults();
    ASSERT_TRUE(config_read_file("tolvarn.sav"));
    EXPECT_EQ(config_get(17), 5);
    EXPECT_EQ(config_get(600), -123456);
    // After the read, the version word holds 8 whatever the defaults held.
    EXPECT_EQ(config_get(CFG_RECORD_VERSION), 8);
    // The seed word's raw word reads back as 0, not as the 5 that was set.
    EXPECT_EQ(config_raw_word(CFG_SCRAMBLE_SEED), 0u);  // the seed is not a value
}

TEST_F(ConfigTest, MissingShortLongOrOldFilesAsk) {
    struct Case {
        const char* what;
        int bytes;  // -1: no file
    } cases[] = {{"missing", -1}, {"short", 4095}, {"long", 4097}};
    // Only an exact 4096-byte file is read; a missing, 4095- or 4097-byte file makes config_load
    // ask once, and a cancelled answer returns -1.
    for (const Case& c : cases) {
        std::remove("tolvarn.sav");
        if (c.bytes >= 0) write_bytes("tolvarn.sav", c.bytes, 0x5a);
        HeadlessClearAnswers();
        HeadlessQueueAnswer(MB_ANSWER_CANCEL);
        EXPECT_EQ(config_load(), -1) << c.what;
        EXPECT_EQ(HeadlessMessageBoxCount(), 1) << c.what;
    }
    // A record of version 7 counts as missing although the file is whole.
    config_defaults();
    config_set(CFG_RECORD_VERSION, 7);
    // The file has the full length, so only the version word makes config_load reject it.
    ASSERT_EQ(config_write_file("tolvarn.sav", 99), 4096);
    HeadlessClearAnswers();
    HeadlessQueueAnswer(MB_ANSWER_NO);
    EXPECT_EQ(config_load(), -1);
    EXPECT_EQ(HeadlessMessageBoxCount(), 1);
}

TEST_F(ConfigTest, FirstStartAnswersChooseScreenAndPacing) {
    struct Case {
        int full_screen, vsync, mode, pacing;
    } cases[] = {
        {MB_ANSWER_NO, MB_ANSWER_NO, 2, 1},
        {MB_ANSWER_YES, MB_ANSWER_YES, 0, 0},
        {MB_ANSWER_NO, MB_ANSWER_YES, 2, 0},
    };
    // Three answers are queued in order: yes to the first question, then full screen, then vsync.
    // Full screen yes gives mode 0 and no gives mode 2; vsync yes gives pacing 0 and no gives
    // pacing 1.
    for (const Case& c : cases) {
        std::remove("tolvarn.sav");
        HeadlessClearAnswers();
        HeadlessQueueAnswer(MB_ANSWER_YES);
        HeadlessQueueAnswer(c.full_screen);
        HeadlessQueueAnswer(c.vsync);
        // The first start writes a new file, so the load reports 4096.
        ASSERT_EQ(config_load(), 4096);
        EXPECT_EQ(HeadlessMessageBoxCount(), 3);
        EXPECT_EQ(config_get(CFG_SCREEN_MODE), c.mode);
        EXPECT_EQ(config_get(CFG_FRAME_PACING), c.pacing);
        EXPECT_EQ(config_get(CFG_WINDOW_SIZE), 1);
        EXPECT_EQ(config_get(CFG_MUSIC_VOLUME), 95);
        EXPECT_EQ(config_get(5), 16);
        EXPECT_EQ(config_get(11), 0x40000000);
        EXPECT_NE(config_get(CFG_INSTALL_NUMBER), 0);
    }
    // The next start reads the file and asks nothing.
    int install = config_get(CFG_INSTALL_NUMBER);
    // The record is reset to the defaults, so these values can only come from the file the last
    // case wrote.
    config_defaults();
    HeadlessClearAnswers();
    ASSERT_EQ(config_load(), 4096);
    EXPECT_EQ(HeadlessMessageBoxCount(), 0);
    EXPECT_EQ(config_get(CFG_INSTALL_NUMBER), install);
    EXPECT_EQ(config_get(CFG_SCREEN_MODE), 2);
}

TEST_F(ConfigTest, ReadOnlyFileIsMadeWritableAndUnwritableSaveFails) {
    config_defaults();
    ASSERT_EQ(config_save(), 4096);
    chmod("tolvarn.sav", 0444);
    config_set(21, 3);
    // Saving over a read-only file still writes all 4096 bytes, and the new value reads back.
    EXPECT_EQ(config_save(), 4096);
    config_defaults();
    ASSERT_TRUE(config_read_file("tolvarn.sav"));
    EXPECT_EQ(config_get(21), 3);
    // A directory in the way of the file cannot be written: reported as -1.
    std::remove("tolvarn.sav");
    mkdir("tolvarn.sav", 0755);
    EXPECT_EQ(config_save(), -1);
    rmdir("tolvarn.sav");
}

TEST_F(ConfigTest, BackupsAreNamedByDateAndTheTwoOldestArePruned) {
    // Eleven backups dated from 4 January back to 25 December, plus one for 24 December.
    mkdir("userdata", 0755);
    // Backups for the eleven days before 5 January 2008, across the year end.
    const int previous[11] = {80104, 80103, 80102, 80101, 71231, 71230,
                              71229, 71228, 71227, 71226, 71225};
    for (int d : previous) write_bytes(backup_path(d).c_str(), 4096, 1);
    write_bytes(backup_path(71224).c_str(), 4096, 1);  // older than the probed dates
    DateTime date{2008, 1, 5, 12, 0, 0};
    HeadlessSetDate(&date);
    config_defaults();
    // After today's backup is written, ten backups remain among the probed days, so the two oldest
    // of those go; 24 December lies outside the probed days and stays.
    config_backup();
    EXPECT_TRUE(exists(backup_path(80105)));
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(exists(backup_path(previous[i]))) << previous[i];
    EXPECT_FALSE(exists(backup_path(71226)));
    EXPECT_FALSE(exists(backup_path(71225)));
    EXPECT_TRUE(exists(backup_path(71224)));

    // Today's backup keeps what the first start of the day wrote.
    config_set(21, 1);
    // A second backup on the same day leaves the file as it is, so value 21 keeps its default of
    // 2.
    config_backup();
    config_set(21, 3);
    config_backup();
    ASSERT_TRUE(config_read_file("userdata/config_backup080105.sav"));
    EXPECT_EQ(config_get(21), 2);  // the defaults, as first written
}

TEST_F(ConfigTest, MissingUserdataMakesBackupsFailSilently) {
    DateTime date{2007, 8, 31, 0, 0, 0};
    HeadlessSetDate(&date);
    config_defaults();
    // With no userdata directory, config_backup writes no file.
    config_backup();
    EXPECT_FALSE(exists(backup_path(70831)));
}
