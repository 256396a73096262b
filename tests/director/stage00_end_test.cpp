// Stage 00 from the game's data set played to its end: the king's court's
// kill gate opens the way north once its red leaves are dead, and the
// king's hollow's boss core adopts its guards (the king standing behind it
// is none of them), opens when they are gone and leads through the tally
// to the ending.
#include <unistd.h>

#include <climits>
#include <string>

#include "actors/device.h"
#include "render/device_draw.h"
#include "support/play_fixture.h"
#include "support/scratch_dir.h"

namespace {

constexpr int kCourt = 10;
constexpr int kHollow = 11;

class Stage00EndTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        dir_ = make_scratch_dir("tolvarn_stage00_end");
        ASSERT_FALSE(dir_.empty());
        ASSERT_NE(getcwd(home_, sizeof home_), nullptr);
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        ASSERT_EQ(symlink(TOLVARN_DAT_DIR, "dat"), 0);
        ASSERT_GT(new_game(), 0);
        sys_set(SYS_STAGE, 0);
        stage_start(0);
        sys_set(SYS_PHASE, PHASE_PLAY);
        sys_set(SYS_PHASE_FRAMES, 0);
    }
    void TearDown() override {
        if (home_[0] != '\0' && chdir(home_) != 0) ADD_FAILURE() << "cannot return to " << home_;
        remove_scratch_dir(dir_);
        PlayTest::TearDown();
    }
    /// Live actors of a type whose param byte satisfies the test.
    template <class F>
    static std::vector<int> actors_of(int type, F keep) {
        std::vector<int> out;
        for (int s : actors())
            if (actor_type_of(prop_get(P_TYPE, s)) == type && keep(prop_get(AP_PARAM, s))) out.push_back(s);
        return out;
    }
    static void kill(int s) { actor_damage(s, 0, 99999999, 0); }
    /// Frames until the phase is `phase`; false after limit frames.
    static bool run_to_phase(int phase, int limit) {
        for (int n = 0; n < limit && sys_get(SYS_PHASE) != phase; ++n) frame();
        return sys_get(SYS_PHASE) == phase;
    }

    std::string dir_;
    char home_[4096] = {};
};

}  // namespace

TEST_F(Stage00EndTest, TheRedLeavesGuardTheGateToTheHollow) {
    map_enter(kCourt, 0);
    frame();
    const auto gates = actors_of(ACTOR_SWITCH, [](int p) { return p == kGateFirst + 1; });
    const auto leaves = actors_of(ACTOR_LEAF, [](int p) { return (p & 0x40) != 0; });
    const auto kill_gates = actors_of(ACTOR_DEVICE, [](int p) { return device_role(p) == DEVICE_KILL_GATE; });
    ASSERT_EQ(gates.size(), 2u);
    ASSERT_EQ(leaves.size(), 4u);
    ASSERT_EQ(kill_gates.size(), 1u);
    frames(30);
    for (int g : gates) EXPECT_FALSE(prop_get(P_FLAGS, g) & kDeviceOpen);
    for (int l : leaves) kill(l);
    frames(3);
    EXPECT_TRUE(sys_get(SYS_SWITCHES) & switch_bit(1));
    for (int g : gates) EXPECT_TRUE(prop_get(P_FLAGS, g) & kDeviceOpen);
    // The plates beyond the gates lead into the hollow.
    EXPECT_EQ(map_header_word(kMapExitFirst + 2), kHollow);
}

TEST_F(Stage00EndTest, TheHollowsCoreOpensOnceItsGuardsAreGoneAndLeadsToTheEnding) {
    map_enter(kHollow, 0);
    frame();
    const auto cores = actors_of(ACTOR_DEVICE, [](int p) { return device_role(p) == DEVICE_BOSS_CORE; });
    ASSERT_EQ(cores.size(), 1u);
    const int core = cores[0];
    std::vector<int> guards;
    int64_t total = 0;
    for (int s : actors())
        if (prop_get(P_FLAGS, s) & static_cast<int>(kActorAdopted)) {
            guards.push_back(s);
            total += prop_get(P_HP, s);
        }
    ASSERT_EQ(guards.size(), 6u);
    EXPECT_EQ(prop_get(P_HP, guards[0]), 6 * 240);
    EXPECT_EQ(prop_get(P_HP, core), total);
    EXPECT_FALSE(prop_get(P_FLAGS, core) & kDeviceOpen);
    // The king stands behind his core, swaying on his own layer, and is no
    // boss part: the core does not wait for him.
    const auto kings = actors_of(ACTOR_BOSS_BODY, [](int) { return true; });
    ASSERT_EQ(kings.size(), 1u);
    const int king = kings[0];
    EXPECT_LT(prop_get(P_Y, king), prop_get(P_Y, core));
    EXPECT_EQ(prop_get(P_X, king), prop_get(P_X, core));
    EXPECT_EQ(boss_body_layer(prop_get(BB_PHASE, king), prop_get(P_LAYER, king)), kActorLayer);
    EXPECT_GT(prop_get(BB_SWAY, king), 0);

    for (int g : guards) kill(g);
    frames(2);
    ASSERT_TRUE(prop_get(P_FLAGS, core) & kDeviceOpen);
    EXPECT_EQ(prop_get(P_HP, core), 0);
    // The opening core's sweep takes the king too.
    EXPECT_TRUE(actors_of(ACTOR_BOSS_BODY, [](int) { return true; }).empty());

    // The way out: the player steps onto the open core.
    select_object(player());
    set_xy(prop_get(P_X, core), prop_get(P_Y, core) - 8);
    frame();
    EXPECT_EQ(sys_get(SYS_PHASE), PHASE_CLOSING);
    EXPECT_EQ(sys_get(SYS_EXIT_NUMBER), 8);
    ASSERT_TRUE(run_to_phase(PHASE_TALLY, 60));
    ASSERT_TRUE(run_to_phase(PHASE_ENDING, 600));
    for (int n = 0; n < 700 && sys_get(SYS_EXIT_REQUEST) != kExitToTitle; ++n) frame();
    EXPECT_EQ(sys_get(SYS_EXIT_REQUEST), kExitToTitle);
}
