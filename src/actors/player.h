/** @file player.h
 * The player character: its creation, its kind handler, the per-frame walk
 * through the tile map with collision and push-out, its plates, and the
 * camera that follows it.
 */
#pragma once

/// Type word of character 0; characters 1..3 add their number.
constexpr int kPlayerType = 0x20000008;
constexpr int kPlayerLayer = 9;

/// Creates player p's object (p AND 3) of character (AND 3) at (x, y) and
/// stores its slot, or -1, in the slot table; returns the slot or -1.
int player_create(int x, int y, int p, int character);
/// One frame of the current object, a player: gauges, timers, phase work,
/// steering, push-out, plates and the camera. Returns the input word it
/// acted on, 0 when it could not act.
int player_move();
/// The player's kind handler: moves it, then fires volleys, digs and fills
/// holes and moves the dig cursor.
void player_update(int slot);
// Properties of the player's shot besides the common ones.
enum ShotProp {
    SHOT_TYPE = 26,  // picks its picture; type 2 flies on through actors
    SHOT_LIFETIME = 28,
    SHOT_OWNER = 30,  // the player who fired it
    SHOT_DAMAGE = 56,
};
/// Creates one shot 16 pixels out from (x, y) along angle, living lifetime
/// frames, owned by player; its slot or a value below 1.
int spawn_shot(int x, int y, int angle, int lifetime, int player, int type);
/// The shot's kind handler: flight, hits and stops.
void shot_update(int slot);
/// Hurts player p by damage, less its guard; the single way anything hurts
/// a player.
void player_damage(int p, int damage);
/// Moves the camera (system property 122, or 123) toward world position x
/// (or y): at once when steps < 1, else 1 pixel per step.
void camera_follow_x(int x, int steps);
void camera_follow_y(int y, int steps);
/// The point the player acts on: 32 pixels ahead along its facing (0..23),
/// 8 pixels lower, from (x, y).
void player_target_point(int x, int y, int facing, int* tx, int* ty);
