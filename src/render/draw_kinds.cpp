/** @file draw_kinds.cpp
 * The simple draw kinds: stretched sprites, labels and numbers as objects,
 * and the player's shot; their rows in the kind table.
 */
#include "render/object_draw.h"

#include "render/actor_draw.h"
#include "render/draw_queue.h"
#include "render/enemy_draw.h"
#include "render/map_layer.h"
#include "world/object_table.h"
#include "world/object_update.h"

namespace {

constexpr int kPropLabel = 64;   // label index or value shown
constexpr int kPropDigits = 65;  // digit count of a number
constexpr int kShotSprite = 1280;
constexpr int kShotColour = static_cast<int>(0xFFFFFFC0u);
constexpr int kShotShadowColour = 0x10003040;

// Draw kind 2: the sprite stretched from the object's screen position to
// (property 21, property 22), taken as screen coordinates.
void draw_stretched(int) { make_entry_stretched(draw_default(), cur_get(P_SCALE), cur_get(22)); }

// Draw kind 3: bitmap text of label property 64.
void draw_label_object(int) { make_entry_label(draw_default(), cur_get(kPropLabel)); }

// Draw kind 4: default-font text of label property 64.
void draw_font_label_object(int) {
    int e = draw_default();
    set_entry_sprite(e, cur_get(kPropLabel));
    make_entry_label_font(e);
}

// Draw kinds 5 and 6: the number property 64 in property 65 digits.
void draw_number_object(int) { make_entry_number(draw_default(), cur_get(kPropLabel), cur_get(kPropDigits), 0); }
void draw_padded_number_object(int) {
    make_entry_number(draw_default(), cur_get(kPropLabel), cur_get(kPropDigits), 1);
}

// Draw kind 12: the player's shot, its picture chosen by the shot type
// (property 26), with its shadow on the ground layer below.
void draw_player_shot(int) {
    int x = cur_get(P_X), y = cur_get(P_Y);
    to_screen(&x, &y);
    int scale = cur_get(P_SCALE), angle = cur_get(P_ROTATION);
    set_entry_colour(queue_sprite_scaled(x, y, 10, kShotSprite + cur_get(26), scale, angle), kShotColour);
    set_entry_colour(queue_sprite_scaled(x, y + 16, 8, kShotSprite, scale, angle), kShotShadowColour);
}

struct DrawKindRow {
    int kind;
    ObjectHandler handler;
};

// Draw kinds 9 and 10 draw nothing and keep no row; the player's draw
// kind is registered by its own code.
constexpr DrawKindRow kDrawKindRows[] = {
    {2, draw_stretched},             // stretched sprite
    {3, draw_label_object},          // bitmap-text label
    {4, draw_font_label_object},     // default-font label
    {5, draw_number_object},         // number
    {6, draw_padded_number_object},  // zero-padded number
    {7, draw_map_layer},             // the current map and its fog
    {12, draw_player_shot},          // player's shot
    {33, draw_generator},            // generator
    {37, draw_pumpkin_generator},    // pumpkin generator
    {38, draw_seed},                 // blast seed
    {39, draw_item},                 // item
    {40, draw_leaf_person},          // leaf person
    {42, draw_spaceship},            // spaceship
    {43, draw_pumpkin},              // pumpkin
    {44, draw_giant},                // giant, worn by the inert target
};
constexpr int kDrawKindRowCount = 15;
static_assert(sizeof kDrawKindRows / sizeof kDrawKindRows[0] == kDrawKindRowCount);

}  // namespace

void register_draw_kinds() {
    for (const DrawKindRow& row : kDrawKindRows) register_kind_handler(kDrawKindFirst + row.kind, row.handler);
}
