#!/bin/sh
# Benchmark of the ANTEX reader: builds the library, compiles
# bench/antex_read.cpp against it, writes a synthetic ANTEX file of about
# 25 MB into a temporary folder, reads it and prints the time, MB/s and the
# peak memory. Arguments: [RECEIVERS]; BUILD_DIR may name the build folder,
# CXX the compiler.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build-bench}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUOREL_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target quorellib -j4 >/dev/null
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
${CXX:-c++} -std=c++17 -O2 -I"$ROOT" "$ROOT/bench/antex_read.cpp" "$BUILD/libquorellib.a" -o "$TMP/bench_antex_read"
"$TMP/bench_antex_read" "$TMP/big.atx" "${1:-1000}"
