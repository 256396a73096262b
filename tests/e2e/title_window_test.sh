#!/bin/sh
# End to end: the title screen's choices in the real game window under Xvfb.
# The configuration is made beforehand by the headless runner (windowed,
# timer pacing). First start: NEW GAME from the title leaves the title for
# the first stage, where the player stands on the path and walks right;
# Escape and Return (YES in the quit dialog) end the program. Second start:
# cancel puts the title's cursor on EXIT and confirm ends the program with
# status 0.
# Usage: title_window_test.sh TOLVARN X11_WINDOW TOLVARN_HEADLESS [DATA_DIR]
set -u
game="$1"
x11="$2"
runner="$3"
data="${4:-}"
CAPTION="トルヴァーン"

. "$(dirname "$0")/e2e_common.sh"

# The first stage, once the iris has opened: the player's blue shirt at
# the west end of the path, and the path there once the player has left.
player_at_start="32,224~3a6ad0"
path_at_start="32,224~a4844d"

run_game() {
    cd "$work/run" && "$game" >"$work/game.log" 2>&1 &
    game_pid=$!
    win=$(wait_window) || fail "the game window did not open"
}

mkdir -p "$work/run/userdata"
[ -n "$data" ] && [ -d "$data" ] && ln -s "$data" "$work/run/dat"
(cd "$work/run" && "$runner" --frames 1 --answer yes,no,no >/dev/null 2>&1) || fail "no configuration made"

echo "first start: NEW GAME"
run_game
wait_title
press_until z "NEW GAME to be taken" "90,80!~3336b3"
wait_for "the first stage never showed its player" "$player_at_start"
press_until Right "the player to walk right" "$path_at_start"
press_until Escape "the quit dialog to open" $quit_dialog
press_until Return "the game to end on YES" "ended:$game_pid"
wait_end "YES in the quit dialog"

echo "second start: EXIT"
run_game
wait_title
press_until x "the title's cursor to EXIT" "$on_exit"
press_until z "the game to end on EXIT" "ended:$game_pid"
wait_end "EXIT on the title"

echo "PASS: NEW GAME plays the first stage; the quit dialog and EXIT end the game"
exit 0
