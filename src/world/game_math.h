/** @file game_math.h
 * Angles (216000 units per turn, 0 = +x, 54000 = +y), polar offsets,
 * distances and the game's own random generator.
 */
#pragma once

#include <cstdint>

constexpr int kFullTurn = 216000;
constexpr int kHalfTurn = 108000;
constexpr int kQuarterTurn = 54000;

/// An angle that may have grown through many turns (an age times a speed),
/// brought back to 0..215999.
constexpr int one_turn(long long a) { return static_cast<int>(((a % kFullTurn) + kFullTurn) % kFullTurn); }

/// (a + 216000) remainder 216000, the remainder taking the dividend's sign:
/// 0..215999 for every a of -216000 or more.
int normalize_angle(int a);
/// (cos, sin) of the angle times length, each truncated toward zero; worked
/// in single precision with the single-precision pi, no normalisation.
void polar_offset(int angle, int length, int* dx, int* dy);
/// Angle from (x1, y1) to (x2, y2), 0..215999; straight down for equal points.
int angle_of_vector(int x1, int y1, int x2, int y2);
/// The angle after at most n unit steps toward target (0..215999), the
/// shorter way round; a target half a turn away is approached downward.
int turn_toward(int a, int target, int n);
/// Squared distance in wrapping 32-bit arithmetic.
inline int distance2(int x1, int y1, int x2, int y2) {
    uint32_t dx = static_cast<uint32_t>(x1) - static_cast<uint32_t>(x2);
    uint32_t dy = static_cast<uint32_t>(y1) - static_cast<uint32_t>(y2);
    return static_cast<int>(dx * dx + dy * dy);
}
/// k when n is 2 to the k, else -1.
int exact_log2(int n);
/// The next number of the game's xorshift128 generator, modulo n + 1 (both
/// unsigned); n = 0 returns 0 without drawing. Never reseeded.
int game_random(int n);

/// A float converted to int by truncation toward zero; values outside the
/// int range (and NaN) give INT_MIN, as the processor's conversion does.
int truncate_to_int(float f);
int truncate_to_int(double f);
