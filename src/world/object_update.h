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

/// The kind table; entries without a handler do nothing. Later code registers
/// its handlers with register_kind_handler.
extern ObjectHandler g_kind_table[kKindTableSize];
void register_kind_handler(int entry, ObjectHandler handler);

/// The class table: class 1 dispatches menu kinds, class 2 its kinds, class 3
/// actor kinds (the actor framework replaces it with its own handler that
/// calls actor_kind_dispatch first); the others have none.
extern ObjectHandler g_class_table[8];
void register_class_handler(int cls, ObjectHandler handler);
/// Runs kind table entry 128 + kind of a class-3 object, or sets its removal
/// bit for a kind above 95.
void actor_kind_dispatch(int slot);

/// Operations of other parts of the game that the update reaches. Each is
/// registered at start-up by the code that provides it; an empty entry
/// leaves that step out (no animation, no default sprite drawing, ...).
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
