#!/bin/sh
# The headless runner: the same input gives the same title-screen frames and
# the same state hash twice; bad options and input files are refused with a
# message.
# Usage: headless_runner_test.sh TOLVARN_HEADLESS DATA_DIR
set -u
runner="$1"
data="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

cat >"$work/input.txt" <<'INPUT'
# move the title's cursor about while the logo lands
35-35 Down
45-50 Down Right   # two keys at once
60-60 Up
70-70 Pad1
INPUT

run() {
    dir="$work/$1"
    mkdir -p "$dir/userdata"
    [ -d "$data" ] && ln -s "$data" "$dir/dat"
    (cd "$dir" && "$runner" --frames 90 --input "$work/input.txt" --answer yes,no,no \
        --png 40=a.png --png 90=b.png --sys 127 --hash >out.txt 2>err.txt) ||
        fail "run $1 exited with $?: $(cat "$dir/err.txt")"
}

run one
run two
for f in a.png b.png out.txt; do
    [ -s "$work/one/$f" ] || fail "run one wrote no $f"
    cmp -s "$work/one/$f" "$work/two/$f" || fail "$f differs between two runs of the same input"
done
# A whole title screen (picture, logo, words) is far from one flat colour;
# a black or empty frame packs into a few kilobytes.
size=$(wc -c <"$work/one/b.png")
[ "$size" -gt 15000 ] || fail "the title frame at pass 90 is nearly empty ($size bytes)"
grep -q '^state-hash [0-9a-f]\{16\}$' "$work/one/out.txt" || fail "no state hash printed"
grep -q '^sys 127=' "$work/one/out.txt" || fail "no system property printed"
cmp -s "$work/one/tolvarn.sav" "$work/two/tolvarn.sav" || fail "configuration files differ"

printf '1-3 Z\n' >"$work/some.txt"
for bad in "--frames 0" "--png 5" "--answer maybe" "--checksum 5,x" "--bands 0" "--bands 9" "--bogus" \
    "--input $work/missing.txt" "--soak x" "--soak 1 --input $work/some.txt"; do
    # shellcheck disable=SC2086
    (cd "$work" && "$runner" $bad >/dev/null 2>"$work/bad.txt")
    status=$?
    [ "$status" -eq 2 ] || fail "'$bad' gave status $status, not 2"
    [ -s "$work/bad.txt" ] || fail "'$bad' said nothing on standard error"
done
printf '5-3 Z\n' >"$work/backwards.txt"
printf '1-3 Banana\n' >"$work/unknown.txt"
for f in backwards unknown; do
    (cd "$work" && "$runner" --input "$work/$f.txt" >/dev/null 2>"$work/bad.txt")
    [ $? -eq 2 ] || fail "$f input accepted"
    grep -q "line 1" "$work/bad.txt" || fail "$f input: message does not name the line"
done
# The title's options, FRAME RATE changed: back to the title, the file
# written; FRAME CONTROL changed: a restart, which the runner only reports.
options_run() {
    dir="$work/$1"
    mkdir -p "$dir/userdata"
    [ -d "$data" ] && ln -s "$data" "$dir/dat"
    printf '%s\n' "$2" >"$work/$1.txt"
    (cd "$dir" && "$runner" --frames 200 --answer yes,no,no --input "$work/$1.txt" \
        --config 18,19 >out.txt 2>err.txt) || fail "$1 run exited with $?: $(cat "$dir/err.txt")"
}
options_run rate "5-6 Down
10-11 Z
50-51 Down
54-55 Down
58-59 Down
62-63 Down
66-67 Down
70-71 Right
74-75 Up
78-79 Up
82-83 Up
86-87 Up
90-91 Up
94-95 Z"
grep -q '^config 18=1$' "$work/rate/out.txt" || fail "FRAME RATE not changed: $(cat "$work/rate/out.txt")"
grep -q 'restart requested' "$work/rate/out.txt" && fail "FRAME RATE alone restarted the game"
(cd "$work/rate" && "$runner" --frames 1 --config 18 >again.txt 2>&1) || fail "second rate run failed"
grep -q '^config 18=1$' "$work/rate/again.txt" || fail "FRAME RATE not saved"
options_run control "5-6 Down
10-11 Z
50-51 Down
54-55 Down
58-59 Down
62-63 Down
66-67 Left
70-71 Up
74-75 Up
78-79 Up
82-83 Up
86-87 Z"
grep -q '^restart requested$' "$work/control/out.txt" || fail "FRAME CONTROL did not restart: $(cat "$work/control/out.txt")"
grep -q '^config 19=0$' "$work/control/out.txt" || fail "FRAME CONTROL not changed"

# The title's EXIT: cancel puts the cursor on it, confirm leaves the program
# with status 0 well before the passes asked for.
options_run leave "5-6 X
10-11 Z"
grep -q '^ended at pass [0-9]*$' "$work/leave/out.txt" || fail "EXIT did not end the game: $(cat "$work/leave/out.txt")"
grep -q 'restart requested' "$work/leave/out.txt" && fail "EXIT restarted the game"

echo "PASS: headless runner is reproducible, refuses bad options and reports restarts"
