/** @file state_digest.cpp
 * The state digest of the headless runner.
 */
#include "app/state_digest.h"

#include "app/config.h"

namespace {

struct Digest {
    uint64_t h = 1469598103934665603ull;
    void add(uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            h ^= (word >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
};

}  // namespace

uint64_t state_digest() {
    Digest d;
    for (int n = 0; n < kConfigCount; ++n) d.add(config_raw_word(n));
    return d.h;
}

int system_property_value(int) { return 0; }
