// The enemy draw kinds: the generator's growing top and its wreck, the
// pumpkin generator's glow, the leaf person in and out of a hole with the
// heads of its variants, the spaceship's beam and what it carries, and the
// pumpkin's facings, colours and tops.
#include <gtest/gtest.h>

#include <vector>

#include "actor_draw_fixture.h"
#include "actors/actor.h"
#include "actors/generator.h"
#include "actors/leaf.h"
#include "actors/player_slots.h"
#include "actors/spaceship.h"
#include "render/enemy_draw.h"
#include "world/system_object.h"

namespace {

class EnemyDrawTest : public ActorDrawFixture {
protected:
    /// The one entry of a sprite, checked to be alone.
    static const DrawEntry* only(int sprite) {
        auto found = with_sprite(sprite);
        EXPECT_EQ(found.size(), 1u) << "sprite " << sprite;
        return found.size() == 1 ? found[0] : nullptr;
    }
    /// Entries whose sprite is in first..last, in the order added.
    static std::vector<const DrawEntry*> in_range(int first, int last) {
        std::vector<const DrawEntry*> out;
        for (const DrawEntry* d : added())
            if ((d->sprite & 0xffffff) >= first && (d->sprite & 0xffffff) <= last) out.push_back(d);
        return out;
    }
    /// A player figure in slot p, in the given action state.
    static void player(int p, int action) {
        g_player_slots[p] = make_object(0x20000008, 400, 200, 9, 8);
        prop_set(PL_ACTION, g_player_slots[p], action);
    }
};

constexpr int kShipHull = 2293, kBeamTip = 2294, kBeamTipGrowing = 2295, kBeamLink = 2296;
constexpr int kCaught = 1032;
constexpr int kAdditive = static_cast<int>(kSpriteAdditive);
constexpr int kMirrored = static_cast<int>(kSpriteMirrored);

}  // namespace

// The actor stands at world (300, 200): screen (200, 150) under the camera.

TEST_F(EnemyDrawTest, TheGeneratorGrowsItsTopAsItsTimerRunsDownAndLeavesAWreck) {
    struct Case {
        int life, timer, age, body, key, top;  // top 0: none
    };
    const Case cases[] = {
        {5, 60, 0, 2288, 32, 0},    {5, 40, 0, 2288, 32, 0},  // resting: no top
        {5, 39, 0, 2288, 32, 2289}, {5, 33, 0, 2288, 32, 2289},  // a sprout,
        {5, 32, 0, 2288, 32, 2290}, {5, 25, 0, 2288, 32, 2290},  // leaves,
        {5, 24, 8, 2288, 32, 2193}, {5, -3, 31, 2288, 32, 2195},  // then the head, animated
        {0, 10, 0, 2292, 24, 0},  // destroyed: the wreck
    };
    const int generator = draw(draw_generator, 300, 200, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "life " << c.life << " timer " << c.timer);
        prop_set(P_HP, generator, c.life);
        prop_set(GP_TIMER, generator, c.timer);
        prop_set(P_AGE, generator, c.age);
        redraw(draw_generator, generator);
        ASSERT_EQ(added().size(), c.top ? 3u : 2u);
        const DrawEntry* shadow = only(7684);
        ASSERT_TRUE(shadow);
        EXPECT_EQ(shadow->y, 166);
        EXPECT_EQ(shadow->colour, kShadowColour);
        EXPECT_EQ(layer_of(shadow), 8);
        const DrawEntry* body = only(c.body);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->x, 200);
        EXPECT_EQ(body->y, 142);
        EXPECT_EQ(body->key, 150 + c.key);
        EXPECT_EQ(body->colour, kLit);
        EXPECT_EQ(layer_of(body), 9);
        if (!c.top) continue;
        const DrawEntry* top = only(c.top);
        ASSERT_TRUE(top);
        EXPECT_EQ(top->y, 126);
        EXPECT_EQ(top->key, 183);
        EXPECT_EQ(top->colour, kLit);
    }
    // Off the screen, nothing at all.
    prop_set(P_X, generator, kCameraX + kWidth + 100);
    redraw(draw_generator, generator);
    EXPECT_TRUE(added().empty());
}

TEST_F(EnemyDrawTest, ThePumpkinGeneratorGlowsWhileItPuffs) {
    struct Case {
        int puff, age, glow, scale;  // glow 0: none
    };
    const Case cases[] = {
        {0, 0, 0, 0},  // not puffing
        {1, 0, 8, 400},
        {20, 0, 160, 400},  // 8 a puff,
        {90, 0, 160, 400},  // counted up to 20
        {30, 6, 160 + 39, 634},  // 40 sin(6 pi / 13) = 39.7; 1434 rem 300 = 234
        {20, 20, 160 - 39, 680},  // 40 sin(20 pi / 13) = -39.7; 4780 rem 300 = 280
        {1, 20, 0, 0},  // the wave takes the glow below zero
    };
    const int generator = draw(draw_pumpkin_generator, 300, 200, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "puff " << c.puff << " age " << c.age);
        prop_set(GP_PUFF, generator, c.puff);
        prop_set(P_AGE, generator, c.age);
        redraw(draw_pumpkin_generator, generator);
        const DrawEntry* body = only(2322);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->y, 142);
        EXPECT_EQ(body->key, 182);
        const DrawEntry* shadow = only(7693);
        ASSERT_TRUE(shadow);
        EXPECT_EQ(shadow->y, 162);
        EXPECT_EQ(layer_of(shadow), 8);
        ASSERT_EQ(added().size(), c.glow ? 3u : 2u);
        if (!c.glow) continue;
        const DrawEntry* glow = only(193);
        ASSERT_TRUE(glow);
        EXPECT_EQ(glow->sprite, 193 | kAdditive);
        EXPECT_EQ(glow->type, DRAW_ROTATED);  // centred on its spot
        EXPECT_EQ(glow->x, 200);
        EXPECT_EQ(glow->y, 126);
        EXPECT_EQ(glow->scale, c.scale);
        EXPECT_EQ(glow->colour, static_cast<int>(0xFFFFFF00u) | c.glow);
        EXPECT_EQ(layer_of(glow), 20);
    }
}

TEST_F(EnemyDrawTest, ALeafInAHoleIsAHalfSizeShakingFaceWarningBeforeItClimbsOut) {
    struct Case {
        int sub, age, escape, dy;
        bool mark;
    };
    const Case cases[] = {
        {0x25, 0, 200, 0, false}, {0x25, 4, 59, 2, true},  // the warning in the last 60 frames,
        {0x45, 8, 60, 0, false},  {0x70, 12, 3, 2, true},  // 4 frames on,
        {0x0f, 0, 4, 0, false},   {0x0f, 0, 12, 0, false},  // 4 frames off
        {0x0f, 0, 0, 0, true},
    };
    const int leaf = draw(draw_leaf_person, 300, 200, 0);
    prop_set_bits(P_FLAGS, leaf, kLeafInHole);
    prop_set(P_Z, leaf, 30);
    prop_set(AP_HIT_FLASH, leaf, 9);  // not lit in the hole: no flash, no jitter
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub " << c.sub << " age " << c.age << " escape " << c.escape);
        prop_set(AP_PARAM, leaf, c.sub);
        prop_set(P_AGE, leaf, c.age);
        prop_set(LP_WALK, leaf, c.escape);
        redraw(draw_leaf_person, leaf);
        ASSERT_EQ(added().size(), c.mark ? 2u : 1u);  // no shadow, no figure
        const DrawEntry* face = only(2052 + (c.sub & 0x70));
        ASSERT_TRUE(face);
        EXPECT_EQ(face->type, DRAW_ROTATED);
        EXPECT_EQ(face->scale, 500);
        EXPECT_EQ(face->x, 200);
        EXPECT_EQ(face->y, 150 + c.dy);
        EXPECT_EQ(face->key, 182);
        EXPECT_EQ(face->colour, static_cast<int>(0xC0C0C0FFu));
        EXPECT_EQ(layer_of(face), 8);
        if (!c.mark) continue;
        const DrawEntry* mark = only(1284);
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->type, DRAW_ROTATED);  // centred over the face
        EXPECT_EQ(mark->scale, 1000);
        EXPECT_EQ(mark->x, 200);
        EXPECT_EQ(mark->y, 130);
        EXPECT_EQ(layer_of(mark), 22);
    }
}

TEST_F(EnemyDrawTest, EachLeafVariantWearsItsHeadAtItsHeight) {
    struct Case {
        int sub, head, rise;
        bool legs;
    };
    // Age 0: the body stands at the feet's screen y, 150.
    const Case cases[] = {
        {0, 2192, 22, true},    {1, 2196, 22, true},
        {4, 2198, 24, true},    {5, 2199, 24, true},
        {6, 2209, 24, true},    {7, 2208, 24, true},
        {8, 2211, 44, true},    {9, 2212, 28, true},
        {10, 2213, 28, true},   {11, 2323, 60, true},
        {0x31, 2196, 22, true}, {3, 2204, 22, false},  // the spinning head flies without legs
    };
    const int leaf = draw(draw_leaf_person, 300, 200, 0);
    prop_set(LP_DIRECTION, leaf, 2);  // +y: facing the screen
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub " << c.sub);
        prop_set(AP_PARAM, leaf, c.sub);
        redraw(draw_leaf_person, leaf);
        ASSERT_EQ(added().size(), c.legs ? 5u : 3u);
        EXPECT_EQ(only(7680)->y, 174);
        const DrawEntry* body = only(2048 + 4 + (c.sub & 0x30));
        ASSERT_TRUE(body);
        EXPECT_EQ(body->y, 150);
        EXPECT_EQ(body->key, 182);
        EXPECT_EQ(body->colour, kLit);
        const DrawEntry* head = only(c.head);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->x, 200);
        EXPECT_EQ(head->y, 150 - c.rise);
        EXPECT_EQ(head->key, 183);
        EXPECT_EQ(head->colour, kLit);
        EXPECT_EQ(with_sprite(2120).size(), c.legs ? 1u : 0u);
        EXPECT_EQ(with_sprite(2136).size(), c.legs ? 1u : 0u);
    }
    // Age 10 (step 2: 4 up): the second variant swings its head by
    // 2 sin(10 pi / 32) = 1.7 with a propeller 14 above it, until property 45
    // stops it; the third spins its head and lifts its keys by
    // 4 sin(10 pi / 32) = 3.3.
    prop_set(P_AGE, leaf, 10);
    prop_set(AP_PARAM, leaf, 2);
    redraw(draw_leaf_person, leaf);
    const DrawEntry* head = only(2196);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->x, 201);
    EXPECT_EQ(head->y, 124);
    const DrawEntry* propeller = only(2210);
    ASSERT_TRUE(propeller);
    EXPECT_EQ(propeller->x, 201);
    EXPECT_EQ(propeller->y, 110);
    EXPECT_EQ(propeller->key, 183);
    prop_set(45, leaf, 1);
    redraw(draw_leaf_person, leaf);
    EXPECT_TRUE(with_sprite(2210).empty());
    prop_set(AP_PARAM, leaf, 3);
    redraw(draw_leaf_person, leaf);
    head = only(2205);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->key, 186);
    EXPECT_EQ(only(2052)->key, 185);
    // A survivor (bit 0x40) is white, its shadow still a shadow.
    prop_set(AP_PARAM, leaf, 0x40);
    redraw(draw_leaf_person, leaf);
    for (const DrawEntry* d : added())
        EXPECT_EQ(d->colour, (d->sprite & 0xffffff) == 7680 ? kShadowColour : -1);
}

TEST_F(EnemyDrawTest, TheLeafFigureStepsBobsAndTurnsWithItsWay) {
    struct Case {
        int direction, age, step, bob, body;
    };
    // Direction 1..4 (+x, +y, -x, -y) is facing 0..3; the step m = age / 4
    // counts 0..7, the body rises by 0, 2, 4, 2 with it and breathes every 16.
    const Case cases[] = {
        {1, 0, 0, 0, 2048},  {2, 0, 0, 0, 2052},  {3, 0, 0, 0, 2056},  {4, 0, 0, 0, 2060},
        {1, 4, 1, 2, 2048},  {1, 8, 2, 4, 2048},  {1, 12, 3, 2, 2048}, {1, 16, 4, 0, 2049},
        {3, 28, 7, 2, 2057}, {4, 32, 0, 0, 2062}, {2, 63, 7, 2, 2055},
    };
    const int leaf = draw(draw_leaf_person, 300, 200, 0);
    prop_set(P_Z, leaf, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " age " << c.age);
        prop_set(LP_DIRECTION, leaf, c.direction);
        prop_set(P_AGE, leaf, c.age);
        redraw(draw_leaf_person, leaf);
        const int f = c.direction - 1;
        const int side = f & 1 ? 8 : 0;
        const int mirrored = f == 2 ? kMirrored : 0;
        const DrawEntry* legs = only(2112 + c.step + side);
        const DrawEntry* feet = only(2128 + c.step + side);
        const DrawEntry* body = only(c.body);
        const DrawEntry* head = only(2192 + ((c.age / 8) & 3));
        ASSERT_TRUE(legs && feet && body && head);
        EXPECT_EQ(legs->sprite & kMirrored, mirrored);
        EXPECT_EQ(feet->sprite & kMirrored, mirrored);
        EXPECT_EQ(legs->y, 130 + 8);  // 20 up in the air
        EXPECT_EQ(feet->y, 130 + 16);
        EXPECT_EQ(body->y, 130 - c.bob);
        EXPECT_EQ(head->y, 130 - c.bob - 22);
        // Seen from behind, the legs go under the body.
        EXPECT_EQ(legs->key, f == 3 ? 181 : 182);
        EXPECT_EQ(feet->key, 182);
        EXPECT_EQ(body->key, 182);
        EXPECT_EQ(only(7680)->y, 174);  // the shadow stays on the ground
    }
    // While a player waits to come back, every leaf faces the screen.
    sys_set(SYS_PHASE, PHASE_RESPAWN);
    prop_set(LP_DIRECTION, leaf, 4);
    prop_set(P_AGE, leaf, 0);
    redraw(draw_leaf_person, leaf);
    EXPECT_EQ(with_sprite(2052).size(), 1u);
    EXPECT_EQ(with_sprite(2120).size(), 1u);
}

TEST_F(EnemyDrawTest, AirborneLeavesAreSproutsPropellersAndFadingGhostsOverTheirMarks) {
    struct Case {
        int sub, age, z;
        std::vector<int> sprites;  // besides the marker, in the order drawn
        int marker_dy;
    };
    const Case cases[] = {
        // Springing up: the generator's top, by 40 - age.
        {12, 0, 0, {2289}, 0},
        {12, 8, 0, {2290}, 0},
        {12, 24, 0, {2195}, 0},
        // Coming down on a propeller, half its height over its shadow.
        {13, 0, 30, {7680, 2210}, 24},
        // Divers: body and head only.
        {14, 0, 0, {7680, 2052, 2197}, 24},
        {15, 40, 0, {7680, 2054, 2197}, 24},
    };
    const int leaf = draw(draw_leaf_person, 300, 200, 0);
    prop_set(LP_DIRECTION, leaf, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub " << c.sub << " age " << c.age);
        prop_set(AP_PARAM, leaf, c.sub);
        prop_set(P_AGE, leaf, c.age);
        prop_set(P_Z, leaf, c.z);
        redraw(draw_leaf_person, leaf);
        std::vector<int> sprites;
        const DrawEntry* marker = nullptr;
        for (const DrawEntry* d : added()) {
            if ((d->sprite & 0xffffff) == 7689 + ((c.age / 8) & 3)) marker = d;
            else sprites.push_back(d->sprite & 0xffffff);
        }
        EXPECT_EQ(sprites, c.sprites);
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->sprite & kAdditive, kAdditive);
        EXPECT_EQ(marker->y, 150 + c.marker_dy);
        EXPECT_EQ(layer_of(marker), 8);
    }
    prop_set(AP_PARAM, leaf, 12);
    prop_set(P_AGE, leaf, 0);
    prop_set(P_Z, leaf, 0);
    redraw(draw_leaf_person, leaf);
    EXPECT_EQ(only(2289)->y, 142);
    EXPECT_EQ(only(2289)->key, 182);
    prop_set(AP_PARAM, leaf, 13);
    prop_set(P_Z, leaf, 30);
    redraw(draw_leaf_person, leaf);
    EXPECT_EQ(only(2210)->y, 135);
    EXPECT_EQ(only(2210)->key, 190);
    // The ghosts fade in over 16 frames, a survivor's from white.
    struct Fade {
        int sub, age, colour;
    };
    for (const Fade& f :
         {Fade{14, 0, static_cast<int>(0xA0A0A07Fu)}, Fade{14, 8, static_cast<int>(0xA0A0A0BFu)},
          Fade{14, 16, kLit}, Fade{0x4f, 4, static_cast<int>(0xFFFFFF9Fu)}}) {
        prop_set(AP_PARAM, leaf, f.sub);
        prop_set(P_AGE, leaf, f.age);
        prop_set(P_Z, leaf, 0);
        redraw(draw_leaf_person, leaf);
        const DrawEntry* head = only(2197);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->y, 112);
        EXPECT_EQ(head->colour, f.colour) << "sub " << f.sub << " age " << f.age;
        const DrawEntry* body = added()[2];  // after the shadow and the marker
        EXPECT_EQ(body->colour, f.colour);
        EXPECT_EQ(body->y, 150);
    }
}

TEST_F(EnemyDrawTest, TheShipsBeamReachesDownWithItsTipAndHoldsTheCapturedPlayers) {
    struct Case {
        bool trap;
        int frames, age, tip, tip_colour, links, x;  // tip 0: none
    };
    const Case cases[] = {
        {false, 50, 0, kBeamTipGrowing, kLit, 8, 200},  // growing
        {false, 80, 0, kBeamTip, 0x00FFFFFF, 8, 200},  // grown: blinking cyan
        {false, 80, 4, kBeamTip, kLit, 8, 200},
        {true, 80, 0, 0, 0, 10, 199},  // trapped: no tip, 16 longer, shaking
        {true, 80, 4, 0, 0, 10, 201},
    };
    const int ship = draw(draw_spaceship, 300, 200, 1);
    prop_set(P_Z, ship, 40);
    prop_set(SP_BEAM, ship, 30);
    player(0, ACTION_CAPTURED);
    player(1, ACTION_NONE);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trap " << c.trap << " frames " << c.frames << " age " << c.age);
        prop_set(P_FLAGS, ship, c.trap ? kShipTrapArmed : 0);
        prop_set(SP_FRAMES, ship, c.frames);
        prop_set(P_AGE, ship, c.age);
        redraw(draw_spaceship, ship);
        EXPECT_EQ(only(7684)->y, 174);
        EXPECT_EQ(layer_of(only(7684)), 8);
        const DrawEntry* hull = only(kShipHull);
        ASSERT_TRUE(hull);
        EXPECT_EQ(hull->x, c.x);
        EXPECT_EQ(hull->y, 110);
        EXPECT_EQ(hull->key, 190);
        EXPECT_EQ(layer_of(hull), 10);  // up in the air, over the layer of the actors
        const auto tips = in_range(kBeamTip, kBeamTipGrowing);
        ASSERT_EQ(tips.size(), c.tip ? 1u : 0u);
        if (c.tip) {
            EXPECT_EQ(tips[0]->sprite, c.tip);
            EXPECT_EQ(tips[0]->y, 160);
            EXPECT_EQ(tips[0]->key, 197);
            EXPECT_EQ(tips[0]->colour, c.tip_colour);
        }
        // Links every 6 pixels from the hull down past the tip.
        const auto links = with_sprite(kBeamLink);
        ASSERT_EQ(links.size(), static_cast<size_t>(c.links));
        for (size_t i = 0; i < links.size(); ++i) {
            EXPECT_EQ(links[i]->x, c.x);
            EXPECT_EQ(links[i]->y, 110 + 6 * static_cast<int>(i));
            EXPECT_EQ(links[i]->key, 198);
            EXPECT_EQ(layer_of(links[i]), 10);
        }
        const DrawEntry* caught = only(kCaught);
        ASSERT_TRUE(caught);
        EXPECT_EQ(caught->y, 164);
        EXPECT_EQ(caught->key, 199);
    }
    player(1, ACTION_CAPTURED);
    redraw(draw_spaceship, ship);
    EXPECT_EQ(with_sprite(kCaught).size(), 2u);
    // Low down, no beam: the hull on the actors' layer.
    prop_set(P_Z, ship, 7);
    redraw(draw_spaceship, ship);
    ASSERT_EQ(added().size(), 2u);
    EXPECT_EQ(layer_of(only(kShipHull)), 9);
}

TEST_F(EnemyDrawTest, TheSmallSaucerTurnsItsSparksAndTheBigShipCarriesAPilot) {
    // Old enough that 36000 x age passes the 32-bit range: the sparks keep
    // their turn. 36000 x 100000 leaves 144000 of a turn; each spark is 9000
    // further round.
    const int saucer = draw(draw_spaceship, 300, 200, 12, 100000);
    prop_set(P_Z, saucer, 40);
    redraw(draw_spaceship, saucer);
    const DrawEntry* dome = only(2215);
    const DrawEntry* face = only(2052);
    ASSERT_TRUE(dome && face);
    EXPECT_EQ(dome->x, 200);
    EXPECT_EQ(dome->y, 94);
    EXPECT_EQ(face->x, 199);
    EXPECT_EQ(face->y, 134);
    EXPECT_EQ(dome->key, 190);
    EXPECT_EQ(face->key, 190);
    const auto sparks = in_range(896, 903);
    ASSERT_EQ(sparks.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sparks[i]->sprite, (896 + i / 2) | kAdditive);
        EXPECT_EQ(sparks[i]->y, 158 + 4 * i);
        EXPECT_EQ(sparks[i]->angle, (144000 + 9000 * i) % 216000);
        EXPECT_EQ(layer_of(sparks[i]), 9);
    }
    // No sparks while it beams or is trapped.
    prop_set(SP_BEAM, saucer, 10);
    redraw(draw_spaceship, saucer);
    EXPECT_TRUE(in_range(896, 903).empty());
    prop_set(SP_BEAM, saucer, 0);
    prop_set(P_FLAGS, saucer, kShipTrapArmed);
    redraw(draw_spaceship, saucer);
    EXPECT_TRUE(in_range(896, 903).empty());

    // Sub 0 carries a leaf pilot facing the screen, keyed just over the hull.
    const int ship = draw(draw_spaceship, 300, 200, 0);
    prop_set(P_Z, ship, 40);
    redraw(draw_spaceship, ship);
    const DrawEntry* pilot = only(2052);
    ASSERT_TRUE(pilot);
    EXPECT_EQ(pilot->y, 78);
    EXPECT_EQ(pilot->key, 191);
    EXPECT_EQ(layer_of(pilot), 10);
    EXPECT_EQ(only(2192)->key, 192);
    const int other = draw(draw_spaceship, 300, 200, 1);
    prop_set(P_Z, other, 40);
    redraw(draw_spaceship, other);
    EXPECT_TRUE(with_sprite(2052).empty());
}

TEST_F(EnemyDrawTest, APumpkinTurnsThroughTwentyFourFacingsInOneOfThreeColours) {
    struct Case {
        int rotation, sub, body;
    };
    const Case cases[] = {
        {0, 0, 2216},
        {13499, 0, 2216},
        {13500, 0, 2217},
        {211499, 0, 2238},
        {211500, 0, 2239},
        {216000 + 13500, 0, 2217},
        {-9000, 0, 2239},
        {-13500, 0, 2238},
        {0, 0x10, 2240},
        {0, 0x25, 2264},
        {49500, 0x20, 2269},
        // The fourth variant and the boss parts wear the last colour rather
        // than the sprites beyond the pumpkins.
        {0, 0x30, 2264},
        {0, 0x40, 2264},
        {211500, 0x7f, 2287},
    };
    const int pumpkin = draw(draw_pumpkin, 300, 200, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " sub " << c.sub);
        prop_set(P_ROTATION, pumpkin, c.rotation);
        prop_set(AP_PARAM, pumpkin, c.sub);
        redraw(draw_pumpkin, pumpkin);
        const auto bodies = in_range(2216, 2287);
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(bodies[0]->sprite, c.body);
        EXPECT_EQ(bodies[0]->y, 142);
        EXPECT_EQ(bodies[0]->key, 174);
        EXPECT_EQ(bodies[0]->colour, kLit);
    }
}

TEST_F(EnemyDrawTest, APumpkinSwaysAndWearsTheTopOfItsVariant) {
    struct Case {
        int sub, top, rise;  // top 0: the body alone
    };
    // Age 8: the sway is 8 sin(pi / 4) = 5.7, the animated tops on frame 1.
    const Case cases[] = {
        {0, 2193, 24},    {1, 2196, 24},  {2, 2201, 40},  {3, 2204, 18}, {4, 2198, 26},
        {5, 2199, 26},    {6, 2209, 26},  {7, 2208, 26},  {8, 0, 0},     {13, 0, 0},
        {0x21, 2196, 24}, {14, 2197, 40}, {15, 2197, 40},
    };
    const int pumpkin = draw(draw_pumpkin, 300, 200, 0, 8);
    prop_set(P_Z, pumpkin, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub " << c.sub);
        prop_set(AP_PARAM, pumpkin, c.sub);
        redraw(draw_pumpkin, pumpkin);
        ASSERT_EQ(added().size(), c.top ? 3u : 2u);
        EXPECT_EQ(only(7680)->y, 166);  // the shadow does not sway
        const DrawEntry* body = only(2216 + 24 * ((c.sub >> 4) & 3));
        ASSERT_TRUE(body);
        EXPECT_EQ(body->y, 150 - 5 - 8 - 10);
        EXPECT_EQ(body->key, 150 - 5 + 24);
        if (!c.top) continue;
        const DrawEntry* top = only(c.top);
        ASSERT_TRUE(top);
        EXPECT_EQ(top->x, 200);
        EXPECT_EQ(top->y, 150 - c.rise - 5 - 10);
        EXPECT_EQ(top->key, 150 - 5 + 25);
        // The ghosts' heads fade in: alpha 255 + 8 x 8 - 128.
        EXPECT_EQ(top->colour, (c.sub & 15) >= 14 ? static_cast<int>(0xA0A0A0BFu) : kLit);
    }
}
