#!/bin/sh
# Installs what is missing, builds the game and its data into build/, and
# starts the game there (its working directory holds dat/ and userdata/).
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh play
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVARN_TESTS=OFF -DTOLVARN_BENCH=OFF
cmake --build build --target tolvarn tolvarn_data
cd build
exec ./tolvarn
