/** @file hud.cpp
 * The HUD: player panels, time, keys, stage clock and moon phase, the kill
 * chain, the stage-clear tally and the opening curtain.
 */
#include "render/hud.h"

#include <algorithm>
#include <cstdint>

#include "actors/player_slots.h"
#include "data/sheet_tables.h"
#include "render/draw_queue.h"
#include "world/config.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/screen.h"

namespace {

constexpr int kPanelTextColour = static_cast<int>(0xFFFF7FFFu);
constexpr int kLivesColour = static_cast<int>(0xFF7F7FFFu);
constexpr int kGaugeShade = 0x00000080;
constexpr int kTimeWarningColour = static_cast<int>(0xFF0000FFu);
constexpr int kWhiteRgb = static_cast<int>(0xFFFFFF00u);
constexpr int kFlashRgb = 0x7F3F3F00;

constexpr int kGaugeFull = 100;

// The three level digits of a panel: system property of player 0, x offset
// and colour.
struct LevelDigit {
    int first_prop;
    int x;
    int colour;
};
constexpr int kLevelCount = 3;
constexpr LevelDigit kLevelDigits[kLevelCount] = {
    {SYS_ATTACK_FIRST, 26, static_cast<int>(0xFF8080FFu)},  // attack
    {SYS_RANGE_FIRST, 33, static_cast<int>(0x8080FFFFu)},   // range
    {SYS_GUARD_FIRST, 40, static_cast<int>(0xFFFF80FFu)},   // guard
};

constexpr int kKeyCount = 4;
constexpr int kKeyColours[kKeyCount] = {
    static_cast<int>(0xFF8080FFu),  // key 0
    static_cast<int>(0x8080FFFFu),  // key 1
    static_cast<int>(0x80F080FFu),  // key 2
    static_cast<int>(0xFFFF80FFu),  // key 3
};

void colour(int e, int c) { set_entry_colour(e, c); }

int styled_number(int x, int y, int value, int digits, int pad, int digit_sprite, int spacing) {
    int e = queue_number(x, y, kHudLayer, value, digits, pad);
    set_number_style(e, digit_sprite, spacing);
    return e;
}

// One player's panel; everything is queued before the two background pieces
// so that, within the layer's newest-first order, the pieces lie underneath.
void draw_player_panel(int i, int w, int h) {
    const int px = w / 2 + 28, py = h - 48;
    int score = sys_get(SYS_SCORE_FIRST + i);
    if (score > 0) colour(styled_number(px + 50, py + 16, score, 9, 0, SPR_SMALL_DIGIT_FIRST, 6), kPanelTextColour);
    colour(queue_sprite(px + 104, py + 16, kHudLayer, SPR_SMALL_DIGIT_FIRST + std::min(config_get(CFG_HUD_DIGIT), 9)),
           kPanelTextColour);
    colour(queue_sprite(px + 8, py + 11, kHudLayer, SPR_FONT_DIGIT_FIRST + sys_get(SYS_LIVES_FIRST + i)), kLivesColour);

    int life = std::min(player_get(i, PL_SHOWN_LIFE), kGaugeFull);
    if (life > 0) make_entry_stretched(queue_sprite(px + 23, py + 6, kHudLayer, SPR_LIFE_GAUGE), px + 23 + life, py + 12);
    int life_max = player_get(i, PL_SHOWN_LIFE_MAX);
    if (life_max > 0) {
        if (life_max < kGaugeFull) queue_sprite(px + 23 + life_max, py + 6, kHudLayer, SPR_LIFE_GAUGE_CAP);
        colour(queue_rectangle(px + 23 + life_max, py + 6, px + 123, py + 12, kHudLayer, 1), kGaugeShade);
    }

    for (const LevelDigit& d : kLevelDigits) {
        int level = sys_get(d.first_prop + i);
        if (level > 0) colour(queue_sprite(px + d.x, py + 14, kHudLayer, SPR_SMALL_DIGIT_FIRST + level), d.colour);
    }
    queue_sprite(px + 1, py + 32, kHudLayer, SPR_HUD_PANEL_PIECE);
    queue_sprite(px + 1, py + 1, kHudLayer, SPR_HUD_PANEL);
}

// A HUD icon that scrolls up into the place of the next one: over the last
// frames of its period (e = 1..) the current icon rises and fades while the
// next rises from below into place.
void draw_scrolling_icon(int x, int y, int current, int next, int e, int alpha) {
    if (e <= 0) {
        colour(queue_sprite(x, y, kHudLayer, current), kWhiteRgb | alpha);
        return;
    }
    colour(queue_sprite(x, y - e, kHudLayer, current), kWhiteRgb | std::max(alpha - 8 * e, 0));
    colour(queue_sprite(x, y + 32 - e, kHudLayer, next), kWhiteRgb | alpha);
}

// Bottom-left icons: hour of the stage clock, moon phase, and the two fixed
// pieces. They fade to half while a player walks beneath them.
void draw_clock_icons(int h) {
    int alpha = 255;
    for (int p = 0; p < kPlayerCount; ++p) {
        int x, y;
        player_position(p, &x, &y);
        if (x < 96 && y > h - 96) alpha = 128;
    }
    int d = sys_get(SYS_STAGE_CLOCK) % 9600;
    int hour = d / 800;
    draw_scrolling_icon(16, h - 32, SPR_CLOCK_HOUR_FIRST + hour, SPR_CLOCK_HOUR_FIRST + (hour + 1) % 12, d % 800 - 768, alpha);
    int moon = (d / 200) & 3;
    draw_scrolling_icon(48, h - 32, SPR_MOON_FIRST + moon, SPR_MOON_FIRST + ((moon + 1) & 3), d % 200 - 168, alpha);
    colour(queue_sprite(80, h - 32, kHudLayer, SPR_CLOCK_FRAME), kWhiteRgb | alpha);
    colour(queue_sprite(0, h - 32, kHudLayer, SPR_CLOCK_BASE), kWhiteRgb | alpha);
}

// Sums of the tally wrap as 32-bit numbers.
int wrapping_product(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// The stage-clear tally: one line per 30 frames of the phase, lines of
// value 0 taking no row, then the window it stands in.
void draw_tally(int w, int h) {
    int lives = 0;
    for (int p = 0; p < kPlayerCount; ++p)
        lives = static_cast<int>(static_cast<uint32_t>(lives) + static_cast<uint32_t>(sys_get(SYS_LIVES_FIRST + p)));
    const int values[4] = {
        wrapping_product(sys_get(SYS_TIME_LEFT) / 60, 300),                      // time bonus
        wrapping_product(lives, 500),                                             // lives bonus
        wrapping_product(sys_get(SYS_SCORE_ITEMS), 10),                           // score items
        (sys_get(SYS_FLAGS) & kSysFlagPlainHit) ? 0 : 1000,                     // no plain hits
    };
    int frames = sys_get(SYS_PHASE_FRAMES);
    int lines = std::min(frames / 30, 4);
    int y = h / 4;
    for (int line = 0; line < lines; ++line) {
        if (values[line] <= 0) continue;
        queue_sprite_scaled(w / 2 - 64, y + 16, kHudLayer, SPR_TALLY_LABEL_FIRST + line, 1000, 0);
        styled_number(w / 2 + 16, y, wrapping_product(values[line], 10), 8, 0, SPR_LARGE_DIGIT_FIRST, 14);
        y += 40;
    }
    draw_window_scene(1, frames);
}

}  // namespace

void queue_curtain(int x0, int y0, int x1, int y1, int layer, int c) {
    for (int y = y0; y < y1; y += 32)
        for (int x = x0; x < x1; x += 32) colour(queue_sprite(x, y, layer, SPR_CURTAIN_FIRST + game_random(7)), c);
}

void draw_hud() {
    int w, h;
    screen_size(&w, &h);
    const int g = sys_get(SYS_FRAME_COUNTER);

    for (int i = 0; i < kPlayerCount; ++i)
        if (sys_get(SYS_NEXT_LIFE_FIRST + i) > 0) draw_player_panel(i, w, h);

    int time = sys_get(SYS_TIME_LEFT);
    int e = styled_number(w / 2 - 21, h - 40, time / 60, 3, 1, SPR_LARGE_DIGIT_FIRST, 14);
    // The last ten seconds blink red.
    if (time < 599 && g % 8 < 4) colour(e, kTimeWarningColour);

    int keys = sys_get(SYS_STAGE_FLAGS);
    for (int k = 0; k < kKeyCount; ++k)
        if (keys & (kDoorKeyFirst << k)) colour(queue_sprite(w / 2 + 16 * k - 31, h - 56, kHudLayer, SPR_KEY), kKeyColours[k]);

    draw_clock_icons(h);

    int chain_timer = sys_get(SYS_CHAIN_TIMER);
    if (chain_timer > 0) {
        int alpha = 8 * std::min(chain_timer, 32);
        alpha = std::min(alpha, 255);
        int chain = sys_get(SYS_CHAIN);
        if (chain > 1) {
            colour(styled_number(6, 48, chain, 4, 0, SPR_LARGE_DIGIT_FIRST, 14), kWhiteRgb | alpha);
            colour(queue_sprite(64, 48, kHudLayer, SPR_CHAIN_LABEL), kWhiteRgb | alpha);
        }
    }

    int phase = sys_get(SYS_PHASE);
    if (phase >= PHASE_TALLY) draw_tally(w, h);

    // The curtain: opaque white tiles under everything while the stage
    // opens, or reddish tiles over the play while the red flash runs.
    int curtain = 0, layer = 0;
    int flash = sys_get(SYS_ENDING_FRAMES);
    if (flash > 0) {
        curtain = kFlashRgb | std::min(flash, 48) * 4;
        layer = 23;
    }
    // The curtain covers every phase before play.
    if (phase < PHASE_PLAY) curtain = -1;
    if (curtain != 0) queue_curtain(0, 0, w, h, layer, curtain);
}
