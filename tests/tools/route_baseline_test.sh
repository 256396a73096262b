#!/bin/sh
# The pinned route: tolvarn_headless plays tests/baselines/new_game_route.txt
# from a first start and must print exactly new_game_route.out (frame
# checksums of the title, the walk, the volley and the hole, and the state
# digest at the end), drawn on the game's own number of drawing threads, on
# one and on eight. Any change in behaviour shows here; when one is
# meant, write the new baseline with TOLVARN_WRITE_BASELINES=DIR set (DIR
# the baselines directory) and say why in the same commit.
# Usage: route_baseline_test.sh TOLVARN_HEADLESS DATA_DIR BASELINES_DIR
. "$(dirname "$0")/route_common.sh"

# The route from a first start, its frames drawn on THREADS threads at once
# (empty: the game's own number), printed into out-THREADS.txt.
play() {
    (cd "$work/run" && rm -f tolvarn.sav && "$runner" --answer yes,no,no --frames 500 \
        --input "$baselines/new_game_route.txt" --checksum 55,300,375,470,500 --hash ${1:+--bands "$1"} \
        >"$work/out-$1.txt" 2>"$work/err.txt") || {
        echo "FAIL: the runner (threads: ${1:-the game's}) exited with $?: $(cat "$work/err.txt")"
        exit 1
    }
}

play ""
pin_output "$work/out-.txt" new_game_route.out "the pinned route"
# Each thread draws only the rows of the bands it takes: one thread, or as
# many as the runner allows, gives the same frames and state.
for threads in 1 8; do
    play "$threads"
    pin_output "$work/out-$threads.txt" new_game_route.out "the pinned route drawn on $threads threads"
done
