/** @file key_config.cpp
 * The key configuration screen: with an entry under the cursor, the key or
 * controller button pressed becomes its binding at once; left, or confirm
 * on EXIT, closes the screen and writes the configuration file, while
 * cancel on EXIT closes it without writing. Beside each entry the bound
 * button's number, or OFF.
 */
#include "ui/key_config.h"

#include <bit>
#include <cstdint>

#include "io/input.h"
#include "io/sound.h"
#include "render/draw_queue.h"
#include "ui/menu.h"
#include "world/config.h"
#include "world/object_table.h"

namespace {

constexpr int kLabelOff = 87;
constexpr int kBindingX = 104;
constexpr int kOffShift = 6;   // OFF stands this much further left
constexpr int kItemPitch = 16;
constexpr int kOffColour = 0x404040ff;
constexpr int kNumberColour = static_cast<int>(0xffcf7fffu);

// The binding of each assignable entry beside its name: a single button or
// key 2^b shows as b - 3 (button or key column 1 shows 1, Escape 9, Space
// 10); a cleared entry shows OFF.
void draw_bindings(int slot) {
    int x, y;
    get_xy(slot, &x, &y);
    y -= prop_get(P_Z, slot);
    for (int k = 0; k < kAssignEntryCount; ++k) {
        const int row = y + kItemPitch * (KEYS_SHOT + k);
        const int v = config_get(CFG_BUTTON_FIRST + k);
        if (v == kUnassigned) {
            set_entry_colour(queue_label(x + kBindingX - kOffShift, row, kMenuLayer, kLabelOff), kOffColour);
        } else if (v > 0 && std::has_single_bit(static_cast<uint32_t>(v))) {
            const int b = std::countr_zero(static_cast<uint32_t>(v));
            set_entry_colour(queue_number(x + kBindingX, row, kMenuLayer, b - 3, 2, 0), kNumberColour);
        }
    }
}

void close_and_save(int slot) {
    menu_close(slot);
    config_save();
    play_se(SE_CONFIRM);
}

}  // namespace

void key_config_screen(int slot) {
    draw_bindings(slot);
    if (slot != active_menu()) return;
    const int item = prop_get(MP_CURSOR, slot);
    // Cancel on EXIT leaves without writing the file; what was bound stays
    // in effect. A left press in the same frame still saves below.
    if (item == KEYS_EXIT && menu_cancel_pressed()) menu_close(slot);
    if (item >= KEYS_SHOT && item <= KEYS_SNAPSHOT) assign_button(item - KEYS_SHOT, input_raw());
    if (item == KEYS_DEFAULT && input_pressed(GAME_SHOT)) {
        play_se(SE_CONFIRM);
        restore_default_buttons();
    }
    if ((item == KEYS_EXIT && input_pressed(GAME_SHOT)) || input_pressed(GAME_LEFT)) close_and_save(slot);
}
