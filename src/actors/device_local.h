/** @file device_local.h
 * Names shared by the stage devices (private to src/actors): their sounds
 * and tutorial topic.
 */
#pragma once

// Sound effects.
enum DeviceSound {
    SE_SWITCH = 13,  // a floor switch pressed, a gate opening or closing
    SE_EXIT = 16,  // the open boss core taken as the way out
    SE_STOMP = 20,  // a stomper strikes, a vent is sealed
};

/// Tutorial topic "SWITCHES", raised by the first floor switch pressed.
constexpr int kTopicSwitches = 11;
