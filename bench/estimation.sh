#!/bin/sh
# Benchmark of the baseline estimation: builds bench_estimation, generates
# 24 hours of GPS + Galileo data of a 3.2 km baseline at 30 s and at 1 s in a
# temporary folder, runs the static and kinematic estimation and prints the
# run time of every stage, the iterations, observations per second and the
# peak memory. Arguments: [OBSTYPES] (default C1,L1); BUILD_DIR may name the
# build folder. Aim: the 30 s day in under 1 s, the 1 s day in under 30 s.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build-bench}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUOREL_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target bench_estimation -j4 >/dev/null
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
"$BUILD/bench/bench_estimation" "$TMP" 30 24 "${1:-C1,L1}"
"$BUILD/bench/bench_estimation" "$TMP" 1 24 "${1:-C1,L1}"
