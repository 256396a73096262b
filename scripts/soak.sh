#!/bin/sh
# The soak: the headless runner's seeded random player (tolvarn_headless
# --soak) plays PASSES passes in a scratch directory of its own, starting
# new games, walking, shooting, digging, pausing, and visiting the options
# and the key configuration, with one game played until its input record
# wraps (216,000 frames of play). Every 10,000 passes the runner samples its
# resident memory and checks every table of the game; at the end this
# script fails when a table broke, the game ended or got stuck, or the
# memory grew by more than SOAK_GROWTH_KIB (default 2048) from the second
# sample to the last.
# Usage: soak.sh [PASSES [SEED [BUILD_DIR]]]   (defaults: 300000, 1, build)
# Run it at low priority on a shared machine: nice -n 19 sh scripts/soak.sh
set -eu
passes="${1:-300000}"
seed="${2:-1}"
build=$(cd "${3:-build}" && pwd)
growth_limit="${SOAK_GROWTH_KIB:-2048}"
runner="$build/tolvarn_headless"
[ -x "$runner" ] || { echo "soak: no $runner (build first)"; exit 2; }
[ -d "$build/dat" ] || { echo "soak: no data set in $build/dat (build first)"; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvarn_soak.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/userdata"
ln -s "$build/dat" "$work/dat"

echo "soak: $passes passes, seed $seed, $runner"
start=$(date +%s)
status=0
# First start: the runner answers the two questions (windowed, no
# vertical-blank wait) and the soak's output is shown as it comes.
# The runner's own status goes through a file: a pipeline's status is tee's.
(cd "$work" && "$runner" --answer yes,no,no --soak "$seed" --frames "$passes" 2>&1; echo $? >"$work/status") |
    tee "$work/out" || status=1
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || { echo "soak: the runner ended with status $(cat "$work/status" 2>/dev/null)"; status=1; }
grep -q "no fault" "$work/out" || status=1
# A sanitizer build reports a leak at the end and may be told to go on after
# an error: any report fails the soak.
if grep -Eq "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/out"; then
    echo "soak: a sanitizer reported a fault (see above)"
    status=1
fi
seconds=$(($(date +%s) - start))
echo "soak: $seconds s, $((passes / (seconds > 0 ? seconds : 1))) passes a second"

# Memory: the first sample still grows with what the first scenes load;
# from the second sample on it must stay flat.
awk -v limit="$growth_limit" '
    $1 == "rss" { n++; kib[n] = $3 }
    END {
        if (n < 2) { print "soak: memory " (n ? kib[1] " KiB (one sample)" : "not sampled"); exit 0 }
        low = kib[2]; high = kib[2]
        for (i = 2; i <= n; i++) { if (kib[i] < low) low = kib[i]; if (kib[i] > high) high = kib[i] }
        printf "soak: memory %d KiB at the second sample, %d KiB at the last (%d samples, %d..%d KiB)\n", kib[2], kib[n], n, low, high
        if (kib[n] - kib[2] > limit) { printf "soak: memory grew by %d KiB (limit %d)\n", kib[n] - kib[2], limit; exit 1 }
    }' "$work/out" || status=1

if [ "$status" -ne 0 ]; then
    echo "soak: FAILED (seed $seed; repeat with: sh scripts/soak.sh $passes $seed $build)"
else
    echo "soak: passed"
fi
exit "$status"
