# Shared part of the end-to-end scripts (sourced): skips where Xvfb or
# xdotool is missing, starts a private Xvfb server, and gives fail,
# wait_window, answer, answer_first_start, press, keys, wait_title, wait_end and a cleanup
# that ends the game, any process named in $extra_pid, the server, and
# removes the scratch directory $work.
# The sourcing script sets CAPTION and x11 (the x11_window helper) first.

if ! command -v Xvfb >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1; then
    echo "SKIP: Xvfb or xdotool is not installed (scripts/install-deps.sh test installs them)"
    exit 77
fi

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

# A free display number, chosen by the server itself.
exec 3>"$work/display"
# -noreset: by default the server resets when its last client leaves, and a
# game started again at that moment finds no display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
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

# The game polls the keyboard once a frame: each key is held for a while.
press() {
    xdotool keydown "$1"
    sleep 0.25
    xdotool keyup "$1"
    sleep 0.25
}
keys() {
    xdotool windowfocus "$win" 2>/dev/null
    for k in "$@"; do press "$k"; done
}
# Waits for the title screen of the game $game_pid in window $win.
# Keys sent while the game still loads go unheard. The loading screen is
# white around its picture and the window is black before it: a corner of
# another colour is the title's sky.
wait_title() {
    for _ in $(seq 600); do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for the title"
        corner=$("$x11" pixel "$win" 2 2 2>/dev/null)
        if [ -n "$corner" ] && [ "$corner" != "ffffff" ] && [ "$corner" != "000000" ]; then
            sleep 1   # the title's fade from black
            return 0
        fi
        sleep 0.1
    done
    fail "the title never showed"
}

# Waits for the game $game_pid to end; fails unless it ends, with status 0.
# $1 says after what, for the messages.
wait_end() {
    for _ in $(seq 600); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after $1"
    wait "$game_pid"
    status=$?
    game_pid=""
    [ "$status" -eq 0 ] || fail "exit status $status after $1"
}
