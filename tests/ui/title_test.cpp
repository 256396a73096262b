// The title screen: the cursor over the items that exist, cancel, the
// choice becoming the next scene, and where the logo and items are drawn.
#include "menu_fixture.h"
#include "ui/title.h"

namespace {

class TitleTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        title = title_setup();
        ASSERT_GT(title, 0);
    }
    int cursor() const { return prop_get(MP_CURSOR, title); }
    int title = 0;
};

}  // namespace

TEST_F(TitleTest, CursorSkipsTheItemsThatDoNotExist) {
    struct Case {
        int from, key, to;
    } cases[] = {
        {0, KEY_UP, 7}, {0, KEY_DOWN, 6}, {6, KEY_DOWN, 7}, {7, KEY_DOWN, 0}, {6, KEY_UP, 0},
        {3, 0, 6},  // resting on an item that does not exist moves on
    };
    for (const Case& c : cases) {
        prop_set(MP_CURSOR, title, c.from);
        if (c.key) press(c.key);
        else frame();
        EXPECT_EQ(cursor(), c.to) << c.from << " key " << c.key;
    }
}

TEST_F(TitleTest, CancelGoesToLeaveAndConfirmThereEndsAfterThirtyOneFrames) {
    press(KEY_X);
    EXPECT_EQ(cursor(), 7);
    frame({KEY_Z});  // the choice: frame 1
    for (int n = 2; n <= 30; ++n) {
        frame();
        ASSERT_EQ(sys_get(SYS_EXIT_REQUEST), 0) << "frame " << n;
    }
    frame();
    EXPECT_EQ(sys_get(SYS_EXIT_REQUEST), kExitToConfiguredScene);
    EXPECT_EQ(config_get(CFG_MODE_BITS), SCENE_EXIT);
    press(KEY_UP);  // no more input once chosen
    EXPECT_EQ(cursor(), 7);
}

TEST_F(TitleTest, ItemsAndLogoFollowTheScreenWidth) {
    struct Case {
        int window_size, item_x, logo_x, logo_y, zoom;
    } cases[] = {
        {1, 640 / 2 + 56, 320, 120 + 288, 625},  // 640 x 480: y = max(2h/3, h/4 + 288)
        {0, 160 + 56 - 48, 160, 160, 312},       // 320 x 240: items 48 left, logo at 160
        {3, 512 + 56, 512, 768 * 2 / 3, 1000},   // 1024 x 768
    };
    for (const Case& c : cases) {
        EndMediaLayer();
        config_set(CFG_WINDOW_SIZE, c.window_size);
        apply_screen_settings();
        ASSERT_EQ(StartMediaLayer(), 0);
        menus_reset();
        reset_object_table();
        title = title_setup();
        frames(61);  // past the zoom and the shake
        int e = find_sprite_entry(144);
        ASSERT_GE(e, 0);
        EXPECT_EQ(g_draw_queue[e].x + 0, c.item_x) << c.window_size;
        e = find_sprite_entry(204);
        ASSERT_GE(e, 0);
        EXPECT_EQ(g_draw_queue[e].x, c.logo_x) << c.window_size;
        EXPECT_EQ(g_draw_queue[e].y, c.logo_y) << c.window_size;
        EXPECT_EQ(g_draw_queue[e].scale, c.zoom) << c.window_size;
    }
}

TEST_F(TitleTest, LogoShrinksOntoItsPlaceThenShakesOnlyBetweenThirtyAndFiftyNine) {
    bool moved = false;
    for (int age = 0; age <= 62; ++age) {
        frame();
        const int e = find_sprite_entry(204);
        ASSERT_GE(e, 0);
        const int dx = g_draw_queue[e].x - 320;
        const int dy = g_draw_queue[e].y - 408;
        if (age < 30) {
            EXPECT_EQ(g_draw_queue[e].scale, 625 + (30 - age) * 100) << age;
        }
        if (age < 30 || age >= 60) {
            EXPECT_EQ(dx, 0) << age;
            EXPECT_EQ(dy, 0) << age;
        } else {
            EXPECT_TRUE(dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4) << age;
            moved = moved || dx != 0 || dy != 0;
        }
    }
    EXPECT_TRUE(moved);
}
