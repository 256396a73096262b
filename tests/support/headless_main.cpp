/** @file headless_main.cpp
 * Test entry: every test runs the media layer on the headless backend.
 */
#include <gtest/gtest.h>

#include "media/headless.h"
#include "media/window.h"

int main(int argc, char** argv) {
    UseHeadlessBackend();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    // Tests may leave the layer started; ending it frees what the font and
    // display libraries hold, so the leak checker sees only our own leaks.
    EndMediaLayer();
    return result;
}
