# Shared part of the end-to-end scripts (sourced): skips where Xvfb or
# xdotool is missing, starts a private Xvfb server, and gives the helpers
# below with a cleanup that ends the game, any process named in
# $extra_pid, the server, and removes the scratch directory $work.
#
# How to use it (a real-window test of its own sets CAPTION and x11, the
# x11_window helper built beside the tests, then sources this file):
#
#   cd "$work/run" && "$game" >"$work/game.log" 2>&1 &
#   game_pid=$!
#   win=$(wait_window) || fail "the game window did not open"
#   wait_title                                   # the title takes keys
#   press_until x "the cursor to EXIT" "$on_exit"
#   press_until z "the game to end on EXIT" "ended:$game_pid"
#   wait_end "EXIT on the title"                 # and its status is 0
#
# Never sleep before a key: wait_for waits for what the game shows or
# writes, and press_until holds a key until its effect shows, pressing it
# again while it does not (see x11_window.cpp for every condition: pixels,
# files written, windows gone, processes ended). Each wait may take up to
# $limit seconds (300; E2E_LIMIT overrides it) and ends as soon as its
# conditions hold, so the limit costs nothing on a quiet machine.

if ! command -v Xvfb >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1; then
    echo "SKIP: Xvfb or xdotool is not installed (scripts/install-deps.sh test installs them)"
    exit 77
fi

limit="${E2E_LIMIT:-300}"
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
extra_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$extra_pid" ] && kill "$extra_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A free display number, chosen by the server itself, written once it
# takes connections.
exec 3>"$work/display"
# -noreset: by default the server resets when its last client leaves, and a
# game started again at that moment finds no display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq "$((limit * 10))"); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "FAIL: Xvfb did not start"
    cat "$work/xvfb.log"
    exit 1
fi
DISPLAY=":$(cat "$work/display")"
export DISPLAY
# SDL and the X libraries keep caches for the life of the process that the
# leak checker would report; the unit tests check our own code for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export SDL_AUDIODRIVER=dummy

# What the game shows in its 640 x 480 window, as conditions for wait_for
# and press_until. The title's highlight bar (blue, over the panel's dark
# left edge) lies on NEW GAME, OPTIONS or EXIT:
on_new_game="90,80~3336b3"
on_options="90,116~3336b3"
on_exit="90,152~3134af"
# The quit dialog: its white title strip and its blue body over the
# darkened frame (the loading screen is white where the strip is). Two
# conditions: use it unquoted.
quit_dialog="396,222=ffffff 300,250~01018a"

fail() {
    echo "FAIL: $*"
    [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log"
    exit 1
}

# Prints the id of the window titled $CAPTION once one is mapped and drawn
# (SDL may replace the window it maps first by another as it sets up its
# renderer; the game's pictures and the message boxes are never black in
# the corner).
wait_window() {
    "$x11" wait-window "$CAPTION" "$limit" 2,2!=000000
}

# While a game runs ($game_pid), a wait for anything else fails as soon as
# it ends.
while_running() {
    [ -n "$game_pid" ] && echo "--alive $game_pid"
}

# wait_for WHAT CONDITION...: waits until the conditions hold in window
# $win; fails saying WHAT did not happen.
wait_for() {
    what="$1"
    shift
    # shellcheck disable=SC2046
    "$x11" wait "${win:-0}" "$limit" $(while_running) "$@" || fail "$what"
}

# Answers the message box on screen with a key, then waits for it to go.
answer() {
    id=$(wait_window) || fail "no message box for answer $1"
    "$x11" run-until-gone "$id" "xdotool windowfocus $id; sleep 0.2; xdotool key $1" "$limit" ||
        fail "message box $id did not close on $1"
}

# Answers the three questions of a first start with the keyboard (Yes to
# creating the configuration, No to full screen, No to the vertical-blank
# wait) and waits for the game window, 640x480; sets $win.
answer_first_start() {
    answer Return
    answer Escape
    answer Escape
    win=$(wait_window) || fail "the game window did not open"
    size=$("$x11" size "$win")
    [ "$size" = "640x480" ] || fail "window is $size, not 640x480"
}

# press_until KEY WHAT CONDITION...: holds KEY in window $win until the
# conditions hold, pressing it again while they do not; fails saying WHAT
# did not happen.
press_until() {
    key="$1"
    what="$2"
    shift 2
    # shellcheck disable=SC2046
    "$x11" press "$win" "$key" "$limit" $(while_running) "$@" || fail "pressing $key: $what did not happen"
}

# Waits for the title screen of the game in window $win to take keys: its
# bar lies on NEW GAME once the opening is over.
wait_title() {
    wait_for "the title never showed" "$on_new_game"
}

# The options' cursor bar on entry N (0 EXIT, 1 SCREEN MODE, ... 10
# KEYASSIGN), at the right end of its row.
options_entry() {
    echo "466,$((75 + 16 * $1))~9b764d"
}
# The first stroke of the value's word: "30FPS" on FRAME RATE, "VSYNC" on
# FRAME CONTROL (dark there while the old value shows).
options_show_30fps="339,152~ffcf7f"
options_show_vsync="352,136~ffcf7f"

# From the title to the options screen, with the cursor on EXIT there.
open_options() {
    wait_title
    press_until x "the title's cursor to EXIT" "$on_exit"
    press_until Up "the title's cursor to OPTIONS" "$on_options"
    press_until z "the title to take OPTIONS" "90,116!~3336b3"
    wait_for "the options never showed" "$(options_entry 0)"
}

# Moves the options' cursor down from entry $1 to entry $2, one press and
# its effect at a time.
options_cursor_down() {
    n="$1"
    while [ "$n" -lt "$2" ]; do
        n=$((n + 1))
        press_until Down "the options' cursor to entry $n" "$(options_entry "$n")"
    done
}

# Waits for the game $game_pid to end; fails unless it ends, with status 0.
# $1 says after what, for the messages.
wait_end() {
    "$x11" wait 0 "$limit" "ended:$game_pid" || fail "the game did not end after $1"
    wait "$game_pid"
    status=$?
    game_pid=""
    [ "$status" -eq 0 ] || fail "exit status $status after $1"
}
