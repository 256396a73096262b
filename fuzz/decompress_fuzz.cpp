/** @file decompress_fuzz.cpp
 * Fuzz target for the decoder of packed archive members: any bytes are
 * decoded into a buffer of the size their header claims (bounded), and the
 * same bytes packed and decoded again must come back unchanged.
 */
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "archive/archive_writer.h"
#include "media/archive_format.h"

namespace {
constexpr uint32_t kMaxDecoded = 1u << 22;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t decoded = 0, packed = 0;
    if (ReadPackHeader(data, size, &decoded, &packed) && decoded <= kMaxDecoded) {
        // Exactly the claimed size, so that any write past it is caught;
        // left unfilled, since the decoder must write before it reads.
        std::unique_ptr<uint8_t[]> out(new uint8_t[decoded ? decoded : 1]);
        int64_t n = UnpackArchiveData(data, size, out.get(), decoded);
        if (n != -1 && n != int64_t{decoded}) abort();
    }
    std::vector<uint8_t> again = PackArchiveData(data, size);
    std::vector<uint8_t> back(size);
    if (UnpackArchiveData(again.data(), again.size(), back.data(), back.size()) != int64_t(size)) abort();
    if (size && std::memcmp(back.data(), data, size) != 0) abort();
    return 0;
}
