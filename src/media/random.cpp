/** @file random.cpp
 * The media layer's random source: MT19937 with the 1998 reference seeding.
 * The input record reseeds it at every new game and stage, and the
 * configuration file is unscrambled with it, so the sequence is exact.
 */
#include "media/media_local.h"

namespace {

constexpr int kN = 624;
constexpr int kM = 397;
constexpr uint32_t kMatrixA = 0x9908b0dfu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7fffffffu;

void seed_state(uint32_t seed) {
    uint32_t* mt = g_media.mt;
    for (int i = 0; i < kN; ++i) {
        mt[i] = seed & 0xffff0000u;
        seed = 69069u * seed + 1u;
        mt[i] |= (seed & 0xffff0000u) >> 16;
        seed = 69069u * seed + 1u;
    }
    g_media.mti = kN;
}

uint32_t next_word() {
    uint32_t* mt = g_media.mt;
    if (g_media.mti >= kN) {
        if (g_media.mti == kN + 1) seed_state(4357u);
        int k = 0;
        for (; k < kN - kM; ++k) {
            uint32_t y = (mt[k] & kUpperMask) | (mt[k + 1] & kLowerMask);
            mt[k] = mt[k + kM] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
        }
        for (; k < kN - 1; ++k) {
            uint32_t y = (mt[k] & kUpperMask) | (mt[k + 1] & kLowerMask);
            mt[k] = mt[k + (kM - kN)] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
        }
        uint32_t y = (mt[kN - 1] & kUpperMask) | (mt[0] & kLowerMask);
        mt[kN - 1] = mt[kM - 1] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
        g_media.mti = 0;
    }
    uint32_t y = mt[g_media.mti++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

}  // namespace

int SeedRandom(uint32_t seed) {
    MediaLock lock;
    seed_state(seed);
    return 0;
}

int RandomUpTo(int n) {
    MediaLock lock;
    if (n < 0) n = 0;
    if (n > 0x7ffffffe) n = 0x7ffffffe;
    uint64_t r = next_word();
    return static_cast<int>((r * static_cast<uint64_t>(n + 1)) >> 32);
}
