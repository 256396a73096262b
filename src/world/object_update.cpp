/** @file object_update.cpp
 * The per-frame object update with its class and kind dispatch, object
 * creation and removal.
 */
#include "world/object_update.h"

#include <algorithm>

#include "world/config.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/scheduler.h"
#include "world/screen.h"
#include "world/sound_effects.h"

ObjectHandler g_kind_table[kKindTableSize];
WorldHooks g_world_hooks;
DrawCamera g_draw_camera;

namespace {

constexpr int kDuckMaxSteps = 20;

void run_kind(int entry, int slot) {
    if (g_kind_table[entry]) g_kind_table[entry](slot);
}

void set_removal_bit(int slot) { prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagRemove)); }

// Class 1: menu kinds 1..31; any other kind removes the object.
void menu_class_update(int slot) {
    int kind = prop_get(P_TYPE, slot) & 0xffff;
    if (kind >= 1 && kind < kMenuKindCount)
        run_kind(kMenuKindFirst + kind, slot);
    else
        set_removal_bit(slot);
}

// Class 2: kinds 1..15; others do nothing.
void class2_update(int slot) {
    int kind = prop_get(P_TYPE, slot) & 0xffff;
    if (kind >= 1 && kind < kClass2KindCount) run_kind(kClass2KindFirst + kind, slot);
}

// The music ducks while the jingle effect sounds: one level down per frame
// of it, at most 20; system property 65 counts the frames.
void music_duck() {
    bool playing = g_world_hooks.se_playing && g_world_hooks.se_playing(SE_EVENING_BELL);
    if (!playing) {
        sys_set(SYS_DUCK_FRAMES, 0);
        return;
    }
    int n = sys_get(SYS_DUCK_FRAMES);
    sys_set(SYS_DUCK_FRAMES, n + 1);
    if (g_world_hooks.set_music_level)
        g_world_hooks.set_music_level(config_get(CFG_MUSIC_VOLUME) - std::min(n, kDuckMaxSteps));
}

// Velocity integration: properties 8..13 drive 14..19; the first three are
// sub-positions whose pixel positions 5..7 follow, truncated toward zero.
void move_current(int slot) {
    for (int j = 0; j < 6; ++j) {
        int v = prop_get(P_VX + j, slot);
        if (v == 0) continue;
        int sub = prop_add(P_SUB_X + j, slot, v);
        if (j < 3) prop_set(P_X + j, slot, sub / 256);
    }
}

// Hands the current object to drawing: draw kinds 1..127 through the kind
// table, sprite ids through the default drawer.
void draw_current(int slot) {
    int sprite = prop_get(P_SPRITE, slot);
    if (sprite < kDrawKindCount)
        run_kind(sprite, slot);
    else if (g_world_hooks.draw_default)
        g_world_hooks.draw_default();
}

}  // namespace

ObjectHandler g_class_table[8] = {
    nullptr,              // 0
    menu_class_update,    // 1 menu objects
    class2_update,        // 2 system object, map layer, players, shots, blasts
    actor_kind_dispatch,  // 3 actors
    nullptr,              // 4
    nullptr,              // 5 overlays: drawn only
    nullptr,              // 6 effects: drawn only
    nullptr,              // 7
};
static_assert(sizeof g_class_table / sizeof g_class_table[0] == kClassCount);

void register_kind_handler(int entry, ObjectHandler handler) {
    if (entry >= 0 && entry < kKindTableSize) g_kind_table[entry] = handler;
}

void register_class_handler(int cls, ObjectHandler handler) {
    if (cls >= 0 && cls < kClassCount) g_class_table[cls] = handler;
}

void actor_kind_dispatch(int slot) {
    int kind = prop_get(P_TYPE, slot) & 0xffff;
    if (kind < kActorKindCount)
        run_kind(kActorKindFirst + kind, slot);
    else
        set_removal_bit(slot);
}

void kill_object(int slot) {
    // The list's head, tail and markers are not objects.
    if (slot < kFirstObjectSlot || slot >= kSlotCount) return;
    cancel_commands(slot);
    free_slot(slot);
}

void init_object(int type, int layer, int sprite) {
    cur_set(P_TYPE, (static_cast<uint32_t>(sprite) & kSpriteOverlay) ? kOverlayType : type);
    cur_set(P_SUB_X, static_cast<int>(static_cast<uint32_t>(cur_get(P_X)) * 256u));
    cur_set(P_SUB_Y, static_cast<int>(static_cast<uint32_t>(cur_get(P_Y)) * 256u));
    cur_set(P_LAYER, layer);
    cur_set(P_SPRITE, static_cast<int>(static_cast<uint32_t>(sprite) & kSpriteWordBits));
    cur_set(P_COLOUR, -1);
    cur_set(P_SCALE, 1000);
    // The segment is the one of the type asked for, also when the sprite
    // forced the overlay type.
    link_before(kFirstMarker + type_class(type), current_object());
}

namespace {

// Allocates, positions and initialises an object; the caller's current
// object is kept. Motion is set only when moving.
int spawn(int x, int y, int layer, int sprite, int type, bool moving, int heading, int speed) {
    int current = current_object();
    int slot = alloc_slot();
    if (slot < 0) return -1;
    select_object(slot);
    if (moving) {
        int vx, vy;
        polar_offset(heading, speed, &vx, &vy);
        set_xy_velocity(x, y, vx, vy);
        cur_set(P_HEADING, heading);
        cur_set(P_SPEED, speed);
        cur_set(P_ROTATION, heading);
    } else {
        set_xy(x, y);
    }
    init_object(type, layer, sprite);
    select_object(current);
    return slot;
}

}  // namespace

int spawn_effect(int x, int y, int layer, int sprite) {
    int slot = spawn(x, y, layer, sprite, kEffectType, false, 0, 0);
    // Effects keep the whole sprite argument; the drawers mask it.
    if (slot > 0) prop_set(P_SPRITE, slot, sprite);
    return slot;
}

int spawn_effect_moving(int x, int y, int layer, int sprite, int heading, int speed) {
    return spawn(x, y, layer, sprite, kEffectType, true, heading, speed);
}

int spawn_object(int x, int y, int layer, int sprite, int type) {
    return spawn(x, y, layer, sprite, type, false, 0, 0);
}

int spawn_object_moving(int x, int y, int layer, int sprite, int heading, int speed, int type) {
    return spawn(x, y, layer, sprite, type, true, heading, speed);
}

int set_heading_speed(int slot, int heading, int speed, bool also_rotation) {
    if (slot < 0) return 0;
    int vx, vy;
    polar_offset(heading, speed, &vx, &vy);
    prop_set(P_VX, slot, vx);
    prop_set(P_VY, slot, vy);
    prop_set(P_HEADING, slot, heading);
    prop_set(P_SPEED, slot, speed);
    if (also_rotation) prop_set(P_ROTATION, slot, heading);
    return slot;
}

void update_objects() {
    bool game_running = game_object_present() && (config_get(CFG_MODE_BITS) & kModePlayRuns);
    bool moving = !freeze_flag();
    int w, h;
    screen_size(&w, &h);
    int cx = sys_get(SYS_CAMERA_X);
    int cy = sys_get(SYS_CAMERA_Y);
    g_draw_camera = DrawCamera{cx, cy};
    set_visible_rect(cx - 32, cy - 32, cx + w + 64, cy + h + 64);
    music_duck();

    int slot = kListHead;
    for (int visits = 0; slot != kListTail && visits < kListWalkLimit; ++visits) {
        int next = prop_get(P_NEXT, slot);
        int type = prop_get(P_TYPE, slot);
        if (type != 0) {
            select_object(slot);
            uint32_t flags = static_cast<uint32_t>(prop_get(P_FLAGS, slot));
            if (moving || (flags & kFlagAlwaysUpdate)) {
                move_current(slot);
                if ((flags & kFlagAnimate) && g_world_hooks.advance_sprite)
                    prop_set(P_SPRITE, slot,
                             g_world_hooks.advance_sprite(prop_get(P_SPRITE, slot), prop_get(P_AGE, slot)));
                int cls = type_class(type);
                if (cls >= 1 && g_class_table[cls]) g_class_table[cls](slot);
            }
            if (!(flags & kFlagNoDraw) && prop_get(P_SPRITE, slot) > 0) {
                select_object(slot);
                draw_current(slot);
            }
            flags = static_cast<uint32_t>(prop_get(P_FLAGS, slot));
            if (moving || (flags & kFlagAlwaysUpdate)) prop_inc(P_AGE, slot);
            if ((flags & kFlagRemoveOffScreen) && is_off_screen(prop_get(P_X, slot), prop_get(P_Y, slot)))
                flags |= kFlagRemove;
            if (flags & kFlagRemove) {
                if (type_class(prop_get(P_TYPE, slot)) == 1 && g_world_hooks.menu_closed)
                    g_world_hooks.menu_closed(slot);
                kill_object(slot);
            }
        }
        slot = next;
    }

    if (game_running) {
        if (g_world_hooks.stage_director) g_world_hooks.stage_director();
        if (g_world_hooks.draw_hud) g_world_hooks.draw_hud();
    }
}
