#!/bin/sh
# Installs what is missing, then builds and runs every test: the normal
# build, the address + undefined-behaviour sanitizer build, a short run of
# every fuzz target, and the pinned routes again in that clang build.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh test

jobs=$(nproc 2>/dev/null || echo 2)

echo "== build and test (RelWithDebInfo)"
# The same build directory and configuration as the play command's, with
# the tests and benchmarks.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVARN_TESTS=ON -DTOLVARN_BENCH=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build and test (address + undefined sanitizers)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVARN_SANITIZE=ON -DTOLVARN_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzz targets (short runs)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOLVARN_FUZZ=ON -DTOLVARN_TESTS=OFF -DTOLVARN_BENCH=OFF
cmake --build build-fuzz -j "$jobs" --target fuzz_all
sh scripts/fuzz.sh build-fuzz 20

echo "== the pinned routes in the clang build"
# The normal (gcc) and sanitizer builds played the pinned routes above; the
# fuzz build is clang's, so its runner must print the same frame checksums
# and state digests, on one band and several.
cmake --build build-fuzz -j "$jobs" --target tolvarn_headless tolvarn_data
for route in route_baseline stage00_route; do
    sh "tests/tools/${route}_test.sh" "$PWD/build-fuzz/tolvarn_headless" "$PWD/build-fuzz/dat" "$PWD/tests/baselines"
    echo "$route: the same in the clang build"
done
