/** @file stage_writer.cpp
 * Writing a compiled stage as the game's scrambled stage file, and the build
 * from a source file to a stage file.
 */
#include "stage_source.h"

#include <cstdio>

#include "stage/map.h"
#include "stage/scramble.h"
#include "stage/stage_file.h"

namespace {

// Seeds tried before giving up; a clash needs a stored word to equal the
// terminator exactly, so the first seed or two almost always serve.
constexpr uint32_t kSeedTries = 4096;

void put(std::vector<uint8_t>& out, uint32_t w) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(w >> (8 * k)));
}

// The file for one seed; false when a scrambled word equals the
// terminator, which the loader would take for the end of its section.
bool encode_with_seed(const StageImage& image, uint32_t seed, std::vector<uint8_t>& out) {
    static const std::vector<int32_t> kEmptyMap(kMapHeaderWords, 0);
    out.clear();
    for (int n = 0; n < kStageHeaderWords; ++n)
        put(out, n == kStageSeed ? seed : static_cast<uint32_t>(image.header[n]));
    StageScramble keys(seed);
    for (const std::vector<int32_t>& slot : image.slots) {
        for (int32_t w : slot.empty() ? kEmptyMap : slot) {
            uint32_t stored = static_cast<uint32_t>(w) ^ keys.next_key();
            if (stored == kSectionTerminator) return false;
            put(out, stored);
        }
        put(out, kSectionTerminator);
    }
    return true;
}

}  // namespace

bool encode_stage_file(StageImage& image, std::vector<uint8_t>& out, std::string& error) {
    size_t words = kStageHeaderWords;
    for (const std::vector<int32_t>& slot : image.slots) words += (slot.empty() ? kMapHeaderWords : slot.size()) + 1;
    if (words * 4 > static_cast<size_t>(kStageFileMaxBytes)) {
        error = "the stage file would hold " + std::to_string(words * 4) + " bytes, more than the " +
                std::to_string(kStageFileMaxBytes) + " the game reads; make the maps smaller";
        return false;
    }
    uint32_t first = static_cast<uint32_t>(image.header[kStageSeed]);
    for (uint32_t t = 0; t < kSeedTries; ++t) {
        uint32_t seed = (first + t) & 0x7fffffffu;
        if (encode_with_seed(image, seed, out)) {
            image.header[kStageSeed] = static_cast<int32_t>(seed);
            return true;
        }
    }
    error = "no seed from " + std::to_string(first) + " keeps every stored word apart from the terminator";
    return false;
}

namespace {

bool read_text(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buffer[4096];
    out.clear();
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Writes beside the output and renames, so a failed write leaves no file.
bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temp = path + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

}  // namespace

bool build_stage_file(const std::string& source_path, const std::string& output_path, std::string& error) {
    std::remove(output_path.c_str());
    std::string text;
    if (!read_text(source_path, text)) {
        error = "cannot read " + source_path;
        return false;
    }
    StageImage image;
    std::vector<uint8_t> bytes;
    if (!compile_stage_source(text, source_path, image, error) || !encode_stage_file(image, bytes, error))
        return false;
    if (!write_bytes(output_path, bytes)) {
        error = "cannot write " + output_path;
        return false;
    }
    return true;
}
