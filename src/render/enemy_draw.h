/** @file enemy_draw.h
 * The enemies' draw kinds: the generator (33), the pumpkin generator (37),
 * the leaf person (40), the spaceship (42) and the pumpkin (43), and the
 * leaf figure they share with the hint window's icons.
 */
#pragma once

/// The leaf figure of param byte sub, facing 0..3 (+x, +y, -x, -y), at
/// screen position (x, y) on layer, its parts keyed from key, animated by
/// age, in colour (white for the boss parts, sub bit 0x40).
void draw_leaf_figure(int x, int y, int layer, int key, int sub, int facing, int age, int colour);
/// The figure as a hint icon: facing the viewer, keyed by its own y.
void draw_leaf_icon(int x, int y, int layer, int sub, int age);

/// Draw kind 33: the generator, with its sprouting top while it works.
void draw_generator(int slot);
/// Draw kind 37: the pumpkin generator, glowing while it puffs.
void draw_pumpkin_generator(int slot);
/// Draw kind 40: the leaf person, small and shaking while in a hole.
void draw_leaf_person(int slot);
/// Draw kind 42: the spaceship with its beam and captured players.
void draw_spaceship(int slot);
/// Draw kind 43: the pumpkin, swaying, turned toward its way.
void draw_pumpkin(int slot);
