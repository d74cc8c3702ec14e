#!/bin/bash
# Benchmark of the GLONASS channel list reader: runs the bundled example
# with -gf on lists written into a temporary folder and prints for each the
# exit code, the wall time, the peak memory and the baseline length or the
# error frame:
#   short     examples/glonass.gfc (6 records);
#   agreeing  160,000 records of 10 slots, each slot's record repeated
#             16,000 times with its one channel;
#   changing  160,000 records of 10 slots, each slot changing its channel
#             every day over 16,000 days, spans that only follow each other.
# The example is GPS only: the list is read and checked, not used.
# QUOREL may name the program (default: build-bench/quorel, built first).
# Needs GNU time (/usr/bin/time). Aim: the long lists within a second, near
# the short one: the overlap check grows with the records, not their square.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
EX=$ROOT/examples
. "$ROOT/bench/program.sh"

cp "$EX/glonass.gfc" "$TMP/short.gfc"
awk 'BEGIN { for (k = 0; k < 16000; k++) for (s = 1; s <= 10; s++)
    printf "R%02d       2005 01 01 00 00   0                       %3d\n", s, s - 5 }' >"$TMP/agreeing.gfc"
# Day k of the list: 1980-01-06 + k days, as year, month, day.
awk 'function civil(n,   a, b, c, d, e, m) {  # days since 1970-01-01 -> Y M D
        a = n + 2440588 + 32044; b = int((4 * a + 3) / 146097); c = a - int(146097 * b / 4)
        d = int((4 * c + 3) / 1461); e = c - int(1461 * d / 4); m = int((5 * e + 2) / 153)
        return sprintf("%04d %02d %02d", 100 * b + d - 4800 + int(m / 10), m + 3 - 12 * int(m / 10),
                       e - int((153 * m + 2) / 5) + 1) }
    BEGIN { for (k = 0; k < 16000; k++) { day = civil(3657 + k)
        for (s = 1; s <= 10; s++)
            printf "R%02d       %s 00 00   0 %s 23 59 59  %3d\n", s, day, day, (s + k) % 14 - 7 } }' \
    >"$TMP/changing.gfc"

printf "%-10s %8s %4s %7s %9s  %s\n" list "size/kB" exit "time/s" "peak/kB" "baseline or frame"
for run in short agreeing changing; do
    file=$run.gfc
    measure 0 0 -r"$EX/0759-3040.sdf" -eg"$EX/30400920.05n" -csG -xSTA -lC1,L1,L2 -gf"$file"
    printf "%-10s %8s %4s %7s %9s  %s\n" "$run" "$(( $(stat -c %s "$TMP/$file") / 1024 ))" "$code" "$seconds" \
        "$peak" "$(baseline_or_error)"
done
