/** @file fight_scene.h
 * A scripted busy fight on stage 00, for bench_frame and the test that pins
 * its state digest: a new game started on the headless backend, then night
 * with four generators breeding leaf people around the player, a spaceship
 * overhead dropping divers, and chains of player blasts set off among the
 * leaf people; the player is kept alive so that the fight goes on. Every
 * choice is drawn from the game's own random sources, so the same process
 * history gives the same fight.
 */
#pragma once

#include "actors/actor.h"
#include "actors/blast.h"
#include "actors/player_slots.h"
#include "app/app.h"
#include "io/input.h"
#include "io/record.h"
#include "media/headless.h"
#include "media/image.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "stage/map.h"
#include "world/config.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"

namespace fight_scene {

/// Frames from NEW GAME until play has begun (the iris has opened).
constexpr int kSettleFrames = 90;
constexpr int kGeneratorType = kActorTypeBase + ACTOR_GENERATOR;
constexpr int kLeafType = kActorTypeBase + ACTOR_LEAF;
constexpr int kTargetType = kActorTypeBase + ACTOR_TARGET;
constexpr int kBudget = 6;  // children a generator keeps at night
constexpr int kChainPeriod = 45;  // frames between two chains set off
constexpr int kBlastDamage = 24;

inline void execute_queue(void*) { execute_draw_queue(); }

/// One game frame as the frame loop runs it, without pacing: the queue of
/// the last frame drawn, input, the update pass and the timed commands.
inline void game_frame() {
    DrawInBands(execute_queue, nullptr);
    reset_draw_queue();
    input_update();
    if (config_get(CFG_MODE_BITS) & kModePlayRuns) record_frame();
    update_objects();
    run_scheduler();
}

/// Starts the media layer at window size setting window_size (1: 640 x
/// 480, 6: 1920 x 1080), loads the game's data from dat in the working
/// directory and builds a scene (the new game by default); false when any
/// of it fails.
inline bool start(int window_size, int scene = SCENE_NEW_GAME) {
    config_defaults();
    config_set(CFG_SCREEN_MODE, 2);
    config_set(CFG_WINDOW_SIZE, window_size);
    apply_screen_settings();
    if (StartMediaLayer() != 0) return false;
    load_resources();
    if (scene_setup(scene) < 0) {
        EndMediaLayer();
        return false;
    }
    return true;
}

inline int count_type(int type) {
    int n = 0;
    for (int s = prop_get(P_NEXT, kListHead), visits = 0; s != kListTail && visits < kListWalkLimit;
         s = prop_get(P_NEXT, s), ++visits)
        n += prop_get(P_TYPE, s) == type;
    return n;
}

/// The n-th object of a type in list order, 0 when there are fewer.
inline int nth_of_type(int type, int n) {
    for (int s = prop_get(P_NEXT, kListHead), visits = 0; s != kListTail && visits < kListWalkLimit;
         s = prop_get(P_NEXT, s), ++visits)
        if (prop_get(P_TYPE, s) == type && n-- == 0) return s;
    return 0;
}

// Night falls on the current map, which keeps kBudget children a
// generator; four generators stand near the player and a spaceship rises
// among them.
inline void set_up() {
    sys_set(SYS_SCHEME_OVERRIDE, 0);
    g_map_store[kStageHeaderWords + map_current() * kMapSlotWords + kMapGeneratorBudget] = kBudget;
    sys_set(SYS_DANGER, 16);
    // The meadow's giants go, so that the ship counts only leaf people.
    for (int giant = nth_of_type(kTargetType, 0); giant > 0; giant = nth_of_type(kTargetType, 0))
        kill_object(giant);
    int x, y;
    player_position(0, &x, &y);
    // The player starts at the meadow's west edge: the fight lies east.
    for (int i = 0; i < 4; ++i)
        spawn_actor(x + 128 + 192 * (i % 2), y + (i / 2 ? 128 : -96), kActorLayer, ACTOR_GENERATOR);
    spawn_actor(x + 224, y, kActorLayer, ACTOR_SPACESHIP);
}

/// Before each frame of the fight: the set-up on the first, then the
/// player and the generators kept alive (a destroyed generator would stay
/// down all night), and every kChainPeriod frames a player blast pattern
/// of level 1 set off beside a leaf person, which chains on through the
/// others.
inline void script() {
    if (count_type(kGeneratorType) == 0) set_up();
    sys_set(SYS_LIVES_FIRST, 9);
    player_set(0, PL_LIFE, 10000);
    for (int i = 0, g; (g = nth_of_type(kGeneratorType, i)) > 0; ++i)
        prop_set(P_HP, g, prop_get(P_HP_MAX, g));
    if (sys_get(SYS_FRAME_COUNTER) % kChainPeriod != 0) return;
    const int leaves = count_type(kLeafType);
    if (leaves == 0) return;
    const int leaf = nth_of_type(kLeafType, game_random(leaves - 1));
    blast_pattern(leaf, 0, game_random(15), BLAST_FRIENDLY, kBlastDamage, 1);
}

}  // namespace fight_scene
