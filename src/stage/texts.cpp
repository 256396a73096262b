/** @file texts.cpp
 * The message-text store: the file as read (scrambled), its index of text
 * starts, and the layout of one text into the message line buffer.
 */
#include "stage/texts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "media/datafile.h"
#include "media/hostfile.h"
#include "stage/scramble.h"
#include "world/data_report.h"
#include "world/screen.h"

char g_message_lines[kMessageLineCount][kMessageLineBytes];

namespace {

struct TextStore {
    uint8_t bytes[kTextFileMax];       ///< the file's content, scrambled
    int size;                          ///< bytes read
    int offsets[kTextCount + 1];       ///< start of each text, then the end
};
TextStore g_texts;

// Markup bytes: "@e" ends the text, "@n" a line, "@w" a line and the text
// shown; "@" before any other byte b copies b and the byte after it as they
// are (a two-byte character whose second byte is "@" is written that way).
constexpr char kMark = '@';
constexpr char kEnd = 'e';
constexpr char kNewLine = 'n';
constexpr char kLastLine = 'w';

}  // namespace

int texts_load_bytes(const uint8_t* data, size_t size) {
    std::memset(&g_texts, 0, sizeof g_texts);
    if (!data) size = 0;
    if (size > static_cast<size_t>(kTextFileMax)) size = kTextFileMax;
    if (size) std::memcpy(g_texts.bytes, data, size);
    g_texts.size = static_cast<int>(size);
    uint8_t* b = g_texts.bytes;
    scramble_bytes(b, size, kTextSeed);
    // Each text runs to the first "@" followed by "e", escapes or not: the
    // text compiler keeps such a pair out of every text's content.
    int pos = 0, whole = 0;
    for (int n = 0; n < kTextCount; ++n) {
        g_texts.offsets[n] = pos;
        while (pos < g_texts.size && !(b[pos] == kMark && pos + 1 < g_texts.size && b[pos + 1] == kEnd)) ++pos;
        if (pos + 2 <= g_texts.size) ++whole;
        pos = pos + 2 <= g_texts.size ? pos + 2 : g_texts.size;
    }
    g_texts.offsets[kTextCount] = pos;
    scramble_bytes(b, size, kTextSeed);
    return whole;
}

void texts_load() {
    static const char kPath[] = "dat\\tolv1.dat";
    static uint8_t buffer[kTextFileMax];
    size_t size = 0;
    bool longer = false;
    FILE* f = HostFileOpen(kPath, "rb");
    const bool opened = f != nullptr;
    if (!f) {
        report_data_fault(kPath, errno == ENOENT || errno == ENOTDIR ? DATA_FAULT_NOT_FOUND : DATA_FAULT_UNREADABLE);
    } else {
        size = std::fread(buffer, 1, sizeof buffer, f);
        longer = std::fgetc(f) != EOF;
        std::fclose(f);
    }
    const int whole = texts_load_bytes(buffer, size);
    char what[96];
    if (opened && size == 0) {
        report_data_fault(kPath, DATA_FAULT_EMPTY);
    } else if (longer) {
        std::snprintf(what, sizeof what, "bad text file (longer than %d bytes)", kTextFileMax);
        report_data_problem(kPath, what);
    } else if (opened && whole < kTextCount) {
        std::snprintf(what, sizeof what, "bad text file (%d of its %d texts end as they must)", whole, kTextCount);
        report_data_problem(kPath, what);
    }
    load_progress();
}

int text_offset(int n) {
    if (n < 0 || n > kTextCount) return 0;
    return g_texts.offsets[n];
}

int text_get(int n, char out[kTextMax]) {
    std::memset(out, 0, kTextMax);
    if (n < 0 || n >= kTextCount) return 0;
    const int start = g_texts.offsets[n];
    int length = g_texts.offsets[n + 1] - start;
    if (length > kTextMax) length = kTextMax;
    std::memcpy(out, g_texts.bytes + start, static_cast<size_t>(length));
    // The key stream depends only on the byte's place in the file.
    scramble_bytes(reinterpret_cast<uint8_t*>(out), static_cast<size_t>(length), kTextSeed,
                   static_cast<uint32_t>(start));
    return length;
}

int text_layout(int n, int skip) {
    char text[kTextMax];
    const int length = text_get(n, text);
    std::memset(g_message_lines, 0, sizeof g_message_lines);
    int i = 0;
    for (int skipped = 0; skipped < skip && i < length; ++i) {
        if (text[i] == kMark && i + 1 < length && (text[i + 1] == kNewLine || text[i + 1] == kLastLine)) {
            ++skipped;
            ++i;
        }
    }
    int line = 0, column = 0;
    // A line longer than the buffer keeps its first kMessageLineBytes - 1
    // bytes; the rest of it is dropped.
    auto put = [&](char c) {
        if (column < kMessageLineBytes - 1) g_message_lines[line][column++] = c;
    };
    while (i < length && line < kMessageLineCount) {
        const char c = text[i];
        if (c == kMark) {
            if (i + 1 >= length) break;
            const char m = text[i + 1];
            if (m == kEnd) break;
            if (m == kNewLine || m == kLastLine) {
                ++line;
                column = 0;
                i += 2;
                if (m == kLastLine) break;
                continue;
            }
            put(m);
            if (i + 2 < length) put(text[i + 2]);
            i += 3;
            continue;
        }
        if (c == '\r' && i + 1 < length && text[i + 1] == '\n') {
            i += 2;
            continue;
        }
        put(c);
        ++i;
    }
    return line;
}
