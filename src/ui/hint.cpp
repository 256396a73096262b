/** @file hint.cpp
 * The tutorial hint window: opening with the topic's laid-out text, the
 * growing box with its title, lines and icon, the screen dimming, closing
 * on a press or by itself, and the resume request once it has shrunk.
 */
#include "ui/hint.h"

#include <algorithm>

#include "actors/item.h"
#include "data/sheet_tables.h"
#include "io/input.h"
#include "io/sound.h"
#include "render/actor_draw.h"
#include "render/draw_queue.h"
#include "stage/texts.h"
#include "ui/menu.h"
#include "world/config.h"
#include "world/object_table.h"
#include "world/screen.h"

namespace {

constexpr int kTitleLabelFirst = 232;  ///< title of topic t: label 232 + t

constexpr int kBoxColour = 0x3f1f0fcf;
constexpr int kTitleColour = static_cast<int>(0xffcf7f00u);  ///< alpha added
constexpr int kBoxLayer = 23;
constexpr int kTextLayer = 24;
constexpr int kIconLayer = 25;
constexpr int kLinePitch = 16;
/// Frames before the title, text and icon appear.
constexpr int kContentDelay = 20;

/// What a topic shows at the window's left.
enum IconKind { ICON_NONE, ICON_SPRITE, ICON_FIGURE };
struct HintIcon {
    IconKind kind;
    int value;  ///< sprite id, or the figure's param byte
};
constexpr HintIcon kHintIcons[kHintTopicCount] = {
    {ICON_SPRITE, item_sprite(ITEM_ATTACK_UP)},  // 0 red bottle
    {ICON_SPRITE, item_sprite(ITEM_LIFEMAXUP)},  // 1 green bottle
    {ICON_NONE, 0},       // 2 hidden items
    {ICON_SPRITE, item_sprite(ITEM_TIME_EXTEND)},  // 3 moonphase orb
    {ICON_SPRITE, SPR_GENERATOR},  // 4 generator
    {ICON_SPRITE, item_sprite(ITEM_RECOVERY)},  // 5 banana
    {ICON_SPRITE, item_sprite(ITEM_RANGE_UP)},  // 6 blue bottle
    {ICON_SPRITE, item_sprite(ITEM_MUTEKING)},  // 7 invincible
    {ICON_SPRITE, item_sprite(ITEM_GUARD_UP)},  // 8 yellow bottle
    {ICON_NONE, 0},       // 9 dig hole
    {ICON_SPRITE, item_sprite(ITEM_POISON)},  // 10 poison
    {ICON_NONE, 0},       // 11 switches
    {ICON_NONE, 0},       // 12 blast attack
    {ICON_NONE, 0},       // 13 time up
    {ICON_NONE, 0},       // 14
    {ICON_NONE, 0},       // 15 spaceship
    {ICON_FIGURE, 0},     // 16 leaf people: subtype 0
    {ICON_FIGURE, 1},     // 17 clover leaf
    {ICON_FIGURE, 2},     // 18
    {ICON_FIGURE, 3},     // 19 flying leaf
    {ICON_FIGURE, 4},     // 20
    {ICON_FIGURE, 5},     // 21
    {ICON_FIGURE, 6},     // 22
    {ICON_FIGURE, 7},     // 23
    {ICON_FIGURE, 8},     // 24
    {ICON_FIGURE, 9},     // 25
    {ICON_FIGURE, 10},    // 26
    {ICON_FIGURE, 11},    // 27
    {ICON_NONE, 0},       // 28 space kabocha
    {ICON_FIGURE, 16},    // 29 red leaf: variant 1
    {ICON_FIGURE, 32},    // 30 variant 2
    {ICON_FIGURE, 48},    // 31 variant 3
};
static_assert(sizeof kHintIcons / sizeof kHintIcons[0] == kHintTopicCount);

HintFigureDrawer g_figure_drawer = nullptr;

void draw_icon(int topic, int x, int y, int age) {
    const HintIcon& icon = kHintIcons[topic];
    if (icon.kind == ICON_SPRITE) queue_sprite(x, y, kIconLayer, icon.value);
    else if (icon.kind == ICON_FIGURE && g_figure_drawer) g_figure_drawer(x, y, kIconLayer, icon.value, age);
}

}  // namespace

void hint_window(int slot) {
    const int t = prop_get(P_AGE, slot);
    const int n = prop_get(HP_LINES, slot);
    const int topic = std::clamp(prop_get(HP_TOPIC, slot), 0, kHintTopicCount - 1);
    int k = prop_get(HP_CLOSING, slot);
    int x, y;
    get_xy(slot, &x, &y);

    // The box opens from the centre: wider by 8 and taller by 2 a frame up
    // to its size, and shrinks the same way while closing.
    const int a = std::min(8 * t, 116) - 8 * k;
    const int b = std::min(2 * t, 8 * n + 6) - 2 * k;
    const int x0 = x - a, y0 = y - b;
    set_entry_colour(queue_rectangle(x0, y0, x + a + 40, y + b, kBoxLayer, 1), kBoxColour);
    queue_rectangle(x0, y0, x + a + 40, y + b, kTextLayer, 0);

    if (k == 0) {
        if (t > kContentDelay) {
            const int u = t - kContentDelay;
            const int title = queue_label(x0 + 8, y0 - std::min(u, 16), kTextLayer, kTitleLabelFirst + topic);
            set_entry_colour(title, kTitleColour | std::min(8 * u, 255));
            for (int i = 0; i < n; ++i) queue_message(x0 + 8, y0 + 8 + kLinePitch * i, kTextLayer, i);
            draw_icon(topic, x0 - 24, y0, t);
        }
        if (input_pressed(GAME_SHOT) || t >= kHintShowFrames) prop_set(HP_CLOSING, slot, 1);
    } else {
        prop_set(HP_CLOSING, slot, ++k);
        if (k > kHintClosingFrames) {
            // The frame loop turns the resume request into running play.
            config_set(CFG_MODE_BITS, config_get(CFG_MODE_BITS) | kModeResumeRequest);
            menu_close(slot);
        }
    }

    const int dim = std::min(8 * t, 128) - 8 * k;
    if (dim > 0) queue_screen_fill(kBoxLayer, dim);
}

int hint_open(int value) {
    const int topic = value - 1;
    if (topic < 0 || topic >= kHintTopicCount) return -1;
    int w, h;
    screen_size(&w, &h);
    const int slot = menu_open(w / 2, h / 2, 0, 0, active_menu(), MENU_HINT);
    if (slot < 0) return -1;
    prop_set(HP_LINES, slot, text_layout(topic, 0));
    prop_set(HP_TOPIC, slot, topic);
    play_se(SE_SIGH);
    return slot;
}

void set_hint_figure_drawer(HintFigureDrawer drawer) { g_figure_drawer = drawer; }
