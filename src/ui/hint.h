/** @file hint.h
 * The tutorial hint window (menu 14): the first time a topic comes up in a
 * game, play pauses and a window shows the topic's title, icon and message
 * text, closing on a SHOT press or after 300 frames.
 */
#pragma once

constexpr int kHintTopicCount = 32;
/// Frames a hint stays open without a press.
constexpr int kHintShowFrames = 300;
/// Closing frames after which the window asks play to resume.
constexpr int kHintClosingFrames = 15;

// Properties of the hint window object.
enum HintProp {
    HP_CLOSING = 32,  ///< closing counter: 0 while shown, then rising
    HP_LINES = 33,    ///< lines of the laid-out message text
    HP_TOPIC = 34,
};

/// Opens the hint window for topic `value` - 1 at the screen centre, with
/// the active menu as parent, and lays out its message text; the slot, or
/// -1 when the topic is outside 0..31 or no object could be made.
int hint_open(int value);

/// Draws the leaf figure with param byte `sub` at (x, y) on `layer`,
/// animated by `age`: the icon of the leaf topics 16..27 and 29..31.
using HintFigureDrawer = void (*)(int x, int y, int layer, int sub, int age);
/// Set by the leaf drawing when it is registered; until then (nullptr)
/// those topics show no icon.
void set_hint_figure_drawer(HintFigureDrawer drawer);

/// The hint window's screen (kind 238).
void hint_window(int slot);
