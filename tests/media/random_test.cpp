// The media layer's random source: the exact MT19937 sequence.
#include <gtest/gtest.h>

#include "media/window.h"

namespace {

struct SeedCase {
    uint32_t seed;
    int upto_1000[5];
};

// Reference values from an independent MT19937 core loaded with the 1998
// reference seeding of each seed.
const SeedCase kCases[] = {
    {4357, {668, 369, 725, 688, 574}},
    {1, {828, 935, 51, 136, 782}},
    {123456789, {550, 584, 150, 270, 457}},
};

}  // namespace

TEST(RandomSource, FollowsTheReferenceSequenceForEachSeed) {
    for (const SeedCase& c : kCases) {
        SeedRandom(c.seed);
        for (int expected : c.upto_1000) EXPECT_EQ(RandomUpTo(1000), expected) << "seed " << c.seed;
    }
    SeedRandom(4357);
    EXPECT_EQ(RandomUpTo(0x0fffffff), 179201196);
    EXPECT_EQ(RandomUpTo(0x0fffffff), 99075197);
}

TEST(RandomSource, ReseedingRestartsTheSequenceAndZeroRangeGivesZero) {
    SeedRandom(777);
    int first[20];
    for (int& v : first) v = RandomUpTo(0x3fffffff);
    SeedRandom(777);
    for (int v : first) EXPECT_EQ(RandomUpTo(0x3fffffff), v);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(RandomUpTo(0), 0);
    for (int i = 0; i < 10000; ++i) {
        int v = RandomUpTo(2);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 2);
    }
}
