/** @file config.cpp
 * Configuration record, file, daily backups and the first-start questions.
 */
#include "world/config.h"

#include <cstdio>
#include <initializer_list>

#include "media/hostfile.h"
#include "media/window.h"

namespace {

constexpr const char* kConfigPath = "tolvarn.sav";
constexpr const char* kConfigTempPath = "tolvarn.sav.new";

// Each word holds its value XORed with config_mask(n), so every read and write outside the file
// code goes through config_get and config_set. A word never set is zero here and reads back as
// config_mask(n), not 0.
uint32_t g_config[kConfigCount];  // masked words

const char kTitleCaption[] = "\x83\x67\x83\x8b\x83\x94\x83\x40\x81\x5b\x83\x93";  // トルヴァーン
const char kAskInitialise[] =
    "\x83\x52\x83\x93\x83\x74\x83\x42\x83\x4f\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82"
    "\xb9\x82\xf1\n\x8f\x89\x8a\xfa\x89\xbb\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";  // コンフィグが見つかりません\n初期化しますか？
const char kAskFullScreen[] =
    "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x82\xc5\x8b\x4e\x93\xae\x82\xb5\x82"
    "\xdc\x82\xb7\x82\xa9\x81\x48";  // フルスクリーンで起動しますか？
const char kAskVSync[] =
    "\x90\x82\x92\xbc\x93\xaf\x8a\xfa\x82\xf0\x82\xc6\x82\xe8\x82\xdc\x82\xb7\x82\xa9\x81\x48";  // 垂直同期をとりますか？

// Default mask of configuration values 5..13.
const int kDefaultButtons[] = {
    16,           // 5 SHOT: Z, button 1
    32,           // 6 SUBACTION: X, button 2
    64,           // 7 DIRECTION: C, button 3
    4096,         // 8 MENU: Escape, button 9
    kUnassigned,  // 9 SNAPSHOT
    kUnassigned,  // 10
    kUnassigned,  // 11 menu confirm
    kUnassigned,  // 12
    kUnassigned,  // 13
};
static_assert(sizeof kDefaultButtons / sizeof kDefaultButtons[0] == kButtonValueCount);

// Little-endian byte order keeps the file layout the same on any host.
void put_le32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint32_t get_le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The clock reading used as a scramble seed. A reading of 2^31 or more
// would be a negative word 29, and 0 would mean "stored plain": both would
// make the file unreadable, so the seed is kept in 1..0x7fffffff.
uint32_t scramble_seed() {
    uint32_t s = MillisecondClock() & 0x7fffffffu;
    return s == 0 ? 1 : s;
}

// Reseeds the generator and draws exactly one number per word, in word order, including word 29
// whose draw is discarded. config_read_bytes draws in the same way, so the two sequences line up
// word for word. The words written are the masked ones, so reading back restores masked words.
void scramble_into(unsigned char* out, uint32_t seed) {
    SeedRandom(seed);
    for (int n = 0; n < kConfigCount; ++n) {
        uint32_t r = static_cast<uint32_t>(RandomUpTo(0x0fffffff));
        put_le32(out + 4 * n, n == CFG_SCRAMBLE_SEED ? seed : (g_config[n] ^ r));
    }
}

bool file_exists(const char* game_path) {
    FILE* f = HostFileOpen(game_path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Packs the two-digit year, month and day as YYMMDD, zero-padded to six digits by %06d.
void backup_name(char* out, size_t size, int year, int month, int day) {
    std::snprintf(out, size, "userdata\\config_backup%06d.sav",
                  (year % 100) * 10000 + month * 100 + day);
}

// Both questions are asked before config_defaults runs, and the answers are applied after it, so
// they override the defaults. Only a No answer picks windowed mode or timer pacing; any other
// answer leaves full screen and vertical blank.
void ask_initial_settings() {
    int full_screen = ShowMessageBox(kAskFullScreen, kTitleCaption, MB_BUTTONS_YES_NO);
    int vsync = ShowMessageBox(kAskVSync, kTitleCaption, MB_BUTTONS_YES_NO);
    config_defaults();
    config_set(CFG_SCREEN_MODE, full_screen == MB_ANSWER_NO ? 2 : 0);
    config_set(CFG_FRAME_PACING, vsync == MB_ANSWER_NO ? 1 : 0);
}

}  // namespace

// For example, n = 0 gives 13245, and n = 1 gives 1103528490. Arithmetic is unsigned, so the
// product wraps instead of overflowing.
uint32_t config_mask(int n) {
    return (static_cast<uint32_t>(n) * 1103515245u + 13245u) & 0x7fffffffu;
}

// An index outside 0..1023 reads as 0, and config_set then stores nothing but still returns the
// value.
int config_get(int n) {
    if (n < 0 || n >= kConfigCount) return 0;
    return static_cast<int>(g_config[n] ^ config_mask(n));
}

int config_set(int n, int value) {
    if (n < 0 || n >= kConfigCount) return value;
    g_config[n] = static_cast<uint32_t>(value) ^ config_mask(n);
    return value;
}

// The sum is formed in unsigned arithmetic so that it wraps rather than overflowing a signed int.
void config_add(int n, int d) {
    config_set(n, static_cast<int>(static_cast<uint32_t>(config_get(n)) + static_cast<uint32_t>(d)));
}

uint32_t config_raw_word(int n) { return (n >= 0 && n < kConfigCount) ? g_config[n] : 0; }

void restore_default_buttons() {
    for (int i = 0; i < kButtonValueCount; ++i) config_set(CFG_BUTTON_FIRST + i, kDefaultButtons[i]);
}

// The record version is written here, so a freshly defaulted record is not taken as missing on the
// next load.
void config_defaults() {
    for (int n = 0; n < kConfigCount; ++n) config_set(n, 0);
    config_set(1, 4097);
    config_set(2, 2);
    restore_default_buttons();
    config_set(CFG_WINDOW_SIZE, 1);
    config_set(CFG_DRAW_RATE, 0);
    config_set(CFG_FRAME_PACING, 1);
    config_set(CFG_COLOUR_DEPTH, 0);
    config_set(CFG_FOG_LEVEL, 2);
    config_set(CFG_TUTORIAL_OFF, 0);
    config_set(22, 95);
    config_set(CFG_MUSIC_VOLUME, 95);
    config_set(CFG_SE_VOLUME, 90);
    config_set(CFG_RECORD_VERSION, kConfigVersion);
    config_set(25, 2);
    for (int n = 512; n < kConfigCount; ++n) config_set(n, 0);
}

// One byte more than a record is requested, so a longer file yields a size mismatch and is
// rejected rather than silently cut.
bool config_read_file(const char* game_path) {
    FILE* f = HostFileOpen(game_path, "rb");
    if (!f) return false;
    unsigned char data[kConfigFileBytes + 1];
    size_t got = std::fread(data, 1, sizeof data, f);
    std::fclose(f);
    return config_read_bytes(data, got);
}

// A wrong size returns before any word is touched. A seed of zero or below means the words are
// kept exactly as stored. Otherwise the same draw sequence is XORed off and word 29 is cleared.
bool config_read_bytes(const unsigned char* data, size_t size) {
    if (size != static_cast<size_t>(kConfigFileBytes)) return false;
    for (int n = 0; n < kConfigCount; ++n) g_config[n] = get_le32(data + 4 * n);
    int32_t seed = static_cast<int32_t>(g_config[CFG_SCRAMBLE_SEED]);
    if (seed > 0) {
        SeedRandom(static_cast<uint32_t>(seed));
        for (int n = 0; n < kConfigCount; ++n)
            g_config[n] ^= static_cast<uint32_t>(RandomUpTo(0x0fffffff));
        g_config[CFG_SCRAMBLE_SEED] = 0;
    }
    return true;
}

// Returns -1 if the file cannot be opened, the write is short, or fclose reports an error, which
// can also reveal a failed flush of buffered data.
int config_write_file(const char* game_path, uint32_t seed) {
    unsigned char data[kConfigFileBytes];
    scramble_into(data, seed);
    FILE* f = HostFileOpen(game_path, "wb");
    if (!f) return -1;
    bool ok = std::fwrite(data, 1, sizeof data, f) == sizeof data;
    if (std::fclose(f) != 0) ok = false;
    return ok ? kConfigFileBytes : -1;
}

int config_save() {
    // Written beside the old file and renamed over it, so a failed write
    // never leaves the player without a configuration.
    HostFileMakeWritable(kConfigPath);
    if (config_write_file(kConfigTempPath, scramble_seed()) != kConfigFileBytes) {
        HostFileRemove(kConfigTempPath);
        return -1;
    }
    if (std::rename(kConfigTempPath, kConfigPath) != 0) {
        HostFileRemove(kConfigTempPath);
        return -1;
    }
    return kConfigFileBytes;
}

// Only the first run of a day writes a backup, because the name depends on the date alone.
void config_backup() {
    DateTime now{};
    LocalDateTime(&now);
    char name[64];
    backup_name(name, sizeof name, now.year, now.month, now.day);
    // Today's backup keeps the record as it was at the first start of the
    // day.
    if (!file_exists(name)) config_write_file(name, scramble_seed());

    int year = now.year, month = now.month, day = now.day;
    int found = 0;
    // Steps back over the previous 11 days, treating every month as 31 days long; impossible dates
    // are merely probed and not found. The 10th and 11th backups found are deleted, so at most
    // nine remain in that window. Files older than that are never looked at.
    for (int i = 0; i < 11; ++i) {
        if (--day < 1) {
            day = 31;
            if (--month < 1) {
                month = 12;
                --year;
            }
        }
        backup_name(name, sizeof name, year, month, day);
        if (!file_exists(name)) continue;
        ++found;
        if (found == 10 || found == 11) HostFileRemove(name);
    }
}

// Any answer other than Yes posts a quit and returns -1 without saving. After the record is loaded
// or created, the version is raised to the current one, and the install number is chosen only
// while it is still 0. The record is then saved before the backup is written, so today's backup
// holds this record.
int config_load() {
    bool missing = !config_read_file(kConfigPath) || config_get(CFG_RECORD_VERSION) < kConfigVersion;
    if (missing) {
        int answer = ShowMessageBox(kAskInitialise, kTitleCaption, MB_BUTTONS_YES_NO_CANCEL);
        if (answer != MB_ANSWER_YES) {
            PostQuit();
            return -1;
        }
        ask_initial_settings();
    }
    config_set(CFG_RECORD_VERSION, kConfigVersion);
    if (config_get(CFG_INSTALL_NUMBER) == 0)
        config_set(CFG_INSTALL_NUMBER, RandomUpTo(0x3fffffff));
    config_save();
    config_backup();
    return kConfigFileBytes;
}
