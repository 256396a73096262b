// The busy fight of bench_frame (tests/support/fight_scene.h): generators
// at night, a spaceship and chains of blasts on stage 00. Played twice in
// fresh processes it gives the same state digest, and that digest is the
// pinned one in tests/baselines/fight_scene.out, in the normal build and
// in the sanitizer build alike; after it every table of the game keeps its
// rules.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/state_digest.h"
#include "app/table_checks.h"
#include "support/child_run.h"
#include "support/fight_scene.h"
#include "support/scratch_dir.h"

namespace {

constexpr int kFightFrames = 300;

// What one fight ended with.
struct Outcome {
    uint64_t digest;
    int leaves, generators, ships, score;
    int broken_tables;
    char table_faults[400];
};

// Plays the fight in a child process in a directory of its own; false when
// it failed.
bool fight(const std::string& dir, Outcome* out) {
    return run_in_child(dir, out, [](Outcome* o) {
        HeadlessSetClock(0);
        if (!fight_scene::start(1)) return 5;
        for (int i = 0; i < fight_scene::kSettleFrames; ++i) fight_scene::game_frame();
        for (int i = 0; i < kFightFrames; ++i) {
            fight_scene::script();
            fight_scene::game_frame();
        }
        *o = Outcome{state_digest(),
                     fight_scene::count_type(fight_scene::kLeafType),
                     fight_scene::count_type(fight_scene::kGeneratorType),
                     fight_scene::count_type(0x3000000a),
                     sys_get(SYS_SCORE_FIRST),
                     0,
                     {}};
        o->broken_tables = check_game_tables(o->table_faults, sizeof o->table_faults);
        EndMediaLayer();
        return 0;
    });
}

std::string hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

}  // namespace

TEST(FightSceneIsolated, TheBusyFightGivesItsPinnedDigestEveryTime) {
    const std::string base = make_scratch_dir("tolvarn_fight");
    ASSERT_FALSE(base.empty());
    Outcome one{}, two{};
    const bool ran = fight(base + "/one", &one) && fight(base + "/two", &two);
    remove_scratch_dir(base);
    ASSERT_TRUE(ran);
    // It is a fight: the generators stand, leaf people are about, the ship
    // flies and chains have scored.
    EXPECT_EQ(one.generators, 4);
    EXPECT_GT(one.leaves, 4);
    EXPECT_EQ(one.ships, 1);
    EXPECT_GT(one.score, 0);
    EXPECT_EQ(one.broken_tables, 0) << one.table_faults;
    EXPECT_EQ(one.digest, two.digest);

    const std::string pinned = std::string(TOLVARN_BASELINES_DIR) + "/fight_scene.out";
    const std::string line = "state-hash " + hex(one.digest);
    // TOLVARN_WRITE_BASELINES=DIR writes the digest there instead of
    // checking it: for a change of behaviour that is meant.
    if (const char* dir = std::getenv("TOLVARN_WRITE_BASELINES")) {
        std::ofstream(std::string(dir) + "/fight_scene.out") << line << "\n";
        GTEST_SKIP() << "wrote " << dir << "/fight_scene.out";
    }
    std::ifstream in(pinned);
    std::string want;
    ASSERT_TRUE(std::getline(in, want)) << pinned;
    EXPECT_EQ(line, want) << "the fight no longer gives its pinned digest (see tests/baselines/README.md)";
}
