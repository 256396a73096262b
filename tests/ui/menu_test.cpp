// The menu framework (cursor rules, the stack and the hand-back of activity)
// and the pause menu's choices, driven frame by frame with keys held.
#include <sys/stat.h>

#include <cstdio>

#include "actors/player.h"
#include "menu_fixture.h"
#include "stage/map.h"

namespace {

// Opens the pause menu and presses each key in turn. With hold_subaction set, X is held both in
// the key's frame and in the release frame, so subaction stays down throughout. Returns the cursor
// left at the end.
int pause_cursor_after(std::initializer_list<int> keys_per_frame, bool hold_subaction) {
    const int slot = pause_menu_open();
    for (int key : keys_per_frame) {
        if (hold_subaction) {
            MenuTest::frame({key, KEY_X});
            MenuTest::frame({KEY_X});
        } else {
            MenuTest::press(key);
        }
    }
    return prop_get(MP_CURSOR, slot);
}

}  // namespace

// The menu opens on item 1 and has four items: UP gives 0, UP UP wraps to 3, and three DOWNs go 2,
// 3, then wrap to 0; with X held the cursor stays at 1.
TEST_F(MenuTest, CursorWrapsAndStaysWhileSubactionIsHeld) {
    struct Case {
        std::initializer_list<int> keys;
        bool subaction;
        int cursor;
    } cases[] = {
        {{KEY_UP}, false, 0},  // the pause menu opens on item 1
        {{KEY_UP, KEY_UP}, false, 3},
        {{KEY_DOWN, KEY_DOWN, KEY_DOWN}, false, 0},
        {{KEY_UP, KEY_UP}, true, 1},
        {{KEY_DOWN}, true, 1},
    };
    // The menus and the object table are reset so that every case opens a fresh pause menu.
    for (const Case& c : cases) {
        menus_reset();
        reset_object_table();
        EXPECT_EQ(pause_cursor_after(c.keys, c.subaction), c.cursor) << "subaction " << c.subaction;
        // Stack record 0 holds the same cursor as the menu.
        EXPECT_EQ(menu_stack_cursor(0), c.cursor);
    }
}

TEST_F(MenuTest, UpAndDownTogetherLeaveTheCursorWhereItWas) {
    const int slot = pause_menu_open();
    frames(4);  // past the repeat guard of the opening sound
    press(KEY_DOWN);  // item 2
    // UP and DOWN held in the same frame cancel each other.
    frame({KEY_UP, KEY_DOWN});
    EXPECT_EQ(prop_get(MP_CURSOR, slot), 2);
}

TEST_F(MenuTest, ConfirmIsAPressOfEitherButton) {
    // The menu confirm button (configuration value 11) on A beside SHOT on Z.
    config_set(CFG_BUTTON_FIRST + 6, 0x80);
    struct Case {
        std::initializer_list<int> before, now;
        bool confirmed;
    } cases[] = {
        {{}, {KEY_Z}, true},
        {{}, {KEY_A}, true},
        {{KEY_Z}, {KEY_Z, KEY_A}, true},  // confirm pressed while SHOT is held
        {{KEY_A}, {KEY_A, KEY_Z}, true},
        {{KEY_Z}, {KEY_Z}, false},
        {{KEY_Z, KEY_A}, {KEY_Z}, false},
    };
    // Each case holds "before" for a frame and then "now"; confirm needs a button newly down, so Z
    // then Z+A counts (A is new), while Z+A then Z does not.
    for (const Case& c : cases) {
        frame(c.before);
        frame(c.now);
        EXPECT_EQ(menu_confirm_pressed(false), c.confirmed)
            << c.before.size() << " held, then " << c.now.size();
    }
}

TEST_F(MenuTest, OpeningPushesAndClosingHandsActivityBack) {
    const int pause = pause_menu_open();
    press(KEY_DOWN);
    press(KEY_DOWN);  // cursor on item 3
    // The offsets are added to the position: (10 + 5, 20 + 6) gives (15, 26).
    const int keys = menu_open(10, 20, 5, 6, pause, MENU_KEY_CONFIG);
    ASSERT_GT(keys, 0);
    EXPECT_EQ(active_menu(), keys);
    EXPECT_EQ(menu_stack_depth(), 1);
    int x, y;
    get_xy(keys, &x, &y);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 26);
    // menu_prop reads from the menu that is now active: 7 items, labels from 200, and row
    // MENU_KEY_CONFIG * 6.
    EXPECT_EQ(menu_prop(MP_ITEMS), 7);
    EXPECT_EQ(menu_prop(MP_FIRST_LABEL), 200);
    EXPECT_EQ(menu_prop(MP_ROW), MENU_KEY_CONFIG * 6);
    EXPECT_EQ(prop_get(P_FLAGS, keys) & kMenuFlags, kMenuFlags);

    press(KEY_UP);  // only the active menu moves
    EXPECT_EQ(prop_get(MP_CURSOR, pause), 3);
    menu_close(keys);
    // Activity is handed back only once a frame has run after menu_close.
    frame();
    EXPECT_EQ(active_menu(), pause);
    EXPECT_EQ(menu_stack_depth(), 0);
    // The child's stack record is cleared to -1.
    EXPECT_EQ(menu_stack_cursor(1), -1);
    EXPECT_EQ(prop_get(MP_CURSOR, pause), 3);
}

TEST_F(MenuTest, NoHandBackToAReusedParentSlot) {
    const int parent = menu_open(0, 0, 0, 0, -1, MENU_PAUSE);
    const int child = menu_open(0, 0, 0, 0, parent, MENU_KEY_CONFIG);
    kill_object(parent);
    // Pointing the allocation cursor at the dead parent's slot makes the next spawn take that
    // slot.
    g_objects.cursor = parent;  // the next object takes the parent's slot
    const int stranger = spawn_object(0, 0, 24, 0, 0x10000002);
    ASSERT_EQ(stranger, parent);
    menu_close(child);
    frame();
    // The slot now holds a different object, so the child's close activates nothing.
    EXPECT_NE(active_menu(), stranger);
    EXPECT_EQ(active_menu(), -1);
}

TEST_F(MenuTest, FullTableLeavesNoActiveMenu) {
    menu_open(0, 0, 0, 0, -1, MENU_PAUSE);
    // alloc_slot is called until it fails, and each slot it gives is typed as a bare object.
    while (alloc_slot() >= 0) {
        // Fill every free slot with a bare object.
        prop_set(P_TYPE, g_objects.cursor, 0x60000000);
    }
    // The failed open returns -1 and leaves no menu active, not even the pause menu opened
    // earlier.
    EXPECT_EQ(menu_open(0, 0, 0, 0, -1, MENU_OPTIONS), -1);
    EXPECT_EQ(active_menu(), -1);
}

TEST_F(MenuTest, ListIsDrawnWithTheCursorItemHighlighted) {
    const int slot = menu_open(100, 50, 0, 0, -1, MENU_PAUSE);
    prop_set(P_Z, slot, 10);  // drawn that much higher
    frame();
    int labels = 0;
    for (int i = 0; i < draw_queue_used(); ++i) {
        const DrawEntry& e = g_draw_queue[i];
        if (e.type != DRAW_TEXT) continue;
        // Labels for items 0..3 are sprites 165..168, so this maps each text entry back to its
        // item.
        const int item = e.sprite - 1 - 164;
        ASSERT_TRUE(item >= 0 && item < 4);
        EXPECT_EQ(e.x, 100);
        // The list is drawn at y 50 - 10 because P_Z lifts it by 10, with rows 16 apart; item 0,
        // the cursor item of a menu opened with menu_open, gets the bright colour.
        EXPECT_EQ(e.y, 40 + 16 * item);
        EXPECT_EQ(static_cast<uint32_t>(e.colour), item == 0 ? 0xffff7fffu : 0x3f3f3fffu);
        ++labels;
    }
    EXPECT_EQ(labels, 4);
}

namespace {

class PauseMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        game = spawn_object(0, 0, 24, 0, kSystemType);
        prop_set(P_FLAGS, game, static_cast<int>(kFlagPersistent));
        set_system_slot(game);
        // The mode bits start at 0, so the tests that follow see only the bits a choice sets.
        config_set(CFG_MODE_BITS, 0);
        pause = pause_menu_open();
    }
    void choose(int item) {
        prop_set(MP_CURSOR, pause, item);
        frames(31);  // choices count once the menu is older than 30 frames
        press(KEY_Z);
    }
    int game = 0;
    int pause = 0;
};

}  // namespace

// Item 0 exits to the title. The first press comes at a menu age near 22 frames and is ignored;
// the second comes after 30 frames and counts.
TEST_F(PauseMenuTest, ChoicesActOnlyAfterThirtyFrames) {
    prop_set(MP_CURSOR, pause, 0);
    frames(20);
    press(KEY_Z);
    EXPECT_EQ(sys_get(SYS_EXIT_REQUEST), 0);
    frames(10);
    press(KEY_Z);
    EXPECT_EQ(sys_get(SYS_EXIT_REQUEST), kExitToTitle);
}

TEST_F(PauseMenuTest, ResumeAsksTheLoopAndCloses) {
    // Choosing item 1 sets only the resume request and clears the menu's type, closing it.
    choose(1);
    EXPECT_EQ(config_get(CFG_MODE_BITS), kModeResumeRequest);
    EXPECT_EQ(prop_get(P_TYPE, pause), 0);
    EXPECT_EQ(active_menu(), -1);
}

TEST_F(PauseMenuTest, RestartReplaysTheRecordedStart) {
    // The save file is removed first so the stat check at the end shows this restart wrote it.
    std::remove("tolvarn.sav");
    config_set(CFG_RESTART_HEADER, 11);
    config_set(CFG_RESTART_CHARACTER, 2);
    config_set(CFG_RESTART_STAGE, 3);
    config_set(CFG_HUD_DIGIT, 5);
    // Restart copies the recorded header, character and stage into the live settings, clears the
    // HUD digit, sets the mode bits to 1 and asks for the configured scene.
    choose(2);
    EXPECT_EQ(config_get(CFG_MODE_BITS), 1);
    EXPECT_EQ(config_get(CFG_RECORD_HEADER), 11);
    EXPECT_EQ(config_get(CFG_PLAYER_CHARACTER), 2);
    EXPECT_EQ(config_get(CFG_START_STAGE), 3);
    EXPECT_EQ(config_get(CFG_HUD_DIGIT), 0);
    EXPECT_EQ(sys_get(SYS_EXIT_REQUEST), kExitToConfiguredScene);
    struct stat st;
    EXPECT_EQ(stat("tolvarn.sav", &st), 0);
}

TEST_F(PauseMenuTest, KeyConfigurationOpensBesideIt) {
    choose(3);
    const int keys = active_menu();
    ASSERT_NE(keys, pause);
    EXPECT_EQ(prop_get(MP_ROW, keys), MENU_KEY_CONFIG * 6);
    EXPECT_EQ(prop_get(P_PARENT, keys), pause);
    int px, py, kx, ky;
    get_xy(pause, &px, &py);
    get_xy(keys, &kx, &ky);
    EXPECT_EQ(kx, px + 136);
    EXPECT_EQ(ky, py + 56);
}

TEST_F(PauseMenuTest, SubactionHeldScrollsTheViewWithinTheMap) {
    // A 40 x 30 cell map on a 640 x 480 screen: x runs 0..1280 - 640 - 32.
    map_reset();
    int32_t* header = &g_map_store[kStageHeaderWords];
    header[0] = 40;
    header[1] = 30;
    map_refresh_size();
    struct Case {
        int x, y, key, x_after, y_after;
    } cases[] = {
        {0, 0, KEY_RIGHT, 8, 0},     {600, 0, KEY_RIGHT, 608, 0}, {608, 0, KEY_RIGHT, 608, 0},
        {0, 0, KEY_LEFT, 0, 0},      {4, 0, KEY_LEFT, -4, 0},     {0, 440, KEY_DOWN, 0, 448},
        {0, 448, KEY_DOWN, 0, 448},  {0, 8, KEY_UP, 0, 0},
    };
    for (const Case& c : cases) {
        sys_set(SYS_CAMERA_X, c.x);
        sys_set(SYS_CAMERA_Y, c.y);
        frame({c.key, KEY_X});
        EXPECT_EQ(sys_get(SYS_CAMERA_X), c.x_after) << c.x << "," << c.y << " key " << c.key;
        EXPECT_EQ(sys_get(SYS_CAMERA_Y), c.y_after) << c.x << "," << c.y << " key " << c.key;
    }
    const int cursor = prop_get(MP_CURSOR, pause);
    frame({KEY_DOWN, KEY_X});
    // With X held the arrows move the view; the cursor stays where it was.
    EXPECT_EQ(prop_get(MP_CURSOR, pause), cursor);  // the arrows look, not choose
    // The map is reset again so that later tests start without this map.
    map_reset();
}

TEST_F(PauseMenuTest, LettingGoOfSubactionBringsTheViewBackToThePlayer) {
    map_reset();
    int32_t* header = &g_map_store[kStageHeaderWords];
    header[0] = 60;
    header[1] = 60;
    map_refresh_size();
    // On a 60 x 60 map no edge is near, so a single frame without X centres the view on the
    // player: 800 - 320 and 600 - 240 on a 640 x 480 screen.
    ASSERT_GT(player_create(800, 600, 0, 0), 0);
    sys_set(SYS_CAMERA_X, 0);
    sys_set(SYS_CAMERA_Y, 0);
    frame();
    EXPECT_EQ(sys_get(SYS_CAMERA_X), 800 - 320);
    EXPECT_EQ(sys_get(SYS_CAMERA_Y), 600 - 240);
    map_reset();
}
