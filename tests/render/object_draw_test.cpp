// Object drawing: the dispatch by property 20, the default drawer with
// camera and shake, the simple draw kinds and the lit colour.
#include <gtest/gtest.h>

#include "hud_fixture.h"

namespace {

// Every test starts with the camera at (10, 20), so an unshaken, camera-relative object at world
// (100, 50) is expected at screen (90, 30).
class ObjectDrawTest : public WorldDrawTest {
protected:
    void SetUp() override {
        WorldDrawTest::SetUp();
        sys_set(SYS_CAMERA_X, 10);
        sys_set(SYS_CAMERA_Y, 20);
    }
};

}  // namespace

// With a nonzero shake the cases expect an offset of ((13 × frame) rem 7 − 3, (9 × frame) rem 5 −
// 2); shake 5 and shake 1 give the same offset, and flag 0x10000 drops both camera and shake.
TEST_F(ObjectDrawTest, DefaultDrawerFollowsCameraAndShake) {
    struct Case {
        int flags;
        int shake, frame;
        int x, y, key;
    } cases[] = {
        {0, 0, 1, 90, 30, kUnsortedKey},
        {0, 5, 1, 93, 32, kUnsortedKey},        // (13 rem 7 - 3, 9 rem 5 - 2)
        {0, 1, 0, 87, 28, kUnsortedKey},        // frame 0: (-3, -2)
        {0, 1, 6, 88, 32, kUnsortedKey},        // 78 rem 7 = 1, 54 rem 5 = 4
        {0x10000, 5, 1, 100, 50, kUnsortedKey},  // screen-fixed: no camera, no shake
        {0x8000, 5, 1, 93, 32, 70 - 20},         // depth key: z less camera y, no shake
        {0x18000, 5, 1, 100, 50, 70},
    };
    // Each case rebuilds the object table, so earlier objects cannot add entries to the queue
    // being checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << std::dec << " shake " << c.shake << " frame "
                                        << c.frame);
        reset_object_table();
        // After the table reset, a system object is allocated and registered before the sys_set
        // calls that follow.
        int system = alloc_slot();
        prop_set(P_TYPE, system, kSystemType);
        set_system_slot(system);
        sys_set(SYS_CAMERA_X, 10);
        sys_set(SYS_CAMERA_Y, 20);
        sys_set(SYS_SHAKE, c.shake);
        sys_set(SYS_FRAME_COUNTER, c.frame);
        // Bit 28 of the sprite argument is cleared by the drawer; bit 24 mirrors.
        int slot = make_object(kEffectType, 100, 50, 5, 0x10000000 | 0x1000000 | 300);
        // The drawn entry keeps bit 24 but not bit 28, and bit 24 selects the mirrored rotated
        // type.
        prop_set(P_SPRITE, slot, 0x10000000 | 0x1000000 | 300);
        prop_set(P_Z, slot, 70);
        // Flag 0x8000 turns the unsorted key into z less camera y (70 − 20 = 50); with 0x10000
        // added, the key is the raw z of 70.
        prop_set(P_FLAGS, slot, c.flags);
        prop_set(P_SCALE, slot, 1500);
        prop_set(P_ROTATION, slot, 27000);
        prop_set(P_COLOUR, slot, 0x12345678);
        reset_draw_queue();
        update_objects();
        auto drawn = with_sprite(300);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0]->x, c.x);
        EXPECT_EQ(drawn[0]->y, c.y);
        EXPECT_EQ(drawn[0]->key, c.key);
        // Scale, angle and colour pass through unchanged from properties to the entry.
        EXPECT_EQ(drawn[0]->type, DRAW_ROTATED_MIRRORED);
        EXPECT_EQ(drawn[0]->sprite, 0x1000000 | 300);
        EXPECT_EQ(drawn[0]->scale, 1500);
        EXPECT_EQ(drawn[0]->angle, 27000);
        EXPECT_EQ(drawn[0]->colour, 0x12345678);
        // The layer picks the list.
        EXPECT_EQ(g_draw_queue[g_draw_queue[10].next].sprite, 0x1000000 | 300);
    }
}

// Each kind rewrites the default sprite entry at (90, 30) in place, so exactly one entry is
// expected per object.
TEST_F(ObjectDrawTest, DrawKindsTurnTheDefaultEntryIntoTextNumbersAndStretches) {
    struct Case {
        int kind;
        int type;
        int sprite;  // sprite field after the change
        int angle;   // text mode or digit sprite
        int x2, y2;
    } cases[] = {
        {2, DRAW_STRETCHED, 2, 0, 400, 300},  // to (property 21, property 22)
        {3, DRAW_TEXT, 105, TEXT_BITMAP, 0, 0},
        {4, DRAW_TEXT, 105, TEXT_FONT, 0, 0},
        {5, DRAW_NUMBER, 1, 528, 6, 0},
        {6, DRAW_NUMBER, 1, 528, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        int slot = make_object(kEffectType, 100, 50, 3, c.kind);
        prop_set(P_SCALE, slot, 400);
        // Property 22 and P_SCALE (property 21) give kind 2 its far corner (400, 300); properties
        // 64 and 65 feed the number kinds their value 104 and x2 of 6.
        prop_set(22, slot, 300);
        prop_set(64, slot, 104);
        prop_set(65, slot, 6);
        reset_draw_queue();
        update_objects();
        auto all = added();
        ASSERT_EQ(all.size(), 1u);
        const DrawEntry& d = *all[0];
        EXPECT_EQ(d.type, c.type);
        EXPECT_EQ(d.x, 90);
        EXPECT_EQ(d.y, 30);
        if (c.type == DRAW_NUMBER) {
            EXPECT_EQ(d.value, 104);
        } else {
            EXPECT_EQ(d.sprite, c.sprite);
        }
        // The angle field carries the text mode for kinds 3 and 4 and the digit sprite 528 for
        // kinds 5 and 6, whose y2 differs (0 against 1).
        EXPECT_EQ(d.angle, c.angle);
        EXPECT_EQ(d.x2, c.x2);
        EXPECT_EQ(d.y2, c.y2);
        // The object is killed so the next case's update draws only its own object.
        kill_object(slot);
    }
}

TEST_F(ObjectDrawTest, SpriteIdsFrom128DrawAsSpritesAndEmptyDrawKindsDrawNothing) {
    struct Case {
        int sprite;
        size_t entries;
    } cases[] = {{128, 1}, {127, 0}, {9, 0}, {10, 0}, {1, 0}, {-5, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        int slot = make_object(kEffectType, 100, 50, 3, 0);
        prop_set(P_SPRITE, slot, c.sprite);
        reset_draw_queue();
        update_objects();
        EXPECT_EQ(added().size(), c.entries);
        if (c.entries) {
            EXPECT_EQ(added()[0]->sprite, c.sprite);
        }
        kill_object(slot);
    }
}

TEST_F(ObjectDrawTest, PlayerShotDrawsItsTypeOverAShadow) {
    // Property 26 selects the shot sprite 1280 + 3 = 1283, drawn on layer 10 (list 20) with shake
    // applied, while the shadow sprite 1280 goes on layer 8 (list 16).
    int slot = make_object(0x2000000C, 100, 50, 10, 12);
    prop_set(26, slot, 3);
    prop_set(P_SCALE, slot, 800);
    prop_set(P_ROTATION, slot, 9000);
    sys_set(SYS_SHAKE, 1);
    sys_set(SYS_FRAME_COUNTER, 1);
    reset_draw_queue();
    update_objects();
    auto shot = with_sprite(1283);
    auto shadow = with_sprite(1280);
    ASSERT_EQ(shot.size(), 1u);
    ASSERT_EQ(shadow.size(), 1u);
    EXPECT_EQ(shot[0]->x, 93);
    EXPECT_EQ(shot[0]->y, 32);
    EXPECT_EQ(shot[0]->colour, static_cast<int>(0xFFFFFFC0u));
    EXPECT_EQ(shot[0]->scale, 800);
    EXPECT_EQ(shot[0]->angle, 9000);
    EXPECT_EQ(g_draw_queue[g_draw_queue[20].next].sprite, 1283);  // layer 10
    EXPECT_EQ(shadow[0]->y, 48);
    EXPECT_EQ(shadow[0]->colour, 0x10003040);
    EXPECT_EQ(g_draw_queue[g_draw_queue[16].next].sprite, 1280);  // layer 8
}

TEST_F(ObjectDrawTest, LitColourAddsLightAndFlashesDarkRedWithJitterOnAHit) {
    sys_set(SYS_AMBIENT, static_cast<int>(0x20304080u));
    int slot = make_object(0x30000001, 100, 50, 9, 40);
    select_object(slot);
    int x = 100;
    // The expected result raises red, green and blue each by 0x60 (0x20 → 0x80, 0x30 → 0x90, 0x40
    // → 0xA0) and keeps alpha 0x80; x is untouched with no hit.
    EXPECT_EQ(lit_colour(&x), static_cast<int>(0x8090A080u));
    EXPECT_EQ(x, 100);
    sys_set(SYS_AMBIENT, -1);
    EXPECT_EQ(lit_colour(&x), -1);  // light is clamped at white

    // With property 57 set, ages 0 to 3 return the flash colour and ages 4 to 7 the normal one,
    // but the x jitter applies at every age: age 1 gives 5 rem 3 − 1 = 1.
    prop_set(57, slot, 5);
    const int jitter[8] = {-1, 1, 0, -1, 1, 0, -1, 1};  // (age x 5) rem 3 - 1
    for (int age = 0; age < 8; ++age) {
        prop_set(P_AGE, slot, age);
        int xs = 100;
        int c = lit_colour(&xs);
        EXPECT_EQ(c, age < 4 ? kHitFlashColour : -1) << age;
        EXPECT_EQ(xs, 100 + jitter[age]) << age;
    }
}
