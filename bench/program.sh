# Sourced by the benchmarks, with ROOT set to the project: QUOREL names the
# program to measure (default: build-bench/quorel, or BUILD_DIR/quorel,
# built first) and becomes its full path, since the runs start in temporary
# folders. abspath turns any path so.
abspath() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
if [ -z "$QUOREL" ]; then
    BUILD=${BUILD_DIR:-$ROOT/build-bench}
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUOREL_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --target quorel -j3 >/dev/null
    QUOREL=$BUILD/quorel
fi
QUOREL=$(abspath "$QUOREL")
