#!/bin/sh
# Runs a test executable (with any further arguments) against a private X
# server (Xvfb, 1280 x 1024) so that it can open a real window and receive
# synthetic key presses from xdotool. The server's process id is in
# XVFB_PID for the test.
# Exits 77 (counted as skipped) when Xvfb or xdotool is not installed;
# "sh scripts/install-deps.sh test" installs both.
set -u
exe="$1"
shift
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (sh scripts/install-deps.sh test installs it)"
        exit 77
    fi
done

tmp=$(mktemp -d)
# Xvfb picks a free display number itself and writes it to descriptor 3
# once it accepts connections.
# -noreset: a test that closes its window and opens another must not find
# the server resetting in between.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
cleanup() {
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

i=0
while [ ! -s "$tmp/display" ] && [ $i -lt 100 ]; do
    sleep 0.1
    i=$((i + 1))
done
if [ ! -s "$tmp/display" ]; then
    echo "Xvfb did not start:"
    cat "$tmp/xvfb.log"
    exit 1
fi

# In the sanitizer build the leak checker ignores what the platform's own
# libraries keep until exit.
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp" \
XVFB_PID=$xvfb DISPLAY=":$(head -n 1 "$tmp/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$exe" "$@"
