# Sourced by the benchmarks, with ROOT set to the project: QUOREL names the
# program to measure (default: build-bench/quorel, or BUILD_DIR/quorel,
# built first) and becomes its full path, since the runs start in temporary
# folders. abspath turns any path so. TMP is the runs' scratch folder.
abspath() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
if [ -z "$QUOREL" ]; then
    BUILD=${BUILD_DIR:-$ROOT/build-bench}
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUOREL_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --target quorel -j3 >/dev/null
    QUOREL=$BUILD/quorel
fi
QUOREL=$(abspath "$QUOREL")
# The runs' scratch folder, removed at exit.
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# measure LIMIT_KB TIMEOUT_S ARGS...: runs the program with ARGS in $TMP,
# within LIMIT_KB of address space (0: no limit) and TIMEOUT_S seconds (0:
# no limit), its output in $TMP/out and $TMP/err; sets code (the exit
# code), seconds (wall time) and peak (resident kB). Needs GNU time.
measure() {
    local limit=$1 timeout_s=$2
    shift 2
    set +e
    (
        cd "$TMP" || exit 126
        [ "$limit" = 0 ] || ulimit -v "$limit"
        /usr/bin/time -f "%e %M" -o "$TMP/time" timeout "$timeout_s" "$QUOREL" "$@" >"$TMP/out" 2>"$TMP/err"
    )
    code=$?
    set -e
    read -r seconds peak < <(tail -n 1 "$TMP/time") || true
}

# The text of the last error frame of the run measured last.
last_frame() {
    grep -a -e ': Error -> ' "$TMP/err" | tail -n 1 | sed 's/^\*\*\*\* Quorel: Error -> //; s/ \*\*\*\*$//'
}

# The baseline length of the run measured last, or its first error line.
baseline_or_error() {
    local what
    what=$(grep -a -o 'Estimated baseline length: *[0-9.]* m' "$TMP/out" | sed 's/  */ /g')
    [ -n "$what" ] || what=$(grep -a -h -e 'Error -> ' -e 'ERROR' "$TMP/err" "$TMP/out" | head -n 1)
    echo "$what"
}
