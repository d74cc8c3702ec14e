#!/usr/bin/env python3
"""Peak memory and time of examples/rinex2sdf.py on a long 1 Hz pair.

    bench/rinex2sdf_memory.py [HOURS] [CONVERTER]

Writes a base and a rover file of HOURS hours (default 2) of 1 Hz epochs
with 8 GPS satellites each (the rover's tags 2 ms after the base's) into a
temporary folder, converts them with CONVERTER (default the project's
examples/rinex2sdf.py; give an older copy to compare) and prints the input
size, the time and the peak resident memory of the conversion.
"""

import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NAV = os.path.join(ROOT, "examples", "30400920.05n")
SATS = (3, 7, 8, 11, 13, 19, 27, 28)

HEADER = [
    "     2.10           OBSERVATION DATA    G (GPS)             RINEX VERSION / TYPE",
    "%-60sMARKER NAME",
    " -3978242.4348  3382841.1715  3649902.7667                  APPROX POSITION XYZ",
    "        0.0000        0.0000        0.0000                  ANTENNA: DELTA H/E/N",
    "     4    C1    P2    L1    L2                              # / TYPES OF OBSERV",
    "                                                            END OF HEADER",
]


def write_obs(path, name, hours, offset):
    with open(path, "w") as f:
        f.write(HEADER[0] + "\n" + HEADER[1] % name + "\n")
        f.write("\n".join(HEADER[2:]) + "\n")
        for k in range(hours * 3600):
            sec = k + offset
            f.write(" 05  4  2 %2d %2d%11.7f  0%3d%s\n"
                    % (sec // 3600, sec % 3600 // 60, sec % 60, len(SATS),
                       "".join("G%02d" % s for s in SATS)))
            for s in SATS:
                code = 20000000.0 + 100000.0 * s + 0.5 * k
                f.write("%14.3f  %14.3f  %14.3f  %14.3f\n"
                        % (code, code + 1.5, code / 0.19, code / 0.244))


def main():
    hours = int(sys.argv[1]) if len(sys.argv) > 1 else 2
    converter = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "examples", "rinex2sdf.py")
    with tempfile.TemporaryDirectory() as tmp:
        base, rover = os.path.join(tmp, "base.05o"), os.path.join(tmp, "rover.05o")
        write_obs(base, "BASE", hours, 0.0)
        write_obs(rover, "ROVE", hours, 0.002)
        size = os.path.getsize(base) + os.path.getsize(rover)
        start = time.monotonic()
        p = subprocess.Popen([sys.executable, converter, base, rover, NAV, os.path.join(tmp, "out.sdf")],
                             stdout=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        seconds = time.monotonic() - start
    print("input %.1f MB (%d h at 1 Hz, %d satellites), exit status %d"
          % (size / 1e6, hours, len(SATS), os.waitstatus_to_exitcode(status)))
    print("time %.1f s, peak resident memory %.0f MB" % (seconds, usage.ru_maxrss / 1024.0))


if __name__ == "__main__":
    main()
