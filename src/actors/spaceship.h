/** @file spaceship.h
 * The spaceship (actor type 10): it hovers out of reach, dashes toward the
 * player, drops divers, lowers a beam that captures and crushes players,
 * can be trapped in a filled hole under its beam, revives generators as a
 * boss part, and crashes when brought down.
 */
#pragma once

// States (property 26).
enum ShipState {
    SHIP_HOVER = 0,
    SHIP_BEAM = 1,
    SHIP_DROP = 2,  ///< dropping divers
    SHIP_TRAPPED = 3,
    SHIP_HOVER_ONLY = 4,  ///< hovering, without lowering its beam
    SHIP_REVIVE = 6,  ///< boss part: brings destroyed generators back
    SHIP_DYING = 99,
};

// Properties of the spaceship besides the actor framework's.
enum ShipProp {
    SP_STATE = 26,
    SP_FRAMES = 27,  ///< frames in the current state (t)
    SP_TARGET = 30,  ///< the last player that hit it
    SP_BEAM = 47,  ///< beam length 0..120; follows the height while trapped
};
/// Flag word bit: the hole trap under the beam is armed.
constexpr int kShipTrapArmed = 0x800;
/// Height at which it hovers, out of reach of shots.
constexpr int kShipHover = 120;
/// Type word of spaceships.
constexpr int kShipType = 0x3000000a;

/// Kind handler of the spaceship (kind 138).
void spaceship_update(int slot);
