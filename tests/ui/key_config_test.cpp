// The key configuration screen opened from the pause menu: live binding,
// the bound keys as drawn, closing by left or confirm with the file written
// and by cancel without it, and the pause menu active again afterwards.
#include "io/sound.h"
#include "ui/key_config.h"
#include "ui/screen_fixture.h"

namespace {

// The pause menu on a 640 x 480 screen stands at (w/2 - 136, h/2 - 104);
// the key configuration opens at (pause x + 136, pause y + 56).
constexpr int kKeysX = 184 + 136;
constexpr int kKeysY = 136 + 56;

int binding(AssignEntry entry) { return config_get(CFG_BUTTON_FIRST + static_cast<int>(entry)); }

class KeyConfigTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        pause = pause_menu_open();
        ASSERT_GE(pause, 0);
        prop_set(P_AGE, pause, 31);  // old enough to act
        prop_set(MP_CURSOR, pause, 3);
        press(KEY_Z);
        keys = active_menu();
        ASSERT_NE(keys, pause);
        ASSERT_EQ(prop_get(P_TYPE, keys), 0x10000004);
    }
    void put_cursor(int item) {
        prop_set(MP_CURSOR, keys, item);
        frame();
    }
    // Closed: the pause menu is active again with its cursor where it was.
    void expect_back_in_pause_menu() {
        EXPECT_EQ(active_menu(), pause);
        EXPECT_EQ(prop_get(P_TYPE, keys), 0);
        EXPECT_EQ(menu_stack_depth(), 0);
        EXPECT_EQ(menu_stack_cursor(0), 3);
        frame();
        EXPECT_EQ(prop_get(MP_CURSOR, pause), 3);
    }
    int pause = -1;
    int keys = -1;
};

}  // namespace

TEST_F(KeyConfigTest, OpensFromThePauseMenuAboveIt) {
    EXPECT_EQ(prop_get(P_X, keys), kKeysX);
    EXPECT_EQ(prop_get(P_Y, keys), kKeysY);
    EXPECT_EQ(menu_stack_depth(), 1);
    EXPECT_EQ(prop_get(MP_CURSOR, keys), KEYS_EXIT);
}

TEST_F(KeyConfigTest, PressedKeyBindsTheEntryUnderTheCursor) {
    put_cursor(KEYS_SNAPSHOT);
    press(KEY_A);
    EXPECT_EQ(binding(ASSIGN_SNAPSHOT), 0x80);
    // X is SUBACTION's: the two swap.
    put_cursor(KEYS_SHOT);
    press(KEY_X);
    EXPECT_EQ(binding(ASSIGN_SHOT), 0x20);
    EXPECT_EQ(binding(ASSIGN_SUBACTION), 0x10);
    // DEFAULT takes confirm (now on X) and brings the defaults back.
    put_cursor(KEYS_DEFAULT);
    press(KEY_X);
    EXPECT_EQ(binding(ASSIGN_SHOT), 0x10);
    EXPECT_EQ(binding(ASSIGN_SNAPSHOT), kUnassigned);
    EXPECT_EQ(active_menu(), keys);
    EXPECT_FALSE(config_file_exists());
}

TEST_F(KeyConfigTest, BoundKeysShowTheirNumberOrOff) {
    struct Case {
        int value;
        int shown;  // -1: OFF
    } cases[] = {{0x1000, 9}, {0x10, 1}, {0x2000, 10}, {0x8000, 12}, {kUnassigned, -1}};
    for (const Case& c : cases) {
        for (int k = 0; k < kAssignEntryCount; ++k) {
            config_set(CFG_BUTTON_FIRST + k, c.value);
            frame();
            const int y = kKeysY + 16 + 16 * k;
            if (c.shown < 0) {
                const DrawEntry* off = queued(DRAW_TEXT, 87 + 1, kKeysX + 98, y);
                ASSERT_NE(off, nullptr) << k;
                EXPECT_EQ(off->colour, 0x404040ff);
                EXPECT_EQ(queued(DRAW_NUMBER, 1, kKeysX + 104, y), nullptr);
            } else {
                const DrawEntry* number = queued(DRAW_NUMBER, 1, kKeysX + 104, y);
                ASSERT_NE(number, nullptr) << k << " " << c.value;
                EXPECT_EQ(number->value, c.shown);
                EXPECT_EQ(number->x2, 2);
                EXPECT_EQ(number->colour, static_cast<int>(0xffcf7fffu));
            }
        }
    }
}

TEST_F(KeyConfigTest, LeftClosesFromAnyItemAndWritesTheFile) {
    put_cursor(KEYS_DIRECTION);
    press(KEY_LEFT);
    EXPECT_TRUE(config_file_exists());
    expect_back_in_pause_menu();
}

TEST_F(KeyConfigTest, ConfirmOnExitClosesAndWritesTheFile) {
    put_cursor(KEYS_SNAPSHOT);
    press(KEY_S);
    put_cursor(KEYS_EXIT);
    press(KEY_Z);
    EXPECT_EQ(saved_value(CFG_BUTTON_FIRST + static_cast<int>(ASSIGN_SNAPSHOT)), 0x100);
    expect_back_in_pause_menu();
}

TEST_F(KeyConfigTest, CancelOnExitClosesWithoutWritingAndTheBindingStays) {
    put_cursor(KEYS_SNAPSHOT);
    press(KEY_S);
    put_cursor(KEYS_EXIT);
    press(KEY_X);
    EXPECT_FALSE(config_file_exists());
    EXPECT_EQ(binding(ASSIGN_SNAPSHOT), 0x100);
    expect_back_in_pause_menu();
}

TEST_F(KeyConfigTest, CancelWithLeftOnExitStillWritesTheFile) {
    put_cursor(KEYS_EXIT);
    frame({KEY_X, KEY_LEFT});
    frame();
    EXPECT_TRUE(config_file_exists());
    expect_back_in_pause_menu();
}

TEST_F(KeyConfigTest, CancelElsewhereDoesNotClose) {
    put_cursor(KEYS_DEFAULT);
    press(KEY_X);
    EXPECT_EQ(active_menu(), keys);
}
