/** @file spaceship.cpp
 * The spaceship's state machine: hovering and dashing, the beam that
 * captures and crushes, diver drops, the hole trap and sinking, the revival
 * of generators, drifting apart from other ships, and the crash.
 */
#include "actors/spaceship.h"

#include <algorithm>
#include <cstdlib>

#include "actors/actor.h"
#include "actors/blast.h"
#include "actors/combat_local.h"
#include "actors/enemy_local.h"
#include "actors/generator.h"
#include "actors/leaf.h"
#include "actors/player.h"
#include "actors/player_slots.h"
#include "io/sound.h"
#include "media/window.h"
#include "stage/map.h"
#include "world/game_math.h"
#include "world/object_table.h"
#include "world/sparks.h"
#include "world/system_object.h"

namespace {

constexpr int kGeneratorType = kActorTypeBase + ACTOR_GENERATOR;

constexpr int kFrozenFriction = 64;

constexpr int kNearReach2 = 1024;  // 32 pixels: a player beneath it
constexpr int kRestlessFrames = 180;  // hovering this long, it drops divers

// The beam.
constexpr int kBeamGiveUpFrame = 40;
constexpr int kBeamGrowEnd = 80;
constexpr int kBeamFull = 120;
constexpr int kBeamStep = 3;
constexpr int kBeamHold = 180;  // from here the beam retracts
constexpr int kTrapCheckFrame = 249;
constexpr int kBeamEnd = 250;
constexpr int kCaptureEnd = 100;
constexpr int kCaptureReach2 = 800;
constexpr int kCaptureDy = 24;  // the beam's foot below the ship
constexpr int kCaptureTaken = 24;  // the beam shortens with each catch
constexpr int kCaptureSparks = 16;
constexpr int kCaptureSparkSpeed = 640;
constexpr int kCapturedFrames = 300;
constexpr int kCapturedStun = 60;
constexpr int kCrushDamage = 200;
/// What keeps the beam from reaching the floor: hole, ground block, air
/// block, occupied, wall, actor mark.
constexpr int kBeamBlockers = static_cast<int>(kCellHole | kCellGroundBlock | kCellAirBlock | kCellOccupied |
                                               kCellWall | kCellActorMark);
constexpr int kCellB = 32;  // the cell below the beam

// Divers.
constexpr int kDiverInterval = 60;
constexpr int kDiverIntervalMin = 20;
constexpr int kDropFrames = 150;
constexpr int kDiverRise = 4;
constexpr int kDiverRange = 240;
constexpr int kDiverFall = -4;

// Trapped, reviving, dying.
constexpr int kTrappedSink = 3;
constexpr int kTrappedFrames = 180;
constexpr int kTrappedTick = 16;
constexpr int kTrapPattern = 14;  // the harmless double ring
constexpr int kTrapShake = 20;
constexpr int kReviveSink = 4;
constexpr int kReviveFirst = 40;
constexpr int kReviveLast = 130;
constexpr int kReviveStep = 40;
constexpr int kReviveTick = 16;
constexpr int kReviveShake = 8;
constexpr int kReviveSparks = 16;
constexpr int kReviveSparkLayer = 9;
constexpr int kReviveFrames = 150;
constexpr int kCrashFrames = 120;
constexpr int kDebrisPeriod = 8;
constexpr int kDebrisReach = 80;
constexpr int kDebrisSparks = 32;
constexpr int kDeathPattern = 14;

// Drift.
constexpr int kDrift = 32;
constexpr int kNoDrift = 64;
constexpr int kPushReach2 = 25600;  // 160 pixels
constexpr int kPush = 64;
constexpr int kDashPeriod = 64;
constexpr int kDashTargetX = 320;  // where it heads when its target has no lives
constexpr int kDashTargetY = 240;

constexpr int kHittableHeight = 8;

// Floors to the 32 grid for negative values too: 70 gives 64, and -5 gives -32.
int floor32(int v) { return v - (v % kCellB + kCellB) % kCellB; }
int step_toward(int v, int target) { return v + (target > v) - (target < v); }

// Only players with lives count, so a captured player who has lost all lives no longer blocks a
// new beam.
bool anyone_captured() {
    for (int p = 0; p < kPlayerCount; ++p)
        if (player_has_lives(p) && player_get(p, PL_ACTION) == ACTION_CAPTURED) return true;
    return false;
}

// Hovering: counts what it needs and chooses the next state.
int hover(int slot, int state, int t, int x, int y, int z) {
    // Nothing is counted or chosen while the ship is still climbing to hover height.
    if (z < kShipHover) return state;
    int enemies = 0;
    each_actor([&](int a) { enemies += (prop_get(P_FLAGS, a) & static_cast<int>(kActorCanBeHit)) != 0; });
    int near = 0;
    for (int p = 0; p < kPlayerCount; ++p)
        if (player_has_lives(p) && distance2_to_player(p, x, y) < kNearReach2) ++near;
    // While any player is captured, no player counts as near, so a second beam cannot start.
    if (anyone_captured()) near = 0;
    const int flags = prop_get(P_FLAGS, slot);
    const bool boss_part = flags & static_cast<int>(kActorAdopted);
    // An adopted boss part dies only through its crash.
    if (boss_part && !(flags & static_cast<int>(kActorNeverDies)))
        prop_set_bits(P_FLAGS, slot, static_cast<int>(kActorNeverDies));
    int next = state;
    // Order decides: a boss part with no hittable actor left revives generators; otherwise a near
    // player starts the beam, but only from SHIP_HOVER and never from SHIP_HOVER_ONLY; otherwise
    // 180 frames of hovering start a drop.
    if (enemies < 1 && boss_part) {
        next = SHIP_REVIVE;
        prop_zero(P_VX, slot), prop_zero(P_VY, slot);
    } else if (near > 0 && state == SHIP_HOVER) {
        next = SHIP_BEAM;
        prop_zero(P_VX, slot), prop_zero(P_VY, slot);
    } else if (t >= kRestlessFrames) {
        next = SHIP_DROP;
    }
    request_tutorial(TOPIC_SPACESHIP);
    return next;
}

// The beam: it settles on the grid, reaches down, captures, holds, checks
// its trap and retracts; a captured player is crushed when it is gone.
int beam(int slot, int t, int* x, int* y) {
    // Timeline of t: frames 0..79 settle on the grid, and 40..79 grow the beam by 3 a frame to
    // exactly 120 (40 x 3). Frames 80..99 capture, and from 180 a shortened beam retracts. A full
    // beam with no catch waits for the trap check at 249 and retracts from 250.
    int b = prop_get(SP_BEAM, slot);
    int next = SHIP_BEAM;
    // The sound marks the start, and, for a beam that stayed full, the start of its retraction at
    // 250.
    if (t == 0 || t == kBeamEnd) play_se(SE_BEAM);
    const int below = map_cell_at(*x, *y + kCellB);
    // Once the beam is gone after frame 180, the ship moves to drop and every player still
    // captured takes 200 crush damage; one catch leaves 96, which is gone after 32 frames of
    // retraction.
    if (t >= kBeamHold && b < 1) {
        b = 0;
        next = SHIP_DROP;
        for (int p = 0; p < kPlayerCount; ++p)
            if (player_slot(p) > 0 && player_get(p, PL_ACTION) == ACTION_CAPTURED)
                player_damage(p, kCrushDamage);
    } else if (t < kBeamGrowEnd) {
        *x = step_toward(*x, floor32(*x));
        *y = step_toward(*y, floor32(*y));
        // At frame 40, a blocked cell below the settled position abandons the beam for hovering,
        // before any growth is stored.
        if (t == kBeamGiveUpFrame && (map_cell_at(*x, *y + kCellB) & kBeamBlockers)) return SHIP_HOVER;
        if (t >= kBeamGiveUpFrame) b += kBeamStep;
    } else if (t == kTrapCheckFrame) {
        // A trap armed over a hole springs at frame 249 only if that cell no longer holds a hole;
        // a hole still there just disarms it.
        if (prop_get(P_FLAGS, slot) & kShipTrapArmed) {
            if (below & static_cast<int>(kCellHole)) prop_clear_bits(P_FLAGS, slot, kShipTrapArmed);
            else next = SHIP_TRAPPED;
        }
    } else if (t >= kBeamEnd || (t >= kBeamHold && b < kBeamFull)) {
        b -= kBeamStep;
    } else if (b >= kBeamFull) {
        // A full beam over a hole without an actor mark arms the trap once instead of capturing.
        if ((below & static_cast<int>(kCellHole)) && !(below & kCellActorMark)) {
            if (!(prop_get(P_FLAGS, slot) & kShipTrapArmed)) {
                prop_set_bits(P_FLAGS, slot, kShipTrapArmed);
                play_se(SE_CLUNK);
            }
        } else if (t < kCaptureEnd) {
            for (int p = 0; p < kPlayerCount; ++p) {
                // Reach 800 squared is about 28 pixels from the beam's foot, 24 below the ship.
                // Each new catch takes 24 off the beam, so two players caught in one frame leave
                // 72.
                if (!player_has_lives(p) || player_get(p, PL_ACTION) == ACTION_CAPTURED ||
                    distance2_to_player(p, *x, *y + kCaptureDy) >= kCaptureReach2)
                    continue;
                ring_spark_burst(player_get(p, P_X), player_get(p, P_Y), kSparkLayer, kStarSparkSprite,
                                 kCaptureSparks, kCaptureSparkSpeed);
                player_set(p, PL_ACTION, ACTION_CAPTURED);
                player_set(p, PL_ACTION_TIMER, kCapturedFrames);
                player_set(p, PL_STUN, kCapturedStun);
                b -= kCaptureTaken;
                play_se(SE_CLUNK);
            }
        }
    }
    prop_set(SP_BEAM, slot, b);
    return next;
}

int drop_divers(int t, int x, int y) {
    // The interval shrinks with danger: danger 0 gives 60, danger 10 gives 40, and danger 20 or
    // more stays at 20. Frame 0 always drops, so 150 frames at danger 0 drop at 0, 60 and 120.
    const int interval = std::max(kDiverInterval - 2 * sys_get(SYS_DANGER), kDiverIntervalMin);
    if (sys_get(SYS_ENDING_FRAMES) < 1 && t % interval == 0) {
        const int diver = spawn_actor(x, y - kDiverRise, kActorLayer, ACTOR_LEAF);
        if (diver > 0) {
            prop_set(AP_PARAM, diver, kLeafDiver);
            // set_xyz acts on the selected object, so the diver is selected for it and the
            // previous selection is restored afterwards.
            const int current = current_object();
            select_object(diver);
            set_xyz(x, y - kDiverRise, kShipHover);
            select_object(current);
            prop_set(LP_RANGE, diver, kDiverRange);
            prop_set(LP_FALL, diver, kDiverFall);
            prop_clear_bits(P_FLAGS, diver, static_cast<int>(kActorCanBeHit));
        }
        // The warble plays on every drop frame, even when the spawn failed.
        play_se(SE_WARBLE);
    }
    return t >= kDropFrames ? SHIP_HOVER : SHIP_DROP;
}

// With the climb of one a frame in spaceship_update, the ship sinks a net 2 a frame and bottoms
// out at 1, while SP_BEAM is set to the height before that climb.
int trapped(int slot, int t, int* z) {
    *z = std::max(*z - kTrappedSink, 0);
    prop_set(SP_BEAM, slot, *z);
    if (t % kTrappedTick == 0) play_se(SE_CLUNK);
    if (t < kTrappedFrames) return SHIP_TRAPPED;
    // After 180 frames the trap ends with a harmless blast and a shake of 20. It leaves the ship
    // in SHIP_HOVER_ONLY, so no beam starts until a drop has passed.
    prop_clear_bits(P_FLAGS, slot, kShipTrapArmed);
    play_se(SE_BLAST);
    blast_pattern(slot, 0, kTrapPattern, BLAST_HARMLESS, 0, 0);
    sys_set(SYS_SHAKE, kTrapShake);
    return SHIP_HOVER_ONLY;
}

int revive_generators(int t, int* z) {
    *z = std::max(*z - kReviveSink, 0);
    // Between frames 40 and 129, each generator at 0 HP or less gains 40 timer a frame, 3600 over
    // the window; ticks at 48, 64 and so on up to 128 add sound, shake and sparks.
    if (t >= kReviveFirst && t < kReviveLast) {
        const bool tick = t % kReviveTick == 0;
        if (tick) {
            play_se(SE_BEAM);
            sys_set(SYS_SHAKE, kReviveShake);
        }
        each_actor([&](int a) {
            if (prop_get(P_TYPE, a) != kGeneratorType || prop_get(P_HP, a) >= 1) return;
            prop_add(GP_TIMER, a, kReviveStep);
            if (tick)
                ring_spark_burst(prop_get(P_X, a), prop_get(P_Y, a), kReviveSparkLayer, kStarSparkSprite,
                                 kReviveSparks, kBurstSparkSpeed);
        });
    }
    if (t < kReviveFrames) return SHIP_REVIVE;
    play_se(SE_CLUNK);
    return SHIP_HOVER_ONLY;
}

// Dying: it shakes and rises, shedding debris, then falls; true once it
// has crashed and gone.
bool dying(int slot, int t, int* x, int* y, int* z) {
    // For 120 frames the ship climbs one every other frame and jitters. Every 8 frames it bursts
    // debris at a random point up to 80 away, with the y offset halved and raised by the height,
    // on alternating layers.
    if (t < kCrashFrames) {
        if (t % 2 == 0) ++*z;
        *x += RandomUpTo(2) * 4 - 4;
        *y += RandomUpTo(2) * 4 - 4;
        if (t % kDebrisPeriod == 0) {
            const int length = game_random(kDebrisReach);
            const int angle = game_random(kFullTurn);
            int dx, dy;
            polar_offset(angle, length, &dx, &dy);
            const int layer = (t / kDebrisPeriod) % 2 ? kActorLayer : kSparkLayer;
            random_spark_burst(*x + dx, *y + dy / 2 - *z, layer, kSparkSprite, kDebrisSparks,
                               kBurstSparkSpeed);
            play_se(SE_BLAST);
        }
        return false;
    }
    *z -= (t - 128) / 4;
    // The height just changed by (t - 128) / 4: frame 120 lifts 2, 121..124 lift 1, 125..131 hold,
    // and from 132 the fall grows by 1 every 4 frames.
    if (*z >= 1) return false;
    *z = 0;
    // The crash places the ship, runs the death effects and marks it for removal; the true result
    // makes spaceship_update return before its state and frame count are written.
    play_se(SE_CRASH);
    prop_set(AP_PARAM, slot, kDeathPattern);
    prop_set(P_LAYER, slot, kActorLayer);
    select_object(slot);
    set_xyz(*x, *y, *z);
    actor_death_effects(slot);
    prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagRemove));
    return true;
}

// Drifting: other ships push it away while it moves or climbs; hovering at
// rest it dashes toward its target now and then.
void drift(int slot, int t, int x, int y, int z) {
    // slow_down works on the selected object, so the ship is selected first.
    select_object(slot);
    slow_down(kDrift);
    // Every frame the ship climbs or moves, each other ship within 160 pixels adds 64 of velocity
    // straight away from it.
    if (z < kShipHover || prop_get(P_VX, slot) != 0 || prop_get(P_VY, slot) != 0) {
        each_actor([&](int other) {
            if (other == slot || prop_get(P_TYPE, other) != kShipType) return;
            if (distance2(prop_get(P_X, other), prop_get(P_Y, other), x, y) >= kPushReach2) return;
            int dx, dy;
            polar_offset(angle_between(other, slot), kPush, &dx, &dy);
            prop_add(P_VX, slot, dx);
            prop_add(P_VY, slot, dy);
        });
    } else if (t % kDashPeriod == 0) {
        const int target = prop_get(SP_TARGET, slot);
        int tx = kDashTargetX, ty = kDashTargetY;
        if (player_has_lives(target)) player_position(target, &tx, &ty);
        const int dx = tx - x, dy = ty - y;
        int heading;
        // The dash follows the larger axis of the gap, and ties go vertical: dx -100 with dy 50
        // heads half a turn, and dx 50 with dy -50 heads three quarters.
        if (std::abs(dx) > std::abs(dy)) heading = dx < 0 ? kHalfTurn : 0;
        else heading = dy < 0 ? kHalfTurn + kQuarterTurn : kQuarterTurn;
        const int speed = (RandomUpTo(2) + 4) * 256;
        int vx, vy;
        polar_offset(heading, speed, &vx, &vy);
        prop_set(P_VX, slot, vx);
        prop_set(P_VY, slot, vy);
        play_se(SE_WHOOSH);
    }
}

}  // namespace

void spaceship_update(int slot) {
    int x, y, z;
    get_xyz(slot, &x, &y, &z);
    map_unmark_at(x, y, static_cast<int>(kCellOccupied));
    const int state = prop_get(SP_STATE, slot);
    const int t = prop_get(SP_FRAMES, slot);
    int next = state;

    // During the respawn wait no state logic runs, but SP_FRAMES still counts and a ship at 0 HP
    // still turns to dying.
    if (sys_get(SYS_PHASE) == PHASE_RESPAWN) {
        rustle_while_frozen(slot);
        select_object(slot);
        slow_down(kFrozenFriction);
    } else {
        bool drifting = false;
        switch (state) {
            case SHIP_HOVER:
            case SHIP_HOVER_ONLY:
                next = hover(slot, state, t, x, y, z);
                // The ship drifts only while it keeps hovering or heads to a drop; entering the
                // beam or revival has just zeroed its velocity.
                drifting = next == state || next == SHIP_DROP;
                break;
            case SHIP_BEAM:
                next = beam(slot, t, &x, &y);
                break;
            case SHIP_DROP:
                drifting = true;
                next = drop_divers(t, x, y);
                break;
            case SHIP_TRAPPED:
                next = trapped(slot, t, &z);
                break;
            case SHIP_REVIVE:
                next = revive_generators(t, &z);
                break;
            case SHIP_DYING:
                if (dying(slot, t, &x, &y, &z)) return;
                break;
            default:
                break;
        }

        // Out of reach of shots while it flies high.
        const bool hittable = prop_get(P_FLAGS, slot) & static_cast<int>(kActorCanBeHit);
        // Crossing height 8 toggles whether actors and shots can hit the ship, together with its
        // occupied mark.
        if (hittable && z >= kHittableHeight) {
            prop_clear_bits(P_FLAGS, slot, static_cast<int>(kActorCanBeHit));
            map_unmark_at(x, y, static_cast<int>(kCellOccupied));
        } else if (!hittable && z < kHittableHeight) {
            prop_set_bits(P_FLAGS, slot, static_cast<int>(kActorCanBeHit));
            map_mark_at(x, y, static_cast<int>(kCellOccupied));
        }

        if (drifting) {
            drift(slot, t, x, y, z);
        } else {
            select_object(slot);
            slow_down(kNoDrift);
        }
        if (z < kShipHover) ++z;
    }

    // 0 HP overrides any state, also during respawn; once the ship is dying, next equals the state
    // and the frames keep counting.
    if (prop_get(P_HP, slot) < 1) next = SHIP_DYING;
    // A state change restarts SP_FRAMES at 0, so every handler sees t == 0 on its first frame.
    if (next != state) {
        prop_set(SP_STATE, slot, next);
        prop_zero(SP_FRAMES, slot);
    } else {
        prop_inc(SP_FRAMES, slot);
    }
    // The handlers may leave another object selected, so the ship is selected again before its
    // position is written.
    select_object(slot);
    set_xyz(x, y, z);
}
