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

if ! command -v Xvfb >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1; then
    echo "SKIP: Xvfb or xdotool is not installed (scripts/install-deps.sh test installs them)"
    exit 77
fi

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A free display number, chosen by the server itself.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
exec 3>&-
DISPLAY=":$(cat "$work/display")"
export DISPLAY
# SDL and the X libraries keep caches for the life of the process that the
# leak checker would report; the unit tests check our own code for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export SDL_AUDIODRIVER=dummy

fail() {
    echo "FAIL: $*"
    [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log"
    exit 1
}

# Waits for a window with the caption; prints its id.
# Generous limits: under a sanitizer build on a busy machine a window can
# take many seconds to appear.
wait_window() {
    for _ in $(seq 600); do
        id=$("$x11" find "$CAPTION" 2>/dev/null | head -1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Answers the message box on screen with a key, then waits for it to go.
answer() {
    id=$(wait_window) || fail "no message box for answer $1"
    "$x11" run-until-gone "$id" "xdotool windowfocus $id; sleep 0.2; xdotool key $1" ||
        fail "message box $id did not close on $1"
}

run_game() {
    cd "$work/run" && "$game" >"$work/game.log" 2>&1 &
    game_pid=$!
}

wait_exit() {
    for _ in $(seq 600); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            wait "$game_pid"
            status=$?
            game_pid=""
            return "$status"
        fi
        sleep 0.1
    done
    fail "the game did not end after its window was closed"
}

mkdir -p "$work/run/userdata"
[ -n "$data" ] && [ -d "$data" ] && ln -s "$data" "$work/run/dat"

echo "first start"
run_game
answer Return   # create the configuration
answer Escape   # no full screen
answer Escape   # no vertical-blank wait
win=$(wait_window) || fail "the game window did not open"
size=$("$x11" size "$win")
[ "$size" = "640x480" ] || fail "window is $size, not 640x480"
"$x11" close "$win"
wait_exit
status=$?
[ "$status" -eq 0 ] || fail "exit status $status after closing the window"
[ "$(wc -c <"$work/run/tolvarn.sav")" -eq 4096 ] || fail "no 4096-byte configuration file"
ls "$work/run/userdata"/config_backup*.sav >/dev/null 2>&1 || fail "no backup in userdata"

echo "second start: Escape, then Return in the quit dialog"
run_game
win=$(wait_window) || fail "the game window did not open on the second start"
sleep 1
xdotool windowfocus "$win"
sleep 0.2
# The game polls the keyboard once a frame: hold each key for a while, as
# a player does.
press() {
    xdotool keydown "$1"
    sleep 0.3
    xdotool keyup "$1"
    sleep 0.5
}
# The keys go unheard while the game is still loading, so the pair is
# pressed again until the game has gone (Escape does nothing while the
# dialog is open).
for _ in $(seq 30); do
    kill -0 "$game_pid" 2>/dev/null || break
    xdotool windowfocus "$win" 2>/dev/null
    press Escape
    press Return
    sleep 1
done
wait_exit || fail "exit status $? after quitting through the dialog"

echo "PASS: game window opens, answers its questions and closes cleanly"
exit 0
