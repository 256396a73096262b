// The actor framework: creation from the definition table and room-making,
// damage by blast level, death with score, death effects and the kill
// chain, removal, the clearing sweep and friction.
#include "actors/blast.h"
#include "actors/item.h"
#include "support/play_fixture.h"
#include "world/game_math.h"

namespace {

class ActorTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        start();
    }
    /// A fresh game with player 0 at (320, 224) and the kill chain at rest.
    static void start() {
        reset_object_table();
        play_at(320, 224);
        sys_set(SYS_CHAIN, 1);
    }
    /// Harmless blasts (class-6 effects showing the harmless burst).
    static size_t harmless_blasts() { return objects_with_sprite(928).size(); }
    static std::vector<int> blasts() { return objects_of_type(kBlastType); }
};

}  // namespace

TEST_F(ActorTest, SpawnBuildsTheActorFromItsDefinition) {
    sys_set(SYS_DANGER, 5);
    const int leaf = spawn_actor(100, 60, 9, ACTOR_LEAF);
    ASSERT_GT(leaf, 0);
    EXPECT_EQ(prop_get(P_TYPE, leaf), 0x30000008);
    EXPECT_EQ(prop_get(P_SPRITE, leaf), 40);  // draw kind 32 + type
    EXPECT_EQ(prop_get(P_HIT_RADIUS, leaf), 24);
    EXPECT_EQ(prop_get(P_HP, leaf), 240);
    EXPECT_EQ(prop_get(P_HP_MAX, leaf), 240);
    EXPECT_EQ(prop_get(AP_DAMAGE, leaf), 5 + 2);  // danger level + base value
    EXPECT_EQ(prop_get(AP_DROPS, leaf), 1);
    EXPECT_EQ(prop_get(P_FLAGS, leaf), 0x800000);
    const int generator = spawn_actor(0, 0, 9, ACTOR_GENERATOR);
    EXPECT_EQ(prop_get(32, generator), 60);
    EXPECT_EQ(prop_get(AP_DROPS, generator), 8);
    // The damage stays what the danger level was at the spawn.
    sys_set(SYS_DANGER, 30);
    EXPECT_EQ(prop_get(AP_DAMAGE, leaf), 7);
    // Types without a definition record create nothing.
    for (int type : {0, -1, 16, 128, 129}) EXPECT_EQ(spawn_actor(0, 0, 9, type), -1) << type;
}

TEST_F(ActorTest, AFullTableMakesRoomByDroppingTheOldestEffect) {
    std::vector<int> effects;
    for (int s = alloc_slot(); s > 0; s = alloc_slot())
        free_slot(s), effects.push_back(spawn_effect(0, 0, 3, 200));
    ASSERT_EQ(alloc_slot(), -1);
    const int oldest = effects.front();
    prop_set_bits(P_FLAGS, oldest, static_cast<int>(kFlagPersistent));  // kept
    const int actor = spawn_actor(64, 64, 9, ACTOR_TARGET);
    EXPECT_EQ(actor, effects[1]);  // the oldest one that may go
    EXPECT_EQ(prop_get(P_TYPE, oldest), 0x60000000);
    // With nothing left to drop, the spawn fails.
    reset_object_table();
    for (int s = alloc_slot(); s > 0; s = alloc_slot()) prop_set(P_TYPE, s, 0x30000007);
    EXPECT_EQ(spawn_actor(0, 0, 9, ACTOR_ITEM), -1);
}

TEST_F(ActorTest, DamageByBlastLevel) {
    struct Case {
        int type, attacker, damage, level, hp_lost, blast_level;
        bool plain_hit;
    } cases[] = {
        {ACTOR_LEAF, 0, 80, 0, 80, 0, true},  // a shot
        {ACTOR_LEAF, 0, 10, 8, 8, 8, false},  // 10 - 8 / 4
        {ACTOR_LEAF, 0, 10, 40, 2, 40, false},  // never below 2
        {ACTOR_TARGET, 0, 80, 0, 0, 0, false},  // blast-only: a shot bounces off
        {ACTOR_TARGET, 0, 10, 3, 13, 3, false},  // a blast hurts it all the more
        {ACTOR_TARGET, kNoAttacker, 999999, 0, 999999, 0, true},  // the sweep
    };
    for (const Case& c : cases) {
        sys_set(SYS_FLAGS, 0);
        const int a = spawn_actor(0, 0, 9, c.type);
        actor_damage(a, c.attacker, c.damage, c.level);
        const int n = static_cast<int>(&c - cases);
        EXPECT_EQ(prop_get(P_HP_MAX, a) - prop_get(P_HP, a), c.hp_lost) << "case " << n;
        EXPECT_EQ(prop_get(AP_BLAST_LEVEL, a), c.blast_level) << "case " << n;
        EXPECT_EQ((sys_get(SYS_FLAGS) & kSysFlagPlainHit) != 0, c.plain_hit) << "case " << n;
        EXPECT_EQ(prop_get(AP_HIT_FLASH, a), c.hp_lost ? 30 : 0) << "case " << n;
    }
    // The blast level keeps the highest hit until the flash runs out; a
    // plain hit resets it.
    const int a = spawn_actor(0, 0, 9, ACTOR_TARGET);
    actor_damage(a, 0, 10, 5);
    actor_damage(a, 0, 10, 2);
    EXPECT_EQ(prop_get(AP_BLAST_LEVEL, a), 5);
    frames(29);
    EXPECT_EQ(prop_get(AP_BLAST_LEVEL, a), 5);
    frame();
    EXPECT_EQ(prop_get(AP_HIT_FLASH, a), 0);
    EXPECT_EQ(prop_get(AP_BLAST_LEVEL, a), 0);
}

TEST_F(ActorTest, EveryShotOfAVolleyReachesTheFirstActorAndKillsALeaf) {
    const int leaf = spawn_actor(320, 224 + 80, 9, ACTOR_LEAF);
    prop_set(AP_TIMER, leaf, 1000);  // a walk of no speed: it stands still
    player_set(0, PL_FACING, 6);  // down, at the leaf
    frame({KEY_Z});
    frames(4);
    // The three shots at -15, 0 and +15 degrees all stop at it: 3 x 80.
    EXPECT_TRUE(objects_of_type(0x2000000c).empty());
    EXPECT_EQ(prop_get(P_TYPE, leaf), 0);
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST), 2);  // base value, killed by a shot
    EXPECT_EQ(sys_get(SYS_TUTORIAL_SEEN) & (1 << 16), 1 << 16);  // "LEAF PEOPLE"
    EXPECT_EQ(harmless_blasts(), 1u);
    EXPECT_EQ(sys_get(SYS_CHAIN), 1);  // not by a blast, not invincible: no chain
    EXPECT_TRUE(actors().empty());  // and no items
}

TEST_F(ActorTest, DeathsByBlastsChainOnAndDropScoreItems) {
    struct Case {
        int level, score, dropped_type;
    } cases[] = {{1, 2, 17}, {5, 4, 18}, {40, 22, 23}};
    for (const Case& c : cases) {
        start();
        sys_set(SYS_ATTACK_FIRST, 3);
        const int leaf = spawn_actor(400, 224, 9, ACTOR_LEAF);
        prop_set(AP_PARAM, leaf, 1);  // a cross
        actor_damage(leaf, 0, 999, c.level);
        frame();
        EXPECT_EQ(prop_get(P_TYPE, leaf), 0);
        EXPECT_EQ(sys_get(SYS_SCORE_FIRST), c.score) << "level " << c.level;
        EXPECT_EQ(sys_get(SYS_CHAIN), 2);
        EXPECT_EQ(sys_get(SYS_CHAIN_TIMER), 120 - 1);  // the director counted once
        // Its own pattern goes off one generation further, at the player's
        // blast damage.
        ASSERT_FALSE(blasts().empty());
        for (int b : blasts()) {
            EXPECT_EQ(prop_get(B_LEVEL, b), c.level + 1);
            EXPECT_EQ(prop_get(B_DAMAGE, b), 2 * 3 + 8);
        }
        ASSERT_EQ(actors().size(), 1u);
        EXPECT_EQ(prop_get(AP_PARAM, actors()[0]), c.dropped_type);
    }
}

TEST_F(ActorTest, TheKillChainGrowsWithEachKillAndEndsWhenItsTimerRunsOut) {
    player_set(0, PL_INVINCIBLE, 500);
    for (int k = 0; k < 3; ++k) {
        const int leaf = spawn_actor(100 + 40 * k, 100, 9, ACTOR_LEAF);
        actor_damage(leaf, 0, 999, 0);  // killed by the invincible player's shot
        frames(10);
    }
    EXPECT_EQ(sys_get(SYS_CHAIN), 4);
    EXPECT_EQ(sys_get(SYS_CHAIN_TIMER), 110);
    // Each dropped a score item of type 16 worth 4 x (multiplier + 1).
    ASSERT_EQ(actors().size(), 3u);
    for (int item : actors()) EXPECT_EQ(prop_get(AP_PARAM, item), ITEM_SCORE_FIRST);
    frames(109);
    EXPECT_EQ(sys_get(SYS_CHAIN), 4);
    frame();
    EXPECT_EQ(sys_get(SYS_CHAIN), 1);
    EXPECT_EQ(sys_get(SYS_CHAIN_TIMER), 0);
}

TEST_F(ActorTest, ToughActorsDieInTheirHarmlessPatternAndBossPartsOnlyByTheirHandler) {
    const int target = spawn_actor(200, 200, 9, ACTOR_TARGET);  // 3200 hit points
    prop_set(AP_PARAM, target, 5);  // a double ring
    actor_damage(target, kNoAttacker, 999999, 0);
    frame();
    EXPECT_EQ(harmless_blasts(), 1u + 6u + 8u);
    EXPECT_EQ(sys_get(SYS_SCORE_FIRST), 0);  // the sweep scores nothing
    const int seed = spawn_actor(100, 100, 9, ACTOR_BLAST_SEED);  // never dies by hit points
    actor_damage(seed, 0, 999999, 2);
    frame();
    EXPECT_NE(prop_get(P_TYPE, seed), 0);
}

TEST_F(ActorTest, RemovalReleasesTheCellAndTheGeneratorsChild) {
    const int generator = spawn_actor(64, 64, 9, ACTOR_GENERATOR);
    const int child = spawn_actor(96, 64, 9, ACTOR_LEAF);
    link_child(child, generator, 0);
    prop_set(AP_CHILDREN, generator, 2);
    map_mark_at(96, 64, static_cast<int>(kCellOccupied | kCellHole));
    actor_remove(child);
    EXPECT_EQ(prop_get(AP_CHILDREN, generator), 1);
    EXPECT_EQ(map_cell_at(96, 64), static_cast<int>(kCellHole));
    EXPECT_TRUE(prop_get(P_FLAGS, child) & static_cast<int>(kFlagRemove));
    // Exploded and killed by a blast in one frame: the child is gone once.
    actor_remove(child);
    EXPECT_EQ(prop_get(AP_CHILDREN, generator), 1);
    const int other = spawn_actor(128, 64, 9, ACTOR_LEAF);
    link_child(other, generator, 0);
    actor_remove(other);
    actor_remove(other);
    EXPECT_EQ(prop_get(AP_CHILDREN, generator), 0);
}

TEST_F(ActorTest, TheSweepSparesItemsAndDevicesAndKillsTheRest) {
    const int leaf = spawn_actor(100, 100, 9, ACTOR_LEAF);
    const int block = spawn_actor(140, 100, 9, ACTOR_BLOCK);  // never dies by hit points, until swept
    const int item = spawn_actor(180, 100, 9, ACTOR_ITEM);
    const int device = spawn_actor(220, 100, 9, ACTOR_DEVICE);
    clear_actors();
    frame();
    EXPECT_EQ(prop_get(P_TYPE, leaf), 0);
    EXPECT_EQ(prop_get(P_TYPE, block), 0);
    EXPECT_NE(prop_get(P_TYPE, item), 0);
    EXPECT_NE(prop_get(P_TYPE, device), 0);
    EXPECT_TRUE(sys_get(SYS_FLAGS) & kSysFlagPlainHit);
}

TEST_F(ActorTest, AKindBeyondTheTableRemovesItself) {
    const int odd = spawn_object(10, 10, 9, 0, 0x30000000 + 96);
    frame();
    EXPECT_EQ(prop_get(P_TYPE, odd), 0);
}

TEST_F(ActorTest, SlowDownStopsSlowComponentsAndBrakesTheOthers) {
    struct Case {
        int vx, vy, a, vx_after, vy_after;
    } cases[] = {{100, -20, 32, 68, 0},
                 {-32, 31, 32, -0, 0},
                 {-500, 500, 64, -436, 436},
                 {-2147483647 - 1, 0, 64, -2147483647 - 1 + 64, 0}};
    for (const Case& c : cases) {
        const int s = spawn_object(0, 0, 9, 0, 0x3000000a);
        select_object(s);
        cur_set(P_VX, c.vx);
        cur_set(P_VY, c.vy);
        slow_down(c.a);
        EXPECT_EQ(cur_get(P_VX), c.vx_after);
        EXPECT_EQ(cur_get(P_VY), c.vy_after);
    }
}

TEST_F(ActorTest, TheInvincibleTouchHurtsActorsButBouncesOffBlastOnlyOnes) {
    player_set(0, PL_INVINCIBLE, 300);
    const int leaf = spawn_actor(320 + 40, 224, 9, ACTOR_LEAF);
    frame();
    EXPECT_EQ(prop_get(P_TYPE, leaf), 0);  // 400 damage: dead at once
    const int target = spawn_actor(320 + 40, 224, 9, ACTOR_TARGET);
    frames(3);
    EXPECT_EQ(prop_get(P_HP, target), 3200);
}
