#!/bin/sh
# Runs fuzz targets of a fuzz build, each from its seeds in the tree
# (fuzz/corpus/NAME) and its working corpus in the build (corpus/fuzz_NAME),
# prints the executions and speed of every target, and fails when a target
# finds a fault (the input that caused it is left in the build directory).
#
# Usage:
#   fuzz.sh BUILD_DIR [LIMIT] [TARGET[=LIMIT]...]
#       LIMIT is seconds ("600" or "600s") or executions ("1000000x"); the
#       first one is the default for every target (20 s). Without targets
#       every fuzz_* of the build runs; a target is named with or without
#       its fuzz_ prefix. Example, a campaign that anyone can repeat:
#           sh scripts/fuzz.sh build-fuzz 3600 archive=1000000x image sound=7200
#   fuzz.sh --merge BUILD_DIR [TARGET...]
#       Minimises what the build's runs found into the tree: the hand-made
#       seeds (files and links with names of their own) stay as they are;
#       the found inputs (named by their SHA-1) are replaced by the fewest
#       of the tree's and the build's that reach every feature the seeds do
#       not. Commit fuzz/corpus afterwards.
#
# A fuzz build: CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja
#   -DTOLVARN_FUZZ=ON -DTOLVARN_TESTS=OFF -DTOLVARN_BENCH=OFF
#   && cmake --build build-fuzz --target fuzz_all
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

merge=0
if [ "${1:-}" = "--merge" ]; then
    merge=1
    shift
fi
[ $# -ge 1 ] || { sed -n '2,24p' "$0" >&2; exit 2; }
# Paths are made absolute: a target may change its working directory.
build=$(cd "$1" && pwd)
shift
default=20
case "${1:-}" in
[0-9]*) default="$1"; shift ;;
esac

# The targets asked for, as "NAME LIMIT" lines.
plan=""
if [ $# -eq 0 ]; then
    for target in "$build"/fuzz_*; do
        [ -x "$target" ] && [ -f "$target" ] && plan="$plan$(basename "$target") $default
"
    done
else
    for arg in "$@"; do
        name="${arg%%=*}"
        limit="$default"
        [ "$name" != "$arg" ] && limit="${arg#*=}"
        name="fuzz_${name#fuzz_}"
        [ -x "$build/$name" ] || { echo "no fuzz target $name in $build" >&2; exit 2; }
        plan="$plan$name $limit
"
    done
fi
[ -n "$plan" ] || { echo "no fuzz targets in $build" >&2; exit 2; }

# Hand-made seeds have names of their own; found inputs are named by their
# SHA-1, as libFuzzer writes them.
is_found() {
    echo "$1" | grep -Eq '^[0-9a-f]{40}$'
}

if [ "$merge" -eq 1 ]; then
    for name in $(echo "$plan" | cut -d' ' -f1); do
        seeds="$root/fuzz/corpus/${name#fuzz_}"
        mkdir -p "$seeds" "$build/corpus/$name"
        base=$(mktemp -d)
        found=$(mktemp -d)
        for f in "$seeds"/*; do
            [ -e "$f" ] || continue
            if is_found "$(basename "$f")"; then cp "$f" "$found/"; else cp -P "$f" "$base/"; fi
        done
        kept=$(ls "$base" | wc -l)
        "$build/$name" -merge=1 -rss_limit_mb=4096 "$base" "$found" "$build/corpus/$name" \
            >"$build/$name.merge.log" 2>&1 || { tail -20 "$build/$name.merge.log"; exit 1; }
        for f in "$seeds"/*; do
            [ -e "$f" ] && is_found "$(basename "$f")" && rm "$f"
        done
        added=0
        for f in "$base"/*; do
            if is_found "$(basename "$f")"; then
                cp "$f" "$seeds/"
                added=$((added + 1))
            fi
        done
        echo "$name: $kept seeds kept, $added found inputs after minimising"
        rm -rf "$base" "$found"
    done
    exit 0
fi

summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
count=0
failed=0
for line in $(echo "$plan" | tr ' ' '='); do
    name="${line%%=*}"
    limit="${line#*=}"
    case "$limit" in
    *x) runs="${limit%x}"; seconds=0 ;;
    *s) runs=-1; seconds="${limit%s}" ;;
    *) runs=-1; seconds="$limit" ;;
    esac
    target="$build/$name"
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    seeds="$root/fuzz/corpus/${name#fuzz_}"
    [ -d "$seeds" ] || seeds=""
    log="$build/$name.log"
    echo "-- $name ($limit)"
    start=$(date +%s)
    # The readers may allocate up to 256 MiB for one legal picture, and the
    # address sanitizer's shadow and quarantine come on top: allow 4 GiB.
    # shellcheck disable=SC2086
    if ASAN_OPTIONS="${ASAN_OPTIONS:-}:quarantine_size_mb=64" \
        "$target" -max_total_time="$seconds" -runs="$runs" -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/" "$corpus" $seeds >"$log" 2>&1; then
        result=passed
    else
        tail -40 "$log"
        echo "FAILED: $name"
        result=FAILED
        failed=$((failed + 1))
    fi
    elapsed=$(($(date +%s) - start))
    runs_done=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    entries=$(ls "$corpus" | wc -l)
    printf '%-20s %10s %8s s %12s %9s/s %7s %s\n' "$name" "$limit" "$elapsed" "${runs_done:-?}" \
        "${speed:-?}" "$entries" "$result" >>"$summary"
    count=$((count + 1))
done
echo
printf '%-20s %10s %10s %12s %11s %7s %s\n' target limit time executions speed corpus result
cat "$summary"
echo "fuzz: $((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
