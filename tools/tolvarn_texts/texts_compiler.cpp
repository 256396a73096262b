/** @file texts_compiler.cpp
 * The message-text compiler: source parsing, UTF-8 to code page 932 one
 * character at a time, the checks that keep every text shown as written,
 * and the scrambled output.
 */
#include "texts_compiler.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "stage/scramble.h"

namespace texts_compiler {

namespace {

// A source line that begins with these three characters opens a text; sizeof kMarker - 1 is 3, the
// marker's length without its closing null, which is also where the marker's number starts.
constexpr char kMarker[] = "===";

// One kept source line, with trailing blanks already stripped, and its line number so that
// messages can point back into the file.
struct SourceLine {
    int number;  ///< 1-based line of the source file
    std::string text;
};

// One text between markers: number is its marker's number, which parse requires to equal its
// index, and marker_line is where size messages point, since the text may have no lines.
struct Text {
    int number = -1;
    int marker_line = 0;
    std::vector<SourceLine> lines;
};

/// A UTF-8 to CP932 converter for single characters.
class Encoder {
public:
    // iconv_open returns (iconv_t)-1 on failure; ok() tests for that, and compile_source stops
    // before any conversion when it is false.
    Encoder() : cd_(iconv_open("CP932", "UTF-8")) {}
    ~Encoder() {
        if (ok()) iconv_close(cd_);
    }
    // Copying is deleted because two copies would close the same descriptor twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    bool ok() const { return cd_ != (iconv_t)-1; }
    /// The CP932 bytes of one UTF-8 character; false when it has none.
    bool encode(const std::string& utf8, std::string& out) {
        // Eight bytes is room for any single character's CP932 form; a result that did not fit
        // would make iconv return -1, and encode would refuse the character.
        char buffer[8];
        char* src = const_cast<char*>(utf8.data());
        size_t src_left = utf8.size();
        char* dst = buffer;
        size_t dst_left = sizeof buffer;
        // Resets the conversion state, so each character starts from the initial state whatever
        // the previous call left behind.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        const size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
        // The whole character must be consumed: a partial conversion counts as a failure, never as
        // a shorter result.
        if (r == (size_t)-1 || src_left != 0) return false;
        // glibc may map a character with no CP932 form to another one
        // ("irreversible" conversions); those count as missing too.
        if (r != 0) return false;
        out.assign(buffer, static_cast<size_t>(dst - buffer));
        return !out.empty();
    }

private:
    iconv_t cd_;
};

/// Length of the UTF-8 sequence starting at s[i]; 0 when it is malformed.
size_t utf8_length(const std::string& s, size_t i, uint32_t& code) {
    // Bytes are read as uint8_t because char may be signed, which would break the comparisons
    // against 0x80 and the masks below.
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b = byte(i);
    size_t n;
    // The lead byte sets the length. For example, "é" is C3 A9: C3 & E0 is C0, so n is 2 and code
    // starts as 3, and the loop gives 3 << 6 | 0x29 = 0xE9.
    if (b < 0x80) {
        code = b;
        return 1;
    } else if ((b & 0xe0) == 0xc0) {
        n = 2;
        code = b & 0x1f;
    } else if ((b & 0xf0) == 0xe0) {
        n = 3;
        code = b & 0x0f;
    } else if ((b & 0xf8) == 0xf0) {
        n = 4;
        code = b & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string counts as malformed.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        code = code << 6 | (byte(i + k) & 0x3f);
    }
    // Indexed by length, this rejects overlong forms: C0 80 decodes to 0, below 0x80. The test
    // also rejects values above U+10FFFF and the surrogates D800..DFFF.
    static const uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[n] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return n;
}

std::string where(const std::string& name, int source_line, int text) {
    std::ostringstream s;
    s << name << ":" << source_line << ": text " << text;
    return s.str();
}

std::string where(const std::string& name, const SourceLine& line, int text, int text_line) {
    std::ostringstream s;
    s << where(name, line.number, text) << ", line " << text_line;
    return s.str();
}

// For example, code 0xE9 gives U+00E9 "é"; %04X pads to at least four hex digits.
std::string code_point_name(uint32_t code, const std::string& utf8) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "U+%04X", code);
    return std::string(buffer) + " \"" + utf8 + "\"";
}

// Dropping a trailing '\r' lets CRLF sources parse the same as LF ones, and trailing blanks never
// reach the output.
void strip_trailing_space(std::string& s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
}

bool parse(const std::string& source, const std::string& name, std::vector<Text>& texts, std::string& message) {
    std::istringstream in(source);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        strip_trailing_space(raw);
        // '#' lines are skipped before the marker test and anywhere in the file, so no shown line
        // can begin with '#'.
        if (!raw.empty() && raw[0] == '#') continue;
        if (raw.compare(0, sizeof kMarker - 1, kMarker) == 0) {
            const int expected = static_cast<int>(texts.size());
            std::istringstream marker(raw.substr(sizeof kMarker - 1));
            int n = -1;
            // Markers must count up from 0 in order: after "=== 0" only "=== 1" is accepted, so a
            // repeated, skipped or out-of-range number fails here.
            if (!(marker >> n) || n != expected || n >= kTexts) {
                message = name + ":" + std::to_string(number) + ": marker \"" + raw + "\": " +
                          (expected >= kTexts ? std::string("there are only 96 texts, 0..95")
                                              : "expected \"" + std::string(kMarker) + " " +
                                                    std::to_string(expected) + "\"");
                return false;
            }
            Text t;
            t.number = n;
            t.marker_line = number;
            texts.push_back(t);
            continue;
        }
        // Blank lines before the first marker are ignored; any other line there is an error.
        if (texts.empty()) {
            if (raw.empty()) continue;
            message = name + ":" + std::to_string(number) + ": text before the first marker \"" + kMarker + " 0\"";
            return false;
        }
        texts.back().lines.push_back({number, raw});
    }
    if (texts.size() != static_cast<size_t>(kTexts)) {
        message = name + ": " + std::to_string(texts.size()) + " texts; all 96 markers \"" + kMarker +
                  " 0\" .. \"" + kMarker + " 95\" are needed";
        return false;
    }
    // Trailing empty lines are dropped so they neither count against the line limit nor add "@n";
    // empty lines inside a text stay.
    for (Text& t : texts)
        while (!t.lines.empty() && t.lines.back().text.empty()) t.lines.pop_back();
    return true;
}

/// One shown line in CP932 with its escapes; false with a message on a
/// character that cannot be shown as written.
bool encode_line(Encoder& encoder, const std::string& name, const SourceLine& line, int text, int text_line,
                 std::string& out, int& columns, std::string& message) {
    const std::string& s = line.text;
    // Columns are counted in CP932 bytes, so a full-width character counts two, and the escaping
    // "@" added below is not counted.
    columns = 0;
    bool pending_at = false;  // the last byte written was a two-byte character's "@"
    std::string pending_char;
    for (size_t i = 0; i < s.size();) {
        uint32_t code = 0;
        const size_t n = utf8_length(s, i, code);
        // This is built before i advances, so the column reported is where the rejected character
        // starts.
        const std::string here = where(name, line, text, text_line) + ", column " + std::to_string(columns + 1);
        if (n == 0) {
            message = here + ": bytes that are not UTF-8";
            return false;
        }
        const std::string utf8 = s.substr(i, n);
        i += n;
        // Tabs are refused here as well, since only trailing ones were stripped.
        if (code < 0x20 || code == 0x7f) {
            message = here + ": control character " + code_point_name(code, "") + " in a text";
            return false;
        }
        if (code == '@') {
            message = here + ": \"@\" marks the text file's line and text ends and cannot appear in a text";
            return false;
        }
        std::string bytes;
        if (!encoder.encode(utf8, bytes)) {
            message = here + ": " + code_point_name(code, utf8) + " has no code page 932 form";
            return false;
        }
        if (pending_at && bytes[0] == 'e') {
            message = here + ": " + pending_char + " ends in the byte \"@\" and the \"e\" after it would end the "
                      "text there; put another character between them";
            return false;
        }
        // The check above applies only to the character directly after one whose second byte is
        // "@".
        pending_at = false;
        // A CP932 trail byte can be 0x40, the "@" byte.
        if (bytes.size() == 2 && bytes[1] == '@') {
            // The layout copies the two bytes after an "@" as they are, so
            // the character's "@" is not read as markup.
            out += '@';
            pending_at = true;
            pending_char = code_point_name(code, utf8);
        }
        out += bytes;
        columns += static_cast<int>(bytes.size());
    }
    return true;
}

}  // namespace

bool compile_source(const std::string& source, const std::string& name, std::vector<uint8_t>& plain,
                    std::string& message) {
    plain.clear();
    Encoder encoder;
    if (!encoder.ok()) {
        message = "this system's iconv has no CP932 converter";
        return false;
    }
    std::vector<Text> texts;
    if (!parse(source, name, texts, message)) return false;
    std::string file;
    for (const Text& t : texts) {
        const bool hint = t.number < kHintTexts;
        const int max_lines = hint ? kHintLines : kMaxLines;
        // The message points at lines[max_lines], the first line past the limit: with a limit of 3
        // and 5 lines, it names the fourth.
        if (static_cast<int>(t.lines.size()) > max_lines) {
            message = where(name, t.lines[static_cast<size_t>(max_lines)].number, t.number) + ": " +
                      std::to_string(t.lines.size()) + " lines; at most " + std::to_string(max_lines) +
                      (hint ? " fit the hint window" : " are shown");
            return false;
        }
        std::string text;
        for (size_t k = 0; k < t.lines.size(); ++k) {
            const int text_line = static_cast<int>(k) + 1;
            std::string encoded;
            int columns = 0;
            if (!encode_line(encoder, name, t.lines[k], t.number, text_line, encoded, columns, message))
                return false;
            const int max_columns = hint ? kHintColumns : kMaxLineBytes;
            if (columns > max_columns) {
                message = where(name, t.lines[k], t.number, text_line) + ": " + std::to_string(columns) +
                          " columns; at most " + std::to_string(max_columns) +
                          (hint ? " fit the hint window (a full-width character takes two)" : " are shown");
                return false;
            }
            // Every shown line is closed: the layout counts closed lines only.
            text += encoded + "@n";
        }
        // For example, lines "AB" and "C" compile to "AB@nC@n@e"; the size limit below counts
        // these markers and the escapes.
        text += "@e";
        if (text.size() > static_cast<size_t>(kMaxTextBytes)) {
            message = where(name, t.marker_line, t.number) + ": " + std::to_string(text.size()) +
                      " bytes compiled; at most " + std::to_string(kMaxTextBytes) + " fit a text";
            return false;
        }
        file += text;
    }
    if (file.size() > static_cast<size_t>(kMaxFileBytes)) {
        message = name + ": " + std::to_string(file.size()) + " bytes compiled; at most " +
                  std::to_string(kMaxFileBytes) + " fit the text file";
        return false;
    }
    // plain is filled only on success, and it was cleared at the start, so on any failure the
    // caller sees it empty.
    plain.assign(file.begin(), file.end());
    return true;
}

int compile_file(const std::string& source_path, const std::string& output_path, std::string& message) {
    // An old output is removed first, so a failed run never leaves a stale file that looks
    // current.
    std::remove(output_path.c_str());
    std::ifstream in(source_path, std::ios::binary);
    if (!in) {
        message = source_path + ": cannot read";
        return 1;
    }
    std::ostringstream source;
    source << in.rdbuf();
    std::vector<uint8_t> bytes;
    if (!compile_source(source.str(), source_path, bytes, message)) return 1;
    // The whole compiled file is scrambled in place with the fixed kSeed before writing.
    scramble_bytes(bytes.data(), bytes.size(), kSeed);
    // Written under a temporary name and renamed, so a failed write never
    // leaves a partial file under the real name.
    const std::string temporary = output_path + ".part";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered data reaches the file at fclose, so a failing fclose also counts as a failed write.
    if (f && std::fclose(f) != 0) ok = false;
    // On any failure the temporary file is removed and 1 is returned; main passes this result on
    // as the exit status, and uses 2 for a usage error.
    if (!ok || std::rename(temporary.c_str(), output_path.c_str()) != 0) {
        std::remove(temporary.c_str());
        message = output_path + ": cannot write";
        return 1;
    }
    return 0;
}

}  // namespace texts_compiler
