#!/bin/sh
# End to end: the real game executable in a real X window under Xvfb.
# First start: the three questions are answered with the keyboard (Yes to
# creating the configuration, No to full screen, No to the vertical-blank
# wait); the game window opens at 640x480 with its caption; closing it ends
# the program with status 0 and leaves the configuration and today's
# backup. Second start: no questions, the window opens again, and Escape
# then Return (YES in the quit dialog) ends the program with status 0.
# Usage: game_window_test.sh TOLVARN X11_WINDOW [DATA_DIR]
set -u
game="$1"
x11="$2"
data="${3:-}"
CAPTION="トルヴァーン"

. "$(dirname "$0")/e2e_common.sh"

run_game() {
    cd "$work/run" && "$game" >"$work/game.log" 2>&1 &
    game_pid=$!
}

mkdir -p "$work/run/userdata"
[ -n "$data" ] && [ -d "$data" ] && ln -s "$data" "$work/run/dat"

echo "first start"
run_game
answer_first_start
"$x11" close "$win"
wait_end "closing the window"
[ "$(wc -c <"$work/run/tolvarn.sav")" -eq 4096 ] || fail "no 4096-byte configuration file"
ls "$work/run/userdata"/config_backup*.sav >/dev/null 2>&1 || fail "no backup in userdata"

echo "second start: Escape, then Return in the quit dialog"
run_game
win=$(wait_window) || fail "the game window did not open on the second start"
# Escape goes unheard while the game still loads: it is pressed until the
# dialog shows.
press_until Escape "the quit dialog to open" $quit_dialog
press_until Return "the game to end on YES" "ended:$game_pid"
wait_end "quitting through the dialog"

echo "PASS: game window opens, answers its questions and closes cleanly"
exit 0
