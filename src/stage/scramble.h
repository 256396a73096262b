/** @file scramble.h
 * The stage scramble generator: the 32-bit linear congruential generator
 * that keys the stage files and the message-text file. Each output first
 * steps the state (state x 1103515245 + 13245, modulo 2^32; the increment is
 * 13245) and then yields the low 16 bits of the new state.
 */
#pragma once

#include <cstddef>
#include <cstdint>

struct StageScramble {
    static constexpr uint32_t kMultiplier = 1103515245u;
    static constexpr uint32_t kIncrement = 13245u;

    uint32_t state;

    explicit constexpr StageScramble(uint32_t seed) : state(seed) {}

    /// The next output, 0..65535.
    constexpr uint32_t next() {
        state = state * kMultiplier + kIncrement;
        return state & 0xffffu;
    }

    /// Draws and discards n outputs in O(log n) steps: the n-fold step is
    /// itself an affine map of the state, built by repeated squaring.
    constexpr void skip(uint32_t n) {
        uint32_t mul = 1, add = 0;
        uint32_t step_mul = kMultiplier, step_add = kIncrement;
        while (n) {
            if (n & 1u) {
                mul *= step_mul;
                add = add * step_mul + step_add;
            }
            step_add = (step_mul + 1u) * step_add;
            step_mul *= step_mul;
            n >>= 1;
        }
        state = state * mul + add;
    }

    /// The key of one stored stage-file word, from two successive outputs
    /// r1, r2: ((r1 AND 0x7fff) << 16) OR r2, so bit 31 is always clear.
    constexpr uint32_t next_key() {
        uint32_t r1 = next();
        uint32_t r2 = next();
        return ((r1 & 0x7fffu) << 16) | r2;
    }
};

/// XORs byte i of a byte stream with the low 8 bits of output i + 1 of the
/// generator seeded with seed, starting at stream position first (the
/// message-text file's keying; applying it twice restores the bytes).
inline void scramble_bytes(uint8_t* bytes, size_t size, uint32_t seed, uint32_t first = 0) {
    StageScramble gen(seed);
    gen.skip(first);
    for (size_t i = 0; i < size; ++i) bytes[i] ^= static_cast<uint8_t>(gen.next());
}
