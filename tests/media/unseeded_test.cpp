// A source never seeded behaves as if seeded with 4357. Tests named
// *Isolated* run in a process of their own, so nothing has drawn before.
#include <gtest/gtest.h>

#include "media/window.h"

TEST(RandomSourceIsolated, UnseededDefaultsToSeed4357) {
    EXPECT_EQ(RandomUpTo(1000), 668);
    EXPECT_EQ(RandomUpTo(1000), 369);
    EXPECT_EQ(RandomUpTo(1000), 725);
}
