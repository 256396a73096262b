// The HUD: player panel, time, clock and moon icons, the tally, the curtain
// and its random numbers, and the window panel's opening.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hud_fixture.h"
#include "render/hud.h"
#include "world/game_math.h"

namespace {

// The panel's origin: (348, 432) on the 640 x 480 screen. Every panel position below is an offset
// from it, for example the gauge starts at 348 + 23.
constexpr int kPanelX = 640 / 2 + 28;
constexpr int kPanelY = 480 - 48;

// An independent xorshift128, synchronised with the game's generator by
// reading four whole numbers from it (after them its state is those four).
struct XorShift {
    // Four 32-bit state words. After sync they hold the game generator's last four outputs, so
    // next() predicts what the game draws from then on.
    uint32_t s[4];
    void sync() {
        // Each call to game_random(-1) advances the game's stream. That means the four draws here
        // are used up, and the prediction starts with the fifth.
        for (uint32_t& v : s) v = static_cast<uint32_t>(game_random(-1));
    }
    uint32_t next() {
        // A xorshift128 step. t mixes the oldest word, the words shift down one place, and the new
        // last word mixes the newest word with t. The new word is the output.
        uint32_t t = s[0] ^ (s[0] << 11);
        s[0] = s[1];
        s[1] = s[2];
        s[2] = s[3];
        s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
        return s[3];
    }
};

class HudTest : public WorldDrawTest {
protected:
    void SetUp() override {
        // Phase 5 leaves the curtain undrawn, so only HUD entries reach the queue in most tests.
        WorldDrawTest::SetUp();
        // Play running: no curtain.
        sys_set(SYS_PHASE, 5);
    }

    // Player 0 with an object and a panel.
    int add_player0() {
        // A player needs a live object in g_player_slots[0] for its panel. The panel itself also
        // needs a nonzero next-life score; the end of the first test shows that a zero score hides
        // it.
        int slot = make_object(0x20000008, 300, 200, 9, 8);
        g_player_slots[0] = slot;
        sys_set(SYS_NEXT_LIFE_FIRST, 10000);
        return slot;
    }
};

}  // namespace

// Gauge length is life in pixels, from +23: life 40 gives an end of 23 + 40 = 63. Shading covers
// +23 + life_max up to +123, so max 60 gives 83..123. Max 100 leaves a zero-width shade and no
// cap. Max 0 gives no gauge, shade or cap. A score of 0 hides the small digits.
TEST_F(HudTest, PanelShowsScoreLivesGaugeAndLevels) {
    struct Case {
        int score, lives, life, life_max;
        bool digits_shown;
        int gauge_end;    // x2 of the stretched gauge, 0 when none
        bool cap;         // cap sprite at the maximum
        int shade_left;   // left edge of the shading rectangle, 0 when none
    } cases[] = {
        {0, 3, 10, 10, false, kPanelX + 33, true, kPanelX + 33},
        {105, 0, 40, 60, true, kPanelX + 63, true, kPanelX + 83},
        {9999999, 9, 100, 100, true, kPanelX + 123, false, kPanelX + 123},
        {1, 1, 0, 0, true, 0, false, 0},
    };
    int player = add_player0();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // The queue is cleared per case so the lookups below see only this frame's entries.
        reset_draw_queue();
        sys_set(SYS_SCORE_FIRST, c.score);
        sys_set(SYS_LIVES_FIRST, c.lives);
        sys_set(SYS_ATTACK_FIRST, 2);  // attack
        sys_set(SYS_GUARD_FIRST, 8);  // guard; range stays 0
        prop_set(102, player, c.life);
        prop_set(103, player, c.life_max);
        draw_hud();

        std::vector<const DrawEntry*> small;
        // Angle 576 separates the small score digits from the time number, which uses 586.
        for (const DrawEntry* d : numbers())
            if (d->angle == 576) small.push_back(d);
        if (c.digits_shown) {
            ASSERT_EQ(small.size(), 1u);
            EXPECT_EQ(small[0]->value, c.score);
            EXPECT_EQ(small[0]->x, kPanelX + 50);
            EXPECT_EQ(small[0]->y, kPanelY + 16);
            EXPECT_EQ(small[0]->x2, 9);
            EXPECT_EQ(small[0]->y2, 0);
            EXPECT_EQ(small[0]->scale, 6);
            EXPECT_EQ(small[0]->colour, static_cast<int>(0xFFFF7FFFu));
        } else {
            EXPECT_TRUE(small.empty());
        }
        // The lives icon is sprite 528 plus the count. Lives 0 to 9 give 528 to 537.
        auto lives = with_sprite(528 + c.lives);
        ASSERT_EQ(lives.size(), 1u);
        EXPECT_EQ(lives[0]->x, kPanelX + 8);
        EXPECT_EQ(lives[0]->colour, static_cast<int>(0xFF7F7FFFu));

        auto gauge = with_sprite(130);
        if (c.gauge_end) {
            ASSERT_EQ(gauge.size(), 1u);
            EXPECT_EQ(gauge[0]->type, DRAW_STRETCHED);
            EXPECT_EQ(gauge[0]->x, kPanelX + 23);
            EXPECT_EQ(gauge[0]->x2, c.gauge_end);
            EXPECT_EQ(gauge[0]->y2, kPanelY + 12);
        } else {
            EXPECT_TRUE(gauge.empty());
        }
        EXPECT_EQ(with_sprite(152).size(), c.cap ? 1u : 0u);
        std::vector<const DrawEntry*> shade;
        // Sprite 2 also serves other rectangles, so the colour 0x00000080 picks out the gauge
        // shading.
        for (const DrawEntry* d : with_sprite(2))
            if (d->colour == 0x00000080) shade.push_back(d);
        if (c.shade_left) {
            ASSERT_EQ(shade.size(), 1u);
            EXPECT_EQ(shade[0]->x, c.shade_left);
            EXPECT_EQ(shade[0]->x2, kPanelX + 123);
        } else {
            EXPECT_TRUE(shade.empty());
        }

        // Levels: attack 2 and guard 8 in their colours, no range digit.
        auto attack = with_sprite(578);
        // A level's sprite is 576 plus the level: attack 2 gives 578 and guard 8 gives 584. Range
        // 0 draws no digit.
        ASSERT_EQ(attack.size(), 1u);
        EXPECT_EQ(attack[0]->x, kPanelX + 26);
        EXPECT_EQ(attack[0]->colour, static_cast<int>(0xFF8080FFu));
        auto guard = with_sprite(584);
        ASSERT_EQ(guard.size(), 1u);
        EXPECT_EQ(guard[0]->x, kPanelX + 40);
        // The panel's background pieces come last, so they lie under it.
        EXPECT_LT(lives[0], with_sprite(215).at(0));
        EXPECT_LT(guard[0], with_sprite(215).at(0));
        // Sprite 133 must come directly after sprite 215 in the queue.
        EXPECT_EQ(with_sprite(133).at(0), with_sprite(215).at(0) + 1);
    }

    // No next-life score: no panel at all.
    reset_draw_queue();
    sys_set(SYS_NEXT_LIFE_FIRST, 0);
    // No sprite 133 or 215 is queued here, even though player 0 is still set.
    draw_hud();
    EXPECT_TRUE(with_sprite(133).empty());
    EXPECT_TRUE(with_sprite(215).empty());
}

// Red blinks with a period of 8 frames: frames 0..3 and 8 are red, frames 4..7 white (-1). This
// holds only when fewer than 599 frames are left. At 599 the time stays white.
TEST_F(HudTest, TimeShowsWholeSecondsAndBlinksRedBelow599Frames) {
    struct Case {
        int time;
        int frame;
        int colour;
    } cases[] = {
        {599, 0, -1}, {599, 3, -1}, {599, 4, -1}, {598, 0, static_cast<int>(0xFF0000FFu)},
        {598, 3, static_cast<int>(0xFF0000FFu)}, {598, 4, -1}, {598, 7, -1},
        {598, 8, static_cast<int>(0xFF0000FFu)}, {0, 1, static_cast<int>(0xFF0000FFu)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " at frame " << c.frame);
        reset_draw_queue();
        sys_set(SYS_TIME_LEFT, c.time);
        sys_set(SYS_FRAME_COUNTER, c.frame);
        draw_hud();
        auto n = numbers();
        ASSERT_EQ(n.size(), 1u);
        // The shown value is whole seconds, truncated: 599 / 60 = 9 and 598 / 60 = 9.
        EXPECT_EQ(n[0]->value, c.time / 60);
        // The time sits at (299, 440), drawn as 3 digits at scale 14.
        EXPECT_EQ(n[0]->x, 640 / 2 - 21);
        EXPECT_EQ(n[0]->y, 480 - 40);
        EXPECT_EQ(n[0]->x2, 3);
        EXPECT_GT(n[0]->y2, 0);  // zero-padded: 599 frames show 009
        EXPECT_EQ(n[0]->angle, 586);
        EXPECT_EQ(n[0]->scale, 14);
        EXPECT_EQ(n[0]->colour, c.colour);
    }
}

// The hour icons 611..622 turn over every 800 frames, and the moon icons 597..600 every 200. In
// the last 31 frames of a period, the old icon rises 1 px and loses 8 alpha per frame, while the
// next one rises from y 479. At 769 the old icon is at 447 with alpha 247; at 799 it is at 417
// with alpha 7.
TEST_F(HudTest, ClockAndMoonScrollOverTheLastFramesOfTheirPeriods) {
    struct Icon {
        int sprite, y, alpha;
    };
    struct Case {
        int clock;
        std::vector<Icon> hour;  // clock icons, in order added
        std::vector<Icon> moon;
    } cases[] = {
        {768, {{611, 448, 255}}, {{600, 448, 255}}},
        {769, {{611, 447, 247}, {612, 479, 255}}, {{600, 447, 247}, {597, 479, 255}}},
        {168, {{611, 448, 255}}, {{597, 448, 255}}},
        {169, {{611, 448, 255}}, {{597, 447, 247}, {598, 479, 255}}},
        // The last hour turns over to the first.
        {9600 + 11 * 800 + 799, {{622, 417, 7}, {611, 449, 255}}, {{600, 417, 7}, {597, 449, 255}}},
    };
    // The last case is 19199. The hour index is 19199 / 800 % 12 = 11 (sprite 622), which hands
    // over to 611. The moon index is 19199 / 200 % 4 = 3 (sprite 600), which hands over to 597.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        reset_draw_queue();
        sys_set(SYS_STAGE_CLOCK, c.clock);
        draw_hud();
        std::vector<Icon> hour, moon;
        for (const DrawEntry* d : added()) {
            int id = d->sprite & 0xffffff;
            // Number entries are skipped, so a number whose sprite word falls in the icon ranges
            // can't be mistaken for an icon.
            if (d->type == DRAW_NUMBER) continue;
            if (id >= 611 && id <= 622) {
                EXPECT_EQ(d->x, 16);
                hour.push_back({id, d->y, d->colour & 0xff});
            }
            if (id >= 597 && id <= 600) {
                EXPECT_EQ(d->x, 48);
                moon.push_back({id, d->y, d->colour & 0xff});
            }
        }
        // Icon has no operator==, so order and all three fields are compared by hand.
        auto same = [](const std::vector<Icon>& a, const std::vector<Icon>& b) {
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (a[i].sprite != b[i].sprite || a[i].y != b[i].y || a[i].alpha != b[i].alpha) return false;
            return true;
        };
        EXPECT_TRUE(same(hour, c.hour));
        EXPECT_TRUE(same(moon, c.moon));
    }
}

// The player stands at y 385. At x 95 the icons take alpha 128, at x 96 full alpha 255, so the
// fade stops exactly at x 96. Each of the four sprites must appear once.
TEST_F(HudTest, IconsFadeToHalfWhileAPlayerStandsUnderThem) {
    int player = add_player0();
    for (int x : {95, 96}) {
        reset_draw_queue();
        prop_set(P_X, player, x);
        prop_set(P_Y, player, 480 - 95);
        draw_hud();
        for (int id : {611, 597, 623, 192}) {
            auto icon = with_sprite(id);
            ASSERT_EQ(icon.size(), 1u) << id;
            // The colour keeps white RGB and changes only the alpha byte.
            EXPECT_EQ(icon[0]->colour, static_cast<int>(0xFFFFFF00u) | (x < 96 ? 128 : 255)) << id;
        }
    }
}

TEST_F(HudTest, TallyShowsALineEvery30FramesAndSkipsEmptyLines) {
    // Phase 10 draws the tally. Given the time and lives set here, the expected values are 30000
    // and 10000.
    sys_set(SYS_PHASE, 10);
    sys_set(SYS_TIME_LEFT, 600);  // 10 seconds: 3000
    sys_set(SYS_LIVES_FIRST, 2);    // lives: 1000
    sys_set(SYS_SCORE_ITEMS, 0);    // no score items: no line
    struct Case {
        int frames;
        int flags;
        std::vector<int> labels;  // label sprites in rows from h / 4
        std::vector<int> values;
    } cases[] = {
        {0, 0, {}, {}},
        {59, 0, {209}, {30000}},
        {89, 0, {209, 210}, {30000, 10000}},
        {90, 0, {209, 210}, {30000, 10000}},
        {120, 0, {209, 210, 212}, {30000, 10000, 10000}},
        {5000, 0x10000000, {209, 210}, {30000, 10000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        reset_draw_queue();
        sys_set(SYS_PHASE_FRAMES, c.frames);
        sys_set(SYS_FLAGS, c.flags);
        draw_hud();
        std::vector<int> labels;
        for (const DrawEntry* d : added()) {
            int id = d->sprite & 0xffffff;
            // Tally labels are rotated sprites 209..212. The filter keeps other rotated entries
            // out.
            if (d->type != DRAW_ROTATED || id < 209 || id > 212) continue;
            EXPECT_EQ(d->x, 640 / 2 - 64);
            // Labels sit at x 256, 16 px below their value rows. Rows are 40 px apart from y 120
            // (h / 4).
            EXPECT_EQ(d->y, 480 / 4 + 40 * static_cast<int>(labels.size()) + 16);
            labels.push_back(id);
        }
        EXPECT_EQ(labels, c.labels);
        std::vector<int> values;
        for (const DrawEntry* d : numbers()) {
            // x 336 separates tally values from the time number. Values are 8 digits wide.
            if (d->x != 640 / 2 + 16) continue;
            EXPECT_EQ(d->y, 480 / 4 + 40 * static_cast<int>(values.size()));
            EXPECT_EQ(d->x2, 8);
            EXPECT_EQ(d->angle, 586);
            values.push_back(d->value);
        }
        EXPECT_EQ(values, c.values);
        // The tally stands in the window scene.
        EXPECT_EQ(with_sprite(199).size(), 4u);
    }
}

TEST_F(HudTest, CurtainTakesOneRandomNumberPerCellRowByRow) {
    // Phase 3 draws the curtain across the whole screen, white, with no flash.
    sys_set(SYS_PHASE, 3);  // opening phase, no red flash
    XorShift expect;
    expect.sync();
    draw_hud();
    std::vector<const DrawEntry*> cells;
    for (const DrawEntry* d : added())
        if ((d->sprite & 0xffffff) >= 224 && (d->sprite & 0xffffff) <= 231) cells.push_back(d);
    // 640 / 32 = 20 columns and 480 / 32 = 15 rows, queued row by row from the top left.
    ASSERT_EQ(cells.size(), 300u);  // 20 x 15 cells of 32 x 32
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i]->x, static_cast<int>(i % 20) * 32);
        EXPECT_EQ(cells[i]->y, static_cast<int>(i / 20) * 32);
        // Each cell takes sprite 224 plus the next game random number mod 8, so the order of draws
        // must follow the cell order exactly.
        EXPECT_EQ(cells[i]->sprite, 224 + static_cast<int>(expect.next() % 8));
        EXPECT_EQ(cells[i]->colour, -1);
    }
    // Exactly 300 numbers were taken: the stream goes on where the cells left it.
    EXPECT_EQ(static_cast<uint32_t>(game_random(-1)), expect.next());
}

// Phase 5 with no flash draws no curtain. Phase 3 puts it, white, in list 0. A flash count in
// phase 5 or 6 moves it to list 46 with a reddish tint, alpha 0x28 at 10 and 0xC0 at 100. Phase 4
// uses list 46 but keeps white.
TEST_F(HudTest, CurtainLayerAndColourFollowTheRedFlash) {
    struct Case {
        int phase, flash;
        int cells, list, colour;
    } cases[] = {
        {5, 0, 0, 0, 0},
        {3, 0, 300, 0, -1},
        {5, 10, 300, 46, 0x7F3F3F28},
        {6, 100, 300, 46, 0x7F3F3FC0},
        {4, 10, 300, 46, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.phase << " " << c.flash);
        reset_draw_queue();
        sys_set(SYS_PHASE, c.phase);
        sys_set(SYS_ENDING_FRAMES, c.flash);
        draw_hud();
        int n = 0;
        // Each list is a ring through next links that returns to a DRAW_LIST_HEAD entry. Only
        // curtain cells in list c.list are counted.
        for (int e = g_draw_queue[c.list].next; g_draw_queue[e].type != DRAW_LIST_HEAD; e = g_draw_queue[e].next) {
            int id = g_draw_queue[e].sprite & 0xffffff;
            if (id < 224 || id > 231) continue;
            EXPECT_EQ(g_draw_queue[e].colour, c.colour);
            ++n;
        }
        EXPECT_EQ(n, c.cells);
    }
}

TEST_F(HudTest, WindowOpensFromOutsideOverItsFirst30Frames) {
    // The open window's top-left corner is (80, 24), for a 480 x 360 window centred at h / 4.
    const int cx = 640 / 2 - 240, cy = 480 / 4 - 96;
    struct Case {
        int t;
        int s;      // how far the frame stands out
        int cells;  // curtain cells inside the window
        int clip[4];
        int cloud_row;  // first cloud row
    } cases[] = {
        {29, 32, 18 * 15, {48, 0, 640, 480}, 392 + 120},
        {30, 0, 15 * 12, {80, 24, 560, 384}, 360 + 120},
        {1000, 0, 15 * 12, {80, 24, 560, 384}, 360 + 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        reset_draw_queue();
        XorShift expect;
        expect.sync();
        draw_window_scene(1, c.t);
        auto corners = with_sprite(199);
        ASSERT_EQ(corners.size(), 4u);
        const int x = cx - c.s, y = cy - c.s, w = 480 + 2 * c.s, h = 360 + 2 * c.s;
        // Corners go clockwise from top left, each turned a further 54000 angle units.
        const int want[4][3] = {{x, y, 0}, {x + w, y, 54000}, {x + w, y + h, 108000}, {x, y + h, 162000}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(corners[i]->x, want[i][0]);
            EXPECT_EQ(corners[i]->y, want[i][1]);
            EXPECT_EQ(corners[i]->angle, want[i][2]);
        }
        auto plate = with_sprite(202);
        ASSERT_EQ(plate.size(), 1u);
        EXPECT_EQ(plate[0]->x, x + w / 2);
        EXPECT_EQ(plate[0]->y, y - 63);
        // Edges stretch between the corners; bottom and right run backwards.
        auto top_bottom = with_sprite(200);
        ASSERT_EQ(top_bottom.size(), 2u);
        // The bottom edge's entry starts at the right (x + w - 32) and ends at the left (x + 32).
        EXPECT_EQ(top_bottom[1]->x, x + w - 32);
        EXPECT_EQ(top_bottom[1]->x2, x + 32);
        int clip[4];
        clip_region(21, clip);
        EXPECT_EQ(std::vector<int>(clip, clip + 4), std::vector<int>(c.clip, c.clip + 4));

        int cells = 0;
        for (const DrawEntry* d : added()) {
            int id = d->sprite & 0xffffff;
            if (id < 224 || id > 231) continue;
            // The curtain inside the window starts at the frame's corner. Only the first cell's
            // position is checked.
            if (cells == 0) {
                EXPECT_EQ(d->x, x);
                EXPECT_EQ(d->y, y);
            }
            EXPECT_EQ(id, 224 + static_cast<int>(expect.next() % 8));
            ++cells;
        }
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(static_cast<uint32_t>(game_random(-1)), expect.next());
        auto clouds = with_sprite(198);
        ASSERT_FALSE(clouds.empty());
        // The first cloud row moves down with the frame: 360 + s + h / 4, so 512 at t 29 and 480
        // once open.
        EXPECT_EQ(clouds[0]->key, c.cloud_row);
    }
}

TEST_F(HudTest, WindowBeforeItsFirstFrameStaysAtItsFirstFrameSize) {
    draw_window_scene(0, 0);
    std::vector<int> at_zero;
    for (const DrawEntry* d : with_sprite(199)) at_zero.push_back(d->x);
    reset_draw_queue();
    // A hugely negative time gives the same corner positions as time 0.
    draw_window_scene(0, -2000000000);
    std::vector<int> before;
    for (const DrawEntry* d : with_sprite(199)) before.push_back(d->x);
    EXPECT_EQ(before, at_zero);
    // The title picture stands inside in place of the curtain.
    auto picture = with_sprite(203);
    ASSERT_EQ(picture.size(), 1u);
    EXPECT_EQ(picture[0]->colour, static_cast<int>(0xFFFFFF80u));
}

TEST_F(HudTest, UpdatePassQueuesTheHudOnlyWhileAGameRuns) {
    // update_objects queues the HUD only when mode bit 0x10 is set. The single time number shows
    // that it did.
    for (int bits : {0, 0x10}) {
        reset_draw_queue();
        config_set(CFG_MODE_BITS, bits);
        update_objects();
        EXPECT_EQ(numbers().size(), bits ? 1u : 0u) << bits;  // the time
    }
}

TEST_F(HudTest, WindowSceneBackdropGroundHillsAndClouds) {
    // At t 30 the window is fully open.
    draw_window_scene(0, 30);
    // The background sheet, centred, repeated every 1024 pixels from left of
    // -511 on: at 640 x 480 from x = -704.
    auto background = with_sprite(208);
    ASSERT_EQ(background.size(), 2u);
    // The two copies are 1024 apart, at -704 and 320, covering the 640-wide screen.
    EXPECT_EQ(background[0]->x, -704);
    EXPECT_EQ(background[1]->x, 320);
    EXPECT_EQ(background[0]->y, 480 / 4 - 136);
    std::vector<const DrawEntry*> ground;
    for (const DrawEntry* d : with_sprite(2))
        if (d->colour == 0x104030FF) ground.push_back(d);
    ASSERT_EQ(ground.size(), 1u);
    // The ground fills from y 264 to the bottom edge, full width.
    EXPECT_EQ(std::vector<int>({ground[0]->x, ground[0]->y, ground[0]->x2, ground[0]->y2}),
              std::vector<int>({0, 264, 640, 480}));
    // Hills alternate small and dark on layer 13, large and light on 14.
    auto hills = with_sprite(3142);
    // Hills every 96 px from 0 up to 672, past the right edge. Odd hills are drawn at scale 3000,
    // even ones at 2000.
    ASSERT_EQ(hills.size(), 8u);  // x = 0, 96, ... 672
    for (size_t i = 0; i < hills.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hills[i]->x, 96 * static_cast<int>(i));
        EXPECT_EQ(hills[i]->y, 464);
        EXPECT_EQ(hills[i]->scale, i % 2 ? 3000 : 2000);
        EXPECT_EQ(hills[i]->colour, static_cast<int>(i % 2 ? 0xC0C0C0FFu : 0x808080FFu));
    }

    // Clouds of the open window from row 360 + h / 4, rows 80 apart, each
    // row lighter than the one above.
    auto clouds = with_sprite(198);
    ASSERT_EQ(clouds.size(), 5u + 4u);  // rows 480 and 560
    std::vector<int> keys;
    for (const DrawEntry* d : clouds) keys.push_back(d->key);
    // Rows alternate 5 and 4 clouds. Each row's key is its base row y.
    EXPECT_EQ(keys, std::vector<int>({480, 480, 480, 480, 480, 560, 560, 560, 560}));
    EXPECT_EQ(clouds[0]->colour, static_cast<int>(0x8080A0FFu));
    // Each row adds 0x10 to red, green and blue: 0x8080A0 becomes 0x9090B0.
    EXPECT_EQ(clouds[5]->colour, static_cast<int>(0x9090B0FFu));
}

TEST_F(HudTest, CloudRowsSwayAlongTheirWaves) {
    // At (0, 0) there are six rows from y 120 to 520, 80 apart: 3 rows of 5 plus 3 of 4.
    draw_cloud_rows(0, 0);
    auto clouds = with_sprite(198);
    ASSERT_EQ(clouds.size(), 3u * 5u + 3u * 4u);  // rows 120, 200, ... 520
    struct Cloud {
        int x, y;
    } want[] = {
        {-64, 128}, {128 + 7, 120}, {320 + 6, 120 - 7}, {512 - 1, 120 - 1}, {704 - 7, 120 + 7},  // p = 0 .. 92
        {32 - 4, 200 + 2},                                                                       // p = 115
    };
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(clouds[i]->x, want[i].x);
        EXPECT_EQ(clouds[i]->y, want[i].y);
        EXPECT_EQ(clouds[i]->type, DRAW_ROTATED);
    }
    // Six rows at 0x10 each: 0x80 + 5 * 0x10 = 0xD0.
    EXPECT_EQ(clouds.back()->colour, static_cast<int>(0xD0D0F0FFu));  // sixth row
}

TEST_F(HudTest, KeysAndKillChain) {
    // With these flag bits, all three keys are drawn each frame, whatever the chain.
    sys_set(SYS_STAGE_FLAGS, 0x1000000 | 0x4000000 | 0x8000000 | 0x00ffffff);
    // Keys at x 289, 321 and 337 at y 424, each in its own colour.
    const int key_x[] = {320 - 31, 320 + 1, 320 + 17};
    const int key_colour[] = {static_cast<int>(0xFF8080FFu), static_cast<int>(0x80F080FFu),
                              static_cast<int>(0xFFFF80FFu)};
    struct Case {
        int chain, timer;
        int alpha;  // 0: no chain shown
    } cases[] = {{5, 0, 0}, {1, 20, 0}, {2, 1, 8}, {4321, 31, 248}, {7, 32, 255}, {7, 2000000000, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chain << " " << c.timer);
        reset_draw_queue();
        sys_set(SYS_CHAIN, c.chain);
        sys_set(SYS_CHAIN_TIMER, c.timer);
        draw_hud();
        auto keys = with_sprite(514);
        ASSERT_EQ(keys.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(keys[k]->x, key_x[k]);
            EXPECT_EQ(keys[k]->y, 480 - 56);
            EXPECT_EQ(keys[k]->colour, key_colour[k]);
        }
        auto label = with_sprite(194);
        std::vector<const DrawEntry*> chain;
        for (const DrawEntry* d : numbers())
            if (d->x == 6) chain.push_back(d);
        if (!c.alpha) {
            EXPECT_TRUE(label.empty());
            EXPECT_TRUE(chain.empty());
            continue;
        }
        ASSERT_EQ(label.size(), 1u);
        ASSERT_EQ(chain.size(), 1u);
        EXPECT_EQ(chain[0]->value, c.chain);
        EXPECT_EQ(chain[0]->x2, 4);
        EXPECT_EQ(chain[0]->angle, 586);
        // Label and number share the same fading alpha.
        EXPECT_EQ(chain[0]->colour, static_cast<int>(0xFFFFFF00u) | c.alpha);
        EXPECT_EQ(label[0]->colour, static_cast<int>(0xFFFFFF00u) | c.alpha);
    }
}
