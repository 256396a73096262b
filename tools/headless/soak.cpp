/** @file soak.cpp
 * The soak player: it reads which menu is open and where its cursor stands,
 * and plans a visit of it with its own seeded random choices (the title's
 * NEW GAME or OPTIONS, a few settings stepped, keys cleared and the
 * defaults restored, the pause menu's items); with no menu open it plays,
 * in stretches of held directions with shots, digs, a held facing and now
 * and then a pause. It never presses Escape (the quit dialog) and never
 * touches a setting that needs a new window, so the game runs on.
 *
 * A game started over resets the input record, so ordinary games never
 * reach its wrap. The game that runs at pass 20,000 is therefore played
 * long: the player leaves it neither for the title nor for a restart and
 * its lives are topped up, until its record has wrapped (an hour of play);
 * then ordinary games follow again.
 */
#include "headless/soak.h"

#include <unistd.h>

#include <cstdio>

#include "io/record.h"
#include "media/headless.h"
#include "media/input.h"
#include "ui/key_config.h"
#include "ui/menu.h"
#include "ui/options.h"
#include "world/config.h"
#include "world/object_table.h"

namespace {

/// Controller button that MENU is bound to by default (keyboard Escape
/// would also open the quit dialog).
constexpr int kMenuButton = 9;
/// A menu, or a screen without play, that lasts this long has stopped
/// answering the player.
constexpr int kStuckPasses = 20000;
/// Passes the player keeps its hands off a new screen without a menu or
/// play (a scene starting, the iris, the tally): the title may open in
/// any of them, and keys held into its first frame would choose for it.
constexpr int kSettlePasses = 60;
/// Steps a plan holds at most.
constexpr int kMaxSteps = 12;
/// Times of a step repeated until the menu closes.
constexpr int kUntilClosed = 1 << 30;
/// The game running at this pass is played until its record wraps.
constexpr int kLongGameFrom = 20000;
/// Lives the long game's player is kept at, at least.
constexpr int kLongGameLives = 2;
/// The title's items the player picks.
constexpr int kTitleNewGame = 0;
constexpr int kTitleOptions = 6;

enum PauseItem { PAUSE_TITLE = 0, PAUSE_RESUME = 1, PAUSE_RESTART = 2, PAUSE_KEYS = 3 };

/// What a step does once the cursor stands on its item.
enum Tap {
    TAP_WAIT,  ///< nothing, for `times` passes
    TAP_SHOT,  ///< Z pressed and let go
    TAP_CANCEL,  ///< X pressed and let go
    TAP_LEFT,
    TAP_RIGHT,
    TAP_LOOK,  ///< X held with an arrow, for `times` passes (the pause menu's view)
};

struct Step {
    int item;  ///< the cursor item to reach first; -1: wherever it stands
    Tap tap;
    int times;
    int* count;  ///< counted at the step's first tap, or null
};

struct Plan {
    Step steps[kMaxSteps];
    int count = 0;
    int at = 0;
    int done = 0;  ///< taps or passes of the current step
};

/// Which menu is open, and whether play runs: a change makes a new plan.
struct Context {
    int slot = -2;
    int serial = 0;
    int menu = -2;
    bool play = false;
    bool operator==(const Context&) const = default;
};

struct Player {
    uint64_t random = 0;
    Context context;
    int context_since = 0;
    Plan plan;
    bool released = true;  ///< no tap held on the last pass
    // The stretch of play under way.
    int stretch_start = 0, stretch_end = 0;
    int direction = 0;
    bool shoot = false, face = false;
    enum { LONG_GAME_AHEAD, LONG_GAME_RUNS, LONG_GAME_DONE } long_game = LONG_GAME_AHEAD;
    bool wrapped = false;  ///< the record had wrapped on the last pass
    SoakCounts counts;
};

Player g_player;

// xorshift64*: the player's own choices, apart from both of the game's
// random sources.
uint32_t next_random() {
    uint64_t& x = g_player.random;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    return static_cast<uint32_t>((x * 0x2545F4914F6CDD1Dull) >> 32);
}
int below(int n) { return static_cast<int>(next_random() % static_cast<uint32_t>(n)); }
bool chance(int percent) { return below(100) < percent; }

void add(Plan& plan, int item, Tap tap, int times, int* count = nullptr) {
    if (plan.count < kMaxSteps) plan.steps[plan.count++] = Step{item, tap, times, count};
}

void title_plan(Plan& plan) {
    if (chance(60)) add(plan, kTitleNewGame, TAP_SHOT, kUntilClosed, &g_player.counts.new_games);
    else add(plan, kTitleOptions, TAP_SHOT, kUntilClosed);
}

// A few of the settings that take no new window stepped left or right,
// perhaps the key configuration, then out by EXIT.
void options_plan(Plan& plan, bool back_from_keys) {
    for (int n = below(4); n > 0; --n)
        add(plan, OPT_FRAME_RATE + below(OPT_VOLUME_SE - OPT_FRAME_RATE + 1),
            chance(50) ? TAP_LEFT : TAP_RIGHT, 1 + below(5));
    if (!back_from_keys && chance(40)) add(plan, OPT_KEY_ASSIGN, TAP_SHOT, 1);
    add(plan, OPT_EXIT, chance(80) ? TAP_SHOT : TAP_CANCEL, kUntilClosed);
}

// Some entries cleared, then the defaults restored, so that every button
// the player uses is bound again, and out by Left or EXIT.
void key_config_plan(Plan& plan) {
    for (int n = below(3); n > 0; --n)
        add(plan, KEYS_SHOT + below(KEYS_SNAPSHOT - KEYS_SHOT + 1), TAP_RIGHT, 1);
    add(plan, KEYS_DEFAULT, TAP_SHOT, 1);
    if (chance(50)) add(plan, -1, TAP_LEFT, kUntilClosed);
    else add(plan, KEYS_EXIT, chance(50) ? TAP_SHOT : TAP_CANCEL, kUntilClosed);
}

// Perhaps a look around the map, then one of the items; the menu takes
// confirm only after its first 30 frames, so the tap repeats.
void pause_plan(Plan& plan, bool back_from_keys) {
    if (chance(30)) add(plan, -1, TAP_LOOK, 10 + below(60));
    int r = below(100);
    // The long game is only ever resumed.
    if (g_player.long_game == Player::LONG_GAME_RUNS && r >= 55 && r < 85) r = 0;
    if (r < 55 || (r >= 85 && back_from_keys)) add(plan, PAUSE_RESUME, TAP_SHOT, kUntilClosed);
    else if (r < 70) add(plan, PAUSE_TITLE, TAP_SHOT, kUntilClosed);
    else if (r < 85) add(plan, PAUSE_RESTART, TAP_SHOT, kUntilClosed, &g_player.counts.new_games);
    else add(plan, PAUSE_KEYS, TAP_SHOT, kUntilClosed);
}

// A hint closes by itself after a while, or at a shot.
void hint_plan(Plan& plan) {
    add(plan, -1, TAP_WAIT, below(120));
    add(plan, -1, TAP_SHOT, kUntilClosed);
}

void new_plan(int from_menu) {
    Plan& plan = g_player.plan;
    plan = Plan{};
    g_player.released = true;
    SoakCounts& c = g_player.counts;
    const bool back_from_keys = from_menu == MENU_KEY_CONFIG;
    switch (g_player.context.menu) {
        case -1:
            return;
        case MENU_TITLE:
            ++c.titles;
            title_plan(plan);
            return;
        case MENU_OPTIONS:
            if (!back_from_keys) ++c.options;
            options_plan(plan, back_from_keys);
            return;
        case MENU_KEY_CONFIG:
            ++c.key_configs;
            key_config_plan(plan);
            return;
        case MENU_PAUSE:
            if (!back_from_keys) ++c.pauses;
            pause_plan(plan, back_from_keys);
            return;
        case MENU_HINT:
            ++c.hints;
            hint_plan(plan);
            return;
        default:
            hint_plan(plan);
            return;
    }
}

void hold_direction(int d) {
    // None, the four arrows, the four diagonals.
    static const int kArrows[9][2] = {{0, 0},
                                      {KEY_UP, 0},
                                      {KEY_DOWN, 0},
                                      {KEY_LEFT, 0},
                                      {KEY_RIGHT, 0},
                                      {KEY_UP, KEY_LEFT},
                                      {KEY_UP, KEY_RIGHT},
                                      {KEY_DOWN, KEY_LEFT},
                                      {KEY_DOWN, KEY_RIGHT}};
    for (int k : kArrows[d])
        if (k) HeadlessSetKey(k, true);
}

void press(Tap tap) {
    switch (tap) {
        case TAP_SHOT:
            HeadlessSetKey(KEY_Z, true);
            break;
        case TAP_CANCEL:
            HeadlessSetKey(KEY_X, true);
            break;
        case TAP_LEFT:
            HeadlessSetKey(KEY_LEFT, true);
            break;
        case TAP_RIGHT:
            HeadlessSetKey(KEY_RIGHT, true);
            break;
        case TAP_LOOK:
            HeadlessSetKey(KEY_X, true);
            hold_direction(1 + g_player.direction % 8);
            break;
        case TAP_WAIT:
            break;
    }
}

// One pass of a menu visit: every tap is a press on one pass and a release
// on the next, so that the menu sees each one.
void visit_menu() {
    Plan& plan = g_player.plan;
    if (!g_player.released) {
        g_player.released = true;
        return;
    }
    if (plan.at >= plan.count) return;
    Step& s = plan.steps[plan.at];
    if (s.tap == TAP_WAIT || s.tap == TAP_LOOK) {
        press(s.tap);
    } else if (s.item >= 0 && prop_get(MP_CURSOR, g_player.context.slot) != s.item) {
        HeadlessSetKey(chance(80) ? KEY_DOWN : KEY_UP, true);
        g_player.released = false;
        return;
    } else {
        press(s.tap);
        g_player.released = false;
        if (plan.done == 0 && s.count) ++*s.count;
    }
    if (++plan.done >= s.times) {
        ++plan.at;
        plan.done = 0;
    }
}

// One pass of play: a new stretch now and then, with a direction, shots
// held or not, a dig at its start, the facing held, or a pause.
void play(int pass) {
    Player& p = g_player;
    bool start = false;
    if (pass >= p.stretch_end) {
        start = true;
        p.stretch_start = pass;
        p.stretch_end = pass + 1 + below(90);
        p.direction = below(9);
        p.shoot = chance(50);
        p.face = chance(20);
    }
    hold_direction(p.direction);
    // Shots start a pass after the direction: a title opening under an up
    // and a shot pressed together would take its last item, the exit.
    if (p.shoot && pass > p.stretch_start) HeadlessSetKey(KEY_Z, true);
    if (p.face) HeadlessSetKey(KEY_C, true);
    if (start && chance(15)) HeadlessSetKey(KEY_X, true);
    if (start && p.context.play && chance(4)) HeadlessSetButton(0, kMenuButton, true);
}

}  // namespace

void soak_begin(uint32_t seed) {
    g_player = Player{};
    // Never zero, or the generator would stay there.
    g_player.random = (uint64_t{seed} << 32 | 0x9E3779B9u) ^ 0x5DEECE66Dull;
    HeadlessSetControllerCount(1);
}

bool soak_input(int pass, char* why, int capacity) {
    Player& p = g_player;
    Context now;
    now.slot = active_menu();
    now.serial = now.slot >= 0 ? prop_get(P_SERIAL, now.slot) : 0;
    now.menu = now.slot >= 0 ? prop_get(MP_ROW, now.slot) / kMenuRowWords : -1;
    now.play = (config_get(CFG_MODE_BITS) & kModePlayRuns) != 0;
    // The long game: the game in play at kLongGameFrom, kept going until
    // its record wraps.
    const bool wrapped = record_overflowed();
    if (wrapped && !p.wrapped) ++p.counts.record_wraps;
    p.wrapped = wrapped;
    if (p.long_game == Player::LONG_GAME_AHEAD && now.play && pass >= kLongGameFrom)
        p.long_game = Player::LONG_GAME_RUNS;
    if (p.long_game == Player::LONG_GAME_RUNS) {
        if (wrapped) p.long_game = Player::LONG_GAME_DONE;
        else if (now.play && sys_get(SYS_LIVES_FIRST) < kLongGameLives)
            sys_set(SYS_LIVES_FIRST, kLongGameLives);
    }
    if (!(now == p.context)) {
        const int from = p.context.menu;
        p.context = now;
        p.context_since = pass;
        new_plan(from);
    }
    if (!now.play && pass - p.context_since > kStuckPasses) {
        std::snprintf(why, static_cast<size_t>(capacity),
                      "the game stood %d passes in menu %d (slot %d) without play, since pass %d",
                      pass - p.context_since, now.menu, now.slot, p.context_since);
        return false;
    }
    HeadlessReleaseAll();
    if (now.slot >= 0) visit_menu();
    else if (now.play || pass - p.context_since >= kSettlePasses) play(pass);
    return true;
}

const SoakCounts& soak_counts() { return g_player.counts; }

long resident_kib() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long size = 0, resident = -1;
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = -1;
    std::fclose(f);
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}
