#!/bin/sh
# Benchmark of the single-differences reader: builds bench_phsdiff_read,
# writes a day of 1-second data (86,400 epochs, about two million records)
# into a temporary folder, reads it and prints MB/s, records/s and the peak
# memory. Arguments: [EPOCHS [SATS]]; BUILD_DIR may name the build folder.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build-bench}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUOREL_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target bench_phsdiff_read -j4 >/dev/null
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
"$BUILD/bench/bench_phsdiff_read" "$TMP/day.sd" "${1:-86400}" "${2:-23}"
