// The actor draw kinds of the blast seed, the item and the giant: the
// off-screen skip, the lit colour and hit flash, shadows and depth keys.
#include <gtest/gtest.h>

#include "actor_draw_fixture.h"
#include "render/actor_draw.h"

namespace {

class ActorDrawTest : public ActorDrawFixture {};

}  // namespace

TEST_F(ActorDrawTest, AnItemShowsItsPictureUnlitOverItsShadow) {
    const int item = draw(draw_item, 300, 200, 3);
    prop_set(P_Z, item, 6);
    redraw(draw_item, item);
    auto body = with_sprite(1408 + 3);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0]->x, 200);
    EXPECT_EQ(body[0]->y, 150 - 6 - 8);
    EXPECT_EQ(body[0]->key, 150 + 8);
    EXPECT_EQ(body[0]->colour, -1);
    auto shadow = with_sprite(7680);
    ASSERT_EQ(shadow.size(), 1u);
    EXPECT_EQ(shadow[0]->y, 158);
    EXPECT_EQ(shadow[0]->colour, kShadowColour);
    EXPECT_EQ(g_draw_queue[g_draw_queue[2 * 8].next].sprite & 0xffffff, 7680);  // layer 8, under the item
    // Hidden items and the dark frames of a blinking one show nothing.
    draw(draw_item, 300, 200, 0x40 | 3);
    EXPECT_TRUE(added().empty());
    prop_set(46, item, 10);  // blink rem 8 < 4: dark
    redraw(draw_item, item);
    EXPECT_TRUE(added().empty());
    prop_set(46, item, 13);
    redraw(draw_item, item);
    EXPECT_EQ(with_sprite(1408 + 3).size(), 1u);
    // Off the visible rectangle: nothing.
    draw(draw_item, kCameraX - 40, 200, 3);
    EXPECT_TRUE(added().empty());
}

TEST_F(ActorDrawTest, TheBubbleItemBobsWithAFigureInside) {
    draw(draw_item, 300, 200, 10, 16);  // sin(pi / 2) x 4 = 4 up, plus 4
    auto bubble = with_sprite(1418);
    ASSERT_EQ(bubble.size(), 1u);
    EXPECT_EQ(bubble[0]->y, 150 - 8 - 24);
    EXPECT_EQ(bubble[0]->colour, static_cast<int>(0xFFFFFF80u));
    EXPECT_EQ(with_sprite(1120 + 2 * 4).size(), 1u);  // figure frame (16 / 8) AND 7
    EXPECT_EQ(with_sprite(1184).size(), 1u);
    EXPECT_EQ(with_sprite(7680)[0]->colour, 0x10003084);
}

TEST_F(ActorDrawTest, ASeedPulsesUnlessItsPatternIsTheCross) {
    draw(draw_seed, 300, 200, 0, 17);
    auto body = with_sprite(2192 + 2);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0]->key, 150 + 24);
    EXPECT_EQ(body[0]->colour, kLit);
    auto shadow = with_sprite(7682);
    ASSERT_EQ(shadow.size(), 1u);
    EXPECT_EQ(shadow[0]->y, 158);
    draw(draw_seed, 300, 200, 0x31, 17);
    EXPECT_EQ(with_sprite(2196).size(), 1u);
}

TEST_F(ActorDrawTest, TheGiantFlashesDarkRedAndJittersWhenHit) {
    const int giant = draw(draw_giant, 300, 200, 0, 9);
    auto body = with_sprite(2355);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0]->x, 200);
    EXPECT_EQ(body[0]->y, 150 - 48);
    EXPECT_EQ(body[0]->key, 150 + 32);
    EXPECT_EQ(body[0]->colour, kLit);
    EXPECT_EQ(with_sprite(7684)[0]->y, 162);
    // Dark red while age rem 8 < 4; x jitters by (age x 5) rem 3 - 1.
    struct Case {
        int age, colour;
    } cases[] = {{8, kHitFlashColour}, {12, kLit}, {13, kLit}, {3, kHitFlashColour}};
    prop_set(57, giant, 20);
    for (const Case& c : cases) {
        prop_set(P_AGE, giant, c.age);
        redraw(draw_giant, giant);
        body = with_sprite(2355);
        ASSERT_EQ(body.size(), 1u);
        EXPECT_EQ(body[0]->colour, c.colour) << "age " << c.age;
        EXPECT_EQ(body[0]->x, 200 + (c.age * 5) % 3 - 1) << "age " << c.age;
    }
    // Sub 1 walks in five parts, 64 up, its mirrored right-hand parts
    // included.
    draw(draw_giant, 300, 200, 1, 0);
    EXPECT_EQ(with_sprite(2355).size(), 0u);
    EXPECT_EQ(with_sprite(2215).size(), 1u);
    int mirrored = 0;
    for (const DrawEntry* d : added()) mirrored += (d->sprite & 0x1000000) != 0;
    EXPECT_EQ(mirrored, 2);
}
