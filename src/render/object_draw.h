/** @file object_draw.h
 * Drawing of objects: the default sprite drawer, the camera with screen
 * shake, the lit colour of actors, and the handlers of the simple draw
 * kinds and of the player's.
 */
#pragma once

// Fixed colour words of object drawing.
constexpr int kShadowColour = 0x10003080;    ///< dark blue, alpha 128
constexpr int kHitFlashColour = static_cast<int>(0x800000FFu);  ///< dark red, opaque

/// Draws the current object by property 20: draw kinds 1..127 through the
/// kind table, any other value through the default drawer.
void draw_object(int sprite);
/// The default drawer: the current object's sprite as one draw entry,
/// centred, scaled, rotated and coloured by its properties; the entry index.
int draw_default();

/// The screen-shake offset of this frame: (0, 0) unless the shake timer
/// runs, then a jitter of -3..3 and -2..2 picked by the frame counter.
void shake_offset(int* sx, int* sy);
/// World to screen position: camera subtracted, shake added.
void to_screen(int* x, int* y);
/// As to_screen, and the depth z relative to the camera (no shake on z).
void to_screen_with_depth(int* x, int* y, int* z);
/// The current object's colour under the day's ambient light, dark red in
/// the flashing frames of a hit; a hit also jitters x by -1..1.
int lit_colour(int* x);

/// trunc(sin(a x pi / d) x m) and trunc(cos(a x pi / d) x m) in single
/// precision, the waves the drawers sway and bob with.
int wave_sin(int a, int d, int m);
int wave_cos(int a, int d, int m);

// Draw kind handlers (the kind registry's draw-kind table).
/// DK_STRETCHED, DK_LABEL, DK_FONT_LABEL, DK_NUMBER, DK_PADDED_NUMBER: the
/// current object's sprite stretched, a label or a number as an object.
void draw_stretched(int slot);
void draw_label_object(int slot);
void draw_font_label_object(int slot);
void draw_number_object(int slot);
void draw_padded_number_object(int slot);
/// DK_PLAYER: the player's figure, shadow, dig cursor, ghost and
/// invincibility effects.
void draw_player(int slot);
/// DK_SHOT: the player's shot with its shadow.
void draw_player_shot(int slot);
/// DK_SECOND_FIGURE: the second player figure (character 3), its head
/// bobbing as it walks; nothing while a life is lost.
void draw_second_figure(int slot);
