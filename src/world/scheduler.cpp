/** @file scheduler.cpp
 * The timed command table, its constructors, the opcodes, the per-frame
 * walk and the check of the table's rules.
 */
#include "world/scheduler.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "world/game_math.h"
#include "world/object_table.h"
#include "world/object_update.h"

Command g_commands[kCommandCount];

namespace {

constexpr int kListOpcode = 31;  // marks the list's head and tail entries

struct SchedulerState {
    int cursor;
    bool skip_frozen;  // this walk leaves frozen objects' commands alone
    int walk_next;     // the walk's next entry, moved on when it is removed
    // Per target slot, a chain of its commands, so that killing an object
    // finds its commands without scanning the whole table.
    int target_first[kSlotCount];
    int chain_next[kCommandCount];
    int chain_prev[kCommandCount];
};
SchedulerState g_sched;

// How each opcode touches motion. V: velocity is recomputed from heading
// and speed unless this was the command's last run; H: the drawn rotation
// follows the heading when the flag word asks for it.
constexpr unsigned kMarkV = 1;
constexpr unsigned kMarkH = 2;
constexpr unsigned kOpcodeMarks[OPCODE_COUNT] = {
    kMarkH | kMarkV,  // 0 set heading
    kMarkH | kMarkV,  // 1 add heading
    kMarkV,           // 2 set speed
    kMarkV,           // 3 add speed
    0,                // 4 set position
    0,                // 5 screen-fixed flag
    kMarkH,           // 6 set velocity
    kMarkH,           // 7 add velocity
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 8..29
};
static_assert(sizeof kOpcodeMarks / sizeof kOpcodeMarks[0] == OPCODE_COUNT);

int wrap_add(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int clamp_byte(long long v) { return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v); }

// Colour word bytes: red 24, green 16, blue 8, alpha 0.
void set_colour_byte(int shift, long long v) {
    uint32_t c = static_cast<uint32_t>(cur_get(P_COLOUR));
    c = (c & ~(0xffu << shift)) | (static_cast<uint32_t>(clamp_byte(v)) << shift);
    cur_set(P_COLOUR, static_cast<int>(c));
}

void add_colour_byte(int shift, int a) {
    long long byte = (static_cast<uint32_t>(cur_get(P_COLOUR)) >> shift) & 0xffu;
    set_colour_byte(shift, byte + a);
}

void set_flag(uint32_t bit, bool on) {
    if (on)
        cur_set_bits(P_FLAGS, static_cast<int>(bit));
    else
        cur_clear_bits(P_FLAGS, static_cast<int>(bit));
}

void chain_unlink(int e) {
    int slot = g_commands[e].target;
    int prev = g_sched.chain_prev[e];
    int next = g_sched.chain_next[e];
    if (prev)
        g_sched.chain_next[prev] = next;
    else if (static_cast<unsigned>(slot) < kSlotCount && g_sched.target_first[slot] == e)
        g_sched.target_first[slot] = next;
    if (next) g_sched.chain_prev[next] = prev;
    g_sched.chain_next[e] = 0;
    g_sched.chain_prev[e] = 0;
}

void remove_entry(int e) {
    Command& c = g_commands[e];
    if (e == g_sched.walk_next) g_sched.walk_next = c.next;
    g_commands[c.prev].next = c.next;
    g_commands[c.next].prev = c.prev;
    chain_unlink(e);
    c = Command{};
}

int take_free_entry() {
    constexpr int kSpan = kLastCommand - kFirstCommand + 1;
    int e = g_sched.cursor;
    if (e < kFirstCommand || e > kLastCommand) e = kFirstCommand;
    for (int tested = 0; tested < kSpan; ++tested) {
        if (g_commands[e].target == 0) {
            g_sched.cursor = e;
            return e;
        }
        e = e == kLastCommand ? kFirstCommand : e + 1;
    }
    return -1;
}

void perform(int op, int a, int b, int age, int start) {
    switch (op) {
        case OP_SET_HEADING: cur_set(P_HEADING, a); break;
        case OP_ADD_HEADING: cur_add(P_HEADING, a); break;
        case OP_SET_SPEED: cur_set(P_SPEED, a); break;
        case OP_ADD_SPEED: cur_add(P_SPEED, a); break;
        case OP_SET_POSITION: set_xy(a, b); break;
        case OP_SCREEN_FIXED: set_flag(kFlagScreenFixed, a != 0); break;
        case OP_SET_VELOCITY:
            cur_set(P_VX, a);
            cur_set(P_VY, b);
            break;
        case OP_ADD_VELOCITY:
            cur_add(P_VX, a);
            cur_add(P_VY, b);
            break;
        case OP_SET_SCALE: cur_set(P_SCALE, a); break;
        case OP_ADD_SCALE: cur_add(P_SCALE, a); break;
        case OP_SET_RED: set_colour_byte(24, a); break;
        case OP_ADD_RED: add_colour_byte(24, a); break;
        case OP_SET_GREEN: set_colour_byte(16, a); break;
        case OP_ADD_GREEN: add_colour_byte(16, a); break;
        case OP_SET_BLUE: set_colour_byte(8, a); break;
        case OP_ADD_BLUE: add_colour_byte(8, a); break;
        case OP_SET_ALPHA: set_colour_byte(0, a); break;
        case OP_ADD_ALPHA: add_colour_byte(0, a); break;
        case OP_SET_SPRITE: cur_set(P_SPRITE, a); break;
        case OP_ROTATION_FOLLOWS: set_flag(kFlagRotationFollowsHeading, a != 0); break;
        case OP_SET_ROTATION: cur_set(P_ROTATION, a); break;
        case OP_ADD_ROTATION: cur_add(P_ROTATION, a); break;
        case OP_SET_PROP: cur_set(a, b); break;
        case OP_ADD_PROP: cur_add(a, b); break;
        case OP_PERIODIC_STEP: {
            // One step every |b| ages, on the last age of each period; no
            // period (b = 0) does nothing.
            long long n = std::llabs(static_cast<long long>(b));
            if (n == 0) break;
            long long since = static_cast<long long>(age) - start;
            if (since % n == n - 1) cur_add(a, b > 0 ? 1 : -1);
            break;
        }
        case OP_SET_FLAGS: cur_set_bits(P_FLAGS, a); break;
        case OP_CLEAR_FLAGS: cur_clear_bits(P_FLAGS, a); break;
        default: break;  // 10, 28 and unknown opcodes do nothing
    }
}

// Runs entry e if it is due; removes it when it is finished or its target
// is gone.
void execute(int e) {
    Command& c = g_commands[e];
    int target = c.target;
    uint32_t flags = static_cast<uint32_t>(prop_get(P_FLAGS, target));
    if (g_sched.skip_frozen && !(flags & kFlagAlwaysUpdate)) return;
    int age = prop_get(P_AGE, target);
    if (age < c.start) return;
    // The object was freed (and perhaps its slot reused): drop the command.
    if (prop_get(P_SERIAL, target) != c.serial || prop_get(P_TYPE, target) == 0) {
        remove_entry(e);
        return;
    }
    select_object(target);
    int op = c.opcode;
    perform(op, c.a, c.b, age, c.start);
    if (op == OP_KILL) {
        // Removes this command and every other one aimed at the target; a
        // target that is no object (a list marker) keeps its slot, and the
        // command goes all the same.
        kill_object(target);
        if (g_commands[e].target != 0) remove_entry(e);
        return;
    }
    unsigned marks = static_cast<unsigned>(op) < OPCODE_COUNT ? kOpcodeMarks[op] : 0;
    bool finished = age >= c.end;
    if (!finished && (marks & kMarkV)) {
        int vx, vy;
        polar_offset(cur_get(P_HEADING), cur_get(P_SPEED), &vx, &vy);
        cur_set(P_VX, vx);
        cur_set(P_VY, vy);
    }
    if ((marks & kMarkH) && (static_cast<uint32_t>(cur_get(P_FLAGS)) & kFlagRotationFollowsHeading))
        cur_set(P_ROTATION, cur_get(P_HEADING));
    if (finished) remove_entry(e);
}

}  // namespace

void reset_scheduler() {
    for (Command& c : g_commands) c = Command{};
    for (int e : {kCommandHead, kCommandTail}) {
        g_commands[e].target = 1;
        g_commands[e].opcode = kListOpcode;
        g_commands[e].next = kCommandTail;
        g_commands[e].prev = 0;
    }
    g_sched = SchedulerState{};
    g_sched.cursor = kFirstCommand;
}

int schedule_command(int target, int opcode, int start_offset, int duration, int a, int b) {
    if (prop_get(P_TYPE, target) == 0) return 0;
    int e = take_free_entry();
    if (e < 0) return -1;
    int age = prop_get(P_AGE, target);
    Command& c = g_commands[e];
    c.target = target;
    c.opcode = opcode;
    c.start = wrap_add(start_offset, age);
    c.a = a;
    c.b = b;
    c.serial = prop_get(P_SERIAL, target);
    int prev = g_commands[kCommandTail].prev;
    c.prev = prev;
    c.next = kCommandTail;
    g_commands[prev].next = e;
    g_commands[kCommandTail].prev = e;
    int first = g_sched.target_first[target];
    g_sched.chain_next[e] = first;
    if (first) g_sched.chain_prev[first] = e;
    g_sched.target_first[target] = e;
    if (start_offset < 0) {
        // Runs now, as the walk would, and is finished by that run. The
        // caller's current object is kept.
        c.end = 0;
        int current = current_object();
        execute(e);
        select_object(current);
        return e;
    }
    c.end = wrap_add(c.start, duration);
    return e;
}

int schedule(int target, int opcode, int start_offset, int duration, int a) {
    return schedule_command(target, opcode, start_offset, duration, a, 0);
}

int schedule_once(int target, int opcode, int start_offset) {
    return schedule_command(target, opcode, start_offset, 1, 0, 0);
}

void fade_in(int target, int start_offset) {
    if (prop_get(P_TYPE, target) <= 0) return;
    prop_set(P_COLOUR, target, prop_get(P_COLOUR, target) & ~0xff);
    schedule(target, OP_ADD_ALPHA, start_offset, 32, 8);
}

void fade_out_and_kill(int target, int start_offset) {
    if (prop_get(P_TYPE, target) <= 0) return;
    schedule(target, OP_ADD_ALPHA, start_offset, 32, -8);
    schedule_once(target, OP_KILL, wrap_add(start_offset, 33));
}

void cancel_commands(int slot) {
    if (static_cast<unsigned>(slot) >= kSlotCount) return;
    // The list's own head and tail carry target 1 and are never removed.
    for (int e = g_sched.target_first[slot]; e; e = g_sched.target_first[slot]) remove_entry(e);
}

int commands_for(int slot) {
    if (static_cast<unsigned>(slot) >= kSlotCount) return 0;
    int n = 0;
    for (int e = g_sched.target_first[slot]; e; e = g_sched.chain_next[e]) ++n;
    return n;
}

void run_scheduler() {
    g_sched.skip_frozen = freeze_flag();
    // Every live entry is visited once; the bound only guards the walk
    // against entries freed and taken again while it runs.
    int e = g_commands[kCommandHead].next;
    for (int visits = 0; e >= kFirstCommand && e < kCommandCount && visits < 2 * kCommandCount;
         ++visits) {
        g_sched.walk_next = g_commands[e].next;
        execute(e);
        e = g_sched.walk_next;
    }
    g_sched.walk_next = 0;
}

void check_scheduler(TableCheck* check) {
    const Command& head = g_commands[kCommandHead];
    const Command& tail = g_commands[kCommandTail];
    if (head.target != 1 || head.opcode != kListOpcode || tail.target != 1 || tail.opcode != kListOpcode ||
        tail.next != kCommandTail) {
        table_fault(check, "the command list's head or tail is not set up");
        return;
    }
    if (g_sched.cursor < kFirstCommand || g_sched.cursor > kLastCommand)
        table_fault(check, "command cursor %d outside %d..%d", g_sched.cursor, kFirstCommand, kLastCommand);
    if (g_sched.walk_next != 0) table_fault(check, "a walk's next entry %d is left over", g_sched.walk_next);

    // The list, from the head to the tail, every link answered.
    bool linked[kCommandCount] = {};
    int count = 0;
    for (int e = kCommandHead; e != kCommandTail;) {
        const int next = g_commands[e].next;
        if (next != kCommandTail && (next < kFirstCommand || next > kLastCommand)) {
            table_fault(check, "command %d links to %d, outside %d..%d", e, next, kFirstCommand, kLastCommand);
            return;
        }
        if (g_commands[next].prev != e) {
            table_fault(check, "command %d links to %d, whose previous is %d", e, next, g_commands[next].prev);
            return;
        }
        if (linked[next]) {
            table_fault(check, "the command list comes back to %d", next);
            return;
        }
        linked[next] = true;
        e = next;
        if (e == kCommandTail) break;
        ++count;
        const Command& c = g_commands[e];
        if (c.target < 1 || c.target >= kSlotCount || c.opcode < 0 || c.opcode >= OPCODE_COUNT || c.unused != 0)
            table_fault(check, "command %d aims opcode %d at slot %d", e, c.opcode, c.target);
    }

    // Entries outside the list are free and all zero.
    for (int e = kFirstCommand; e < kCommandCount; ++e) {
        if (linked[e]) continue;
        const Command& c = g_commands[e];
        if (c.target || c.opcode || c.start || c.end || c.a || c.b || c.unused || c.serial || c.next || c.prev ||
            g_sched.chain_next[e] || g_sched.chain_prev[e])
            table_fault(check, "command %d is not in the list but is not empty", e);
    }

    // Each target's chain holds exactly the listed commands aimed at it.
    int chained = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        int prev = 0;
        for (int e = g_sched.target_first[slot]; e; e = g_sched.chain_next[e]) {
            if (e < kFirstCommand || e > kLastCommand || !linked[e] || g_commands[e].target != slot ||
                g_sched.chain_prev[e] != prev || ++chained > count) {
                table_fault(check, "the commands of slot %d are chained wrongly at %d", slot, e);
                return;
            }
            prev = e;
        }
    }
    if (chained != count) table_fault(check, "%d commands are listed but %d chained to targets", count, chained);
}
