/** @file blast_pattern.cpp
 * Blast patterns: rings, crosses, lines, double rings and their mixes,
 * laid out around an actor toward a player (or away from it, for the
 * player's own blasts), with staggered delays so that they ripple outward.
 */
#include <cmath>

#include "actors/blast.h"
#include "actors/combat_local.h"
#include "actors/player_slots.h"
#include "io/sound.h"
#include "stage/map.h"
#include "world/game_math.h"
#include "world/object_table.h"

namespace {

constexpr int kRingRadius = 32;  // plus a quarter of the blast level
constexpr int kStepLength = 24;  // between the points of crosses and lines
constexpr int kCrossPoints = 4;  // j = 0..3 along each arm
constexpr int kCrossArms = 5;  // the fifth repeats the first
constexpr int kLinePoints = 16;
constexpr int kFriendlyLinePoints = 8;
constexpr int kMixedLinePoints = 8;  // the line of the line and double ring
constexpr int kRippleDelay = 8;  // between the rounds of a ring, the points of a line
constexpr int kAimDelay = 60;  // patterns that take aim go off after this
constexpr int kTargetMarkerGone = 92;
constexpr int kBurstSparks = 16;
constexpr int kEncirclingLeast = 64;  // radius of the first encircling ring, at least
constexpr int kEncirclingSpread = 32;  // the second ring lies this much further out
/// The blasts of one encircling ring; a player far away (or none, whose
/// distance reads as the largest) would otherwise ask for thousands.
constexpr int kEncirclingMostBlasts = 256;

/// The pattern being laid out: where, by whom, and what each blast gets.
struct Layout {
    int x, y;  ///< origin
    int type, damage, level;
    int delay;  ///< t of the blasts placed next
};

bool wall_at(int x, int y) { return (map_cell_at(x, y) & static_cast<int>(kCellAirBlock)) != 0; }

// One blast of the pattern; a friendly blast takes the level, every one the
// damage. The slot, or -1.
int place(const Layout& l, int x, int y) {
    const int slot = spawn_blast(x, y, l.type, l.delay);
    if (slot > 0) {
        if (l.type == BLAST_FRIENDLY) prop_set(B_LEVEL, slot, l.level);
        prop_set(B_DAMAGE, slot, l.damage);
    }
    return slot;
}

// A blast at the origin made by spawn_blast alone: a hostile one keeps its
// damage of 8, a friendly one has level 0 and does nothing.
void centre(const Layout& l, int delay) { spawn_blast(l.x, l.y, l.type, delay); }

// A point of a ring: friendly blasts are not placed on walls.
void ring_point(const Layout& l, int angle, int radius) {
    int dx, dy;
    polar_offset(angle, radius, &dx, &dy);
    if (l.type == BLAST_FRIENDLY && wall_at(l.x + dx, l.y + dy)) return;
    place(l, l.x + dx, l.y + dy);
}

// Six blasts in a hexagon around a centre blast; alternate corners go off
// 8 frames apart.
void ring(Layout l, int a) {
    centre(l, l.delay);
    const int radius = l.level / 4 + kRingRadius;
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < 3; ++k, a += 72000) ring_point(l, a, radius);
        l.delay += kRippleDelay;
        a += 36000;
    }
}

// Five arms a quarter turn apart; friendly arms end at their second wall.
void cross(const Layout& l, int a) {
    for (int arm = 0; arm < kCrossArms; ++arm, a += kQuarterTurn) {
        int sx, sy;
        polar_offset(a, kStepLength, &sx, &sy);
        int walls = 0;
        for (int j = a <= 0 ? 0 : 1; j < kCrossPoints; ++j) {
            const int px = l.x + j * sx, py = l.y + j * sy;
            if (l.type == BLAST_FRIENDLY && wall_at(px, py) && ++walls == 2) break;
            Layout at = l;
            at.delay = j * kRippleDelay;
            place(at, px, py);
        }
    }
}

// Up to n points along a; every line ends at its second wall. Returns the
// last point that took a blast (the origin when none did); l.delay has run
// on past the last point.
void line(Layout& l, int a, int n, int* end_x, int* end_y) {
    int sx, sy;
    polar_offset(a, kStepLength, &sx, &sy);
    *end_x = l.x;
    *end_y = l.y;
    int walls = 0;
    const int first = a <= 0 ? 0 : 1;
    for (int j = first; j < first + n; ++j) {
        const int px = l.x + j * sx, py = l.y + j * sy;
        if (wall_at(px, py) && ++walls == 2) break;
        if (place(l, px, py) > 0) {
            *end_x = px;
            *end_y = py;
        }
        l.delay += kRippleDelay;
    }
}

// Rings of 6 and 8 blasts at 32 and 64 pixels, each going off in two
// rounds 4 frames apart.
void double_ring(Layout l, int a, bool with_centre) {
    if (with_centre) centre(l, 0);
    for (int n = 1; n <= 2; ++n) {
        const int m = n + 2;
        const int step = kHalfTurn / m;
        for (int round = 0; round < 2; ++round) {
            for (int k = 0; k < m; ++k, a += 2 * step) ring_point(l, a, kRingRadius * n);
            a += step;
            l.delay += 4;
        }
        a += step / 2;
    }
}

int isqrt(int d2) { return d2 > 0 ? static_cast<int>(std::sqrt(static_cast<double>(d2))) : 0; }

// Two rings closing round player b, marked where they will go off.
void encircling(Layout l, int a, int b) {
    centre(l, 0);
    l.delay = kAimDelay;
    play_se(SE_TICK);
    spawn_burst(l.x, l.y, kAimDelay, 0);
    int radius = isqrt(distance2_to_player(b, l.x, l.y));
    if (radius < kEncirclingLeast) radius = kEncirclingLeast;
    for (int r = 0; r < 2; ++r) {
        int n = static_cast<int>(static_cast<long long>(radius) * 6 / 32);
        if (n > kEncirclingMostBlasts) n = kEncirclingMostBlasts;
        const int step = kFullTurn / n;
        for (int k = 0; k < n; ++k) {
            int dx, dy;
            polar_offset(a + k * step, radius, &dx, &dy);
            const int px = l.x + dx, py = l.y + dy;
            if (l.type == BLAST_FRIENDLY && wall_at(px, py)) continue;
            const int slot = spawn_blast(px, py, l.type, l.delay);
            if (slot > 0) prop_set(B_DAMAGE, slot, l.damage);
            spawn_warning_marker(px, py, l.delay + kBlastFrames);
        }
        radius += kEncirclingSpread;
        l.delay += kRippleDelay;
    }
}

}  // namespace

BlastPatternKind pattern_kind(int c, int type) {
    // The player's own blasts never take aim: their patterns 8 to 13 are
    // rings.
    if (type == BLAST_FRIENDLY && c >= 8 && c <= 13) c = 0;
    switch (c) {
        case 1:
        case 3:
        case 7:
        case 11:
        case 12:
            return PATTERN_CROSS;
        case 4:
            return PATTERN_LINE;
        case 5:
        case 6:
        case 14:
            return PATTERN_DOUBLE_RING;
        case 8:
            return PATTERN_LINE_DOUBLE_RING;
        case 9:
            return type == BLAST_HOSTILE ? PATTERN_TARGETED_RING : PATTERN_RING;
        case 10:
            return PATTERN_ENCIRCLING;
        default:
            return PATTERN_RING;  // 0, 2, 13, 15
    }
}

void blast_pattern(int slot, int player, int pattern, int type, int damage, int level) {
    Layout l{0, 0, type, damage, level, 0};
    get_xy(slot, &l.x, &l.y);
    int a = angle_to_player(player, l.x, l.y);
    // The player's blasts open away from it.
    if (type == BLAST_FRIENDLY) a += kHalfTurn;
    switch (pattern_kind(pattern, type)) {
        case PATTERN_RING:
            ring(l, a);
            break;
        case PATTERN_CROSS:
            cross(l, a);
            break;
        case PATTERN_LINE: {
            int ex, ey;
            line(l, a, type == BLAST_FRIENDLY ? kFriendlyLinePoints : kLinePoints, &ex, &ey);
            break;
        }
        case PATTERN_DOUBLE_RING:
            double_ring(l, a, true);
            break;
        case PATTERN_LINE_DOUBLE_RING: {
            int ex, ey;
            line(l, a, kMixedLinePoints, &ex, &ey);
            spawn_burst(ex, ey, l.delay, kBurstSparks);
            l.x = ex;
            l.y = ey;
            double_ring(l, a, false);
            break;
        }
        case PATTERN_TARGETED_RING:
            play_se(SE_TICK);
            centre(l, 0);
            player_position(player, &l.x, &l.y);
            spawn_burst(l.x, l.y, kAimDelay, kBurstSparks);
            spawn_warning_marker(l.x, l.y, kTargetMarkerGone);
            l.delay = kAimDelay;
            ring(l, a);
            break;
        case PATTERN_ENCIRCLING:
            encircling(l, a, player);
            break;
    }
}
