/** @file scheduler.h
 * Timed commands: 8000 entries that change their target object's properties
 * at given ages of that object (fades, pulses, turns, delayed removal).
 */
#pragma once

#include "world/table_check.h"

constexpr int kCommandCount = 8000;
constexpr int kCommandHead = 0;
constexpr int kCommandTail = 1;
constexpr int kFirstCommand = 2;
constexpr int kLastCommand = 7997;  // 7998 and 7999 are never handed out

/// One entry; target 0 marks a free one.
struct Command {
    int target;  ///< slot of the object acted on
    int opcode;  ///< 0..29 (Opcode)
    int start;   ///< target age of the first run
    int end;     ///< target age of the last run
    int a;       ///< first operand
    int b;       ///< second operand
    int unused;  ///< always 0
    int serial;  ///< the target's serial number when the command was made
    int next;    ///< next entry of the command list
    int prev;    ///< previous entry
};
static_assert(sizeof(Command) == 10 * sizeof(int));

enum Opcode {
    OP_SET_HEADING = 0,
    OP_ADD_HEADING = 1,
    OP_SET_SPEED = 2,
    OP_ADD_SPEED = 3,
    OP_SET_POSITION = 4,
    OP_SCREEN_FIXED = 5,
    OP_SET_VELOCITY = 6,
    OP_ADD_VELOCITY = 7,
    OP_SET_SCALE = 8,
    OP_ADD_SCALE = 9,
    OP_NOTHING = 10,
    OP_SET_RED = 11,
    OP_ADD_RED = 12,
    OP_SET_GREEN = 13,
    OP_ADD_GREEN = 14,
    OP_SET_BLUE = 15,
    OP_ADD_BLUE = 16,
    OP_SET_ALPHA = 17,
    OP_ADD_ALPHA = 18,
    OP_SET_SPRITE = 19,
    OP_ROTATION_FOLLOWS = 20,
    OP_SET_ROTATION = 21,
    OP_ADD_ROTATION = 22,
    OP_SET_PROP = 23,
    OP_ADD_PROP = 24,
    OP_PERIODIC_STEP = 25,
    OP_SET_FLAGS = 26,
    OP_CLEAR_FLAGS = 27,
    OP_NOTHING_TOO = 28,
    OP_KILL = 29,
    OPCODE_COUNT
};
static_assert(OPCODE_COUNT == 30);

/// The command table; read it only to inspect, change it through the calls.
extern Command g_commands[kCommandCount];

/// A command running at target ages start offset + age .. + duration
/// inclusive. Returns the entry, 0 when the target slot is free, -1 when the
/// table is full. A negative start offset runs the command once at once and
/// removes it again.
int schedule_command(int target, int opcode, int start_offset, int duration, int a, int b);
int schedule(int target, int opcode, int start_offset, int duration, int a);
int schedule_once(int target, int opcode, int start_offset);
/// Alpha 0, then up by 8 over 33 steps to 255.
void fade_in(int target, int start_offset);
/// Alpha down by 8 over 33 steps, then the object is killed.
void fade_out_and_kill(int target, int start_offset);
/// Removes every command aimed at the slot.
void cancel_commands(int slot);
/// Runs every due command once; after the object update each frame.
void run_scheduler();
void reset_scheduler();
/// Commands currently aimed at the slot (pending or running).
int commands_for(int slot);
/// Checks the table's rules: the list runs from the head to the tail with
/// every link answered, listed commands have a target in the object table
/// and a known opcode, every other entry is empty, each target's chain holds
/// exactly its listed commands, and the cursor is in range.
void check_scheduler(TableCheck* check);
