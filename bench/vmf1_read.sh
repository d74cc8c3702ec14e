#!/bin/bash
# Benchmark of the VMF1 site file reader: runs the bundled example with
# -tmVIENNA,NIELL on site files written into a temporary folder and prints
# for each the exit code, the wall time, the peak memory, the estimated
# baseline length or the error frame:
#   example   zh and zw of 3040 and 0759 over the hour (a few kB);
#   large     2,000 stations with a day of 6-hourly zh and zw, and a year of
#             6-hourly zh, zw, ah and aw for 3040 and 0759 (about 0.6 MB);
#   large100m the same within 100 MB of address space (ulimit -v 100000);
#   damaged   40,000 lines "a b 99999999" (a count far beyond the values);
#   damaged2g the same within 2 GB of address space (ulimit -v 2000000).
# QUOREL may name the program (default: build-bench/quorel, built first).
# Needs GNU time (/usr/bin/time). Aim: memory follows the values of the
# file (the large file within a few MB of the example, also in 100 MB of
# address space), and the damaged file ends at once with the reader's frame
# naming its first line.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
EX=$ROOT/examples
. "$ROOT/bench/program.sh"

# A record of n 6-hourly values from day d0 on (point label d0 n value
# step): the header and the first day on the record line, each further day
# on a continuation line.
series() {
    awk -v pt="$1" -v lab="$2" -v d0="$3" -v n="$4" -v v="$5" -v dv="$6" 'BEGIN {
        printf "%s %s %d", pt, lab, n
        for (i = 0; i < n; i++) {
            if (i > 0 && i % 4 == 0) printf "\n "
            printf " %d %d %.5f", d0 + int(i / 4), (i % 4) * 21600, v + dv * (i % 8)
        }
        printf "\n"
    }'
}
pair() {  # zh and zw of a point
    series "$1" zh "$2" "$3" 2.2981 0.001
    series "$1" zw "$2" "$3" 0.1500 0.002
}
{ pair 3040 53462 5; pair 0759 53462 5; } >"$TMP/example.vmf"
{
    for s in $(seq 1000 2999); do pair "S$s" 53462 5; done
    for p in 3040 0759; do
        pair "$p" 53280 1461
        series "$p" ah 53280 1461 0.00124 0.000001
        series "$p" aw 53280 1461 0.00056 0.000001
    done
} >"$TMP/large.vmf"
yes 'a b 99999999' | head -n 40000 >"$TMP/damaged.vmf"

printf "%-10s %8s %4s %7s %9s  %s\n" file "size/kB" exit "time/s" "peak/kB" "baseline or frame"
for run in example large large100m damaged damaged2g; do
    file=${run%100m}
    file=${file%2g}.vmf
    limit=0
    [ "$run" = large100m ] && limit=100000
    [ "$run" = damaged2g ] && limit=2000000
    measure "$limit" 0 -r"$EX/0759-3040.sdf" -eg"$EX/30400920.05n" -csG -xSTA -lC1,L1,L2 -tmVIENNA,NIELL -g2"$file"
    printf "%-10s %8s %4s %7s %9s  %s\n" "$run" "$(( $(stat -c %s "$TMP/$file") / 1024 ))" "$code" "$seconds" \
        "$peak" "$(baseline_or_error)"
done
