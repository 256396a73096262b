/** @file headless_main.cpp
 * Test entry: every test runs the media layer on the headless backend, and
 * every test suite in a temporary directory of its own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "media/headless.h"
#include "media/window.h"
#include "support/scratch_dir.h"

namespace {

// The game reads and writes its files relative to the working directory
// (tolvarn.sav, userdata/, dat/), and so do the tests: each suite starts in
// a fresh temporary directory, which goes when the suite ends with all the
// tests left in it. Where the tests were started from is never written.
class SuiteScratch : public testing::EmptyTestEventListener {
public:
    explicit SuiteScratch(std::string home) : home_(std::move(home)) {}

    void OnTestSuiteStart(const testing::TestSuite&) override {
        dir_ = make_scratch_dir("tolvarn_test");
        if (dir_.empty() || chdir(dir_.c_str()) != 0) {
            std::fprintf(stderr, "cannot make a scratch directory for the tests\n");
            std::abort();
        }
    }

    void OnTestSuiteEnd(const testing::TestSuite&) override {
        if (chdir(home_.c_str()) != 0 && chdir("/") != 0) std::abort();
        remove_scratch_dir(dir_);
        dir_.clear();
    }

private:
    std::string home_;
    std::string dir_;
};

}  // namespace

int main(int argc, char** argv) {
    UseHeadlessBackend();
    testing::InitGoogleTest(&argc, argv);
    char home[4096];
    if (!getcwd(home, sizeof home)) return 1;
    testing::UnitTest::GetInstance()->listeners().Append(new SuiteScratch(home));
    int result = RUN_ALL_TESTS();
    // Tests may leave the layer started; ending it frees what the font and
    // display libraries hold, so the leak checker sees only our own leaks.
    EndMediaLayer();
    return result;
}
