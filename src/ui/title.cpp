/** @file title.cpp
 * The title screen: the logo zooms in and lands with a shake, the title
 * track starts, and a vertical menu of pictured words leads to a new game,
 * the options or out of the program. The chosen item + 1 is the next scene.
 */
#include "ui/title.h"

#include "data/sheet_tables.h"
#include "io/input.h"
#include "io/sound.h"
#include "render/draw_queue.h"
#include "render/hud.h"
#include "render/object_draw.h"
#include "ui/menu.h"
#include "world/config.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/screen.h"

namespace {

constexpr int kItemCount = 8;
/// Items the player can reach: 0 new game, 6 options, 7 leave.
constexpr int kVisibleItems = 0xc1;
constexpr int kItemLeave = 7;

// Properties of the title's menu object.
constexpr int kChosen = MP_SCREEN_A;
constexpr int kFramesSinceChoice = MP_SCREEN_B;
constexpr int kBarY = 47;

constexpr int kOpeningFrames = 30;  // logo zoom and screen fade-in
constexpr int kShakeEnd = 60;
constexpr int kLeaveAfter = 30;     // frames from the choice to the next scene
constexpr int kItemPitch = 36;
constexpr int kBarStep = 8;
constexpr int kFadeLayer = 29;
constexpr int kLogoLayer = 30;

constexpr int kDimItemColour = 0x40404080;
constexpr int kBarColour = 0x4040ff80;

bool visible(int item) { return (kVisibleItems >> item) & 1; }

// Moves the cursor by d (wrapping over the eight items) until it rests on
// an item that exists; with d = 0 a hidden item moves on to the next one.
int step_cursor(int cursor, int d) {
    int step = d != 0 ? d : 1;
    if (d != 0) cursor = (cursor + d + kItemCount) % kItemCount;
    for (int n = 0; n < kItemCount && !visible(cursor); ++n) cursor = (cursor + step + kItemCount) % kItemCount;
    return cursor;
}

void read_input(int slot) {
    int d = 0;
    if (input_pressed(GAME_UP)) {
        d = -1;
        play_se(SE_BLIP);
    } else if (input_pressed(GAME_DOWN)) {
        d = 1;
        play_se(SE_BLIP);
    }
    prop_set(MP_CURSOR, slot, step_cursor(prop_get(MP_CURSOR, slot), d));
    if (menu_confirm_pressed(true)) {
        prop_set(kChosen, slot, 1);
        play_se(SE_FANFARE);
        fade_out_music();
    } else if (menu_cancel_pressed()) {
        prop_set(MP_CURSOR, slot, kItemLeave);
    }
}

// The items from the first item's row down, 36 pixels per item that
// exists, and the highlight bar gliding to the cursor item.
void draw_items(int slot, int w, int h, int age, bool chosen, int frames) {
    const int x = w / 2 + 56 - (w < 640 ? 48 : 0);
    const int cursor = prop_get(MP_CURSOR, slot);
    int y = h / 4 - 40;
    int cursor_y = y;
    for (int item = 0; item < kItemCount; ++item) {
        if (!visible(item)) continue;
        if (item == cursor) cursor_y = y;
        bool shown = item == cursor ? !(chosen && frames % 6 < 3) : !chosen;
        if (shown) {
            int e = queue_sprite_scaled(x, y, kMenuLayer, SPR_TITLE_ITEM_FIRST + item, 1000, 0);
            set_entry_colour(e, item == cursor ? -1 : kDimItemColour);
        }
        y += kItemPitch;
    }
    int bar = prop_get(kBarY, slot);
    if (bar < cursor_y) bar = bar + kBarStep < cursor_y ? bar + kBarStep : cursor_y;
    else if (bar > cursor_y) bar = bar - kBarStep > cursor_y ? bar - kBarStep : cursor_y;
    prop_set(kBarY, slot, bar);
    if (!chosen) {
        const int p = 4 + wave_sin(age, 23, 4);
        int e = queue_rectangle(w / 2 - 240, bar - p, w / 2 + 240, bar + p, 22, 1);
        set_entry_colour(e, kBarColour);
    }
}

// The logo shrinks onto its place over the opening, shakes for the next
// 30 frames and fades away after the choice.
void draw_logo(int w, int h, int age, bool chosen, int frames) {
    int alpha = chosen ? 240 - 8 * frames : 255;
    if (alpha <= 0) return;
    int x = w / 2;
    int y = 2 * h / 3;
    if (y < h / 4 + 288) y = h / 4 + 288;
    if (w < 640) y = 160;
    int zoom = w < 1024 ? w * 1000 / 1024 : 1000;
    if (age < kOpeningFrames) zoom += (kOpeningFrames - age) * 100;
    if (age >= kOpeningFrames && age < kShakeEnd) {
        x += game_random(8) - 4;
        y += game_random(8) - 4;
    }
    int e = queue_sprite_scaled(x, y, kLogoLayer, SPR_TITLE_LOGO, zoom, 0);
    set_entry_colour(e, static_cast<int>(0xffffff00u) | alpha);
}

}  // namespace

void title_screen(int slot) {
    int w, h;
    screen_size(&w, &h);
    const int age = prop_get(P_AGE, slot);
    if (!prop_get(kChosen, slot)) read_input(slot);
    const bool chosen = prop_get(kChosen, slot) != 0;
    int frames = prop_get(kFramesSinceChoice, slot);
    if (chosen) {
        frames = prop_set(kFramesSinceChoice, slot, frames + 1);
        if (frames > kLeaveAfter) {
            config_set(CFG_MODE_BITS, prop_get(MP_CURSOR, slot) + 1);
            raise_exit_request(kExitToConfiguredScene);
        }
    }
    if (age == 0) {
        prop_set(kBarY, slot, h / 4 - 40);
        play_se(SE_WARBLE);
        play_se(SE_FANFARE);
    }

    // Fade from black over the opening, to black after the choice.
    int fade = 0;
    if (chosen) fade = frames >= kLeaveAfter ? 255 : frames * 255 / kLeaveAfter;
    else if (age < kOpeningFrames) fade = (kOpeningFrames - age) * 255 / kOpeningFrames;
    if (fade > 0) queue_screen_fill(kFadeLayer, fade);

    draw_window_scene(0, age);
    if (age >= kOpeningFrames) draw_items(slot, w, h, age, chosen, frames);
    if (age == kOpeningFrames) {
        play_se(SE_BLAST);
        request_music(0);
    }
    draw_logo(w, h, age, chosen, frames);
}

int title_setup() {
    const int slot = menu_open(16, 16, 0, 0, -1, MENU_TITLE);
    config_set(CFG_MODE_BITS, 0);
    change_music(-1);
    return slot;
}
