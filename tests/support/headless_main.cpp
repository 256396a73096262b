/** @file headless_main.cpp
 * Test entry: every test runs the media layer on the headless backend.
 */
#include <gtest/gtest.h>

#include "media/headless.h"

int main(int argc, char** argv) {
    UseHeadlessBackend();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
