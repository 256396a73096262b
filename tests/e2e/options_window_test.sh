#!/bin/sh
# End to end: the options screen in the real game window under Xvfb.
# The configuration is made beforehand by the headless runner (windowed,
# timer pacing). From the title, cancel and up put the cursor on the
# options, confirm opens them; FRAME RATE is stepped right and cancel on
# KEYASSIGN leaves: the game is back at the title with the configuration
# written. Then FRAME CONTROL is stepped left and leaving restarts the
# program: the first process ends with status 0 and a new one opens its
# window.
# Usage: options_window_test.sh TOLVARN X11_WINDOW TOLVARN_HEADLESS [DATA_DIR]
set -u
game="$1"
x11="$2"
runner="$3"
data="${4:-}"
CAPTION="トルヴァーン"

. "$(dirname "$0")/e2e_common.sh"

# Configuration value N as tolvarn.sav holds it, read by the headless
# runner in a copy of the game's directory.
saved() {
    rm -rf "$work/peek" && mkdir -p "$work/peek/userdata" && cp "$work/run/tolvarn.sav" "$work/peek/" &&
        (cd "$work/peek" && "$runner" --frames 1 --config "$1" 2>/dev/null) | sed -n "s/^config $1=//p"
}

mkdir -p "$work/run/userdata"
[ -n "$data" ] && [ -d "$data" ] && ln -s "$data" "$work/run/dat"
(cd "$work/run" && "$runner" --frames 1 --answer yes,no,no >/dev/null 2>&1) || fail "no configuration made"
[ "$(saved 18)" = "0" ] || fail "FRAME RATE does not start at 60FPS"
[ "$(saved 19)" = "1" ] || fail "FRAME CONTROL does not start at TIMER"

cd "$work/run" && "$game" >"$work/game.log" 2>&1 &
game_pid=$!
win=$(wait_window) || fail "the game window did not open"

# Waits until tolvarn.sav is written again after the time stamp $1.
wait_written() {
    for _ in $(seq 200); do
        [ "$(stat -c %Y.%s "$work/run/tolvarn.sav")" != "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

wait_title
# The file's time stamp has whole seconds: make sure a rewrite shows.
sleep 1.1
stamp=$(stat -c %Y.%s "$work/run/tolvarn.sav")
echo "title: cancel, Up, confirm; options: FRAME RATE Right, cancel on KEYASSIGN"
keys x Up z
sleep 3   # the title's 31 frames after the choice, on a slow machine too
keys Down Down Down Down Down Right Up Up Up Up Up Up x
wait_written "$stamp" || fail "leaving the options did not write the configuration"
[ "$(saved 18)" = "1" ] || fail "FRAME RATE not saved as 30FPS"
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game ended after leaving the options without a restart"

echo "back at the title, into the options again: FRAME CONTROL Left, cancel on KEYASSIGN"
wait_title
sleep 1.1
stamp=$(stat -c %Y.%s "$work/run/tolvarn.sav")
keys x Up z
sleep 3
keys Down Down Down Down Left Up Up Up Up Up x
wait_written "$stamp" || fail "leaving the options did not write the configuration"
[ "$(saved 19)" = "0" ] || fail "FRAME CONTROL not saved as VSYNC"
wait_end "leaving the options for a restart"
new=$(wait_window) || fail "no window of the restarted game"
extra_pid=$(xdotool getwindowpid "$new" 2>/dev/null)
"$x11" close "$new"
for _ in $(seq 300); do
    "$x11" find "$CAPTION" >/dev/null 2>&1 || break
    sleep 0.1
done
"$x11" find "$CAPTION" >/dev/null 2>&1 && fail "the restarted game did not close"
extra_pid=""

echo "PASS: options change FRAME RATE and return to the title; FRAME CONTROL restarts the game"
exit 0
