#!/bin/bash
# Benchmark of the sizing of the readers' tables: runs the program on files
# whose header announces far more than the file holds and prints, for each,
# the exit code, the wall time, the peak resident memory and the last frame:
# on the standard error, or a class frame (MATRIX::ERROR, TEC::ERROR) on the
# standard output. Tables that are sized and never filled hardly count as
# resident memory: the run in a limited address space shows what they ask.
#   damaged.sp3  339 KB: 2,574 satellites A01..Z99 listed over 10,000
#                epochs, no record (25.7 million records announced)
#   damaged.inx  2 KB: an IONEX header whose grid takes 2 x 1 x 17501 x 563
#                values (630 MB of TEC and RMS maps), one row of values
#   damaged.clk  3 MB: 999 satellites listed, 40,000 epochs of one record
# Each runs without a limit and in LIMIT_KB of address space (default 600
# MB; 0: none, as AddressSanitizer needs). QUOREL names the program
# (default: build-bench/quorel, built first); QUOREL_OLD may name a second
# one, e.g. a build of an older commit, run the same way for comparison.
# Needs GNU time (/usr/bin/time) and python3.
# Aim: every run ends at once within a few MB of an intact run, also under
# the limit: damaged.sp3 and damaged.inx with exit code 1 and the reader's
# frame naming the file; damaged.clk, whose one satellite's records are
# sound, is read (exit code 0).
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DATA=$ROOT/tests/data
LIMIT_KB=${LIMIT_KB:-614400}
. "$ROOT/bench/program.sh"
[ -n "$QUOREL_OLD" ] && QUOREL_OLD=$(abspath "$QUOREL_OLD")

python3 - "$TMP" <<'EOF'
import datetime, sys
out = sys.argv[1]

ids = [c + "%02d" % n for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ" for n in range(1, 100)]
E = 10000
L = ["#cP2024  3  5  0  0  0.00000000%8d ORBIT IGS20 HLM  XYZ" % E,
     "## 2304 172800.00000000   900.00000000 60374 0.0000000000000"]
for k in range(0, len(ids), 17):
    L.append(("+ %4d   " % len(ids) if k == 0 else "+        ") + "".join(ids[k:k + 17]))
for k in range(0, len(ids), 17):
    L.append("++       " + "  0" * len(ids[k:k + 17]))
L += ["%c M  cc GPS ccc cccc cccc cccc cccc ccccc ccccc ccccc ccccc",
      "%c cc cc ccc ccc cccc cccc cccc cccc ccccc ccccc ccccc ccccc",
      "%f  1.2500000  1.025000000  0.00000000000  0.000000000000000",
      "%f  0.0000000  0.000000000  0.00000000000  0.000000000000000",
      "%i    0    0    0    0      0      0      0      0         0",
      "%i    0    0    0    0      0      0      0      0         0"]
t0 = datetime.datetime(2024, 3, 5)
for i in range(E):
    t = t0 + datetime.timedelta(seconds=900 * i)
    L.append("*  %4d %2d %2d %2d %2d %11.8f" % (t.year, t.month, t.day, t.hour, t.minute, 0.0))
L.append("EOF")
open(out + "/damaged.sp3", "w").write("\n".join(L) + "\n")

def lab(c, l):
    return c.ljust(60) + l + "\n"
h = lab("     1.0            IONOSPHERE MAPS     GPS", "IONEX VERSION / TYPE")
h += lab("QUOREL-BENCH        QUOREL              05-MAR-24 23:59", "PGM / RUN BY / DATE")
h += lab("  2024     3     5    11     0     0", "EPOCH OF FIRST MAP")
h += lab("  2024     3     5    12     0     0", "EPOCH OF LAST MAP")
h += lab("  3600", "INTERVAL") + lab("     2", "# OF MAPS IN FILE")
h += lab("  COSZ", "MAPPING FUNCTION") + lab("     0.0", "ELEVATION CUTOFF")
h += lab("  6371.0", "BASE RADIUS") + lab("     2", "MAP DIMENSION")
h += lab("   450.0 450.0   0.0", "HGT1 / HGT2 / DHGT")
h += lab("    87.5 -87.5 -0.01", "LAT1 / LAT2 / DLAT")
h += lab("  -180.0 180.0  0.64", "LON1 / LON2 / DLON")
h += lab("    -1", "EXPONENT")
h += lab("DIFFERENTIAL CODE BIASES", "START OF AUX DATA")
h += lab("   G05     0.690     0.094", "PRN / BIAS / RMS")
h += lab("DIFFERENTIAL CODE BIASES", "END OF AUX DATA") + lab("", "END OF HEADER")
h += lab("     1", "START OF TEC MAP") + lab("  2024     3     5    11     0     0", "EPOCH OF CURRENT MAP")
h += lab("    87.5-180.0 180.0  0.64 450.0", "LAT/LON1/LON2/DLON/H")
h += "  260  270  280  290  300\n"
open(out + "/damaged.inx", "w").write(h)

sats = [c + "%02d" % n for c in "GRECJSILHKM" for n in range(1, 100)][:999]
c = ["     3.00           C                                       RINEX VERSION / TYPE",
     "QUOREL-BENCH        QUOREL                                  PGM / RUN BY / DATE ",
     "     1    AS                                                # / TYPES OF DATA   ",
     "%6d%54s# OF SOLN SATS      " % (len(sats), "")]
for k in range(0, len(sats), 15):
    c.append(" ".join(sats[k:k + 15]).ljust(60) + "PRN LIST            ")
c.append("%60sEND OF HEADER       " % "")
t0 = datetime.datetime(2024, 3, 1)
for i in range(40000):
    t = t0 + datetime.timedelta(seconds=30 * i)
    c.append("AS G07  %4d %02d %02d %02d %02d %9.6f  1   %19.12e" %
             (t.year, t.month, t.day, t.hour, t.minute, t.second, 1e-5))
open(out + "/damaged.clk", "w").write("\n".join(c) + "\n")
EOF

SYNTH="-r$DATA/robust/synth.sdf -gf$DATA/robust/synth.gfc -csG,R,E -lC1,L1 -xSTA"
EQUATOR="-r$DATA/inputs_equator.sdf -eg$DATA/inputs_equator.24n -csG -cxGPS -lC1 -xSTA"
printf "%-12s %-4s %8s %4s %7s %9s  %s\n" file exe limit/kB exit "time/s" "peak/kB" frame
for exe in new old; do
    prog=$QUOREL
    [ "$exe" = old ] && prog=$QUOREL_OLD
    [ -n "$prog" ] || continue
    for file in damaged.sp3 damaged.inx damaged.clk; do
        case $file in
            *.sp3) args="$SYNTH -ep$TMP/$file -ec$DATA/robust/synth.clk" ;;
            *.inx) args="$EQUATOR -ii$TMP/$file" ;;
            *.clk) args="$SYNTH -ep$DATA/robust/synth.sp3 -ec$TMP/$file" ;;
        esac
        for limit in 0 "$LIMIT_KB"; do
            # shellcheck disable=SC2086  # the arguments of the run
            QUOREL=$prog measure "$limit" 120 $args
            frame=$(last_frame)
            if grep -aq -e 'MATRIX::ERROR' -e 'TEC::ERROR' "$TMP/out"; then
                frame="(standard output) $(grep -a -A4 -e '::ERROR' "$TMP/out" | tr -s '\n\t' '  ')"
            fi
            printf "%-12s %-4s %8s %4s %7s %9s  %s\n" "$file" "$exe" "$limit" "$code" "$seconds" "$peak" \
                "${frame:0:160}"
        done
    done
done
