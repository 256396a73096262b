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

echo "title: cancel, Up, confirm; options: FRAME RATE Right, cancel on KEYASSIGN"
open_options
options_cursor_down 0 5
press_until Right "FRAME RATE to 30FPS" "$options_show_30fps"
options_cursor_down 5 10
press_until x "leaving the options to write the configuration" "changed:$work/run/tolvarn.sav"
[ "$(saved 18)" = "1" ] || fail "FRAME RATE not saved as 30FPS"

echo "back at the title, into the options again: FRAME CONTROL Left, cancel on KEYASSIGN"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended after leaving the options without a restart"
open_options
options_cursor_down 0 4
press_until Left "FRAME CONTROL to VSYNC" "$options_show_vsync"
options_cursor_down 4 10
press_until x "leaving the options to write the configuration" "changed:$work/run/tolvarn.sav"
[ "$(saved 19)" = "0" ] || fail "FRAME CONTROL not saved as VSYNC"
wait_end "leaving the options for a restart"
new=$(wait_window) || fail "no window of the restarted game"
extra_pid=$(xdotool getwindowpid "$new" 2>/dev/null)
"$x11" close "$new"
"$x11" wait "$new" "$limit" gone || fail "the restarted game did not close"
[ -z "$extra_pid" ] || "$x11" wait 0 "$limit" "ended:$extra_pid" || fail "the restarted game did not end"
extra_pid=""

echo "PASS: options change FRAME RATE and return to the title; FRAME CONTROL restarts the game"
exit 0
