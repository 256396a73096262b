/** @file menu.cpp
 * The menu table, the stack of open menus, the active menu, the class-1
 * update with its cursor rules and list drawing, and the pause menu.
 */
#include "ui/menu.h"

#include "actors/player.h"
#include "actors/player_slots.h"
#include "io/input.h"
#include "io/sound.h"
#include "render/draw_queue.h"
#include "stage/map.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/screen.h"

// Rows not opened by any screen get kind = id and no list; row 0's kind 0
// removes such an object on its first update.
const MenuRow kMenuTable[kMenuRowCount] = {
    {0x10000000, 0, 0, 0, 0, 0},      // 0
    {0x10000001, 0, 8, 0, 0, 1},      // 1 title: draws its own items
    {0x10000002, 160, 4, 164, 0, 0},  // 2 pause menu
    {0x10000003, 288, 11, 104, 0, 0}, // 3 options
    {0x10000004, 136, 7, 200, 0, 0},  // 4 key configuration
    {0x10000005, 0, 0, 0, 0, 0},      // 5
    {0x10000006, 0, 0, 0, 0, 0},      // 6
    {0x10000007, 0, 0, 0, 0, 0},      // 7
    {0x10000008, 0, 0, 0, 0, 0},      // 8
    {0x10000009, 0, 0, 0, 0, 0},      // 9
    {0x1000000a, 0, 0, 0, 0, 0},      // 10
    {0x1000000b, 0, 0, 0, 0, 0},      // 11
    {0x1000000c, 0, 0, 0, 0, 0},      // 12
    {0x1000000d, 0, 0, 0, 0, 0},      // 13
    {0x1000000e, 1, 0, 0, 0, 0},      // 14 tutorial hint window
    {0x1000000f, 0, 0, 0, 0, 0},      // 15
    {0x10000010, 0, 0, 0, 0, 0},      // 16
    {0x10000011, 0, 0, 0, 0, 0},      // 17
};

namespace {

constexpr int kListColourCursor = static_cast<int>(0xffff7fffu);
constexpr int kListColourItem = 0x3f3f3fff;
constexpr int kListFrameColour = 0x3f1f0fcf;
constexpr int kListOutlineInactive = static_cast<int>(0xffffff7fu);
constexpr int kListBarColour = static_cast<int>(0xffcf7f7fu);
constexpr int kItemPitch = 16;

constexpr int kPauseActAge = 30;
constexpr int kPauseScrollStep = 8;

struct MenuStack {
    int cursor[kMenuStackLevels];
    int depth;
};

MenuStack g_stack;
int g_active = -1;

const MenuRow& row_of(int slot) {
    int row = prop_get(MP_ROW, slot) / kMenuRowWords;
    if (row < 0 || row >= kMenuRowCount) row = 0;
    return kMenuTable[row];
}

void move_cursor(int slot) {
    const int items = prop_get(MP_ITEMS, slot);
    if (items <= 0 || input_held(GAME_SUBACTION)) return;
    // Up and down pressed together move the cursor up and back down.
    int d = 0;
    if (input_pressed(GAME_UP)) {
        --d;
        play_se(SE_BLIP);
    }
    if (input_pressed(GAME_DOWN)) {
        ++d;
        play_se(SE_BLIP);
    }
    if (d == 0) return;
    const int cursor = prop_get(MP_CURSOR, slot) + d;
    prop_set(MP_CURSOR, slot, ((cursor % items) + items) % items);
}

// The list: item labels, a filled frame behind them, its outline (dimmed
// while another menu is on top) and the cursor bar.
void draw_list(int slot, int width) {
    int x, y;
    get_xy(slot, &x, &y);
    y -= prop_get(P_Z, slot);
    const int items = prop_get(MP_ITEMS, slot);
    const int cursor = prop_get(MP_CURSOR, slot);
    const int first = prop_get(MP_FIRST_LABEL, slot);
    for (int i = 0; i < items; ++i) {
        int e = queue_label(x, y + kItemPitch * i, kMenuLayer, first + i);
        set_entry_colour(e, i == cursor ? kListColourCursor : kListColourItem);
    }
    int frame = queue_rectangle(x - 8, y - 8, x + width + 8, y + kItemPitch * items + 6, 22, 1);
    set_entry_colour(frame, kListFrameColour);
    int outline = queue_rectangle(x - 8, y - 8, x + width + 8, y + kItemPitch * items + 6, 23, 0);
    if (slot != g_active) set_entry_colour(outline, kListOutlineInactive);
    int bar = queue_rectangle(x - 8, y + kItemPitch * cursor, x + width + 8, y + kItemPitch * cursor + 14, 23, 1);
    set_entry_colour(bar, kListBarColour);
}

}  // namespace

void menu_update(int slot) {
    const MenuRow& row = row_of(slot);
    const bool has_list = row.list_width > 0 && prop_get(MP_FIRST_LABEL, slot) > 0;
    if (slot == g_active) {
        if (has_list) move_cursor(slot);
        if (g_stack.depth >= 0) g_stack.cursor[g_stack.depth] = prop_get(MP_CURSOR, slot);
    }
    const int kind = prop_get(P_TYPE, slot) & 0xffff;
    if (kind >= 1 && kind < kMenuKindCount) {
        if (g_kind_table[kMenuKindFirst + kind]) g_kind_table[kMenuKindFirst + kind](slot);
    } else {
        prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagRemove));
    }
    if (has_list) draw_list(slot, row.list_width);
}

namespace {

// While SUBACTION is held the player looks around the map with the arrows;
// the view stops 32 pixels short of the far edges and at 0.
void scroll_view() {
    int w, h;
    screen_size(&w, &h);
    int mw, mh;
    map_size(&mw, &mh);
    int cx = sys_get(SYS_CAMERA_X);
    int cy = sys_get(SYS_CAMERA_Y);
    if (input_held(GAME_RIGHT) && cx < mw * 32 - w - 32) cx += kPauseScrollStep;
    if (input_held(GAME_LEFT) && cx > 0) cx -= kPauseScrollStep;
    if (input_held(GAME_DOWN) && cy < mh * 32 - h - 32) cy += kPauseScrollStep;
    if (input_held(GAME_UP) && cy > 0) cy -= kPauseScrollStep;
    sys_set(SYS_CAMERA_X, cx);
    sys_set(SYS_CAMERA_Y, cy);
}

// Restarting the stage: the new game replays the start recorded for it.
void restart_stage() {
    config_set(CFG_MODE_BITS, 1);
    config_set(CFG_RECORD_HEADER, config_get(CFG_RESTART_HEADER));
    config_set(CFG_PLAYER_CHARACTER, config_get(CFG_RESTART_CHARACTER));
    config_set(CFG_START_STAGE, config_get(CFG_RESTART_STAGE));
    config_set(CFG_HUD_DIGIT, 0);
    raise_exit_request(kExitToConfiguredScene);
    config_save();
    stop_music();
    play_se(SE_FANFARE);
}

enum PauseItem { PAUSE_TITLE = 0, PAUSE_RESUME = 1, PAUSE_RESTART = 2, PAUSE_KEYS = 3 };

}  // namespace

void pause_menu_screen(int slot) {
    if (slot != g_active) return;
    if (input_held(GAME_SUBACTION)) {
        scroll_view();
    } else if (player_slot(0) > 0) {
        // Letting go brings the view straight back to the player.
        int x, y;
        player_position(0, &x, &y);
        camera_follow_x(x, -1);
        camera_follow_y(y, -1);
    }
    if (prop_get(P_AGE, slot) <= kPauseActAge || !input_pressed(GAME_SHOT)) return;
    switch (prop_get(MP_CURSOR, slot)) {
        case PAUSE_TITLE:
            raise_exit_request(kExitToTitle);
            play_se(SE_CONFIRM);
            break;
        case PAUSE_RESUME:
            config_set(CFG_MODE_BITS, config_get(CFG_MODE_BITS) | kModeResumeRequest);
            menu_close(slot);
            play_se(SE_SIGH);
            break;
        case PAUSE_RESTART:
            restart_stage();
            break;
        case PAUSE_KEYS: {
            int x, y;
            get_xy(slot, &x, &y);
            if (menu_open(x + 136, y + 56, 0, 0, slot, MENU_KEY_CONFIG) < 0) raise_exit_request(kExitRestart);
            break;
        }
        default:
            break;
    }
}

void menus_reset() {
    for (int& c : g_stack.cursor) c = -1;
    g_stack.depth = -1;
    g_active = -1;
}

int menu_open(int x, int y, int dx, int dy, int parent, int id) {
    if (id < 0 || id >= kMenuRowCount) {
        g_active = -1;
        return -1;
    }
    const MenuRow& row = kMenuTable[id];
    const int slot = spawn_object(x + dx, y + dy, kMenuLayer, 0, row.type);
    if (slot < 0) {
        g_active = -1;
        return -1;
    }
    if (g_stack.depth < kMenuStackLevels - 1) ++g_stack.depth;
    g_stack.cursor[g_stack.depth] = 0;
    prop_set(P_PARENT, slot, parent);
    prop_set(P_PARENT_SERIAL, slot, prop_get(P_SERIAL, parent));
    prop_set(MP_ROW, slot, id * kMenuRowWords);
    prop_set(MP_CURSOR, slot, 0);
    prop_set(MP_FIRST_LABEL, slot, row.first_label);
    prop_set(MP_ITEMS, slot, row.items);
    prop_set_bits(P_FLAGS, slot, kMenuFlags);
    g_active = slot;
    return slot;
}

int active_menu() { return g_active; }
int menu_stack_depth() { return g_stack.depth; }
int menu_stack_cursor(int level) {
    return level >= 0 && level < kMenuStackLevels ? g_stack.cursor[level] : -1;
}

int menu_prop(int n) { return g_active >= 0 ? prop_get(n, g_active) : 0; }
void menu_set_prop(int n, int value) {
    if (g_active >= 0) prop_set(n, g_active, value);
}

bool menu_confirm_pressed(bool with_sound) {
    // Either button counts on its own: a press of one while the other is
    // held confirms too.
    if (!input_pressed(GAME_SHOT) && !input_pressed(GAME_CONFIRM)) return false;
    if (with_sound) play_se(SE_CONFIRM);
    return true;
}

bool menu_cancel_pressed() {
    if (!input_pressed(GAME_SUBACTION)) return false;
    play_se(SE_SIGH);
    return true;
}

void menu_closed(int slot) {
    if (slot != g_active) return;
    const int parent = prop_get(P_PARENT, slot);
    if (prop_get(P_SERIAL, parent) == prop_get(P_PARENT_SERIAL, slot)) {
        g_active = parent;
        if (g_stack.depth >= 0) {
            g_stack.cursor[g_stack.depth] = -1;
            --g_stack.depth;
        }
    } else {
        // The parent slot now holds another object: nothing becomes active,
        // rather than leaving activity on a slot that is about to be reused.
        g_active = -1;
    }
}

void menu_close(int slot) {
    kill_children(slot);
    prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagRemove));
}

int pause_menu_open() {
    int w, h;
    screen_size(&w, &h);
    const int slot = menu_open(w / 2 - 136, h / 2 - 104, 0, 0, g_active, MENU_PAUSE);
    if (slot >= 0) prop_set(MP_CURSOR, slot, PAUSE_RESUME);
    play_se(SE_SIGH);
    return slot;
}

void raise_exit_request(int request) { sys_set(SYS_EXIT_REQUEST, request); }
