#!/bin/sh
# Installs what is missing, builds the game and its data into build/, and
# starts the game there (its working directory holds dat/ and userdata/).
# build/ has the configuration the test command uses, so that neither
# command rebuilds what the other built.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh play
if [ -f build/CMakeCache.txt ]; then
    # Tests and benchmarks stay as the build directory has them.
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
else
    # A new build directory leaves out the tests and benchmarks, whose
    # libraries only the test command installs.
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVARN_TESTS=OFF -DTOLVARN_BENCH=OFF
fi
cmake --build build --target tolvarn tolvarn_data
cd build
exec ./tolvarn
