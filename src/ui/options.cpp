/** @file options.cpp
 * The options screen: every setting steps left and right through its
 * values and is stored at once, the volumes sound at once, and leaving
 * writes the configuration file and goes back to the title, or restarts
 * the program when a setting that needs a new window changed.
 */
#include "ui/options.h"

#include <iterator>

#include "data/sheet_tables.h"
#include "io/input.h"
#include "io/sound.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "render/hud.h"
#include "ui/menu.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/screen.h"

namespace {

/// How an entry shows its value.
enum Shown {
    SHOWN_NOTHING,  ///< EXIT, KEYASSIGN
    SHOWN_LABEL,    ///< the label first_label + v, with arrows on the cursor entry
    SHOWN_BARS,     ///< the digit v and v bars
    SHOWN_GAUGE,    ///< the number v and a gauge v pixels long
};

struct EntryRow {
    int config;       ///< configuration value the entry edits
    int values;       ///< number of values: 0 .. values - 1
    Shown shown;
    int first_label;  ///< label of value 0 for SHOWN_LABEL
};

const EntryRow kEntries[] = {
    {0, 0, SHOWN_NOTHING, 0},                    // EXIT
    {CFG_SCREEN_MODE, 3, SHOWN_LABEL, 116},      // SCREEN MODE: FULLSCREEN, FULLEXTEND, WINDOWMODE
    {CFG_WINDOW_SIZE, 8, SHOWN_LABEL, 224},      // WINDOW SIZE: "320 240" .. "1920 1200"
    {CFG_COLOUR_DEPTH, 2, SHOWN_LABEL, 119},     // COLOUR MODE: 32BIT, 16BIT
    {CFG_FRAME_PACING, 2, SHOWN_LABEL, 124},     // FRAME CONTROL: VSYNC, TIMER
    {CFG_DRAW_RATE, 3, SHOWN_LABEL, 121},        // FRAME RATE: 60FPS, 30FPS, 20FPS
    {CFG_FOG_LEVEL, 4, SHOWN_BARS, 0},           // FOG LEVEL
    {CFG_TUTORIAL_OFF, 2, SHOWN_LABEL, 86},      // TUTRIAL: ON, OFF
    {CFG_MUSIC_VOLUME, 101, SHOWN_GAUGE, 0},     // VOLUME BGM
    {CFG_SE_VOLUME, 101, SHOWN_GAUGE, 0},        // VOLUME SE
    {0, 0, SHOWN_NOTHING, 0},                    // KEYASSIGN
};
static_assert(std::size(kEntries) == kOptionEntryCount);

/// The settings that take a new window, remembered in properties 108..111
/// as they were when the screen opened.
constexpr int kWindowSettingCount = 4;
constexpr int kWindowSettings[kWindowSettingCount] = {
    CFG_SCREEN_MODE,     // property 108
    CFG_WINDOW_SIZE,     // property 109
    CFG_FRAME_PACING,    // property 110
    CFG_COLOUR_DEPTH,    // property 111
};
constexpr int kRememberedFirst = 108;

// Properties of the options menu object.
constexpr int kLeft = MP_SCREEN_A;  ///< 1 once leaving was done: no more input
constexpr int kOffset = P_Z;        ///< the list is drawn this far up

constexpr int kOpenedAge = 30;      // the window panel is fully open at once
constexpr int kOffsetStep = 4;
constexpr int kRestartWaitMs = 1000;

constexpr int kValueX = 160;
constexpr int kLeftArrowX = 144;
constexpr int kRightArrowX = 276;
constexpr int kBarsX = 176;
constexpr int kNumberX = 256;
constexpr int kItemPitch = 16;

constexpr int kValueColour = static_cast<int>(0xffcf7fffu);
constexpr int kCursorColour = static_cast<int>(0xffff7fffu);
constexpr int kDimColour = 0x3f3f3fff;
constexpr int kGaugeBoxColour = 0x000000ff;

// Layers of the gauge: the box under the cursor bar, the level over it.
constexpr int kGaugeBoxLayer = 22;
constexpr int kGaugeOutlineLayer = 23;

/// The entry's value, held within its range: a value a damaged
/// configuration file brought in shows and steps as its nearest legal one.
int entry_value(const EntryRow& e) {
    const int v = config_get(e.config);
    if (v < 0) return 0;
    return v < e.values ? v : e.values - 1;
}

int slide_height() {
    int w, h;
    screen_size(&w, &h);
    return h < 480 ? 80 : 32;
}

// Left and right step the value under the cursor; a volume sounds at once.
void step_value(int entry) {
    const EntryRow& e = kEntries[entry];
    const int v = entry_value(e);
    int next = v;
    if (input_pressed(GAME_LEFT) && next > 0) {
        --next;
        play_se(SE_BLIP);
    }
    if (input_pressed(GAME_RIGHT) && next < e.values - 1) {
        ++next;
        play_se(SE_BLIP);
    }
    if (next == v) return;
    config_set(e.config, next);
    if (entry == OPT_VOLUME_BGM || entry == OPT_VOLUME_SE) sound_apply_volumes();
}

bool window_settings_changed(int slot) {
    for (int k = 0; k < kWindowSettingCount; ++k)
        if (config_get(kWindowSettings[k]) != prop_get(kRememberedFirst + k, slot)) return true;
    return false;
}

// Writes the configuration and leaves: back to the title, or, when the
// window must be made anew, a restart of the program after a second of
// silence in which the window stays responsive.
void leave(int slot) {
    kill_children(slot);
    config_save();
    if (window_settings_changed(slot)) {
        stop_music();
        stop_all_se();
        WaitMilliseconds(kRestartWaitMs);
        raise_exit_request(kExitRestart);
    } else {
        config_set(CFG_MODE_BITS, 0);
        raise_exit_request(kExitToConfiguredScene);
    }
    prop_set(kLeft, slot, 1);
}

void read_input(int slot) {
    const int entry = prop_get(MP_CURSOR, slot);
    if (entry > OPT_EXIT && entry < OPT_KEY_ASSIGN) {
        step_value(entry);
        return;
    }
    if (entry == OPT_EXIT && input_pressed(GAME_SHOT)) {
        play_se(SE_CONFIRM);
        leave(slot);
    } else if ((entry == OPT_EXIT || entry == OPT_KEY_ASSIGN) && menu_cancel_pressed()) {
        leave(slot);
    } else if (entry == OPT_KEY_ASSIGN && menu_confirm_pressed(true)) {
        int x, y;
        get_xy(slot, &x, &y);
        const int top = y - prop_get(kOffset, slot) - slide_height();
        if (menu_open(x + 144, top + 176, 0, 0, slot, MENU_KEY_CONFIG) < 0) raise_exit_request(kExitRestart);
    }
}

// The list rests in place while the screen takes input and slides up out
// of the way while the key configuration is open over it.
void slide(int slot, bool active) {
    int offset = prop_get(kOffset, slot);
    if (active) offset = offset > kOffsetStep ? offset - kOffsetStep : 0;
    else offset = offset + kOffsetStep < slide_height() ? offset + kOffsetStep : slide_height();
    prop_set(kOffset, slot, offset);
}

void draw_arrow(int x, int y, int sprite, bool possible) {
    set_entry_colour(queue_sprite(x, y, kMenuLayer, sprite), possible ? kCursorColour : kDimColour);
}

void draw_gauge(int x, int y, int v, int colour) {
    set_entry_colour(queue_rectangle(x + 157, y + 1, x + 259, y + 13, kGaugeBoxLayer, 1), kGaugeBoxColour);
    queue_rectangle(x + 156, y + 1, x + 260, y + 13, kGaugeOutlineLayer, 0);
    set_entry_colour(queue_rectangle(x + 158, y + 3, x + 158 + v, y + 11, kMenuLayer, 1), colour);
}

// The value of every setting beside its name: a word with arrows on the
// cursor entry, the fog level as a digit and bars, volumes as a number and
// a gauge.
void draw_values(int slot) {
    int x, y;
    get_xy(slot, &x, &y);
    y -= prop_get(kOffset, slot);
    const int cursor = prop_get(MP_CURSOR, slot);
    for (int i = OPT_SCREEN_MODE; i < OPT_KEY_ASSIGN; ++i) {
        const EntryRow& e = kEntries[i];
        const int v = entry_value(e);
        const int row = y + kItemPitch * i;
        const int colour = i == cursor ? kCursorColour : kValueColour;
        switch (e.shown) {
            case SHOWN_LABEL:
                set_entry_colour(queue_label(x + kValueX, row, kMenuLayer, e.first_label + v), kValueColour);
                if (i == cursor) {
                    draw_arrow(x + kLeftArrowX, row, SPR_LEFT_ARROW, v > 0);
                    draw_arrow(x + kRightArrowX, row, SPR_RIGHT_ARROW, v < e.values - 1);
                }
                break;
            case SHOWN_BARS:
                set_entry_colour(queue_number(x + kValueX, row, kMenuLayer, v, 1, 0), colour);
                for (int j = 0; j < v; ++j)
                    set_entry_colour(queue_sprite(x + kBarsX + 8 * j, row, kMenuLayer, SPR_RIGHT_ARROW), colour);
                break;
            case SHOWN_GAUGE:
                set_entry_colour(queue_number(x + kNumberX, row, kMenuLayer, v, 3, 0), colour);
                draw_gauge(x, row, v, colour);
                break;
            case SHOWN_NOTHING:
                break;
        }
    }
}

}  // namespace

void options_screen(int slot) {
    if (prop_get(P_AGE, slot) == 0) {
        for (int k = 0; k < kWindowSettingCount; ++k)
            prop_set(kRememberedFirst + k, slot, config_get(kWindowSettings[k]));
        prop_set(P_AGE, slot, kOpenedAge);
    }
    const bool active = slot == active_menu();
    slide(slot, active);
    if (active && !prop_get(kLeft, slot)) read_input(slot);
    draw_window_scene(0, prop_get(P_AGE, slot));
    draw_values(slot);
}
