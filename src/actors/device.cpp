/** @file device.cpp
 * The stage device actor: the boss core that adds up the boss parts and
 * opens the way out of the stage, the kill gate, the switch cycler and the
 * vent that must be filled in; and the pose of a large boss body placed on
 * a map.
 */
#include "actors/device.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "actors/actor.h"
#include "actors/blast.h"
#include "actors/combat_local.h"
#include "actors/player_slots.h"
#include "io/sound.h"
#include "stage/map.h"
#include "world/object_table.h"
#include "world/sparks.h"

namespace {

// Boss parts: their hit points grow this many times when a core adopts them.
constexpr int kBossPartFactor = 6;
constexpr int kCoreReach2 = 256;  // a player within 16 pixels leaves the stage
constexpr int kCoreExit = 8;  // the exit number that leads to the tally
constexpr int kCoreMusic = 1;
constexpr int kCoreWallOffset = 32;  // the cells left and right of the open core block the ground

constexpr int kCyclerStep = 30;  // frames between two moves of the window
constexpr int kCyclerBits = 8;  // the window sweeps switch bits 0..7
constexpr int kCyclerTrail = 5;  // the bit cleared is 5 ahead (3 behind) of the one set

constexpr int kVentBlastRise = 16;  // its blasts go off 16 pixels above the cell
constexpr int kVentSpoutRise = 96;  // the sparks spout 96 pixels above it
constexpr int kVentSpark = additive_sprite(SPR_SPARK + 2);
constexpr int kVentSparkLayer = 9;
constexpr int kVentSparkSpeed = 1200;

constexpr int kKillGateMark = 0x40;  // param bit of the actors a kill gate waits for

int clamp_to_int(int64_t v) { return static_cast<int>(std::min<int64_t>(v, INT_MAX)); }

// Adopts the boss parts on the core's first frame (their hit points grow
// six times; a part another core adopted already keeps its own), then adds
// up what they have left; the core shows the sum as its life.
void count_boss_parts(int core, bool first_frame) {
    int64_t total = 0, max_total = 0;
    each_actor([&](int s) {
        const int flags = prop_get(P_FLAGS, s);
        if (!(flags & static_cast<int>(kActorBossPart | kActorAdopted))) return;
        if (first_frame) {
            if (!(flags & static_cast<int>(kActorNeverDies | kActorAdopted)))
                set_hit_points(s, clamp_to_int(int64_t{prop_get(P_HP, s)} * kBossPartFactor));
            prop_set_bits(P_FLAGS, s, static_cast<int>(kActorAdopted));
        }
        const int hp = prop_get(P_HP, s);
        // A part that cannot die by hit points counts until it has finished
        // its own way of dying.
        if (hp > 0) total += hp;
        else if (prop_get(P_FLAGS, s) & static_cast<int>(kActorNeverDies)) total += 1;
        max_total += std::max(prop_get(P_HP_MAX, s), 0);
    });
    prop_set(P_HP, core, clamp_to_int(total));
    prop_set(P_HP_MAX, core, std::max(prop_get(P_HP_MAX, core), clamp_to_int(max_total)));
}

void boss_core(int slot) {
    int x, y;
    get_xy(slot, &x, &y);
    if (!(prop_get(P_FLAGS, slot) & kDeviceOpen)) {
        count_boss_parts(slot, prop_get(P_AGE, slot) == 0);
        if (prop_get(P_HP, slot) <= 0) {
            prop_set_bits(P_FLAGS, slot, kDeviceOpen);
            clear_actors();
            fade_out_music();
            map_mark_at(x - kCoreWallOffset, y, static_cast<int>(kCellGroundBlock));
            map_mark_at(x + kCoreWallOffset, y, static_cast<int>(kCellGroundBlock));
        }
    } else {
        const int phase = sys_get(SYS_PHASE);
        if (phase == PHASE_PLAY || phase == PHASE_TIME_UP) {
            for (int p = 0; p < kPlayerCount; ++p) {
                if (!player_has_lives(p) || player_slot(p) <= 0 ||
                    distance2_to_player(p, x, y) >= kCoreReach2)
                    continue;
                sys_set(SYS_PHASE, PHASE_CLOSING);
                sys_set(SYS_EXIT_NUMBER, kCoreExit);
                sys_set(SYS_PHASE_FRAMES, 0);
                play_se(SE_EXIT);
                change_music(kCoreMusic);
                break;
            }
        }
    }
    // No evening bell on a map with a boss core.
    sys_set(SYS_STAGE_FLAGS, sys_get(SYS_STAGE_FLAGS) & ~kEveningFlag);
}

// Opens its switch once no marked actor that can be killed is left.
void kill_gate(int slot) {
    if (prop_get(P_FLAGS, slot) & kDeviceOpen) return;
    int left = 0;
    each_actor([&](int s) {
        if ((prop_get(AP_PARAM, s) & kKillGateMark) &&
            !(prop_get(P_FLAGS, s) & static_cast<int>(kActorBlastReach)) && prop_get(P_HP, s) > 0)
            ++left;
    });
    if (left > 0) return;
    sys_set(SYS_SWITCHES, sys_get(SYS_SWITCHES) | switch_bit(prop_get(AP_PARAM, slot) >> 3));
    prop_set_bits(P_FLAGS, slot, kDeviceOpen);
}

// Every 30 frames the window of three switch bits moves on by one.
void cycler(int slot) {
    const int age = prop_get(P_AGE, slot);
    if (age % kCyclerStep != 0) return;
    const int k = (age / kCyclerStep) % kCyclerBits;
    int word = sys_get(SYS_SWITCHES) | switch_bit(k);
    word &= ~switch_bit((k + kCyclerTrail) % kCyclerBits);
    sys_set(SYS_SWITCHES, word);
}

void vent(int slot) {
    int x, y;
    get_xy(slot, &x, &y);
    const bool sealed = prop_get(P_FLAGS, slot) & kDeviceOpen;
    if (prop_get(P_AGE, slot) == 0) {
        // An open hole that cannot be dug and that no actor falls into.
        map_mark_at(x, y, static_cast<int>(kCellHole | kCellActorMark));
    } else {
        const bool hole = map_cell_at(x, y) & static_cast<int>(kCellHole);
        if (sealed && hole) {
            // Dug open again: the vent is gone and the cell a plain hole.
            play_se(SE_BLAST);
            spawn_blast(x, y - kVentBlastRise, BLAST_HARMLESS, 0);
            sys_set(SYS_SHAKE, kBurstShake);
            prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagRemove));
        } else if (!sealed && !hole) {
            map_unmark_at(x, y, static_cast<int>(kCellActorMark));
            prop_set_bits(P_FLAGS, slot, kDeviceOpen);
            spawn_blast(x, y - kVentBlastRise, BLAST_HARMLESS, 0);
            play_se(SE_THUD);
        }
    }
    if (!sealed)
        for (int angle = 0; angle < 4 * 54000; angle += 54000)
            spawn_spark(x, y - kVentSpoutRise, kVentSparkLayer, kVentSpark, angle, kVentSparkSpeed, 1000);
}

// Poses of a large boss body placed on a map, by its param byte AND 3.
struct BodyPose {
    int phase, eyes;  // phase and phase frames: the figure stands and its eyes shine
    int sway, hover;  // pixels
    int turn, reach, elbow, claw_mirror;  // both arms alike
};
constexpr int kBodyShown = 8;  // the first phase in which the figure stands on its own layer
constexpr int kBodyEyesLit = 64;  // phase frames at which the eyes shine fully
constexpr int kBodyPoseMask = 3;
constexpr BodyPose kBodyPoses[kBodyPoseMask + 1] = {
    {},  // 0: given nothing, it stays under the floor
    {kBodyShown, kBodyEyesLit, 0, 0, 0, 0, 0, 0},  // standing, arms hanging
    {kBodyShown, kBodyEyesLit, 10, 4, 12000, 8, -9000, 0},  // swaying, arms a little out
    {kBodyShown, kBodyEyesLit, 6, 12, 48000, 16, 18000, 1},  // hovering, arms raised, claws turned
};

}  // namespace

void boss_body_place(int slot) {
    prop_clear_bits(P_FLAGS, slot, static_cast<int>(kActorBossPart));
    const BodyPose& pose = kBodyPoses[prop_get(AP_PARAM, slot) & kBodyPoseMask];
    if (pose.phase == 0) return;
    prop_set(BB_PHASE, slot, pose.phase);
    prop_set(BB_PHASE_FRAMES, slot, pose.eyes);
    prop_set(BB_SWAY, slot, pose.sway);
    prop_set(BB_HOVER, slot, pose.hover);
    prop_set(BB_TURN_LEFT, slot, pose.turn);
    prop_set(BB_TURN_RIGHT, slot, pose.turn);
    prop_set(BB_REACH_LEFT, slot, pose.reach);
    prop_set(BB_REACH_RIGHT, slot, pose.reach);
    prop_set(BB_ELBOW, slot, pose.elbow);
    prop_set(BB_CLAW_MIRROR, slot, pose.claw_mirror);
}

void device_update(int slot) {
    switch (device_role(prop_get(AP_PARAM, slot))) {
        case DEVICE_BOSS_CORE:
            boss_core(slot);
            break;
        case DEVICE_KILL_GATE:
            kill_gate(slot);
            break;
        case DEVICE_CYCLER:
            cycler(slot);
            break;
        case DEVICE_VENT:
            vent(slot);
            break;
        default:
            break;  // the sky and the plates' devices do nothing
    }
}
