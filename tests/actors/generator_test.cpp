// Generators and pumpkin generators: their limits and pace by time of day,
// the boxed-in generator, destruction by shots and blasts, regeneration by
// time of day, and the pumpkin generator's daytime sleep.
#include "actors/generator.h"
#include "actors/blast.h"
#include "actors/item.h"
#include "actors/leaf.h"
#include "support/play_fixture.h"

namespace {

class GeneratorTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_at(64, 64);
        sys_set(SYS_CHAIN, 1);
        header(0, kMapGeneratorBudget, 3);
        scheme(0);
    }
    static void scheme(int s) {
        sys_set(SYS_SCHEME_OVERRIDE, s);
        sys_set(SYS_SCHEME, s);
    }
    /// Frames until the next child, at most limit; -1 when none came.
    static int frames_to_child(int g, int limit = 200) {
        const int before = prop_get(AP_CHILDREN, g);
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (prop_get(AP_CHILDREN, g) > before) return n;
        }
        return -1;
    }
    static bool hittable(int slot) { return prop_get(P_FLAGS, slot) & static_cast<int>(kActorCanBeHit); }
};

}  // namespace

TEST_F(GeneratorTest, ItKeepsChildrenUpToItsLimitByTimeOfDay) {
    struct Case {
        int scheme, limit, pace;
    } cases[] = {
        {0, 3, 61}, {1, 4, 61}, {3, 6, 61}, {4, 7, 31}, {5, 3, 31}, {6, 32, 31}, {7, 3, 31},
    };
    for (const Case& c : cases) {
        reset_object_table();
        play_at(64, 64);
        header(0, kMapGeneratorBudget, 3);
        scheme(c.scheme);
        const int g = spawn_actor(640, 480, 9, ACTOR_GENERATOR);
        ASSERT_EQ(frames_to_child(g), 1) << c.scheme;  // the timer starts out
        const int leaf = objects_of_type(0x30000008).back();
        EXPECT_EQ(prop_get(P_Z, leaf), 32);  // hopping out of it
        EXPECT_EQ(prop_get(LP_FALL, leaf), -8);
        EXPECT_EQ(parent_of(leaf), g);
        EXPECT_EQ(frames_to_child(g), c.pace) << c.scheme;
        frames(c.limit * c.pace + 100);
        EXPECT_EQ(prop_get(AP_CHILDREN, g), c.limit) << c.scheme;
        EXPECT_EQ(prop_get(GP_TIMER, g), 0);  // at the limit it waits with the timer out
        // A child that goes makes room for the next.
        actor_remove(objects_of_type(0x30000008).front());
        EXPECT_EQ(prop_get(AP_CHILDREN, g), c.limit - 1);
        EXPECT_EQ(frames_to_child(g, 2), 1) << c.scheme;
    }
}

TEST_F(GeneratorTest, OnARainyMapItWorksTwiceAsFastAndTheBudgetIsClamped) {
    sys_set(SYS_MAP_TYPE, 1);
    const int g = spawn_actor(640, 480, 9, ACTOR_GENERATOR);
    frame();
    EXPECT_EQ(frames_to_child(g), 31);
    for (int budget : {-7, 0}) {
        header(0, kMapGeneratorBudget, budget);
        EXPECT_EQ(generator_budget(), 0);
    }
    header(0, kMapGeneratorBudget, 5000);
    EXPECT_EQ(generator_budget(), kBudgetMax);
}

TEST_F(GeneratorTest, ABoxedInGeneratorEmitsNothingButRestartsItsTimer) {
    for (int d : {-1, 1}) {
        map_mark_at(640 + 24 * d, 480, static_cast<int>(kCellGroundBlock));
        map_mark_at(640, 480 + 24 * d, static_cast<int>(kCellOccupied));
    }
    const int g = spawn_actor(640, 480, 9, ACTOR_GENERATOR);
    frame();
    EXPECT_EQ(prop_get(AP_CHILDREN, g), 0);
    EXPECT_EQ(prop_get(GP_TIMER, g), 60);
    EXPECT_EQ(map_cell_at(640, 480) & 0x12, 0x12);  // it stands on its cell
    // With one way open it emits at the next turn; a flyer's generator
    // passes ground blocks.
    map_unmark_at(640, 456, static_cast<int>(kCellOccupied));
    EXPECT_EQ(frames_to_child(g), 61);
    map_mark_at(640, 456, static_cast<int>(kCellOccupied));
    prop_set(AP_PARAM, g, 0x43);  // subtype 3, bit 0x40 not handed on
    EXPECT_EQ(frames_to_child(g), 61);
    EXPECT_EQ(prop_get(AP_PARAM, objects_of_type(0x30000008).back()), 3);
}

TEST_F(GeneratorTest, DestroyedAtNightItStaysDownUntilTheDayComes) {
    header(0, kMapGeneratorBudget, 0);  // no children to get in the way
    const int g = spawn_actor(640, 480, 9, ACTOR_GENERATOR);
    frame();
    actor_damage(g, 0, 2000, 0);  // a plain hit
    frame();
    EXPECT_FALSE(hittable(g));
    EXPECT_EQ(prop_get(P_TYPE, g), 0x30000001);  // it never dies
    EXPECT_EQ(prop_get(P_HP_MAX, g), 1200 + 3000);
    EXPECT_EQ(objects_with_sprite(928).size(), 15u);  // the harmless double ring
    EXPECT_EQ(sys_get(SYS_SHAKE), 30 - 1);
    frames(5000);
    EXPECT_FALSE(hittable(g));
    EXPECT_EQ(prop_get(GP_TIMER, g), 0);
    // By day (scheme 3) the counter runs 2 a frame to 3600, sparkling over
    // the last 300.
    scheme(3);
    frames(1799 - 150);
    EXPECT_TRUE(objects_with_sprite(0x2000388).empty());
    frames(140);
    EXPECT_FALSE(objects_with_sprite(0x2000388).empty());
    EXPECT_FALSE(hittable(g));
    frames(11);
    EXPECT_TRUE(hittable(g));
    EXPECT_EQ(prop_get(P_HP, g), 4200);
}

TEST_F(GeneratorTest, DestroyedByABlastItSetsOffAFriendlyDoubleRingAndDropsItems) {
    header(0, kMapGeneratorBudget, 0);
    const int g = spawn_actor(640, 480, 9, ACTOR_GENERATOR);
    prop_set(AP_PARAM, g, 0x21);  // its own pattern is a cross
    frame();
    actor_damage(g, 0, 2000, 2);
    frame();
    EXPECT_EQ(prop_get(AP_PARAM, g), 0x21);
    const std::vector<int> made = objects_of_type(kBlastType);
    ASSERT_EQ(made.size(), 1u + 6 + 8);
    for (size_t i = 1; i < made.size(); ++i) EXPECT_EQ(prop_get(B_LEVEL, made[i]), 3);
    int score_items = 0;
    for (int a : objects_of_type(0x30000007)) score_items += (prop_get(AP_PARAM, a) & kItemTypeMask) == 17;
    EXPECT_EQ(score_items, 8);
    EXPECT_EQ(sys_get(SYS_CHAIN), 2);
}

TEST_F(GeneratorTest, APumpkinGeneratorSleepsByDayAndWakesOnTheClock) {
    header(0, kMapGeneratorBudget, 1);
    scheme(5);  // dusk
    const int g = spawn_actor(640, 480, 9, ACTOR_PUMPKIN_GENERATOR);
    EXPECT_EQ(frames_to_child(g), 1);
    EXPECT_EQ(prop_get(GP_TIMER, g), 30);  // halved after the morning
    EXPECT_EQ(frames_to_child(g), 31);
    frames(40);
    EXPECT_EQ(prop_get(AP_CHILDREN, g), 2);  // twice the budget
    EXPECT_FALSE(objects_with_sprite(0x2000382).empty());  // the full puff
    EXPECT_GT(prop_get(GP_PUFF, g), 20);
    // Morning: once its timer is out it goes dormant, without effects.
    for (int p : objects_of_type(0x3000000b)) actor_remove(p);
    scheme(2);
    frames(2);
    EXPECT_EQ(prop_get(P_HP, g), 0);
    EXPECT_FALSE(hittable(g));
    EXPECT_TRUE(objects_with_sprite(928).empty());
    EXPECT_EQ(prop_get(GP_PUFF, g), 0);
    // At night it wakes when the game's clock reaches a multiple of 1600.
    scheme(0);
    const int to_wake = 1600 - sys_get(SYS_FRAME_COUNTER) % 1600;
    frames(to_wake - 1);
    EXPECT_FALSE(hittable(g));
    frame();
    EXPECT_TRUE(hittable(g));
    EXPECT_EQ(prop_get(P_HP, g), 1200);
}
