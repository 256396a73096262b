#!/bin/sh
# End to end: the title screen's choices in the real game window under Xvfb.
# The configuration is made beforehand by the headless runner (windowed,
# timer pacing). First start: NEW GAME from the title leaves the title's
# sky for the first stage, where the player walks; Escape and Return (YES
# in the quit dialog) end the program. Second start: cancel puts the title's
# cursor on EXIT and confirm ends the program with status 0.
# Usage: title_window_test.sh TOLVARN X11_WINDOW TOLVARN_HEADLESS [DATA_DIR]
set -u
game="$1"
x11="$2"
runner="$3"
data="${4:-}"
CAPTION="トルヴァーン"

. "$(dirname "$0")/e2e_common.sh"

run_game() {
    cd "$work/run" && "$game" >"$work/game.log" 2>&1 &
    game_pid=$!
    win=$(wait_window) || fail "the game window did not open"
}

# The colours of a row of points across the window, one word.
sample() {
    for x in 40 160 320 480 600; do
        for y in 60 240 420; do
            printf '%s.' "$("$x11" pixel "$win" "$x" "$y" 2>/dev/null)"
        done
    done
}

mkdir -p "$work/run/userdata"
[ -n "$data" ] && [ -d "$data" ] && ln -s "$data" "$work/run/dat"
(cd "$work/run" && "$runner" --frames 1 --answer yes,no,no >/dev/null 2>&1) || fail "no configuration made"

echo "first start: NEW GAME"
run_game
wait_title
sky=$("$x11" pixel "$win" 2 2)
keys z
# The title takes 31 frames to leave, then the stage's iris opens on its
# caption; give a slow machine time.
for _ in $(seq 100); do
    [ "$("$x11" pixel "$win" 2 2)" != "$sky" ] && break
    sleep 0.1
done
[ "$("$x11" pixel "$win" 2 2)" != "$sky" ] || fail "NEW GAME did not leave the title"
sleep 4
kill -0 "$game_pid" 2>/dev/null || fail "the game ended in the first stage"
before=$(sample)
xdotool windowfocus "$win" 2>/dev/null
xdotool keydown Right
sleep 1.5
xdotool keyup Right
after=$(sample)
[ "$before" != "$after" ] || fail "the stage did not change while the player walked right"
keys Escape
sleep 1
keys Return
wait_end "YES in the quit dialog"

echo "second start: EXIT"
run_game
wait_title
keys x z
wait_end "EXIT on the title"

echo "PASS: NEW GAME plays the first stage; the quit dialog and EXIT end the game"
exit 0
