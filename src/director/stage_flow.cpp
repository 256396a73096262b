/** @file stage_flow.cpp
 * The new-game set-up and the stage director: phases, the iris, the stage
 * clock with its sounds and colours, time running out, exits between maps,
 * the tally, the ending, extra lives and the end of the game.
 */
#include "director/stage_flow.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "actors/actor.h"
#include "actors/ambient.h"
#include "actors/player.h"
#include "actors/player_slots.h"
#include "data/sheet_tables.h"
#include "io/record.h"
#include "io/sound.h"
#include "media/input.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "render/object_draw.h"
#include "stage/map.h"
#include "world/config.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"
#include "world/screen.h"

namespace {

constexpr int kCharacterCount = 4;
// Points between extra lives, by character.
constexpr int kExtraLifeStep[kCharacterCount] = {
    100000,  // character 0
    100000,  // character 1
    100000,  // character 2
    1000,    // character 3
};
static_assert(sizeof kExtraLifeStep / sizeof kExtraLifeStep[0] == kCharacterCount);
constexpr int kStartingLivesPoints = 300000;
constexpr int kLivesMax = 9;
constexpr int kStartingLife = 10;

constexpr int kSchemeCount = 8;
struct Rgb {
    int r, g, b;
};
// Ambient colour schemes: night, dawn, morning, day, evening, dusk, and the
// two of special maps.
constexpr Rgb kSchemes[kSchemeCount] = {
    {31, 31, 255},    // SCHEME_NIGHT
    {95, 95, 127},    // SCHEME_DAWN
    {239, 239, 207},  // SCHEME_MORNING
    {255, 255, 255},  // SCHEME_DAY
    {255, 191, 191},  // SCHEME_EVENING
    {111, 111, 223},  // SCHEME_DUSK
    {255, 127, 127},  // SCHEME_RED
    {0, 0, 0},        // SCHEME_DARK
};
static_assert(sizeof kSchemes / sizeof kSchemes[0] == kSchemeCount);

constexpr int kSystemLayer = 24;

constexpr int kDay = 9600;          // the stage clock's day in frames
constexpr int kClockStep = 800;     // one hour of the clock
constexpr int kSchemePart = 1600;   // one of the day's six colour parts
constexpr int kMorningChime = 3200;
constexpr int kEveningMark = 6400;
constexpr int kEveningBell = 6430;
constexpr int kQuietFrames = 60;    // no clock sounds at the start of a game

constexpr int kIrisFrames = 40;
constexpr int kClipLayerLast = 23;  // the iris clips layers 1..23
constexpr int kExitCount = 8;

constexpr int kTallyStep = 30;
constexpr int kTallyEnd = 479;
constexpr int kEndingWords = 60;
constexpr int kEndingEnd = 599;
constexpr int kEndingLayer = 25;

constexpr int kDiverSubtype = 14;
constexpr int kDiverDamage = 100;
constexpr int kDiverHeight = 120;

constexpr int kDangerAfterTimeUp = 4;

// Remainder that is never negative, for clocks read from damaged files.
int floor_mod(int a, int n) { return (a % n + n) % n; }

void clip_layers(int x1, int y1, int x2, int y2) {
    for (int layer = 1; layer <= kClipLayerLast; ++layer) set_clip_region(layer, x1, y1, x2, y2);
}

int step_toward(int v, int target) { return v + (target > v) - (target < v); }

int scheme_index(int clock) {
    const int override_index = sys_get(SYS_SCHEME_OVERRIDE);
    // A scheme number beyond the table wraps into it.
    if (override_index >= 0) return override_index % kSchemeCount;
    switch (sys_get(SYS_MAP_TYPE)) {
        case 1:
        case 2:
        case 4:
            return SCHEME_DAWN;
        case 3:
            return SCHEME_NIGHT;
        case 5:
            return SCHEME_DAY;
        case 6:
            return SCHEME_DARK;
        case 7:
            return SCHEME_RED;
        default:
            return floor_mod(clock / kSchemePart, 6);
    }
}

// Outdoors the ambient light drifts one step a frame once play has begun;
// before that it is set at once.
void update_ambient(int phase, int clock) {
    const int scheme = scheme_index(clock);
    sys_set(SYS_SCHEME, scheme);
    const Rgb& target = kSchemes[scheme];
    const uint32_t old = static_cast<uint32_t>(sys_get(SYS_AMBIENT));
    int r = static_cast<int>(old >> 24), g = static_cast<int>((old >> 16) & 0xff),
        b = static_cast<int>((old >> 8) & 0xff);
    if (phase >= PHASE_PLAY) {
        r = step_toward(r, target.r);
        g = step_toward(g, target.g);
        b = step_toward(b, target.b);
    } else {
        r = target.r;
        g = target.g;
        b = target.b;
    }
    sys_set(SYS_AMBIENT, static_cast<int>(static_cast<uint32_t>(r) << 24 | static_cast<uint32_t>(g) << 16 |
                                          static_cast<uint32_t>(b) << 8 | 0xffu));
}

void clock_sounds(int phase, int k) {
    const int map_type = sys_get(SYS_MAP_TYPE);
    if (phase != PHASE_PLAY || !(map_type < 3 || map_type == 4)) return;
    if (sys_get(SYS_FRAME_COUNTER) <= kQuietFrames) return;
    if (k == kMorningChime) play_se(SE_MORNING_CHIME);
    // The evening bell rings only when no boss cleared the evening flag
    // since it was set at 6400.
    const int flags = sys_get(SYS_STAGE_FLAGS);
    if (flags & kEveningFlag) {
        if (k == kEveningBell) play_se(SE_EVENING_BELL);
    } else if (k == kEveningMark) {
        sys_set(SYS_STAGE_FLAGS, flags | kEveningFlag);
    }
}

// Phase 0: everything but the HUD layers is hidden until the iris opens.
void phase_load() {
    reset_clip_regions();
    clip_layers(0, 0, 1, 1);
    stage_start(sys_get(SYS_STAGE));
    record_stage_marker(sys_get(SYS_STAGE));
}

// Phases 2 and 3: the iris closes on the player, then the exit is taken.
int phase_closing(int phase, int t, int w, int h, int cx, int cy) {
    const int hw = w - (w / kIrisFrames) * t, hh = h - (h / kIrisFrames) * t;
    clip_layers(cx - hw, cy - hh, cx + hw, cy + hh);
    if (t == 0) {
        // An invincibility in progress ends on the player's next frame.
        for (int p = 0; p < kPlayerCount; ++p)
            if (player_has_lives(p) && player_get(p, PL_INVINCIBLE) > 0) player_set(p, PL_INVINCIBLE, 1);
    }
    if (t <= kIrisFrames) return phase;
    SetMousePosition(1, 1);
    int next = PHASE_OPENING;
    const int e = sys_get(SYS_EXIT_NUMBER);
    if (e >= kExitCount) {
        next = PHASE_TALLY;
        clear_all_classes();
    } else {
        // A negative exit number (a plate without an exit) takes exit 0.
        const int k = e < 0 ? 0 : e;
        const int destination = map_header_word(kMapExitFirst + 2 * k);
        if (destination != map_current()) sys_set(SYS_SWITCHES, 0);
        map_enter(destination, map_header_word(kMapExitFirst + 2 * k + 1));
        if (sys_get(SYS_PHASE) == PHASE_TALLY) next = PHASE_TALLY;
    }
    if (sys_get(SYS_TIME_LEFT) < 1) sys_set(SYS_DANGER, std::min(sys_get(SYS_DANGER) + kDangerAfterTimeUp, kDangerMax));
    return next;
}

// Phase 5: the time runs down with a tick in each of its last ten seconds.
int phase_play() {
    int left = sys_get(SYS_TIME_LEFT);
    if (left > 0) {
        left = sys_set(SYS_TIME_LEFT, left - 1);
        if (left < 599 && left % 60 == 0) play_se(SE_TICK);
    }
    return left < 1 ? PHASE_TIME_UP : PHASE_PLAY;
}

// Phase 6: divers drop around player 0, faster and faster.
void phase_time_up(int t) {
    const int interval = std::max(30 - t / 300, 12);
    if (t % interval != 0) return;
    request_tutorial(TOPIC_TIME_UP);
    const int distance = RandomUpTo(120);
    const int angle = RandomUpTo(kFullTurn);
    int x, y, dx, dy;
    player_position(0, &x, &y);
    polar_offset(angle, distance, &dx, &dy);
    const int diver = spawn_actor(x + dx, y + dy, kActorLayer, ACTOR_LEAF);
    if (diver > 0) {
        prop_set(AP_PARAM, diver, kDiverSubtype);
        prop_set(AP_DAMAGE, diver, kDiverDamage);
        prop_set(P_Z, diver, kDiverHeight);
        prop_set(P_SUB_Z, diver, kDiverHeight * 256);
        prop_clear_bits(P_FLAGS, diver, kActorCanBeHit);
    }
    play_se(SE_WARBLE);
}

// Phase 9: the closing words, then back to the title.
void phase_ending(int t, int w, int h) {
    sys_inc(SYS_ENDING_FRAMES);
    if (t == kEndingWords) {
        for (int i = 0; i < 3; ++i) {
            const int slot = spawn_effect(w / 2 + 64 * i - 64, h / 2 - 80, kEndingLayer, SPR_RESULT_MARK_FIRST + i);
            if (slot <= 0) continue;
            prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagScreenFixed));
            prop_set(P_SCALE, slot, 0);
            schedule(slot, OP_ADD_SCALE, 16 + 8 * i, 9, 100);
        }
    }
    if (t > kEndingEnd) {
        sys_set(SYS_EXIT_REQUEST, kExitToTitle);
        stop_all_se();
    }
}

// The bonus of tally step s (one every 30 frames).
long long tally_bonus(int s) {
    switch (s) {
        case 1:
            return static_cast<long long>(sys_get(SYS_TIME_LEFT) / 60) * 300;
        case 2: {
            long long lives = 0;
            for (int p = 0; p < kPlayerCount; ++p) lives += sys_get(SYS_LIVES_FIRST + p);
            return lives * 500;
        }
        case 3:
            return static_cast<long long>(sys_get(SYS_SCORE_ITEMS)) * 10;
        case 4:
            return (sys_get(SYS_FLAGS) & kSysFlagPlainHit) ? 0 : 1000;
        default:
            return 0;
    }
}

// Phase 10: the bonuses, shared among the players with lives.
int phase_tally(int t) {
    if (t == 0) reset_clip_regions();
    if (t % kTallyStep == 0) {
        const long long bonus = tally_bonus(t / kTallyStep);
        int n = 0;
        for (int p = 0; p < kPlayerCount; ++p) n += player_has_lives(p) ? 1 : 0;
        if (bonus > 0 && n > 0) {
            play_se(SE_CLUNK);
            const int share = static_cast<int>(std::min<long long>(bonus / n, INT_MAX));
            for (int p = 0; p < kPlayerCount; ++p)
                if (player_has_lives(p)) add_score(p, share);
        }
    }
    return t > kTallyEnd ? PHASE_ENDING : PHASE_TALLY;
}

void extra_lives() {
    for (int p = 0; p < kPlayerCount; ++p) {
        const int next = sys_get(SYS_NEXT_LIFE_FIRST + p);
        if (next <= 0 || sys_get(SYS_SCORE_FIRST + p) < next) continue;
        if (sys_get(SYS_LIVES_FIRST + p) != kLivesMax) {
            sys_inc(SYS_LIVES_FIRST + p);
            play_se(SE_EXTRA_LIFE);
        }
        sys_add(SYS_NEXT_LIFE_FIRST + p, extra_life_step(player_get(p, PL_CHARACTER) & 3));
    }
}

}  // namespace

int extra_life_step(int character) { return kExtraLifeStep[character & (kCharacterCount - 1)]; }

int new_game() {
    const int system = spawn_object(0, 0, kSystemLayer, 0, kSystemType);
    if (system < 0) return -1;
    prop_set(P_FLAGS, system, static_cast<int>(kFlagPersistent));
    set_system_slot(system);

    const int map_layer = spawn_object(0, 0, kMapLayerLayer, DK_MAP, kMapLayerType);
    if (map_layer > 0) prop_set(P_FLAGS, map_layer, kMapLayerFlags);
    sys_set(SYS_MAP_LAYER, map_layer > 0 ? map_layer : 0);

    const int character = config_get(CFG_PLAYER_CHARACTER);
    const int player = player_create(0, 0, 0, character);
    if (player > 0) {
        prop_set(PL_LIFE, player, kStartingLife);
        prop_set(PL_LIFE_MAX, player, kStartingLife);
        prop_set(PL_SHOWN_LIFE, player, kStartingLife);
        prop_set(PL_SHOWN_LIFE_MAX, player, kStartingLife);
    }
    sys_set(SYS_LIFEMAXUP_FIRST, 1);
    const int step = extra_life_step(character);
    sys_set(SYS_LIVES_FIRST, std::min(kStartingLivesPoints / step, kLivesMax));
    sys_set(SYS_NEXT_LIFE_FIRST, step);

    record_begin();
    sys_set(SYS_STAGE, config_get(CFG_START_STAGE));
    config_set(CFG_MODE_BITS, 16);
    return system;
}

void stage_director() {
    int w, h;
    screen_size(&w, &h);
    int cx, cy;
    player_position(0, &cx, &cy);
    to_screen(&cx, &cy);
    cx += 16;
    cy += 16;
    const int phase = sys_get(SYS_PHASE);
    const int t = sys_get(SYS_PHASE_FRAMES);
    const int clock = sys_get(SYS_STAGE_CLOCK);
    const int k = floor_mod(clock, kDay);

    clock_sounds(phase, k);
    // After play the clock runs on to the next full hour and stops there,
    // so the HUD's clock settles.
    if (phase < PHASE_RESPAWN || k % kClockStep > kClockStep - 32) sys_add(SYS_STAGE_CLOCK, 1);
    update_ambient(phase, sys_get(SYS_STAGE_CLOCK));

    int next = phase;
    switch (phase) {
        case PHASE_LOAD:
            phase_load();
            next = PHASE_OPENING;
            break;
        case PHASE_OPENING:
            if (t > kIrisFrames) {
                reset_clip_regions();
                next = PHASE_PLAY;
            } else {
                const int hw = (w / kIrisFrames) * t, hh = (h / kIrisFrames) * t;
                clip_layers(cx - hw, cy - hh, cx + hw, cy + hh);
            }
            break;
        case PHASE_CLOSING:
        case PHASE_CLOSING_SPECIAL:
            next = phase_closing(phase, t, w, h, cx, cy);
            break;
        case PHASE_PLAY:
            next = phase_play();
            break;
        case PHASE_TIME_UP:
            phase_time_up(t);
            break;
        case PHASE_ENDING:
            phase_ending(t, w, h);
            break;
        case PHASE_TALLY:
            next = phase_tally(t);
            break;
        default:
            break;
    }

    if (sys_get(SYS_CHAIN_TIMER) > 0 && sys_add(SYS_CHAIN_TIMER, -1) == 0) sys_set(SYS_CHAIN, 1);
    extra_lives();
    if (next < PHASE_RESPAWN && sys_get(SYS_CHAIN_TIMER) < 1) {
        bool lives = false;
        for (int p = 0; p < kPlayerCount; ++p) lives = lives || player_has_lives(p);
        if (!lives) {
            next = PHASE_ENDING;
            fade_out_music();
        }
    }
    if (next != phase) {
        sys_set(SYS_PHASE, next);
        sys_set(SYS_PHASE_FRAMES, 0);
    } else {
        sys_inc(SYS_PHASE_FRAMES);
    }
    sys_dec_to_zero(SYS_SHAKE);
}
