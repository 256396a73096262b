#!/bin/sh
# Runs every fuzz target in a fuzz build for the given number of seconds
# each, starting from its seed corpus; fails when a target finds a crash.
# Usage: fuzz.sh BUILD_DIR SECONDS
set -eu
# Paths are made absolute: a target may change its working directory.
build=$(cd "$1" && pwd)
seconds="${2:-20}"
count=0
failed=0
for target in "$build"/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    seeds="$PWD/fuzz/corpus/${name#fuzz_}"
    [ -d "$seeds" ] || seeds=""
    log="$build/$name.log"
    echo "-- $name ($seconds s)"
    # shellcheck disable=SC2086
    # The readers may allocate up to 256 MiB for one legal picture, and the
    # address sanitizer's shadow and quarantine come on top: allow 4 GiB.
    if ASAN_OPTIONS="${ASAN_OPTIONS:-}:quarantine_size_mb=64" \
        "$target" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/" "$corpus" $seeds >"$log" 2>&1; then
        grep -E 'stat::number_of_executed_units' "$log" || true
    else
        tail -40 "$log"
        echo "FAILED: $name"
        failed=$((failed + 1))
    fi
    count=$((count + 1))
done
echo "fuzz: $((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
