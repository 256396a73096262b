// Angles, polar offsets, distances, the game random generator and the
// spark effects built on it.
#include <climits>
#include <cstdint>

#include "world/game_math.h"
#include "world/sparks.h"
#include "world_fixture.h"

namespace {

// One turn is 216000 units. INT_MAX gives INT_MAX - 9942 * 216000 = 11647; -216001 comes out as
// -1, not as a value in the turn.
TEST(GameMath, NormalizeAngle) {
    struct Case {
        int a, result;
    } cases[] = {
        {-1, 215999}, {216000, 0}, {432000, 0}, {0, 0}, {-216000, 0}, {215999, 215999}, {-216001, -1},
        {INT_MAX, 11647},  // no overflow near the top of the range
    };
    for (const Case& c : cases) EXPECT_EQ(normalize_angle(c.a), c.result) << c.a;
}

// The +x direction is 0, +y is 54000, -x is 108000 and -y is 162000; a zero vector also gives
// 54000, and the diagonals land one unit off the exact eighths (26999, 135001, 189001).
TEST(GameMath, AngleOfVector) {
    struct Case {
        int x1, y1, x2, y2, result;
    } cases[] = {
        {0, 0, 0, 0, 54000},   {0, 0, 0, -5, 162000},  {0, 0, -5, 0, 108000}, {0, 0, 5, 0, 0},
        {0, 0, 0, 5, 54000},   {0, 0, 5, 5, 26999},    {0, 0, -5, -5, 135001}, {0, 0, 5, -5, 189001},
        {10, 10, 5, 15, 80999}, {INT_MIN, 0, INT_MAX, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(angle_of_vector(c.x1, c.y1, c.x2, c.y2), c.result) << c.x2 << "," << c.y2;
}

// turn_toward moves at most n units the shorter way and stops on the target. Exactly half a turn
// goes the negative way, so 0 - 5 wraps to 215995. A negative n leaves the angle as it was, and
// -215995 already equals 5 as an angle.
TEST(GameMath, TurnTowardStopsOnTheTargetTheShorterWay) {
    struct Case {
        int a, target, n, result;
    } cases[] = {
        {10, 215990, 1000, 215990},  // across 0 downward
        {215990, 10, 1000, 10},      // across 0 upward
        {0, 108000, 5, 215995},      // half a turn: the negative way
        {100, 200, 30, 130},
        {200, 100, 30, 170},
        {-216000 + 5, 5, 0, 5},
        {100, 100, INT_MAX, 100},
        {0, 54000, -3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(turn_toward(c.a, c.target, c.n), c.result) << c.a << "->" << c.target;
}

// Results are truncated toward zero: at 27000 (45 degrees), 256 * 0.7071 = 181.02 gives 181, and
// at 13500, 100 * cos and 100 * sin (92.39 and 38.27) give 92 and 38. A negative length flips the
// vector, and INT_MAX at angle 0 gives INT_MIN.
TEST(GameMath, PolarOffsetTruncatesTowardZero) {
    struct Case {
        int angle, length, dx, dy;
    } cases[] = {
        {0, 256, 256, 0},        {54000, 256, 0, 256},      {108000, 256, -256, 0},
        {162000, 256, 0, -256},  {27000, 256, 181, 181},    {135000, 256, -181, -181},
        {216000, 1000, 1000, 0}, {-54000, 512, 0, -512},    {13500, 100, 92, 38},
        {0, -7, -7, 0},          {0, INT_MAX, INT_MIN, 0},  // out of the int range
    };
    for (const Case& c : cases) {
        int dx, dy;
        polar_offset(c.angle, c.length, &dx, &dy);
        EXPECT_EQ(dx, c.dx) << c.angle << " " << c.length;
        EXPECT_EQ(dy, c.dy) << c.angle << " " << c.length;
    }
}

// distance2 is the squared distance in int: 40000 squared still fits, while 50000 squared (2.5e9)
// passes INT_MAX and is checked as its 32-bit pattern. exact_log2 gives k only for exact powers of
// two, and -1 for zero, negatives, INT_MIN and other numbers.
TEST(GameMath, DistanceAndExactLog2) {
    EXPECT_EQ(distance2(0, 0, 3, 4), 25);
    EXPECT_EQ(distance2(-3, -4, 0, 0), 25);
    EXPECT_EQ(distance2(0, 0, 40000, 0), static_cast<int>(1600000000u * 1u));
    EXPECT_EQ(distance2(0, 0, 50000, 0), static_cast<int>(2500000000u));  // wraps
    struct Case {
        int n, k;
    } cases[] = {{1, 0}, {2, 1}, {1024, 10}, {1 << 30, 30}, {INT_MIN, -1}, {0, -1}, {-4, -1}, {3, -1}, {1025, -1}};
    for (const Case& c : cases) EXPECT_EQ(exact_log2(c.n), c.k) << c.n;
}

// Marsaglia's xorshift128 from his seeds, to follow the game generator.
struct ReferenceRandom {
    uint32_t x = 123456789u, y = 362436069u, z = 521288629u, w = 88675123u;
    uint32_t next() {
        uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

// The expected values hold only if nothing drew from the generator before this test.
// game_random(n) gives the next word mod (n + 1): 3701687786 % 1001 = 797 and 458299110 % 1001 =
// 269. In unsigned arithmetic n = -1 makes n + 1 zero, which yields the whole word, and -2 gives
// mod 0xffffffff.
TEST(GameRandomIsolated, PublishedSequenceFromProgramStart) {
    ReferenceRandom ref;
    EXPECT_EQ(game_random(0), 0);  // draws nothing
    uint32_t w[3] = {ref.next(), ref.next(), ref.next()};
    EXPECT_EQ(w[0], 3701687786u);
    EXPECT_EQ(w[1], 458299110u);
    EXPECT_EQ(w[2], 2500872618u);
    EXPECT_EQ(game_random(1000), 797);
    EXPECT_EQ(game_random(1000), 269);
    EXPECT_EQ(game_random(1000), 244);
    // Negative ranges are unsigned: -1 spans all 32 bits, -2 all but one.
    EXPECT_EQ(static_cast<uint32_t>(game_random(-1)), ref.next());
    EXPECT_EQ(static_cast<uint32_t>(game_random(-2)), ref.next() % 0xffffffffu);

    // A burst draws scale, speed and heading per spark, then the spark draws
    // its rotation.
    reset_object_table();
    // The burst fills slots 11 and 12. Each spark draws four values in order: scale 1000..2000,
    // speed n..2n (here 800..1600), heading, then rotation; a change of that order changes every
    // later value.
    EXPECT_EQ(random_spark_burst(50, 60, 20, 0x2000380, 2, 800), 2);
    for (int slot : {11, 12}) {
        int scale = 1000 + static_cast<int>(ref.next() % 1001u);
        int speed = 800 + static_cast<int>(ref.next() % 801u);
        int heading = static_cast<int>(ref.next() % 216001u);
        int rotation = static_cast<int>(ref.next() % 216001u);
        EXPECT_EQ(prop_get(P_SCALE, slot), scale);
        EXPECT_EQ(prop_get(P_SPEED, slot), speed);
        EXPECT_EQ(prop_get(P_HEADING, slot), heading);
        EXPECT_EQ(prop_get(P_ROTATION, slot), rotation);
    }
    // The object table is emptied so the sparks do not stay in later tests.
    reset_object_table();
}

using Sparks = WorldTest;

TEST_F(Sparks, RingSpacesSparksEvenlyOnAFlatEllipse) {
    // Three sparks sit 216000 / 3 = 72000 units apart. Each keeps the full x speed but half the y
    // speed, which makes the ellipse flat.
    EXPECT_EQ(ring_spark_burst(100, 100, 20, 0x2000380, 3, 1200), 3);
    std::vector<int> sparks = list_order();
    // Entries at slots 0 to 10 are already in the list before the burst, so they are dropped here.
    sparks.erase(std::remove_if(sparks.begin(), sparks.end(), [](int s) { return s <= 10; }), sparks.end());
    ASSERT_EQ(sparks.size(), 3u);
    int h0 = prop_get(P_HEADING, sparks[0]);
    for (int i = 0; i < 3; ++i) {
        int s = sparks[i];
        int h = prop_get(P_HEADING, s);
        EXPECT_EQ(h, h0 + 72000 * i);  // not normalised
        int vx, vy;
        polar_offset(h, 1200, &vx, &vy);
        EXPECT_EQ(prop_get(P_VX, s), vx);
        EXPECT_EQ(prop_get(P_VY, s), vy / 2);
        EXPECT_EQ(prop_get(P_SCALE, s), 1000);
    }
    // A count of zero or less spawns nothing and adds nothing to the list, which still holds its
    // 11 entries.
    EXPECT_EQ(ring_spark_burst(0, 0, 0, 0, 0, 100), 0);
    EXPECT_EQ(ring_spark_burst(0, 0, 0, 0, -2, 100), 0);
    EXPECT_EQ(list_order().size(), 11u);
}

TEST_F(Sparks, SparkFadesFromAge8AndIsGoneAt16) {
    int s = spawn_spark(100, 100, 20, 0x2000380, 0, 0, 500);
    EXPECT_EQ(static_cast<uint32_t>(prop_get(P_FLAGS, s)), 0x60000000u);
    EXPECT_EQ(prop_get(P_TYPE, s), 0x60000000);
    std::vector<int> alphas;
    for (int i = 0; i < 15; ++i) {
        frame();
        alphas.push_back(prop_get(P_COLOUR, s) & 0xff);
    }
    // Alpha stays 255 up to age 7, then falls 32 per frame: 223 at age 8, and 255 - 7 * 32 = 31 at
    // age 14. Age 15 would give -1 and is clamped to 0.
    EXPECT_EQ(alphas[6], 255);  // age 7
    EXPECT_EQ(alphas[7], 223);  // age 8
    EXPECT_EQ(alphas[13], 31);  // age 14: seven steps
    EXPECT_EQ(alphas[14], 0);   // age 15: clamped
    EXPECT_NE(prop_get(P_TYPE, s), 0);
    frame();  // age 16
    EXPECT_EQ(prop_get(P_TYPE, s), 0);
    // At age 16 the spark is removed and no commands are left for its slot.
    EXPECT_EQ(commands_for(s), 0);
}

TEST_F(Sparks, PopGrowsThenShrinksAndFades) {
    // The pop starts at scale 0 and grows 100 per frame, so nineteen steps give the peak of 1900;
    // it is removed at age 36.
    int p = spawn_pop(10, 10, 5, 300);
    EXPECT_EQ(prop_get(P_SCALE, p), 0);
    int peak = 0;
    for (int i = 0; i < 35; ++i) {
        frame();
        peak = std::max(peak, prop_get(P_SCALE, p));
    }
    // The first walk sees the pop at age 1, and at age 20 growth and
    // shrinking meet: nineteen steps of growth show.
    EXPECT_EQ(peak, 1900);
    EXPECT_NE(prop_get(P_TYPE, p), 0);
    frame();  // age 36
    EXPECT_EQ(prop_get(P_TYPE, p), 0);
}

}  // namespace
