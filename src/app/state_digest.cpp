/** @file state_digest.cpp
 * The digests of the headless runner: the state digest (the configuration
 * record, the object table, the timed commands, the input record and the
 * map store, in that order) and the frame digest.
 */
#include "app/state_digest.h"

#include <cstddef>

#include "io/record.h"
#include "stage/map.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/scheduler.h"

namespace {

struct Digest {
    uint64_t h = 1469598103934665603ull;
    void add(uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            h ^= (word >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    void add_words(const void* data, size_t bytes) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i + 4 <= bytes; i += 4)
            add(uint32_t(p[i]) | uint32_t(p[i + 1]) << 8 | uint32_t(p[i + 2]) << 16 |
                uint32_t(p[i + 3]) << 24);
    }
};

}  // namespace

uint64_t state_digest() {
    Digest d;
    for (int n = 0; n < kConfigCount; ++n) d.add(config_raw_word(n));
    d.add_words(g_prop_table, sizeof g_prop_table);
    d.add_words(g_commands, sizeof g_commands);
    for (int i = 0; i < kRecordWords; ++i) d.add(static_cast<uint32_t>(record_word(i)));
    d.add(static_cast<uint32_t>(record_frame_index()));
    d.add_words(g_map_store, sizeof g_map_store);
    d.add(static_cast<uint32_t>(map_current()));
    return d.h;
}

uint64_t frame_digest(const uint32_t* pixels, int width, int height, int pitch) {
    Digest d;
    d.add(static_cast<uint32_t>(width));
    d.add(static_cast<uint32_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) d.add(pixels[static_cast<size_t>(y) * pitch + x]);
    return d.h;
}

int system_property_value(int n) { return sys_get(n); }
