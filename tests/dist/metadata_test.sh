#!/bin/sh
# The desktop entry and the AppStream metainfo pass their validators (the
# metainfo without network: its screenshots are published with the game's
# web home), and every screenshot the metainfo names was taken by the build
# at the size it states. Skipped where the validators are missing
# (scripts/install-deps.sh test installs them).
# Usage: metadata_test.sh DIST_DIR APP_ID
set -u
dist="$1"
app_id="$2"
for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (sh scripts/install-deps.sh test installs it)"
        exit 77
    fi
done

fail() {
    echo "FAIL: $*"
    exit 1
}

desktop-file-validate "$dist/$app_id.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$dist/$app_id.metainfo.xml" || fail "the metainfo is not valid"

count=0
for image in $(sed -n 's|.*<image [^>]*width="\([0-9]*\)" height="\([0-9]*\)">.*/\([^/<]*\)</image>.*|\1:\2:\3|p' \
    "$dist/$app_id.metainfo.xml"); do
    name=${image##*:}
    size=${image%:*}
    shot="$dist/screenshots/$name"
    [ -f "$shot" ] || fail "no screenshot $name"
    want=$(printf '%08x%08x' "${size%:*}" "${size#*:}")
    [ "$(od -An -tx1 -j16 -N8 "$shot" | tr -d ' \n')" = "$want" ] || fail "$name is not ${size%:*} x ${size#*:}"
    count=$((count + 1))
done
[ "$count" -gt 0 ] || fail "the metainfo names no screenshot"

echo "PASS: desktop entry and metainfo are valid; $count screenshots taken"
exit 0
