// The player's figure (draw kind 8): body frames by facing and walking, the
// fade-in, the ghost of a lost life, the dig cursor and the ending.
#include <vector>

#include "support/play_fixture.h"

namespace {

class PlayerDrawTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        play_at(320, 224);
    }
    /// Entries of this frame's queue showing a sprite in [first, last].
    static std::vector<DrawEntry> drawn(int first, int last) {
        std::vector<DrawEntry> out;
        for (int i = 0; i < draw_queue_used(); ++i) {
            const DrawEntry& e = g_draw_queue[i];
            const int id = e.sprite & 0xffffff;
            if (e.type > 0 && e.type < DRAW_TEXT && id >= first && id <= last) out.push_back(e);
        }
        return out;
    }
    static void draw() {
        reset_draw_queue();
        select_object(player());
        draw_player(player());
    }
};

}  // namespace

TEST_F(PlayerDrawTest, BodyFrameFollowsFacingAndWalkingAndFadesIn) {
    struct Case {
        int facing, walk, timer, state, age, body, alpha;
    } cases[] = {
        {6, 0, 0, 0, 0, 1024 + 8, 0},           // facing down, standing, fully transparent at age 0
        {23, 6, 0, 0, 31, 1024 + 0 + 1, 248},   // facing 23 groups with 0..1; walk 6 is frame 1
        {0, 25, 0, 0, 40, 1024 + 0 + 0, 255},   // walk 24..29 is frame 0 again
        {12, 0, 5, 2, 32, 1024 + 16 + 3, 255},  // digging: (5 / 2 + 1) AND 3
        {12, 3, 5, 0, 32, 1024 + 16 + 0, 255},  // a volley's cooldown while walking: walk frames
    };
    for (const Case& c : cases) {
        player_set(0, PL_FACING, c.facing);
        player_set(0, PL_STEERING, c.walk);
        player_set(0, PL_ACTION_TIMER, c.timer);
        player_set(0, PL_ACTION, c.state);
        player_set(0, P_AGE, c.age);
        draw();
        auto body = drawn(1024, 1055);
        ASSERT_EQ(body.size(), 1u) << "case " << (&c - cases);
        EXPECT_EQ(body[0].sprite & 0xffffff, c.body) << "case " << (&c - cases);
        EXPECT_EQ(body[0].colour & 0xff, c.alpha) << "case " << (&c - cases);
        EXPECT_EQ(drawn(7680, 7680).size(), 1u);  // the shadow
    }
}

TEST_F(PlayerDrawTest, ALostLifeShowsOnlyTheFadingGhost) {
    player_set(0, PL_STUN, 110);  // 10 frames into the wait
    draw();
    EXPECT_TRUE(drawn(1024, 1055).empty());
    EXPECT_TRUE(drawn(7680, 7680).empty());
    auto ghost = drawn(1152, 1152);
    ASSERT_EQ(ghost.size(), 1u);
    EXPECT_EQ(ghost[0].colour, -1 - 20);
    EXPECT_EQ(ghost[0].y, 224 - 16 - 10);
}

TEST_F(PlayerDrawTest, NothingInTheEndingOrWhileCarriedAway) {
    sys_set(SYS_PHASE, PHASE_ENDING);
    draw();
    EXPECT_TRUE(drawn(0, 8191).empty());
    sys_set(SYS_PHASE, PHASE_PLAY);
    player_set(0, PL_ACTION, ACTION_CAPTURED);
    draw();
    EXPECT_TRUE(drawn(0, 8191).empty());
}

TEST_F(PlayerDrawTest, DigCursorOnAFreeCellInFrontOnly) {
    player_set(0, PL_CURSOR_HOLD, 2);
    player_set(0, PL_CURSOR_X, 320);
    player_set(0, PL_CURSOR_Y, 256);
    player_set(0, P_AGE, 12);
    draw();
    auto cursor = drawn(1285, 1292);
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_EQ(cursor[0].sprite & 0xffffff, 1285 + 2);
    EXPECT_EQ(cursor[0].y, 256);
    map_set_cell(10, 8, static_cast<int>(kCellAirBlock));  // the cell in front, facing down
    draw();
    EXPECT_TRUE(drawn(1285, 1292).empty());
}

TEST_F(PlayerDrawTest, InvincibilityShowsTheIconAndSweepingBands) {
    player_set(0, PL_INVINCIBLE, 500);
    player_set(0, P_AGE, 40);
    draw();
    auto icon = drawn(1413, 1413);
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(icon[0].colour), 0xFF00FFFFu);
    auto bands = drawn(207, 207);
    EXPECT_GE(bands.size(), 6u);
    for (const DrawEntry& b : bands) EXPECT_EQ(static_cast<uint32_t>(b.colour), 0xFF00FFFFu);
}
