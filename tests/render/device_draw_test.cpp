// The device draw kinds: doors and floor switches with their keys and
// layers, gate posts, the boss core's gauge, the hopper's shadow, the final
// boss figure's layers and parts, and the second player figure's head bob.
#include <gtest/gtest.h>

#include "actor_draw_fixture.h"
#include "actors/device.h"
#include "actors/player_slots.h"
#include "render/device_draw.h"

namespace {

class DeviceDrawTest : public ActorDrawFixture {};

}  // namespace

TEST_F(DeviceDrawTest, DoorsAndFloorSwitchesAreDrawnWithTheirKeysClosedAndOpen) {
    struct Case {
        int sub;
        bool open;
        int sprite, dy, layer, key, shadow_dy;
    };
    // A sub of 0 to 3 is a door and 4 to 7 a floor switch. Closed pictures are 2304 + sub and open
    // ones 2312 + sub, as in 2315 for sub 3 and 2317 for sub 5. Open doors lie flat on layer 6
    // with key 48; closed doors stand 8 up on layer 9.
    const Case cases[] = {
        {0, false, 2304, -8, 9, 40, 16}, {3, false, 2307, -8, 9, 40, 16},  // doors, closed: standing
        {1, true, 2313, 0, 6, 48, 4},    {3, true, 2315, 0, 6, 48, 4},  // open: flat, lower key
        {4, false, 2308, 0, 9, 40, 12},  {7, false, 2311, 0, 9, 40, 12},  // floor switches
        {5, true, 2317, 0, 6, 40, 12},   {6, true, 2318, 0, 6, 40, 12},
    };
    for (const Case& c : cases) {
        // An open case sets the flag of the door that the low two bits name. A closed case sets
        // only the flag of sub + 1, so the door's own flag stays clear; for example, closed sub 3
        // sets door_bit(4).
        sys_set(SYS_STAGE_FLAGS, c.open ? door_bit(c.sub & 3) : door_bit(c.sub + 1));
        draw(draw_switch, 300, 200, c.sub);
        auto body = with_sprite(c.sprite);
        ASSERT_EQ(body.size(), 1u) << "sub " << c.sub;
        // The actor is at world (300, 200) and the camera at (100, 50), so it appears at screen
        // (200, 150).
        EXPECT_EQ(body[0]->x, 200);
        EXPECT_EQ(body[0]->y, 150 + c.dy) << "sub " << c.sub;
        EXPECT_EQ(body[0]->key, 150 + c.key) << "sub " << c.sub;
        EXPECT_EQ(layer_of(body[0]), c.layer) << "sub " << c.sub;
        EXPECT_EQ(body[0]->colour, kLit);
        auto shadow = with_sprite(7694);
        ASSERT_EQ(shadow.size(), 1u);
        EXPECT_EQ(shadow[0]->y, 150 + c.shadow_dy) << "sub " << c.sub;
        // The shadow, picture 7694, is on layer 6 whether the door is open or closed.
        EXPECT_EQ(layer_of(shadow[0]), 6);
    }
}

TEST_F(DeviceDrawTest, AGatePostStandsWithItsShadowUntilItsSwitchIsOn) {
    sys_set(SYS_SWITCHES, 0);
    // With every switch off, the post stands up as picture 2321 at 150 − 8 and key 150 + 40. A
    // second entry, a stretched shadow on layer 7, follows it.
    const int gate = draw(draw_switch, 300, 200, kGateFirst + 2);
    auto up = with_sprite(2321);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0]->y, 142);
    EXPECT_EQ(up[0]->key, 190);
    ASSERT_EQ(added().size(), 2u);
    const DrawEntry* shadow = added()[1];
    EXPECT_EQ(shadow->type, DRAW_STRETCHED);
    EXPECT_EQ(layer_of(shadow), 7);
    EXPECT_EQ(shadow->x, 185);
    EXPECT_EQ(shadow->y2, 178);
    sys_set(SYS_SWITCHES, switch_bit(2));
    redraw(draw_switch, gate);
    // Once the post's switch bit is on, the lowered post 2320 is the only entry, and it goes on
    // layer 6.
    ASSERT_EQ(added().size(), 1u);
    EXPECT_EQ(with_sprite(2320).size(), 1u);
    EXPECT_EQ(layer_of(added()[0]), 6);
}

TEST_F(DeviceDrawTest, TheBossCoreShowsOnlyWhenOpenAndItsGaugeOpensFromTheMiddle) {
    const int core = draw(draw_device, 300, 200, DEVICE_BOSS_CORE, 10);
    prop_set(P_HP, core, 300);
    prop_set(P_HP_MAX, core, 1200);
    redraw(draw_device, core);
    // The core is not yet open, so its picture 3143 is absent and the gauge's two rectangles are
    // the only entries.
    EXPECT_TRUE(with_sprite(3143).empty());
    // Age 10: half-width 40; a quarter of the life fills 20 of the 80 pixels.
    auto rects = added();
    ASSERT_EQ(rects.size(), 2u);
    // The fill goes in first, so that it is drawn over its frame.
    EXPECT_EQ(rects[1]->colour, static_cast<int>(0x802020C0u));
    // The frame spans the half-width 40, plus one pixel on each side, around the screen's middle x
    // of 320. It sits 64 above the bottom edge at 480.
    EXPECT_EQ(rects[1]->x, 320 - 41);
    EXPECT_EQ(rects[1]->x2, 320 + 41);
    EXPECT_EQ(rects[1]->y, 480 - 64);
    EXPECT_EQ(g_draw_queue[2 * 24].next, rects[1] - g_draw_queue);
    EXPECT_EQ(rects[0]->colour, static_cast<int>(0xFFC080FFu));
    // The fill starts at 320 − 40 = 280. Life 300 of 1200 is a quarter, and a quarter of 80 is 20,
    // so the fill ends at 300.
    EXPECT_EQ(rects[0]->x, 280);
    EXPECT_EQ(rects[0]->x2, 300);
    EXPECT_EQ(layer_of(rects[0]), 24);
    // Old enough, the bar is 400 wide; with no life left only its frame.
    prop_set(P_AGE, core, 1000);
    prop_set(P_HP, core, 0);
    prop_set_bits(P_FLAGS, core, kDeviceOpen);
    redraw(draw_device, core);
    auto body = with_sprite(3143);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0]->y, 134);
    EXPECT_EQ(body[0]->colour, -1);
    EXPECT_EQ(with_sprite(7685).size(), 1u);
    ASSERT_EQ(added().size(), 3u);
    EXPECT_EQ(added()[2]->x, 320 - 201);
}

TEST_F(DeviceDrawTest, TheHoppersShadowIsSmallHighUpAndShrinksAsItFalls) {
    const int hopper = draw(draw_hopper, 300, 200, 0);
    for (int z : {0, 10, 29, 30, 64}) {
        prop_set(P_Z, hopper, z);
        redraw(draw_hopper, hopper);
        auto body = with_sprite(2328);
        ASSERT_EQ(body.size(), 1u);
        // The body rises with z from 150 − 24. At z 30 and above its shadow is 7680 on layer 8.
        // Below 30 the shadow is 7684 on layer 9, scaled 1000 − 20z; for example, z 29 gives 420.
        EXPECT_EQ(body[0]->y, 150 - z - 24);
        if (z >= 30) {
            ASSERT_EQ(with_sprite(7680).size(), 1u);
            EXPECT_EQ(layer_of(with_sprite(7680)[0]), 8);
        } else {
            auto shadow = with_sprite(7684);
            ASSERT_EQ(shadow.size(), 1u) << z;
            EXPECT_EQ(shadow[0]->scale, 1000 - 20 * z);
            EXPECT_EQ(layer_of(shadow[0]), 9);
        }
    }
}

TEST_F(DeviceDrawTest, TheFinalBossIsTwentyPartsOnTheLayerOfItsPhase) {
    const int body = draw(draw_boss_body, 300, 400, 0);
    struct Case {
        int phase, layer;
    };
    // Phases 0, 7 and 18 draw on layer 2, phase 4 on layer 10, and phases 8 and 17 on layer 9.
    // Every phase queues twenty entries.
    for (const Case& c : {Case{0, 2}, Case{4, 10}, Case{7, 2}, Case{8, 9}, Case{17, 9}, Case{18, 2}}) {
        prop_set(BB_PHASE, body, c.phase);
        redraw(draw_boss_body, body);
        ASSERT_EQ(added().size(), 20u) << "phase " << c.phase;
        for (const DrawEntry* d : added()) EXPECT_EQ(layer_of(d), c.layer) << "phase " << c.phase;
    }
    // The arms turn on by their rates each frame it is drawn.
    prop_set(BB_TURN_LEFT_RATE, body, 300);
    redraw(draw_boss_body, body);
    redraw(draw_boss_body, body);
    // Two draws at a rate of 300 each bring the left arm's turn to 600.
    EXPECT_EQ(prop_get(BB_TURN_LEFT, body), 600);
    // The eyes look toward the player, at most 8 pixels.
    prop_set(BB_PHASE, body, 8);
    prop_set(BB_PHASE_FRAMES, body, 100);
    // The player is far to the right at x 2000, so both eyes move right by the cap of 8 from 200 −
    // 15, with the right eye 30 further along.
    const int p = make_object(0x20000008, 2000, 400, 9, 8);
    g_player_slots[0] = p;
    redraw(draw_boss_body, body);
    auto eyes = with_sprite(2354);
    ASSERT_EQ(eyes.size(), 2u);
    EXPECT_EQ(eyes[1]->x - eyes[0]->x, 30);
    EXPECT_EQ(eyes[0]->x, 200 - 15 + 8);
    EXPECT_EQ(eyes[0]->colour & 0xff, 255);
    // From phase 19 on it collapses over a darkened screen.
    prop_set(BB_PHASE, body, 19);
    prop_set(BB_PHASE_FRAMES, body, 0);
    redraw(draw_boss_body, body);
    // At phase 19, with no frames yet in the phase, there are 68 entries of picture 176, and the
    // first entry is the dark overlay 0x000010E0 on layer 0.
    EXPECT_EQ(with_sprite(176).size(), 68u);
    EXPECT_EQ(added()[0]->colour, 0x000010E0);
    EXPECT_EQ(layer_of(added()[0]), 0);
}

TEST_F(DeviceDrawTest, TheSecondFigureBobsItsHeadAsItWalks) {
    const int figure = make_object(0x2000000b, 300, 200, 9, 11);
    prop_set(P_AGE, figure, 40);
    prop_set(PL_FACING, figure, 6);  // facing down: direction group 2
    struct Case {
        int walk, bob, head, frame;
    };
    // Walk steps give the head bob, the head picture from 1184 to 1187 and the body frame added to
    // 1128. For example, walk 12 gives a bob of 2, head 1185 and body 1130, with the head at 150 −
    // 2 − 28.
    const Case cases[] = {
        {0, 0, 1184, 0},  {6, 1, 1184, 1},  {8, 1, 1185, 1},
        {12, 2, 1185, 2}, {18, 1, 1186, 3}, {24, 0, 1187, 0},
    };
    for (const Case& c : cases) {
        prop_set(PL_STEERING, figure, c.walk);
        redraw(draw_second_figure, figure);
        auto body = with_sprite(1120 + 8 + c.frame);
        ASSERT_EQ(body.size(), 1u) << "walk " << c.walk;
        EXPECT_EQ(body[0]->y, 150 - 4);
        EXPECT_EQ(body[0]->key, 182);
        auto head = with_sprite(c.head);
        ASSERT_EQ(head.size(), 1u) << "walk " << c.walk;
        EXPECT_EQ(head[0]->y, 150 - c.bob - 28) << "walk " << c.walk;
        // The head's key of 183 is one above the body's 182, so the head sorts after the body, and
        // it takes the body's colour.
        EXPECT_EQ(head[0]->key, 183);
        EXPECT_EQ(head[0]->colour, body[0]->colour);
        EXPECT_EQ(with_sprite(7680).size(), 1u);
    }
    // A lost life: nothing at all.
    prop_set(PL_STUN, figure, 50);
    // A stunned figure, one that has lost a life, queues nothing.
    redraw(draw_second_figure, figure);
    EXPECT_TRUE(added().empty());
}
