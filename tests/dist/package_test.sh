#!/bin/sh
# The Debian package: cpack -G DEB builds it from the build directory into a
# scratch directory; dpkg-deb --info shows it declaring the libraries the
# program links (found by dpkg-shlibdeps) and the fonts it reads, and it
# holds the installed layout under /usr. Skipped where the Debian tools are
# missing (dpkg-dev, which build-essential brings).
# Usage: package_test.sh BUILD_DIR APP_ID
set -u
build="$1"
app_id="$2"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
set -- "$work"/out/tolvarn_*_"$(dpkg --print-architecture)".deb
[ -f "$1" ] || fail "no package tolvarn_VERSION_ARCH.deb: $(ls "$work/out")"
deb="$1"

dpkg-deb --info "$deb" >"$work/info" || fail "dpkg-deb cannot read the package"
grep -q '^ Package: tolvarn$' "$work/info" || fail "the package is not named tolvarn"
grep -q '^ Section: games$' "$work/info" || fail "the package is not in section games"
depends=$(sed -n 's/^ Depends: //p' "$work/info")
for dep in libc6 libstdc++6 libsdl2-2.0-0 libpng16-16 libjpeg62-turbo libvorbisfile3 libfreetype6 \
    libfontconfig1 fonts-ipafont-gothic xfonts-base; do
    printf '%s\n' "$depends" | tr ',' '\n' | grep -q "^ *$dep\( \|$\)" ||
        fail "the package does not depend on $dep: Depends: $depends"
done

dpkg-deb --contents "$deb" | awk '{print $6}' >"$work/contents"
for path in bin/tolvarn libexec/tolvarn/tolvarn share/tolvarn/dat/tolv2.dat \
    "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
    "share/icons/hicolor/256x256/apps/$app_id.png"; do
    grep -qx "\./usr/$path" "$work/contents" || fail "the package lacks /usr/$path"
done

echo "PASS: the Debian package declares its dependencies and holds the installed game"
exit 0
