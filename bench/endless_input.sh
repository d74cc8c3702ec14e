#!/bin/bash
# Benchmark of the line bound: runs the reader of every file option (the
# lines of tests/data/robust/readers.txt) with /dev/zero in place of its
# file, and prints for each the exit code, the wall time, the peak memory
# and the error frame. Arguments: [FILE] - another file to give in place of
# /dev/zero, or "intact" for the readers' own fixtures (the figures of a
# normal run). QUOREL may name the program (default: build-bench/quorel,
# built first); each run is limited to LIMIT_KB of address space (default 2
# GB, 0: none, as AddressSanitizer needs) so that a reader without a bound
# can't take the machine. Needs GNU time (/usr/bin/time).
# Aim: every run ends at once with exit code 1 and a frame naming the file
# (exit code 0 for the receiver list, which no run reads), within a few MB
# of an intact run.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DATA=$ROOT/tests/data
INPUT=${1:-/dev/zero}
LIMIT_KB=${LIMIT_KB:-2097152}
. "$ROOT/bench/program.sh"
printf "%-10s %4s %7s %9s  %s\n" reader exit "time/s" "peak/kB" frame
grep -v '^#' "$DATA/robust/readers.txt" | while read -r name fixture limit args; do
    [ -n "$name" ] || continue
    file=$INPUT
    [ "$INPUT" = intact ] && file=$DATA/$fixture
    args=${args//\{data\}/$DATA}
    args=${args//\{file\}/$file}
    # shellcheck disable=SC2086  # the arguments of the table line
    measure "$LIMIT_KB" 60 $args
    printf "%-10s %4s %7s %9s  %s\n" "$name" "$code" "$seconds" "$peak" "$(last_frame)"
done
