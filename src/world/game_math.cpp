/** @file game_math.cpp
 * Angle conversions, geometry helpers and the game random generator.
 */
#include "world/game_math.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Pi as the game's single-precision conversions see it.
constexpr float kPiSingle = 3.1415927f;
// The same value carried in double precision by angle_of_vector.
constexpr double kPiOfAngles = 3.1415927410125732;

// Marsaglia's xorshift128 with his published seeds; runs on for the life of
// the process.
struct GameRandom {
    uint32_t x = 123456789u;
    uint32_t y = 362436069u;
    uint32_t z = 521288629u;
    uint32_t w = 88675123u;
};
GameRandom g_random;

}  // namespace

int truncate_to_int(double f) {
    if (!(f > -2147483649.0 && f < 2147483648.0)) return INT_MIN;
    return static_cast<int>(f);
}

int truncate_to_int(float f) { return truncate_to_int(static_cast<double>(f)); }

int normalize_angle(int a) {
    return static_cast<int>((static_cast<long long>(a) + kFullTurn) % kFullTurn);
}

void polar_offset(int angle, int length, int* dx, int* dy) {
    float r = static_cast<float>(angle) * kPiSingle / 108000.0f;
    float len = static_cast<float>(length);
    *dx = truncate_to_int(std::cos(r) * len);
    *dy = truncate_to_int(std::sin(r) * len);
}

int angle_of_vector(int x1, int y1, int x2, int y2) {
    double dx = static_cast<double>(x2) - static_cast<double>(x1);
    double dy = static_cast<double>(y2) - static_cast<double>(y1);
    if (dx == 0) return dy < 0 ? 162000 : kQuarterTurn;
    if (dy == 0) return dx < 0 ? kHalfTurn : 0;
    return normalize_angle(truncate_to_int(std::atan2(dy, dx) * 108000.0 / kPiOfAngles));
}

int turn_toward(int a, int target, int n) {
    int c = normalize_angle(a);
    // Once on the target the angle stays there, so the remaining steps
    // change nothing.
    for (int i = 0; i < n && c != target; ++i) {
        long long d = static_cast<long long>(target) - c;
        int step = d > 0 ? 1 : -1;
        if (d >= kHalfTurn || d <= -kHalfTurn) step = -step;
        c = normalize_angle(c + step);
    }
    return c;
}

int exact_log2(int n) {
    if (n <= 0 || (n & (n - 1)) != 0) return -1;
    int k = 0;
    while ((1 << k) != n) ++k;
    return k;
}

int game_random(int n) {
    if (n == 0) return 0;
    GameRandom& g = g_random;
    uint32_t t = g.x ^ (g.x << 11);
    g.x = g.y;
    g.y = g.z;
    g.z = g.w;
    g.w = g.w ^ (g.w >> 19) ^ t ^ (t >> 8);
    uint32_t range = static_cast<uint32_t>(n) + 1u;
    // n = -1 would divide by zero; the full 32-bit range is meant.
    return static_cast<int>(range == 0 ? g.w : g.w % range);
}
