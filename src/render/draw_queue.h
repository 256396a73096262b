/** @file draw_queue.h
 * The per-frame draw queue: 32 layers, each a normal and an additive list,
 * optionally depth-sorted, executed in layer order with a clip region per
 * layer; and the drawing operations that act at once (sprites, bitmap text,
 * labels, digits, the frame-rate readout, the screen capture).
 */
#pragma once

#include <cstdint>

#include "world/table_check.h"

constexpr int kDrawQueueSize = 8000;
constexpr int kListHeadCount = 65;   ///< lists 0..63 drawn, list 64 never
constexpr int kLayerCount = 32;
constexpr int kClipRegionCount = 32;
/// Key of an unsorted entry.
constexpr int kUnsortedKey = static_cast<int>(0xF0000000u);

// Entry types.
enum DrawType {
    DRAW_NONE = 0,
    DRAW_SPRITE = 1,
    DRAW_SPRITE_MIRRORED = 2,
    DRAW_ROTATED = 3,
    DRAW_ROTATED_MIRRORED = 4,
    DRAW_STRETCHED = 6,
    DRAW_OUTLINE = 7,
    DRAW_SEGMENT = 17,
    DRAW_TEXT = 33,
    DRAW_NUMBER = 34,
    DRAW_LIST_HEAD = 0x8000,
};

// Text modes of a DRAW_TEXT entry (its angle field).
enum TextMode { TEXT_BITMAP = 0, TEXT_FONT = 1, TEXT_MESSAGE = 2 };

struct DrawEntry {
    int type;
    int sprite;  ///< sprite word; label index + 1 for text; 1 for primitives and numbers
    int scale;   ///< thousandths for rotated sprites; digit spacing for numbers
    int angle;   ///< 1/216000 turns; text mode; sprite of digit 0 for numbers
    int colour;  ///< colour word RRGGBBAA
    int x, y;
    int x2, y2;  ///< second corner; numbers: digit count and pad flag
    int key;     ///< depth-sort key, kUnsortedKey when unsorted
    int value;   ///< numbers: the value shown
    int next, prev;
};

extern DrawEntry g_draw_queue[kDrawQueueSize];

// Adding entries: each returns the entry index, or -1 when the queue is full
// or an argument is out of range.
int queue_sprite(int x, int y, int layer, int sprite);
int queue_sprite_scaled(int x, int y, int layer, int sprite, int scale, int angle);
int queue_sprite_sorted(int x, int y, int layer, int sprite, int key);
int queue_sprite_scaled_sorted(int x, int y, int layer, int sprite, int key, int scale, int angle);
int queue_rectangle(int x1, int y1, int x2, int y2, int layer, int filled);
int queue_screen_fill(int layer, int colour);
int queue_segment(int x1, int y1, int x2, int y2, int layer);
int queue_label(int x, int y, int layer, int label);
int queue_label_font(int x, int y, int layer, int label);
int queue_message(int x, int y, int layer, int line);
int queue_number(int x, int y, int layer, int value, int digits, int pad);

// Changing an entry; a negative (or otherwise invalid) index is ignored.
void set_entry_colour(int entry, int colour);
void set_entry_sprite(int entry, int sprite);
void make_entry_stretched(int entry, int x2, int y2);
void make_entry_scaled(int entry, int scale, int angle);
void make_entry_label(int entry, int label);
void make_entry_label_font(int entry);
void make_entry_number(int entry, int value, int digits, int pad);
void set_number_style(int entry, int digit_sprite, int spacing);

/// Empties the queue; called once per frame after drawing.
void reset_draw_queue();
/// Draws the queue into the current draw target.
void execute_draw_queue();
/// Index 1..31 sets that region; any other index sets all 32.
void set_clip_region(int index, int x1, int y1, int x2, int y2);
void reset_clip_regions();
/// Clip region of a layer as x1, y1, x2, y2 (for inspection).
void clip_region(int index, int out[4]);
/// Number of entries taken this frame, list heads included.
int draw_queue_used();
/// Checks the queue's rules: the count within the queue, one chain through
/// the 65 list heads in order holding every entry taken this frame once with
/// its links answered, each list by rising key (unsorted entries at the
/// unsorted key) and its skip list over its sorted entries above that key,
/// and every clip region within the screen.
void check_draw_queue(TableCheck* check);

// Blend and tint state shared with other drawing code.
void set_blend_cached(int mode, int parameter);
void reset_blend();
void tint_white();
void tint_red();
void tint_yellow();
/// Adds dr, dg, db to the red, green and blue bytes of a colour word, each
/// clamped to 0..255; alpha unchanged.
int colour_add(int colour, int dr, int dg, int db);

// Drawing at once.
void draw_sprite_now(int x, int y, int sprite);
void draw_sprite_stretched_now(int x1, int y1, int x2, int y2, int sprite);
void draw_bitmap_text(int x, int y, const char* text);
void draw_label(int x, int y, int label);
void draw_label_font(int x, int y, int label);
void draw_message_line(int x, int y, int line);
void draw_digits(int x, int y, int value, int digits, int digit_sprite, int spacing, bool pad);
/// The frame-rate readout in the bottom-right corner; rate in hundredths.
void draw_frame_rate(int rate_x100);
/// Copies the visible screen into sprite 8191's image.
void capture_screen();
