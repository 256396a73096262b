#!/bin/sh
# Installs the Debian packages the game needs (argument "play") or the
# game, its tests, benchmarks and fuzz targets need (argument "test").
# Only what is missing is installed; root runs apt-get directly, anyone
# else through sudo.
set -eu

# The start-up questions are SDL message boxes, drawn with the X server's
# core fonts: xfonts-base gives a local server (and Xvfb in the tests) some.
PLAY_PACKAGES="build-essential cmake ninja-build pkg-config python3 libsdl2-dev libpng-dev zlib1g-dev libjpeg-dev libogg-dev libvorbis-dev libfreetype-dev libfontconfig-dev fontconfig fonts-ipafont-gothic xfonts-base"
# The installation tests validate the desktop entry and the AppStream
# metainfo; the Debian package is made with dpkg-dev, which build-essential
# brings. clang-format and clang-tidy read the committed .clang-format and
# .clang-tidy.
TEST_PACKAGES="googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format clang-tidy xvfb xauth xdotool desktop-file-utils appstream"

want="$PLAY_PACKAGES"
if [ "${1:-play}" = "test" ]; then
    want="$want $TEST_PACKAGES"
fi

missing=""
for p in $want; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
$SUDO apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
