/** @file map_enter.cpp
 * Stage start and map entry: the stage-wide state reset, the cell walk that
 * creates each map's actors, the players at the entrance, the map's music,
 * the visit bookkeeping with the danger level, and the stage caption.
 */
#include <algorithm>

#include "actors/actor.h"
#include "actors/ambient.h"
#include "actors/device.h"
#include "actors/player_slots.h"
#include "data/sheet_tables.h"
#include "director/stage_flow.h"
#include "io/sound.h"
#include "stage/map.h"
#include "stage/stage_file.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"
#include "world/screen.h"

namespace {

constexpr int kStageClockUnit = 800;
constexpr int kTimeLimitUnit = 600;

// Bits a map entry clears in every cell: hole, occupied, wall, outside mark
// and actor mark; the blocks and the blast guard stay.
constexpr uint32_t kEntryKeepMask = 0x7f7fffceu;

// A plate's device remembers the plate's object field.
constexpr int kDeviceKind = AP_STATE;

// Actor type created by a spawn cell, by its object field.
constexpr int kTileActorCount = 32;
constexpr int kTileActor[kTileActorCount] = {
    0,                        // 0: nothing
    ACTOR_GENERATOR,          // 1
    ACTOR_BLOCK,              // 2: breakable block
    ACTOR_SWITCH,             // 3: floor switch, door, gate
    ACTOR_SWITCH,             // 4
    ACTOR_LEAF,               // 5
    ACTOR_SPACESHIP,          // 6
    ACTOR_ITEM,               // 7
    ACTOR_PUMPKIN,            // 8
    ACTOR_DEVICE,             // 9: stage device
    ACTOR_PUMPKIN_GENERATOR,  // 10
    ACTOR_TARGET,             // 11: inert target
    ACTOR_STOMPER,            // 12
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 13..29: nothing
    ACTOR_BOSS_BODY,          // 30: large boss body
    ACTOR_ITEM,               // 31
};
static_assert(sizeof kTileActor / sizeof kTileActor[0] == kTileActorCount);

// Products of stage-file words wrap as 32-bit numbers instead of
// overflowing.
int wrap_mul(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

// Ambient effect of the map layer object by map type.
int ambient_effect(int map_type) {
    return map_type == 1 ? AMBIENT_STREAKS : map_type == 2 ? AMBIENT_MOTES : AMBIENT_NONE;
}

// Creates the actor a cell calls for; nothing for field values without one.
void spawn_cell_actor(int column, int row, uint32_t cell) {
    const int x = 32 * column, y = 32 * row;
    const int field = cell_object(static_cast<int>(cell));
    if (cell & kCellSpawn) {
        if (field >= kTileActorCount || kTileActor[field] == 0) return;
        const int actor = spawn_actor(x, y, kActorLayer, kTileActor[field]);
        if (actor <= 0) return;
        const int param = cell_param(static_cast<int>(cell));
        prop_set(AP_PARAM, actor, param);
        // A marked actor that can die is a boss part, and keeps out of holes.
        if ((param & kParamHidden) && !(prop_get(P_FLAGS, actor) & kActorNeverDies))
            prop_set_bits(P_FLAGS, actor, kActorBossPart | kActorNoFall);
        // The stage file gives actors nothing but their param: a boss body
        // takes its pose from it.
        if (kTileActor[field] == ACTOR_BOSS_BODY) boss_body_place(actor);
    } else if (field == 4 || field == 5) {
        const int actor = spawn_actor(x, y, kActorLayer, ACTOR_DEVICE);
        if (actor > 0) prop_set(kDeviceKind, actor, field);
    }
}

void walk_cells() {
    int w, h;
    map_size(&w, &h);
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            const uint32_t cell = static_cast<uint32_t>(map_cell(column, row)) & kEntryKeepMask;
            map_set_cell(column, row, static_cast<int>(cell));
            spawn_cell_actor(column, row, cell);
        }
    }
}

// A screen-fixed piece of the caption at (x, y).
int caption_piece(int x, int y, int layer, int sprite) {
    const int slot = spawn_effect(x, y, layer, sprite);
    if (slot > 0) prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagScreenFixed));
    return slot;
}

// A sprite of the caption that grows from nothing, shrinks again and goes.
void zooming_piece(int x, int y, int sprite, int grow_at, int shrink_at, int gone_at) {
    const int slot = caption_piece(x, y, 22, sprite);
    if (slot <= 0) return;
    prop_set(P_SCALE, slot, 0);
    schedule(slot, OP_ADD_SCALE, grow_at, 9, 100);
    schedule(slot, OP_ADD_SCALE, shrink_at, 9, -100);
    schedule_once(slot, OP_KILL, gone_at);
}

constexpr int kCaptionBandColour = 0x40c0;

// The band opens, the word and the stage's number zoom in, the stage's
// title follows glyph by glyph; all of it is gone after 150 frames.
void stage_caption(int stage) {
    int w, h;
    screen_size(&w, &h);
    const int y0 = h / 2 - 80;
    const int band = caption_piece(0, y0, 21, DK_STRETCHED);
    if (band > 0) {
        prop_set(P_STRETCH_X, band, w);
        prop_set(P_STRETCH_Y, band, y0);
        prop_set(P_COLOUR, band, kCaptionBandColour);
        schedule_command(band, OP_ADD_PROP, 0, 7, P_Y, -1);
        schedule_command(band, OP_ADD_PROP, 0, 7, P_STRETCH_Y, 1);
        schedule_command(band, OP_ADD_PROP, 140, 7, P_Y, 1);
        schedule_command(band, OP_ADD_PROP, 140, 7, P_STRETCH_Y, -1);
        schedule_once(band, OP_KILL, 150);
    }
    const int words[3] = {SPR_STAGE_LABEL, SPR_CAPTION_NUMBER_FIRST + stage, SPR_STAGE_LABEL_END};
    for (int i = 0; i < 3; ++i)
        zooming_piece(w / 2 + 40 * i - 40, y0, words[i], 16 + 8 * i, 108 + 8 * i, 120 + 8 * i);
    int x = w / 2;
    for (int m = 0; m < kStageTitleLength; ++m) {
        const int code = stage_header_word(kStageTitleFirst + m);
        if (code < 1) break;
        zooming_piece(x, y0 + 32, SPR_STAGE_TITLE_GLYPH_BASE + code, 40 + 8 * m, 132 + 8 * m, 144 + 8 * m);
        x += code == 9 ? 6 : 12;
    }
}

}  // namespace

void stage_start(int stage) {
    // A stage that cannot be read is played on what the store holds.
    stage_load(stage);
    sys_set(SYS_STAGE_FLAGS, 0);
    sys_set(SYS_SCORE_ITEMS, 0);
    sys_set(SYS_SCHEME_OVERRIDE, -1);
    sys_set(SYS_STAGE_CLOCK, wrap_mul(stage_header_word(kStageClockStart), kStageClockUnit));
    sys_set(SYS_TIME_LEFT, wrap_mul(stage_header_word(kStageTimeLimit), kTimeLimitUnit));
    if (stage_header_word(kStageMinDanger) > sys_get(SYS_DANGER))
        sys_set(SYS_DANGER, stage_header_word(kStageMinDanger));
    map_enter(0, 0);
    player_set(0, PL_FACING, kFacingDown);
}

void map_enter(int slot, int entrance) {
    // Slot 12 or more is the way out of the stage; a negative slot from a
    // damaged stage file ends the stage too rather than leaving the player
    // on an exit that leads nowhere.
    if (slot < 0 || slot >= kMapSlotCount) {
        sys_set(SYS_PHASE, PHASE_TALLY);
        sys_set(SYS_PHASE_FRAMES, 0);
        return;
    }
    map_select(slot);
    clear_play_objects();
    walk_cells();

    // A map has entrances 0..7; any other number from a damaged stage file
    // takes entrance 0.
    if (entrance < 0 || entrance >= kMapEntranceCount) entrance = 0;
    const int place = map_header_word(kMapEntranceFirst + entrance);
    const int x = static_cast<int>(static_cast<uint32_t>(place) >> 16) * 32;
    const int y = (place & 0xffff) * 32;
    const int current = current_object();
    for (int p = 0; p < kPlayerCount; ++p) {
        if (!player_has_lives(p) || player_slot(p) <= 0) continue;
        select_object(player_slot(p));
        set_xy(x, y);
        cur_set(PL_CURSOR_X, x);
        cur_set(PL_CURSOR_Y, y);
    }
    select_object(current);
    bool invincible = false;
    for (int p = 0; p < kPlayerCount; ++p) invincible = invincible || player_get(p, PL_INVINCIBLE) > 0;

    sys_set(SYS_CHAIN_TIMER, 0);
    sys_set(SYS_CHAIN, 1);
    if (!invincible) request_music(map_header_word(kMapMusic));
    const int layer = sys_get(SYS_MAP_LAYER);
    if (layer > 0) {
        sys_set(SYS_MAP_TYPE, map_header_word(kMapType));
        prop_set(kMapLayerEffect, layer, ambient_effect(map_header_word(kMapType)));
    }

    const int visited = kVisitedFirst << slot;
    const int flags = sys_get(SYS_STAGE_FLAGS);
    if (flags & visited) {
        sys_set(SYS_DANGER, std::min(sys_get(SYS_DANGER) + 2, kDangerMax));
        return;
    }
    sys_set(SYS_STAGE_FLAGS, flags | visited);
    if (slot >= 1) {
        sys_set(SYS_DANGER, std::max(sys_get(SYS_DANGER) - 1, 0));
        return;
    }
    stage_caption(sys_get(SYS_STAGE));
}
