#!/bin/sh
# The installed game: cmake --install into a scratch prefix puts the
# launcher, the program, the packed data set (keyed archives holding exactly
# the built data files, the top-level files beside them), the desktop entry,
# the metainfo and the icons in place. The launcher, run with a stand-in for
# the program that notes where and how it was started, makes the player's
# game directory under XDG_DATA_HOME or ~/.local/share, links the data set
# there, starts the program in it with nothing on its command line, follows
# a moved installation, and says on standard error what is wrong when the
# program or the data set is missing.
# Usage: install_test.sh BUILD_DIR TOLVARN_DAT APP_ID
set -u
build="$1"
packer="$2"
app_id="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

prefix="$work/prefix"
cmake --install "$build" --component game --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"

# The layout.
[ -x "$prefix/bin/tolvarn" ] || fail "no launcher bin/tolvarn"
cmp -s "$prefix/libexec/tolvarn/tolvarn" "$build/tolvarn" || fail "libexec/tolvarn/tolvarn is not the game"
for f in "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"; do
    [ -s "$prefix/$f" ] || fail "no $f"
done
# Each icon is an RGBA PNG of its size (IHDR: width, height, depth 8, type 6).
for size in 16 22 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    [ -f "$icon" ] || fail "no $size-pixel icon"
    want=$(printf '%08x%08x0806' "$size" "$size")
    [ "$(od -An -tx1 -j16 -N10 "$icon" | tr -d ' \n')" = "$want" ] || fail "$icon is not $size x $size RGBA"
done

# The data set: every built file, either beside the archives as it is or as
# the member of the archive named after its directory, under the game's key.
dat="$prefix/share/tolvarn/dat"
members=0
while read -r file; do
    rel=${file#"$build/dat/"}
    case "$rel" in
    */*)
        dir=${rel%%/*}
        [ -d "$work/extract/$dir" ] || "$packer" extract "$dat/$dir.dat" "$work/extract/$dir" >/dev/null ||
            fail "$dir.dat does not open with the game's key"
        cmp -s "$file" "$work/extract/$rel" || fail "$rel differs in $dir.dat"
        [ ! -e "$dat/$dir" ] || fail "the directory $dir is installed loose beside its archive"
        members=$((members + 1))
        ;;
    *) cmp -s "$file" "$dat/$rel" || fail "$rel is not installed as built" ;;
    esac
done <"$build/dist/data_files.txt"
[ "$members" -gt 0 ] || fail "no data directory was packed"
[ "$(find "$work/extract" -type f | wc -l)" -eq "$members" ] || fail "the archives hold files that were not built"

# The launcher with a stand-in program, which writes its working directory
# and its argument count to started.txt there.
stub_prefix() {
    rm -f "$1/libexec/tolvarn/tolvarn"
    cat >"$1/libexec/tolvarn/tolvarn" <<'STUB'
#!/bin/sh
echo "$(pwd -P) $#" >started.txt
STUB
    chmod +x "$1/libexec/tolvarn/tolvarn"
}
stub_prefix "$prefix"

# Runs the launcher $1 with HOME=$work/home and the XDG_DATA_HOME in $xdg
# (unset when empty); standard error goes to $work/err.
launch() {
    if [ -n "$xdg" ]; then
        HOME="$work/home" XDG_DATA_HOME="$xdg" "$@" 2>"$work/err"
    else
        (unset XDG_DATA_HOME; HOME="$work/home" "$@" 2>"$work/err")
    fi
}

# Checks the game directory $1: started there without arguments, userdata/
# made, dat/ a link to the data set of prefix $2.
check_started() {
    [ "$(cat "$1/started.txt" 2>/dev/null)" = "$(cd "$1" 2>/dev/null && pwd -P) 0" ] ||
        fail "the program was not started in $1 without arguments: $(cat "$work/err")"
    [ -d "$1/userdata" ] || fail "no $1/userdata"
    [ -L "$1/dat" ] && [ "$(readlink -f "$1/dat")" = "$(readlink -f "$2/share/tolvarn/dat")" ] ||
        fail "$1/dat does not link to $2's data set"
    rm -f "$1/started.txt"
}

mkdir -p "$work/home"
# XDG_DATA_HOME decides; unset or relative, ~/.local/share stands in.
for case in "|$work/home/.local/share/tolvarn" "$work/xdg|$work/xdg/tolvarn" "rel/xdg|$work/home/.local/share/tolvarn"; do
    xdg=${case%%|*}
    launch "$prefix/bin/tolvarn" || fail "the launcher failed with XDG_DATA_HOME='$xdg': $(cat "$work/err")"
    check_started "${case#*|}" "$prefix"
done
xdg=""
home_dir="$work/home/.local/share/tolvarn"

# Started through a link elsewhere (as from a games directory on PATH).
mkdir -p "$work/bin"
ln -s "$prefix/bin/tolvarn" "$work/bin/tolvarn"
launch "$work/bin/tolvarn" || fail "the launcher failed through a link: $(cat "$work/err")"
check_started "$home_dir" "$prefix"

# A moved installation: dat/ follows it.
mv "$prefix" "$work/moved"
launch "$work/moved/bin/tolvarn" || fail "the moved launcher failed: $(cat "$work/err")"
check_started "$home_dir" "$work/moved"
prefix="$work/moved"

# The player's own data directory is left alone.
rm "$home_dir/dat"
mkdir "$home_dir/dat"
launch "$prefix/bin/tolvarn" || fail "the launcher failed beside the player's own dat: $(cat "$work/err")"
[ -d "$home_dir/dat" ] && [ ! -L "$home_dir/dat" ] || fail "the player's own dat was replaced"
rm "$home_dir/started.txt" || fail "the program was not started beside the player's own dat"
rmdir "$home_dir/dat"

# Refusals: each says what is wrong, on standard error, and starts nothing.
# $1 the status wanted, $2 a text the message must hold, then the command.
refused() {
    want="$1"
    text="$2"
    shift 2
    launch "$@" >"$work/out"
    status=$?
    [ "$status" -eq "$want" ] || fail "'$*' ended with $status, not $want"
    grep -q "$text" "$work/err" || fail "'$*' did not say '$text': $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "'$*' wrote to standard output"
    [ ! -e "$home_dir/started.txt" ] || fail "'$*' started the program"
}
refused 2 "takes no options" "$prefix/bin/tolvarn" --fullscreen
dat="$prefix/share/tolvarn/dat"
mv "$dat/tolv2.dat" "$work/tolv2.dat"
refused 1 "missing: tolv2.dat); reinstall" "$prefix/bin/tolvarn"
mv "$dat" "$work/dat.away"
refused 1 "data set $dat is missing" "$prefix/bin/tolvarn"
mv "$work/dat.away" "$dat"
mv "$work/tolv2.dat" "$dat/tolv2.dat"
rm "$prefix/libexec/tolvarn/tolvarn"
refused 1 "program $prefix/libexec/tolvarn/tolvarn is missing" "$prefix/bin/tolvarn"
stub_prefix "$prefix"
refused 1 "HOME is not set" env -u HOME "$prefix/bin/tolvarn"

echo "PASS: the installation is complete and the launcher starts the game from the player's directory"
exit 0
