# Shared by the pinned-route tests (sourced): the arguments
# TOLVARN_HEADLESS DATA_DIR BASELINES_DIR, a fresh run directory with the
# data set linked as dat/ (removed at exit), and pin_output, which writes
# or compares a run's output against its baseline.
set -u
runner="$1"
data="$2"
baselines="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/run/userdata"
ln -s "$data" "$work/run/dat"

# pin_output FILE NAME WHAT: with TOLVARN_WRITE_BASELINES=DIR set, FILE
# becomes DIR/NAME; otherwise FILE must equal the baseline NAME.
pin_output() {
    if [ -n "${TOLVARN_WRITE_BASELINES:-}" ]; then
        cp "$1" "$TOLVARN_WRITE_BASELINES/$2"
        echo "wrote $TOLVARN_WRITE_BASELINES/$2"
        exit 0
    fi
    if ! diff -u "$baselines/$2" "$1" >"$work/diff.txt"; then
        head -60 "$work/diff.txt"
        echo "FAIL: $3 no longer gives its baseline (see tests/baselines/README.md)"
        exit 1
    fi
}
