/** @file object_update.h
 * The per-frame object update, the class and kind tables that dispatch it,
 * object creation and removal, and what the update hands to drawing.
 */
#pragma once

#include <cstdint>

/// A handler of the kind table or class table, called with the slot (the
/// object is also the current object while it runs).
using ObjectHandler = void (*)(int slot);

constexpr int kKindTableSize = 272;
// Ranges of the kind table.
constexpr int kDrawKindFirst = 0;    // 0..127: draw kinds, chosen by property 20 in 1..127
constexpr int kDrawKindCount = 128;
constexpr int kActorKindFirst = 128;  // 128..223: class 3, kinds 0..95
constexpr int kActorKindCount = 96;
constexpr int kMenuKindFirst = 224;   // 224..255: class 1, kinds 1..31
constexpr int kMenuKindCount = 32;
constexpr int kClass2KindFirst = 256;  // 256..271: class 2, kinds 1..15
constexpr int kClass2KindCount = 16;
static_assert(kClass2KindFirst + kClass2KindCount == kKindTableSize);

// Draw kinds: values 1..127 of property 20 choose kind table entry 0..127
// to draw an object (the kind registry names the handlers).
enum DrawKind {
    DK_STRETCHED = 2,  // the sprite stretched to (property 21, property 22)
    DK_LABEL = 3,  // bitmap text of label property 64
    DK_FONT_LABEL = 4,  // default-font text of label property 64
    DK_NUMBER = 5,  // the number property 64 in property 65 digits
    DK_PADDED_NUMBER = 6,  // the same, zero-padded
    DK_MAP = 7,  // the map layer: the current map and its fog
    DK_PLAYER = 8,  // 8..11: the player, by character
    DK_SECOND_FIGURE = 11,  // the player of character 3
    DK_SHOT = 12,  // the player's shot
    DK_ACTOR_FIRST = 32,  // 32 + actor type: actors whose definition names no draw kind
    DK_GENERATOR = 33,  // actor type 1
    DK_DEVICE = 35,  // 3: boss core, sky layer, vortex
    DK_SWITCH = 36,  // 4: doors, floor switches, gate posts
    DK_PUMPKIN_GENERATOR = 37,  // 5
    DK_SEED = 38,  // 6
    DK_ITEM = 39,  // 7
    DK_LEAF = 40,  // 8
    DK_STUMP = 41,  // 9: the breakable block
    DK_SPACESHIP = 42,  // 10
    DK_PUMPKIN = 43,  // 11
    DK_GIANT = 44,  // the giant, which inert targets (actor type 12) wear
    DK_HOPPER = 45,  // the stomper
    DK_BOSS_BODY = 46,  // the final boss, which the large boss body wears
};

/// The kind table; entries without a handler do nothing. The kind registry
/// fills it at start-up (register_kind_handler).
extern ObjectHandler g_kind_table[kKindTableSize];
void register_kind_handler(int entry, ObjectHandler handler);

/// The class table: class 1 dispatches menu kinds, class 2 its kinds, class 3
/// actor kinds; the kind registry puts the menus' and the actor framework's
/// own handlers over the first and the last. The others have none.
extern ObjectHandler g_class_table[8];
void register_class_handler(int cls, ObjectHandler handler);
/// Runs kind table entry 128 + kind of a class-3 object, or sets its removal
/// bit for a kind above 95.
void actor_kind_dispatch(int slot);

/// Operations of higher layers that the update reaches. Start-up connects
/// them (the kind registry); an empty entry leaves that step out (no
/// animation, no default sprite drawing, ...).
struct WorldHooks {
    /// One animation step of a sprite word at an age (the sprite table).
    int (*advance_sprite)(int sprite, int age);
    /// Draws the current object by its sprite word (property 20 >= 128);
    /// the result (the draw queue entry) is not used here.
    int (*draw_default)();
    /// A class-1 object is being removed (the menu framework).
    void (*menu_closed)(int slot);
    /// One step of the stage flow, after the walk while a game runs.
    void (*stage_director)();
    /// Queues the HUD, after the stage flow while a game runs.
    void (*draw_hud)();
    /// Whether sound effect n is sounding, and the music level setter: the
    /// music ducks while effect 21 sounds (the sound manager).
    bool (*se_playing)(int n);
    void (*set_music_level)(int level);
};
extern WorldHooks g_world_hooks;

/// The camera the drawing code reads: copies of system properties 122 and
/// 123 (world position of the screen's top-left corner), taken at the start
/// of every update_objects, before any object moves.
struct DrawCamera {
    int x;
    int y;
};
extern DrawCamera g_draw_camera;

/// The per-frame pass over the object list.
void update_objects();
/// Fills the freshly allocated, positioned current object and links it into
/// its class segment.
void init_object(int type, int layer, int sprite);
int spawn_effect(int x, int y, int layer, int sprite);
int spawn_effect_moving(int x, int y, int layer, int sprite, int heading, int speed);
int spawn_object(int x, int y, int layer, int sprite, int type);
int spawn_object_moving(int x, int y, int layer, int sprite, int heading, int speed, int type);
/// Velocity from heading and speed; returns 0 for a negative slot, else slot.
int set_heading_speed(int slot, int heading, int speed, bool also_rotation);
/// Cancels the slot's timed commands and frees it.
void kill_object(int slot);
