#!/bin/sh
# The layer include check: the game's sources pass it; a lower layer that
# includes a higher layer's header, or a layer that includes its sibling's,
# fails it with the file named; includes downward and of data/ pass.
# Usage: layer_includes_test.sh CMAKE SRC_DIR RULES
set -u
cmake="$1"
src="$2"
rules="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

check() {
    "$cmake" -DROOT="$1" -DRULES="$rules" -P "$src/check_includes.cmake" >"$work/out.txt" 2>&1
}

check "$src" || fail "the game's sources break the layers: $(cat "$work/out.txt")"

tree="$work/tree"
mkdir -p "$tree/world" "$tree/render" "$tree/ui" "$tree/director"
printf '#include "world/object_table.h"\n#include "data/sheet_tables.h"\n#include <cstdio>\n' >"$tree/render/fine.cpp"
printf '#include "render/draw_queue.h"\n' >"$tree/ui/fine.h"
check "$tree" || fail "downward includes refused: $(cat "$work/out.txt")"

printf '#pragma once\n  #  include "render/hud.h"\n' >"$tree/world/upward.h"
check "$tree" && fail "a world header including a render header passed"
grep -q 'world/upward.h' "$work/out.txt" || fail "the upward include is not named: $(cat "$work/out.txt")"
rm "$tree/world/upward.h"

printf '#include "director/stage_flow.h"\n' >"$tree/ui/sibling.cpp"
check "$tree" && fail "ui including the director passed"
grep -q 'ui/sibling.cpp' "$work/out.txt" || fail "the sideways include is not named: $(cat "$work/out.txt")"
exit 0
