/** @file player_move.cpp
 * The player's walk: gauges and timers, what each stage phase allows,
 * actions in progress, steering with the four-point collision test, the
 * push-out from blocked cells, exit and switch plates, and the camera.
 */
#include "actors/player.h"

#include "actors/actor.h"
#include "actors/device.h"
#include "actors/player_local.h"
#include "actors/player_slots.h"
#include "io/input.h"
#include "io/record.h"
#include "io/sound.h"
#include "stage/map.h"
#include "world/game_math.h"
#include "world/object_table.h"

namespace {

constexpr int kDirectionUnit = 27000;  // one of the eight directions
constexpr int kTurnFree = 54000;       // most a facing turns in a frame
constexpr int kTurnAiming = 9000;      // the same while SHOT is held
constexpr int kFacingSteps = 24;

// Cells the player cannot enter on the ground and in the air.
constexpr int kGroundMask = static_cast<int>(kCellHole | kCellGroundBlock | kCellOccupied | kCellWall);
constexpr int kAirMask = static_cast<int>(kCellAirBlock | kCellOccupied | kCellWall);

// Plates of the object field.
constexpr int kPlateExit = 2;
constexpr int kPlateSwitchOn = 3;
constexpr int kPlateSwitchOff = 4;
constexpr int kSpecialExitGraphic = 55;
constexpr int kSwitchCount = 16;

// Touch damage while invincible: reach added to the actor's radius.
constexpr int kTouchReach = 40;
constexpr int kTouchDamage = 400;

constexpr int kNoDirection = -1;
// Direction 0..7 of the four direction bits (down 1, left 2, right 4, up 8);
// opposite keys cancel, three keys leave the odd one out.
constexpr int kDirectionOfKeys[16] = {
    kNoDirection,  // none
    2,             // down
    4,             // left
    3,             // down-left
    0,             // right
    1,             // down-right
    kNoDirection,  // left + right
    2,             // down, left + right
    6,             // up
    kNoDirection,  // up + down
    5,             // up-left
    4,             // left, up + down
    7,             // up-right
    0,             // right, up + down
    6,             // up, left + right
    kNoDirection,  // all four
};

// Step of direction d at speed s: diagonals are one pixel shorter per axis.
void direction_step(int d, int s, int* dx, int* dy) {
    const int steps[8][2] = {
        {s, 0},           // right
        {s - 1, s - 1},   // down-right
        {0, s},           // down
        {1 - s, s - 1},   // down-left
        {-s, 0},          // left
        {1 - s, 1 - s},   // up-left
        {0, -s},          // up
        {s - 1, 1 - s},   // up-right
    };
    *dx = steps[d][0];
    *dy = steps[d][1];
}

// The four probe points around the feet: left/right 12, up 4, down 16.
constexpr int kProbeCount = 4;
constexpr int kProbes[kProbeCount][2] = {
    {-12, -4},  // upper left
    {-12, 16},  // lower left
    {12, -4},   // upper right
    {12, 16},   // lower right
};

bool probe_blocked(int x, int y, int i, int mask) {
    return (map_cell_at(x + kProbes[i][0], y + kProbes[i][1]) & mask) != 0;
}

// Every blocked probe point pushes away from itself.
void add_pushes(int x, int y, int mask, int* px, int* py) {
    for (int i = 0; i < kProbeCount; ++i) {
        if (!probe_blocked(x, y, i, mask)) continue;
        *px += kProbes[i][0] < 0 ? 1 : -1;
        *py += kProbes[i][1] < 0 ? 1 : -1;
    }
}

int sign(int v) { return (v > 0) - (v < 0); }

// Eight rounds of one pixel at most per axis: a player stuck inside a block
// comes out by up to 8 pixels a frame. The ground mask is always tested
// too, so an airborne player still leaves holes and ground blocks.
void push_out(int* x, int* y, int mask) {
    for (int round = 0; round < 8; ++round) {
        int px = 0, py = 0;
        add_pushes(*x, *y, mask, &px, &py);
        add_pushes(*x, *y, kGroundMask, &px, &py);
        *x += sign(px);
        *y += sign(py);
    }
}

// Exit and switch plates under the player, while the stage is played.
void read_plates(int x, int y) {
    const int cell = map_cell_at(x, y);
    if (cell & static_cast<int>(kCellSpawn)) return;
    const int param = cell_param(cell);
    switch (cell_object(cell)) {
        case kPlateExit:
            sys_set(SYS_EXIT_NUMBER, param - 1);
            sys_set(SYS_PHASE_FRAMES, 0);
            if (cell_graphic(cell) == kSpecialExitGraphic) {
                sys_set(SYS_PHASE, PHASE_CLOSING_SPECIAL);
                play_se(SE_WHOOSH);
            } else {
                sys_set(SYS_PHASE, PHASE_CLOSING);
                play_se(SE_EXIT);
            }
            break;
        case kPlateSwitchOn:
        case kPlateSwitchOff: {
            // Switch numbers are 1..16; a plate with another number acts
            // on no switch.
            if (param < 1 || param > kSwitchCount) break;
            const int bit = switch_bit(param - 1);
            if (cell_object(cell) == kPlateSwitchOn) sys_set(SYS_SWITCHES, sys_get(SYS_SWITCHES) | bit);
            else sys_set(SYS_SWITCHES, sys_get(SYS_SWITCHES) & ~bit);
            break;
        }
        default:
            break;
    }
}

// Steering by the input word at speed property 17, facing and steering
// counter included.
void steer(int input, int mask, int* x, int* y) {
    int s = cur_get(P_SPEED);
    const bool shot = input & GAME_SHOT;
    const bool direction_held = input & GAME_DIRECTION;
    if (shot && s > 3) --s;
    const int keys = input & kDirectionKeys;
    if (keys == 0) {
        // DIRECTION alone pulls the player onto its cell's centre.
        if (direction_held && !shot) {
            *x = approach(*x, cell_centre(*x), s);
            *y = approach(*y, cell_centre(*y), s);
        }
        cur_set(PL_STEERING, 0);
        return;
    }
    int dx = 0, dy = 0;
    const int d = kDirectionOfKeys[keys];
    if (d != kNoDirection) {
        direction_step(d, s, &dx, &dy);
        if (!direction_held) {
            int angle = turn_toward(cur_get(PL_FACING) * kFacingUnit, d * kDirectionUnit,
                                    shot ? kTurnAiming : kTurnFree);
            cur_set(PL_FACING, angle / kFacingUnit);
        }
    }
    bool all_blocked = true;
    for (int i = 0; i < kProbeCount; ++i) all_blocked = all_blocked && probe_blocked(*x, *y, i, mask);
    if (all_blocked) dx = dy = 0;
    *x += dx;
    *y += dy;
    cur_inc(PL_STEERING);
}

// Invincibility runs down in play; the music of the map returns when it
// ends, and while it runs the player hurts the actor it touches.
void invincibility(int x, int y) {
    const int v = cur_get(PL_INVINCIBLE);
    if (v <= 0) return;
    if (cur_set(PL_INVINCIBLE, v - 1) == 0) request_music(map_header_word(kMapMusic));
    const int actor = find_touching(x, y, kTouchReach, kActorCanBeHit, CLASS_ACTOR);
    if (actor > 0) actor_damage(actor, cur_get(PL_NUMBER), kTouchDamage, 0);
}

int step_toward(int v, int target) { return v + sign(target - v); }

}  // namespace

int player_move() {
    const int p = cur_get(PL_NUMBER);
    int x = cur_get(P_X), y = cur_get(P_Y), z = cur_get(P_Z);

    // The HUD gauges move one point a frame toward life and maximum life.
    cur_set(PL_SHOWN_LIFE, step_toward(cur_get(PL_SHOWN_LIFE), cur_get(PL_LIFE)));
    cur_set(PL_SHOWN_LIFE_MAX, step_toward(cur_get(PL_SHOWN_LIFE_MAX), cur_get(PL_LIFE_MAX)));

    // The stun runs down; its last frame waits while a player without lives
    // is not in the respawn wait, so the game-over rule can take over.
    const int stun = cur_get(PL_STUN);
    if (stun > 1 || (stun == 1 && (player_has_lives(p) || sys_get(SYS_PHASE) == PHASE_RESPAWN))) {
        if (cur_set(PL_STUN, stun - 1) == 0) cur_zero(P_AGE);
    }

    int input = record_input();
    bool can_act = false;
    switch (sys_get(SYS_PHASE)) {
        case PHASE_CLOSING:
            // Walking on into the exit, no buttons.
            input = cur_get(PL_PREV_INPUT) & kDirectionKeys;
            [[fallthrough]];
        case PHASE_PLAY:
        case PHASE_TIME_UP:
            can_act = cur_get(PL_STUN) <= 0;
            invincibility(x, y);
            break;
        case PHASE_CLOSING_SPECIAL:
            // Gliding onto the plate's centre, spinning 30 degrees a frame.
            x = step_toward(x, cell_centre(x));
            y = step_toward(y, cell_centre(y) - 8);
            cur_set(PL_FACING, (cur_get(PL_FACING) + 2) % kFacingSteps);
            break;
        case PHASE_RESPAWN:
            if (cur_get(PL_STUN) <= 0) {
                sys_set(SYS_PHASE, sys_get(SYS_TIME_LEFT) >= 1 ? PHASE_PLAY : PHASE_TIME_UP);
                cur_set(PL_LIFE, cur_get(PL_LIFE_MAX));
                cur_zero(PL_ACTION);
                cur_zero(PL_ACTION_TIMER);
            }
            break;
        case PHASE_ENDING:
            return 0;
        default:
            break;
    }

    // An action in progress acts on the point 32 ahead, 8 down.
    const int action = cur_get(PL_ACTION);
    if (action != ACTION_NONE) {
        const int timer = cur_get(PL_ACTION_TIMER);
        if (action == ACTION_DIGGING && timer < 1) {
            int tx, ty;
            player_target_point(x, y, cur_get(PL_FACING), &tx, &ty);
            map_mark_at(tx, ty, static_cast<int>(kCellHole));
        } else if (action == ACTION_BOUNCED) {
            // Up for 16 frames, down for 16.
            z += (timer - 16) / 2;
            if (z < 0) z = 0;
        }
        if (action == ACTION_CAPTURED) can_act = false;
        if (timer < 1) cur_zero(PL_ACTION);
        else can_act = false;
    }

    cur_dec_to_zero(PL_INVULNERABLE);
    cur_set(PL_PREV_INPUT, input);

    const int mask = z > 0 ? kAirMask : kGroundMask;
    if (can_act) steer(input, mask, &x, &y);
    else input = 0;
    push_out(&x, &y, mask);
    set_xyz(x, y, z);

    const int phase = sys_get(SYS_PHASE);
    if (phase == PHASE_PLAY || phase == PHASE_TIME_UP) read_plates(x, y);

    cur_dec_to_zero(PL_ACTION_TIMER);
    cur_dec_to_zero(PL_SPARKLE);
    camera_follow_x(x, -1);
    camera_follow_y(y, -1);
    return input;
}
