#!/bin/sh
# Benchmark of a whole run: builds bench_estimation and quorel, generates
# three simulated 24-hour days of a 3.2 km baseline in a temporary folder -
# GPS at 30 s and GPS + GLONASS at 30 s (GLONASS records every 30 minutes),
# both with every satellite above the horizon, and GPS + Galileo at 1 s with
# the satellites above 15 degrees - and for each prints the run time of every
# stage of the processing, the iterations, observations per second and the
# peak memory per record (bench_estimation, in one process), then the wall
# time (best of REPEAT runs, default 3) and peak memory of the program itself
# on the same files with static and kinematic estimation.
# Arguments: [OBSTYPES] (default C1,L1); BUILD_DIR may name the build
# folder, DAYS the days to run as INTERVAL:SYSTEMS:MASK (default
# "30:G:0 30:GR:0 1:GE:15").
# Aims: the GPS + GLONASS day in under 0.75 s, at most 0.6 kB per record on
# the 1 s day.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build-bench}
REPEAT=${REPEAT:-3}
TYPES=${1:-C1,L1}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUOREL_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target bench_estimation quorel -j3 >/dev/null
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
for day in ${DAYS:-30:G:0 30:GR:0 1:GE:15}; do
    interval=${day%%:*}
    rest=${day#*:}
    systems=${rest%%:*}
    mask=${rest#*:}
    mkdir -p "$TMP/$systems$interval"
    cd "$TMP/$systems$interval"
    "$BUILD/bench/bench_estimation" "$PWD" "$interval" 24 "$systems" "$TYPES" "$mask" >bench.txt
    grep -v '^args:' bench.txt
    args=$(sed -n 's/^args: //p' bench.txt)
    records=$(sed -n 's/.*records \([0-9]*\),.*/\1/p' bench.txt)
    best=
    for i in $(seq "$REPEAT"); do
        # shellcheck disable=SC2086
        /usr/bin/time -f '%e %M' -o time.txt "$BUILD/quorel" $args >/dev/null 2>&1
        read -r t kb <time.txt
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
    done
    echo "  program (quorel)  $best s wall, best of $REPEAT; peak $kb kB, $(echo "scale=2; $kb / $records" | bc) kB per record"
    echo
    rm -f Ambiq.b??????
done
