#!/bin/sh
# Stage 00 played through: tolvarn_headless plays tests/baselines/
# stage00_route.txt from a first start, from the title through all twelve
# maps and the boss core to the tally, the ending and the title again. The
# run must reach the tally, the tally must pay its bonuses (time left,
# lives, score items), the ending must follow and the game must return to
# the title; then its whole output (a trace line every 10 passes, frame
# checksums, the state digest) must be exactly stage00_route.out. Any
# change of play shows here; when one is meant, repair the route if it no
# longer finishes, write the new output with TOLVARN_WRITE_BASELINES=DIR
# set (DIR the baselines directory) and say why in the same commit.
# Usage: stage00_route_test.sh TOLVARN_HEADLESS DATA_DIR BASELINES_DIR
. "$(dirname "$0")/route_common.sh"

(cd "$work/run" && "$runner" --answer yes,no,no --frames 7100 --input "$baselines/stage00_route.txt" \
    --trace 10 --checksum 1000,3300,5500,6000,6400,7100 --hash >"$work/out.txt" 2>"$work/err.txt") || {
    echo "FAIL: the runner exited with $?: $(cat "$work/err.txt")"
    exit 1
}

# The story of the run, read from its trace lines: the first line of the
# tally, the first of the ending, and the title after it.
awk '
function field(name,   i) { for (i = 3; i <= NF; ++i) if (index($i, name "=") == 1) return substr($i, length(name) + 2); return "" }
$1 != "trace" { next }
$3 == "no" { if (ending) title = 1; next }
field("phase") == 10 && !tally { tally = 1; score0 = field("score"); time0 = field("time"); next }
field("phase") == 9 && tally && !ending {
    ending = 1; score1 = field("score"); lives = field("lives"); items = field("items"); next
}
END {
    if (!tally) { print "FAIL: the route never reaches the tally"; exit 1 }
    if (!ending) { print "FAIL: the tally never leads to the ending"; exit 1 }
    if (!title) { print "FAIL: the ending never returns to the title"; exit 1 }
    # Time left / 60 x 300, lives x 500, score items x 10; shots were fired,
    # so the bonus for a stage cleared by blasts alone is withheld.
    bonus = int(time0 / 60) * 300 + lives * 500 + items * 10
    if (score1 - score0 != bonus) {
        printf "FAIL: the tally paid %d, not %d (time %d, lives %d, items %d)\n", score1 - score0, bonus, time0, lives, items
        exit 1
    }
    if (int(time0 / 60) * 300 <= 0) { print "FAIL: the route finishes with no time to spare"; exit 1 }
}' "$work/out.txt" || exit 1

pin_output "$work/out.txt" stage00_route.out "stage 00's route"
