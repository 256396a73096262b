/** @file menu.h
 * Menus: every menu and window of the game is a class-1 object driven by a
 * constant menu table, a stack of open menus with their cursors and one
 * active menu that receives input; the shared cursor, confirm and cancel
 * rules, the list drawing, and the pause menu.
 */
#pragma once

constexpr int kMenuRowCount = 18;
constexpr int kMenuRowWords = 6;
constexpr int kMenuStackLevels = 16;

/// Menu ids (rows of the menu table).
enum MenuId {
    MENU_TITLE = 1,
    MENU_PAUSE = 2,
    MENU_OPTIONS = 3,
    MENU_KEY_CONFIG = 4,
    MENU_HINT = 14,
};

/// One row of the menu table.
struct MenuRow {
    int type;         ///< type word of the menu object: 0x10000000 + menu id
    int list_width;   ///< width of the list frame in pixels; 0: no list
    int items;        ///< item count
    int first_label;  ///< label of item 0; item i shows first_label + i
    int unused4;
    int unused5;
};
static_assert(sizeof(MenuRow) == kMenuRowWords * sizeof(int));
extern const MenuRow kMenuTable[kMenuRowCount];

// Properties of a menu object.
enum MenuProp {
    MP_SCREEN_A = 26,     ///< free for the screen
    MP_SCREEN_B = 27,     ///< free for the screen
    MP_FIRST_LABEL = 28,
    MP_CURSOR = 29,
    MP_ITEMS = 30,
    MP_ROW = 31,          ///< menu id x 6: the row's first word in the table
};

constexpr int kMenuLayer = 24;
constexpr int kMenuFlags = 0x0c000000;  ///< persistent and updated while paused

/// Clears the stack and leaves no active menu; called when a scene starts.
void menus_reset();
/// Opens menu `id` at (x + dx, y + dy) as a child of menu object `parent`
/// (-1: none) and makes it the active menu. The slot, or -1 when no object
/// could be created (then no menu is active).
int menu_open(int x, int y, int dx, int dy, int parent, int id);
/// Slot of the active menu object, -1 when none.
int active_menu();
/// Depth of the menu stack (-1 when empty) and the cursor kept at a level.
int menu_stack_depth();
int menu_stack_cursor(int level);

/// Property n of the active menu object.
int menu_prop(int n);
void menu_set_prop(int n, int value);

/// SHOT or CONFIRM pressed this frame; plays sound effect 1 when asked.
bool menu_confirm_pressed(bool with_sound);
/// SUBACTION pressed this frame; plays sound effect 2 when it was.
bool menu_cancel_pressed();

/// The update cycle removes a menu object: activity returns to its parent
/// when the parent slot still holds the object that opened it.
void menu_closed(int slot);
/// Marks a menu object and its children for removal.
void menu_close(int slot);

/// Opens the pause menu over the running game (the frame loop calls it when
/// MENU is held); the slot or -1.
int pause_menu_open();

/// The class-1 handler: the active menu's cursor, the menu's screen (kind
/// 224 + id), and its list.
void menu_update(int slot);
/// The pause menu's screen (kind 226).
void pause_menu_screen(int slot);

/// Writes exit request `request` (system property 127) for the frame loop.
void raise_exit_request(int request);
