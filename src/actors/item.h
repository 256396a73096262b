/** @file item.h
 * Items: the item actor (actor type 7) that players take by walking onto
 * it, its effects, hidden items, the score items scattered by deaths in a
 * chain, the ring they are dropped in, and the rising value and label
 * popups that show what was gained.
 */
#pragma once

// Item types (the low five bits of the item byte, property 31).
enum ItemType {
    ITEM_ATTACK_UP = 0,
    ITEM_RANGE_UP = 1,
    ITEM_LIFEMAXUP = 2,
    ITEM_GUARD_UP = 3,
    ITEM_POISON = 4,
    ITEM_MUTEKING = 5,
    ITEM_RECOVERY = 6,
    ITEM_LIFE_EXTEND = 7,
    ITEM_TIME_EXTEND = 8,
    ITEM_SUKA = 9,
    ITEM_SCORE_FIRST = 16,  ///< 16..23: score items
    ITEM_SCORE_LAST = 23,
};
constexpr int kItemTypeMask = 0x1f;
// An item hidden under the floor carries kParamHidden in its item byte.
/// Label of item type t is kItemLabelFirst + t.
constexpr int kItemLabelFirst = 176;

/// Kind handler of items: falling, hidden items, score items, pickup.
void item_update(int slot);
/// Scatters count new items of type around (x, y): the first on the point,
/// then rings of 6, 8, 12, 16, ... at 32 pixels' spacing.
void drop_items(int x, int y, int count, int type);

// Rising popups: effects that rise a pixel a frame, fade from frame 8 and
// are gone at frame 36.
constexpr int kPopupLayer = 22;
constexpr int kValueColour = static_cast<int>(0xffcf7fffu);
constexpr int kLabelColour = static_cast<int>(0xcfffffffu);
/// A number (draw kind 5) at (x, y); its slot or -1.
int spawn_value_popup(int x, int y, int value, int layer, int colour);
/// Label text (draw kind 3) at (x, y); its slot or -1.
int spawn_label_popup(int x, int y, int label, int layer, int colour);
