/** @file kind_registry.cpp
 * The kind registry's tables, their check, and the hook-up of the object
 * world to the layers above it.
 */
#include "app/kind_registry.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "actors/actor.h"
#include "actors/ambient.h"
#include "actors/blast.h"
#include "actors/device.h"
#include "actors/generator.h"
#include "actors/item.h"
#include "actors/leaf.h"
#include "actors/player.h"
#include "actors/spaceship.h"
#include "director/stage_flow.h"
#include "io/sound.h"
#include "render/actor_draw.h"
#include "render/device_draw.h"
#include "render/enemy_draw.h"
#include "render/hud.h"
#include "render/map_layer.h"
#include "render/object_draw.h"
#include "render/sprite_table.h"
#include "ui/hint.h"
#include "ui/key_config.h"
#include "ui/menu.h"
#include "ui/options.h"
#include "ui/title.h"

namespace {

// Draw kinds, entries 1..127, chosen by property 20. Draw kinds 9 and 10
// (the players of characters 1 and 2) draw nothing and have no row.
constexpr KindRow kDrawKinds[] = {
    {DK_STRETCHED, draw_stretched},  // stretched sprite
    {DK_LABEL, draw_label_object},  // bitmap-text label
    {DK_FONT_LABEL, draw_font_label_object},  // default-font label
    {DK_NUMBER, draw_number_object},  // number
    {DK_PADDED_NUMBER, draw_padded_number_object},  // zero-padded number
    {DK_MAP, draw_map_layer},  // the current map and its fog
    {DK_PLAYER, draw_player},  // player, character 0
    {DK_SECOND_FIGURE, draw_second_figure},  // player, character 3
    {DK_SHOT, draw_player_shot},  // player's shot
    {DK_GENERATOR, draw_generator},  // generator
    {DK_DEVICE, draw_device},  // boss core, sky layer, vortex
    {DK_SWITCH, draw_switch},  // doors, floor switches, gate posts
    {DK_PUMPKIN_GENERATOR, draw_pumpkin_generator},  // pumpkin generator
    {DK_SEED, draw_seed},  // blast seed
    {DK_ITEM, draw_item},  // item
    {DK_LEAF, draw_leaf_person},  // leaf person
    {DK_STUMP, draw_stump},  // breakable block
    {DK_SPACESHIP, draw_spaceship},  // spaceship
    {DK_PUMPKIN, draw_pumpkin},  // pumpkin
    {DK_GIANT, draw_giant},  // giant, worn by the inert target
    {DK_HOPPER, draw_hopper},  // stomper
    {DK_BOSS_BODY, draw_boss_body},  // final boss, worn by the large boss body
};

// Actor kinds, entry 128 + actor type (class 3); actors are drawn by draw
// kind 32 + type. Types 12 (inert target) and 14 (large boss body) have no
// behaviour of their own and no row; they are drawn as the giant and the
// final boss.
constexpr KindRow kActorKinds[] = {
    {129, generator_update, DK_GENERATOR},  // generator
    {131, device_update, DK_DEVICE},  // stage device: boss core, kill gate, switch cycler, vent
    {132, switch_update, DK_SWITCH},  // door, floor switch, gate
    {133, pumpkin_generator_update, DK_PUMPKIN_GENERATOR},  // pumpkin generator
    {134, seed_update, DK_SEED},  // blast seed
    {135, item_update, DK_ITEM},  // item
    {136, leaf_update, DK_LEAF},  // leaf actor
    {137, block_update, DK_STUMP},  // breakable block
    {138, spaceship_update, DK_SPACESHIP},  // spaceship
    {139, pumpkin_update, DK_PUMPKIN},  // pumpkin
    {141, stomper_update, DK_HOPPER},  // stomper
};

// Menu kinds, entry 224 + menu id (class 1); menus draw themselves.
constexpr KindRow kMenuKinds[] = {
    {225, title_screen},  // title
    {226, pause_menu_screen},  // pause menu
    {227, options_screen},  // options
    {228, key_config_screen},  // key configuration
    {238, hint_window},  // tutorial hint window
};

// Class-2 kinds, entry 256 + kind. The system object (kind 1) has no
// behaviour of its own and no row.
constexpr KindRow kClass2Kinds[] = {
    {258, ambient_update, DK_MAP},  // map layer: its weather; drawn as the map
    {264, player_update, DK_PLAYER},  // player, character 0
    {268, shot_update, DK_SHOT},  // player's shot
    {270, burst_update},  // delayed burst of sparks
    {271, blast_update},  // blast
};

constexpr std::array<KindTable, KIND_TABLE_COUNT> kTables = {{
    {"draw kinds", kDrawKindFirst + 1, kDrawKindCount - 1, kDrawKinds},
    {"actor kinds", kActorKindFirst, kActorKindCount, kActorKinds},
    {"menu kinds", kMenuKindFirst + 1, kMenuKindCount - 1, kMenuKinds},
    {"class-2 kinds", kClass2KindFirst + 1, kClass2KindCount - 1, kClass2Kinds},
}};

// Class handlers that replace the object world's own: the menus' with
// their cursor and list, the actor framework's with its bookkeeping.
struct ClassRow {
    int cls;
    ObjectHandler handler;
};
constexpr ClassRow kClassHandlers[] = {
    {CLASS_MENU, menu_update},  // menus
    {CLASS_ACTOR, actor_class_update},  // actors
};

}  // namespace

const KindTable& kind_table(KindTableId id) { return kTables[id]; }

std::span<const KindTable> kind_tables() { return kTables; }

int kind_table_fault(std::span<const KindTable> tables) {
    bool claimed[kKindTableSize] = {};
    bool drawn[kKindTableSize] = {};
    for (const KindTable& table : tables) {
        for (const KindRow& row : table.rows) {
            const bool in_range = row.entry >= table.first && row.entry < table.first + table.count &&
                                  row.entry >= 0 && row.entry < kKindTableSize;
            if (!in_range || claimed[row.entry]) return row.entry;
            claimed[row.entry] = true;
            if (table.first + table.count <= kDrawKindFirst + kDrawKindCount) drawn[row.entry] = true;
        }
    }
    for (const KindTable& table : tables)
        for (const KindRow& row : table.rows)
            if (row.draw_kind != 0 &&
                (row.draw_kind < 0 || row.draw_kind >= kDrawKindCount || !drawn[row.draw_kind]))
                return row.entry;
    return -1;
}

void register_kind_table(const KindTable& table) {
    for (const KindRow& row : table.rows) register_kind_handler(row.entry, row.handler);
}

void register_kinds() {
    const int fault = kind_table_fault(kind_tables());
    if (fault >= 0) {
        std::fprintf(stderr,
                     "tolvarn: kind table entry %d is claimed twice, lies outside its table or is drawn by a "
                     "draw kind without a row (src/app/kind_registry.cpp)\n",
                     fault);
        std::abort();
    }
    for (const KindTable& table : kind_tables()) register_kind_table(table);
    for (const ClassRow& row : kClassHandlers) register_class_handler(row.cls, row.handler);
}

void connect_world_hooks() {
    g_world_hooks.advance_sprite = advance_sprite;
    g_world_hooks.draw_default = draw_default;
    g_world_hooks.draw_hud = draw_hud;
    g_world_hooks.menu_closed = menu_closed;
    g_world_hooks.stage_director = stage_director;
    // The update cycle lowers the music while the evening sound plays.
    g_world_hooks.se_playing = se_playing;
    g_world_hooks.set_music_level = set_music_level;
}
