#!/bin/sh
# End to end: the installed game started as the desktop entry starts it,
# under Xvfb with a scratch home. cmake --install puts it into a scratch
# prefix. First start: the launcher makes ~/.local/share/tolvarn, the three
# questions are answered, the title shows (drawn from the packed data set)
# and closing the window ends the game; the configuration and today's
# backup are in the player's directory. Second start: leaving the options
# after changing FRAME CONTROL restarts the game, and the new process is the
# installed program in the player's directory. Nothing is written under the
# prefix.
# Usage: install_window_test.sh BUILD_DIR X11_WINDOW APP_ID
set -u
build="$1"
x11="$2"
app_id="$3"
CAPTION="トルヴァーン"

. "$(dirname "$0")/e2e_common.sh"

prefix="$work/prefix"
cmake --install "$build" --component game --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"
touch "$work/installed"
HOME="$work/home"
export HOME
unset XDG_DATA_HOME
mkdir -p "$HOME"
game_dir="$HOME/.local/share/tolvarn"

# The command of the desktop entry, found on PATH as a desktop finds it.
command=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$app_id.desktop")
[ -n "$command" ] || fail "the desktop entry has no Exec line"
PATH="$prefix/bin:$PATH"
export PATH

run_game() {
    $command >"$work/game.log" 2>&1 &
    game_pid=$!
}

echo "first start: the questions, the title, closing the window"
run_game
answer_first_start
wait_title
"$x11" close "$win"
wait_end "closing the window"
[ "$(wc -c <"$game_dir/tolvarn.sav")" -eq 4096 ] || fail "no 4096-byte configuration in $game_dir"
ls "$game_dir/userdata"/config_backup*.sav >/dev/null 2>&1 || fail "no backup in $game_dir/userdata"
[ "$(readlink -f "$game_dir/dat")" = "$(readlink -f "$prefix/share/tolvarn/dat")" ] ||
    fail "$game_dir/dat does not link to the installed data set"

echo "second start: FRAME CONTROL in the options restarts the game"
run_game
win=$(wait_window) || fail "the game window did not open on the second start"
open_options
options_cursor_down 0 4
press_until Left "FRAME CONTROL to VSYNC" "$options_show_vsync"
options_cursor_down 4 10
press_until x "the game to end for a restart" "ended:$game_pid"
wait_end "leaving the options for a restart"
new=$(wait_window) || fail "no window of the restarted game"
extra_pid=$(xdotool getwindowpid "$new" 2>/dev/null)
[ -n "$extra_pid" ] || fail "the restarted game's process is unknown"
[ "$(readlink -f "/proc/$extra_pid/exe")" = "$(readlink -f "$prefix/libexec/tolvarn/tolvarn")" ] ||
    fail "the restart started $(readlink -f "/proc/$extra_pid/exe"), not the installed program"
[ "$(readlink -f "/proc/$extra_pid/cwd")" = "$(readlink -f "$game_dir")" ] ||
    fail "the restarted game runs in $(readlink -f "/proc/$extra_pid/cwd"), not $game_dir"
"$x11" close "$new"
"$x11" wait 0 "$limit" "ended:$extra_pid" || fail "the restarted game did not close"
extra_pid=""

written=$(find "$prefix" -newer "$work/installed" | head -3)
[ -z "$written" ] || fail "the game wrote under the prefix: $written"

echo "PASS: the installed game starts from its desktop entry in the player's directory and restarts there"
exit 0
