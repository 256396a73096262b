/** @file draw_kinds.cpp
 * The simple draw kinds: stretched sprites, labels and numbers as objects,
 * and the player's shot.
 */
#include "render/object_draw.h"

#include "actors/player.h"
#include "data/sheet_tables.h"
#include "render/draw_queue.h"
#include "world/object_table.h"
#include "world/object_update.h"

namespace {

constexpr int kShotSprite = SPR_SHOT_FIRST;
constexpr int kShotColour = static_cast<int>(0xFFFFFFC0u);
constexpr int kShotShadowColour = 0x10003040;

}  // namespace

// DK_STRETCHED: the sprite stretched from the object's screen position to
// (property 21, property 22), taken as screen coordinates.
void draw_stretched(int) { make_entry_stretched(draw_default(), cur_get(P_STRETCH_X), cur_get(P_STRETCH_Y)); }

// DK_LABEL: bitmap text of label property 64.
void draw_label_object(int) { make_entry_label(draw_default(), cur_get(P_SHOWN)); }

// DK_FONT_LABEL: default-font text of label property 64.
void draw_font_label_object(int) {
    int e = draw_default();
    set_entry_sprite(e, cur_get(P_SHOWN));
    make_entry_label_font(e);
}

// DK_NUMBER and DK_PADDED_NUMBER: the number property 64 in property 65 digits.
void draw_number_object(int) { make_entry_number(draw_default(), cur_get(P_SHOWN), cur_get(P_SHOWN_DIGITS), 0); }
void draw_padded_number_object(int) {
    make_entry_number(draw_default(), cur_get(P_SHOWN), cur_get(P_SHOWN_DIGITS), 1);
}

// DK_SHOT: the player's shot, its picture chosen by the shot type
// (property 26), with its shadow on the ground layer below.
void draw_player_shot(int) {
    int x = cur_get(P_X), y = cur_get(P_Y);
    to_screen(&x, &y);
    int scale = cur_get(P_SCALE), angle = cur_get(P_ROTATION);
    set_entry_colour(queue_sprite_scaled(x, y, 10, kShotSprite + cur_get(SHOT_TYPE), scale, angle), kShotColour);
    set_entry_colour(queue_sprite_scaled(x, y + 16, 8, kShotSprite, scale, angle), kShotShadowColour);
}
