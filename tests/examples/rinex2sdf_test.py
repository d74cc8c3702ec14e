#!/usr/bin/env python3
"""examples/rinex2sdf.py: the differences it writes, and one line naming the
file or the option value for every input, output or value it can't use.

    rinex2sdf_test.py [path/to/rinex2sdf.py]
"""

import errno
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CONVERTER = os.path.join(ROOT, "examples", "rinex2sdf.py")
DATA = os.path.join(ROOT, "tests", "data", "rinex2sdf")
BASE = os.path.join(DATA, "base.05o")
ROVER = os.path.join(DATA, "rover.05o")
NAV = os.path.join(ROOT, "examples", "30400920.05n")


def run(base, rover, nav, out, *options):
    # The timeout ends a converter that waits on a FIFO instead of refusing it.
    return subprocess.run([sys.executable, CONVERTER, base, rover, nav, out, *options],
                          capture_output=True, text=True, timeout=60)


def lines_of(path):
    with open(path) as f:
        return f.read().splitlines()


def with_lli(line, k, digit):
    """An observation line with `digit` as the loss-of-lock digit of its k-th value."""
    line = line.ljust(16 * k + 16)
    return line[:16 * k + 14] + digit + line[16 * k + 15:]


# Indices of the fixtures' lines: base and rover have their epoch lines at 8
# and 12; G07 at 0 s is line 10 of both. L1 and L2 are the 3rd and 4th values.
L1, L2 = 2, 3


class Rinex2Sdf(unittest.TestCase):

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.out = os.path.join(self.dir, "out.sdf")

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, lines):
        path = os.path.join(self.dir, name)
        with open(path, "w") as f:
            f.write("".join(line + "\n" for line in lines))
        return path

    def test_writes_rover_minus_base_per_common_epoch(self):
        r = run(BASE, ROVER, NAV, self.out)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr, "")
        sdf = lines_of(self.out)
        self.assertEqual(sdf[0], "SINGLE_DIFFERENCES")
        self.assertEqual(sdf[1], "MARKER NAME     :  4 3040  4 0759")
        self.assertEqual(sdf[10], "END OF HEADER 1")
        # 2005-04-02 is MJD 53462; the rover tags 2 ms (2000 us) after the base.
        first, second = sdf[11].split(), sdf[15].split()
        self.assertEqual(first[:4], ["3", "53462", "0.0000000", "2000.000000"])
        self.assertEqual(second[:4], ["2", "53462", "30.0000000", "2000.000000"])
        # Rover minus base; a value that the rover lacks is *.***, a satellite
        # of one receiver only (G11 at 30 s) has no record.
        self.assertEqual(sdf[12], "  3          100.250            *.***"
                                  "          500.375            *.***")
        self.assertEqual(sdf[13], "  7           50.000           50.000"
                                  "          250.000          200.000")
        self.assertEqual([l[:3] for l in sdf[16:]], ["  7", "  8"])

    def clean_output(self):
        r = run(BASE, ROVER, NAV, self.out)
        self.assertEqual(r.returncode, 0, r.stderr)
        return lines_of(self.out)

    def test_epochs_not_later_than_the_last_kept_are_skipped(self):
        clean = self.clean_output()
        base, rover = lines_of(BASE), lines_of(ROVER)
        # A second copy of the base's first epoch with other codes: the first is kept.
        again = base[8:9] + [l.replace("  2", "  9", 1) for l in base[9:12]]
        cases = [
            ("repeated epoch", base[:12] + again + base[12:], rover, "base.05o", 1),
            ("joined with an overlap", base, rover + rover[8:], "rover.05o", 2),
        ]
        for what, b, r_, named, skipped in cases:
            with self.subTest(what):
                paths = self.write("base.05o", b), self.write("rover.05o", r_)
                r = run(*paths, NAV, self.out)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(r.stderr, "%s: %d epoch%s skipped: not later than the last epoch kept"
                                 " (a repeated epoch, or files joined with an overlap)\n"
                                 % (os.path.join(self.dir, named), skipped, "s" if skipped > 1 else ""))
                self.assertEqual(lines_of(self.out), clean)

    def test_a_loss_of_lock_writes_that_satellites_phases_missing(self):
        clean = self.clean_output()
        base, rover = lines_of(BASE), lines_of(ROVER)
        g07_blank = "  7           50.000           50.000            *.***            *.***"

        def at(lines, index, line):
            return lines[:index] + [line] + lines[index + 1:]

        # A rover epoch at 15 s that the base lacks, with G07 flagged.
        between = [rover[8].replace(" 0.0020000", "15.0020000")] + rover[9:12]
        between[2] = with_lli(between[2], L1, "1")
        # The rover's first epoch written twice, its second copy flagging G07.
        repeated = rover[8:10] + [with_lli(rover[10], L2, "1"), rover[11]]
        cases = [
            # (what, base, rover, {line of the output: its new text})
            ("base L1", at(base, 10, with_lli(base[10], L1, "1")), rover, {13: g07_blank}),
            ("rover L2", base, at(rover, 10, with_lli(rover[10], L2, "5")), {13: g07_blank}),
            # Bit 0 clear (4: observed under anti-spoofing): no loss of lock.
            ("bit 0 clear", base, at(rover, 10, with_lli(rover[10], L1, "4")), {}),
            # Power failure before the epoch (epoch flag 1): every satellite.
            ("epoch flag 1", base, at(rover, 8, rover[8].replace("  0  3G03", "  1  3G03")),
             {12: "  3          100.250            *.***            *.***            *.***",
              13: g07_blank,
              14: "  8           50.000           50.000            *.***            *.***"}),
            # A flag at an epoch without a record goes to the satellite's next record.
            ("epoch of the rover only", base, rover[:12] + between + rover[12:],
             {16: "  7           50.000           50.000            *.***            *.***"}),
            ("skipped repeated epoch", base, rover[:12] + repeated + rover[12:],
             {16: "  7           50.000           50.000            *.***            *.***"}),
        ]
        for what, b, r_, changed in cases:
            with self.subTest(what):
                r = run(self.write("b.05o", b), self.write("r.05o", r_), NAV, self.out)
                self.assertEqual(r.returncode, 0, r.stderr)
                expected = [changed.get(i, line) for i, line in enumerate(clean)]
                self.assertEqual(lines_of(self.out), expected)

    def test_files_the_reader_skips_parts_of(self):
        clean = self.clean_output()
        # Navigation records whose unused fields (IODE, spares) hold exponents
        # without D or E, as Fortran writes three digits, and whose af2 is
        # written so: "0.000000000000+000" is 0.
        nav = []
        for i, line in enumerate(lines_of(NAV)):
            row = (i - 12) % 8 if i >= 12 else None
            if row == 0:
                line = line.replace(" 0.000000000000D+00", " 0.000000000000+000")
            elif row == 1:
                line = "    0.140000000000+003" + line[22:]
            elif row == 7:
                line = line.ljust(41) + " 0.499063314480-269 0.664593648549-315"
            nav.append(line)
        self.assertIn(" 0.000000000000+000", nav[12])

        # Six types, two lines per satellite, and a cycle-slip record (event
        # flag 6, the observations' layout) between the two epochs.
        def six_types(lines):
            out = [l if "TYPES OF OBSERV" not in l else
                   "     6    C1    P2    L1    L2    S1    S2".ljust(60) + "# / TYPES OF OBSERV"
                   for l in lines[:8]]
            for l in lines[8:]:
                if l.startswith(" 05"):
                    out.append(l)
                else:
                    out += [l.ljust(64) + "        45.000", "        40.000"]
            second = max(i for i, l in enumerate(out) if l.startswith(" 05"))
            return out[:second] + [" 05  4  2  0  0 15.0000000  6  2G07G08",
                                   "         1.000           0.000          -1.000",
                                   "", "         2.000", ""] + out[second:]

        base6, rover6 = six_types(lines_of(BASE)), six_types(lines_of(ROVER))
        self.assertIn("    S2", base6[6])
        for what, files in (("navigation spares", (BASE, ROVER, self.write("spare.05n", nav))),
                            ("cycle-slip record", (self.write("b6.05o", base6),
                                                   self.write("r6.05o", rover6), NAV))):
            with self.subTest(what):
                r = run(*files, self.out)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(lines_of(self.out), clean)

    def test_pair_0_pairs_identical_time_tags_only(self):
        # The rover's first epoch has the base's tag, its second is 2 ms late.
        rover = self.write("same.05o", [l.replace(" 0.0020000  0", " 0.0000000  0")
                                        for l in lines_of(ROVER)])
        for value in ("0", "-0"):
            with self.subTest(pair=value):
                r = run(BASE, rover, NAV, self.out, "--pair", value)
                self.assertEqual(r.returncode, 0, r.stderr)
                sdf = lines_of(self.out)
                # One epoch (dtR_B 0) with its three records after the header.
                self.assertEqual(len(sdf), 11 + 1 + 3)
                self.assertEqual(sdf[11].split()[:4], ["3", "53462", "0.0000000", "0.000000"])

    def test_an_unusable_file_ends_with_one_line_naming_it(self):
        base, nav = lines_of(BASE), lines_of(NAV)
        glonass = ["     2.10           G: GLONASS NAV DATA" + " " * 21 + "RINEX VERSION / TYPE",
                   " " * 60 + "END OF HEADER"]
        rinex3 = ["     3.04           OBSERVATION DATA    M" + " " * 19 + "RINEX VERSION / TYPE",
                  " " * 60 + "END OF HEADER"]
        no_c1 = [l.replace("    C1    P2    L1    L2", "    P1    P2    L1    L2") for l in base]
        no_xyz = [l for l in base if "APPROX POSITION XYZ" not in l]
        zero_xyz = [l if "APPROX POSITION XYZ" not in l else
                    "        0.0000        0.0000        0.0000                  APPROX POSITION XYZ"
                    for l in base]
        other_day = [l.replace(" 05  4  2  0  0", " 05  4  5  0  0") for l in base]
        missing = os.path.join(self.dir, "nosuch.05o")
        folder = os.path.join(self.dir, "folder")
        os.mkdir(folder)
        fifo = os.path.join(self.dir, "fifo.05o")
        os.mkfifo(fifo)
        # Copies, so that a converter that writes over its input spoils no fixture.
        base_copy = shutil.copy(BASE, os.path.join(self.dir, "base.05o"))
        nav_copy = shutil.copy(NAV, os.path.join(self.dir, "nav.05n"))
        nav_link = os.path.join(self.dir, "link.sdf")
        os.link(nav_copy, nav_link)
        base_link = os.path.join(self.dir, "link.05o")
        os.link(base_copy, base_link)
        empty = self.write("empty.05n", [])
        cut_obs = self.write("cut.05o", base[:11])        # ends inside the first epoch
        cut_nav = self.write("cut.05n", nav[:12 + 5])     # ends inside the first record
        bad_nav = self.write("bad.05n", nav[:12] + [nav[12].replace("D-", "X-")] + nav[13:20])
        cases = [
            # (base, rover, nav, out and options; the file or value named; what is wrong)
            ((missing, ROVER, NAV, self.out), missing,
             "can't be read (%s)" % os.strerror(errno.ENOENT)),
            ((BASE, ROVER, folder, self.out), folder, "can't be read (not a regular file)"),
            ((fifo, ROVER, NAV, self.out), fifo, "can't be read (not a regular file)"),
            ((BASE, os.devnull, NAV, self.out), os.devnull, "can't be read (not a regular file)"),
            ((base_copy, ROVER, NAV, base_copy), base_copy,
             "same file as the input %s (an input is never overwritten)" % base_copy),
            ((BASE, ROVER, nav_copy, nav_link), nav_link,
             "same file as the input %s (an input is never overwritten)" % nav_copy),
            ((BASE, empty, NAV, self.out), empty, "empty file"),
            ((BASE, ROVER, empty, self.out), empty, "empty file"),
            ((BASE, ROVER, BASE, self.out), BASE,
             "not a RINEX GPS navigation file (file type O in RINEX VERSION / TYPE)"),
            ((NAV, ROVER, NAV, self.out), NAV,
             "not a RINEX observation file (file type N in RINEX VERSION / TYPE)"),
            ((BASE, ROVER, self.write("glo.05g", glonass), self.out),
             os.path.join(self.dir, "glo.05g"),
             "not a RINEX GPS navigation file (file type G in RINEX VERSION / TYPE)"),
            ((BASE, self.write("r3.rnx", rinex3), NAV, self.out),
             os.path.join(self.dir, "r3.rnx"), "not a RINEX 2 file (version 3.04)"),
            ((BASE, ROVER, self.write("hdr.05n", nav[1:]), self.out),
             os.path.join(self.dir, "hdr.05n"), "not a RINEX file (no RINEX VERSION / TYPE line)"),
            ((base_copy, base_link, NAV, self.out), base_link,
             "same file as the base %s (base and rover must be two receivers)" % base_copy),
            ((BASE, self.write("noc1.05o", no_c1), NAV, self.out),
             os.path.join(self.dir, "noc1.05o"),
             "no C1 among # / TYPES OF OBSERV (P1 P2 L1 L2): the single differences need C1"),
            ((self.write("noxyz.05o", no_xyz), ROVER, NAV, self.out),
             os.path.join(self.dir, "noxyz.05o"),
             "no APPROX POSITION XYZ in the header (the receiver clock needs the position)"),
            ((BASE, self.write("zero.05o", zero_xyz), NAV, self.out),
             os.path.join(self.dir, "zero.05o"),
             "APPROX POSITION XYZ is 0, 0, 0 (the receiver clock needs the position)"),
            ((cut_obs, ROVER, NAV, self.out), cut_obs,
             "line 9: epoch record can't be read (damaged or cut short)"),
            ((BASE, ROVER, cut_nav, self.out), cut_nav, "line 13: navigation record cut short"),
            ((BASE, ROVER, bad_nav, self.out), bad_nav, "line 13: navigation record can't be read"),
            ((self.write("late.05o", other_day), self.write("late2.05o", other_day), NAV, self.out),
             NAV, "no healthy orbit within 2 hours of the observations"),
            ((BASE, self.write("day.05o", other_day), NAV, self.out),
             os.path.join(self.dir, "day.05o"), "no epoch within 0.5 s of an epoch of " + BASE),
            ((BASE, ROVER, NAV, os.path.join(self.dir, "nodir", "out.sdf")),
             os.path.join(self.dir, "nodir", "out.sdf"),
             "can't be written (%s)" % os.strerror(errno.ENOENT)),
        ]
        bad_pair = "not a finite number of seconds at or above 0"
        for value in ("nan", "inf", "-inf", "-1", "-0.5", "1e400", "half"):
            cases.append(((BASE, ROVER, NAV, self.out, "--pair", value),
                          "--pair " + value, bad_pair))
        # 0 pairs identical tags only: the rover's are 2 ms after the base's.
        cases.append(((BASE, ROVER, NAV, self.out, "--pair", "0"),
                      ROVER, "no epoch within 0 s of an epoch of " + BASE))
        for files, named, what in cases:
            with self.subTest(named=named, what=what):
                r = run(*files)
                self.assertEqual(r.returncode, 1)
                self.assertEqual(r.stdout, "")
                self.assertEqual(r.stderr, "%s: %s\n" % (named, what))
                self.assertFalse(os.path.exists(self.out))
        for copy, original in ((base_copy, BASE), (nav_copy, NAV)):
            self.assertEqual(lines_of(copy), lines_of(original))


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        CONVERTER = os.path.abspath(sys.argv.pop(1))
    unittest.main()
