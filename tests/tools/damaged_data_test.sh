#!/bin/sh
# Damaged data, as a new user meets it: the game run by the headless runner
# on a copy of the data set with a truncated sprite sheet, a missing one, a
# truncated music track, a text file and a stage file of random bytes and
# an empty effect file names each of them once on standard error, with
# what is wrong, and nothing else; it still runs its title and a new game
# to the end of the passes asked for.
# Usage: damaged_data_test.sh TOLVARN_HEADLESS DATA_DIR
set -u
runner="$1"
data=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# N bytes that look random, the same every run.
noise() {
    LC_ALL=C awk -v n="$1" 'BEGIN { s = 12345; for (i = 0; i < n; i++) {
        s = (s * 1103515245 + 12345) % 2147483648; printf "%c", int(s / 65536) % 256 } }'
}
# The first N bytes of a file of the data set, in place of the link to it.
cut_to() {
    rm "$work/run/dat/$1"
    head -c "$2" "$data/$1" >"$work/run/dat/$1"
}

mkdir -p "$work/run/userdata"
cp -rs "$data" "$work/run/dat"
cut_to tolv2/tolv201.png $(($(wc -c <"$data/tolv2/tolv201.png") / 2))
rm "$work/run/dat/tolv2/tolv203.png"
cut_to tolvbgm03.ogg $(($(wc -c <"$data/tolvbgm03.ogg") * 2 / 3))
rm "$work/run/dat/tolv1.dat" "$work/run/dat/tolv4/tolv400.dat" "$work/run/dat/tolv3/se05.wav"
noise 4000 >"$work/run/dat/tolv1.dat"
noise 9000 >"$work/run/dat/tolv4/tolv400.dat"
: >"$work/run/dat/tolv3/se05.wav"

# The title, then NEW GAME: stage 00 is loaded.
printf '100-101 Z\n' >"$work/input.txt"
(cd "$work/run" && "$runner" --answer yes,no,no --frames 400 --input "$work/input.txt" --sys 127 \
    >"$work/out.txt" 2>"$work/err.txt") || fail "the runner exited with $?: $(cat "$work/err.txt")"
grep -q 'ended at pass' "$work/out.txt" && fail "the game ended early: $(cat "$work/out.txt")"

sort "$work/err.txt" >"$work/said.txt"
cat >"$work/expected.txt" <<'LINES'
tolvarn: dat/tolv1.dat: bad text file (0 of its 96 texts end as they must)
tolvarn: dat/tolv2/tolv201.png: truncated
tolvarn: dat/tolv2/tolv203.png: not found
tolvarn: dat/tolv3/se05.wav: empty
tolvarn: dat/tolv4/tolv400.dat: rejected stage file (its maps do not end where they must)
tolvarn: dat/tolvbgm03.ogg: truncated
LINES
diff -u "$work/expected.txt" "$work/said.txt" || fail "standard error did not name each damaged file once"

echo "PASS: each damaged data file named once, and the game ran on"
