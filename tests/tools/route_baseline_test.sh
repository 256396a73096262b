#!/bin/sh
# The pinned route: tolvarn_headless plays tests/baselines/new_game_route.txt
# from a first start and must print exactly new_game_route.out (frame
# checksums of the title, the walk, the volley and the hole, and the state
# digest at the end). Any change in behaviour shows here; when one is
# meant, write the new baseline with TOLVARN_WRITE_BASELINES=DIR set (DIR
# the baselines directory) and say why in the same commit.
# Usage: route_baseline_test.sh TOLVARN_HEADLESS DATA_DIR BASELINES_DIR
. "$(dirname "$0")/route_common.sh"

(cd "$work/run" && "$runner" --answer yes,no,no --frames 500 --input "$baselines/new_game_route.txt" \
    --checksum 55,300,375,470,500 --hash >"$work/out.txt" 2>"$work/err.txt") || {
    echo "FAIL: the runner exited with $?: $(cat "$work/err.txt")"
    exit 1
}
pin_output "$work/out.txt" new_game_route.out "the pinned route"
