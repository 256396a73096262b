#!/bin/sh
# Takes the metainfo's screenshots with the headless runner on a data set,
# at 640 x 480: the title screen, and the first stage after NEW GAME with
# the player on the road by the river.
# Usage: screenshots.sh TOLVARN_HEADLESS DATA_DIR OUT_DIR
set -eu
runner="$1"
data=$(cd "$2" && pwd)
mkdir -p "$3"
out=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/userdata"
ln -s "$data" "$work/dat"
cat >"$work/input.txt" <<'INPUT'
# NEW GAME once the menu is up, then a walk to the right and a step down
60-61 Z
150-270 Right
271-285 Down
INPUT
cd "$work"
"$runner" --answer yes,no,no --frames 340 --input input.txt --png 55=title.png --png 340=stage.png >/dev/null
mv title.png stage.png "$out/"
