#!/usr/bin/env python3
"""examples/rinex2sdf.py: the differences it writes, and one line naming the
file or the option value for every input, output or value it can't use.

    rinex2sdf_test.py [path/to/rinex2sdf.py]
"""

import datetime
import errno
import glob
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CONVERTER = os.path.join(ROOT, "examples", "rinex2sdf.py")
DATA = os.path.join(ROOT, "tests", "data", "rinex2sdf")
BASE = os.path.join(DATA, "base.05o")
ROVER = os.path.join(DATA, "rover.05o")
NAV = os.path.join(ROOT, "examples", "30400920.05n")


def run(base, rover, nav, out, *options, **how):
    # The timeout ends a converter that waits on a FIFO instead of refusing it.
    how.setdefault("python", sys.executable)
    return subprocess.run([how.pop("python"), CONVERTER, base, rover, nav, out, *options],
                          capture_output=True, text=True, timeout=60, **how)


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


class Case(unittest.TestCase):
    """A scratch folder for the inputs and the output of each test."""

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

    def clean_output(self):
        r = run(BASE, ROVER, NAV, self.out)
        self.assertEqual(r.returncode, 0, r.stderr)
        return lines_of(self.out)


class Rinex2Sdf(Case):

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
            # The file's records have toc from 2005-04-01 23:59:44 to 2005-04-03 0:00.
            ((self.write("late.05o", other_day), self.write("late2.05o", other_day), NAV, self.out),
             NAV, "no healthy orbit within 2 hours of the observations of 2005-04-05 00:00:00"
             " to 2005-04-05 00:00:30; the file's records are of 2005-04-01 23:59:44 to"
             " 2005-04-03 00:00:00"),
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


def at_second(line, sec):
    """An epoch line with its seconds field set to `sec`."""
    return line[:15] + "%11.7f" % sec + line[26:]


def block_at(lines, sec, hour=0, minute=0):
    """The fixture's first epoch (its epoch line and three satellites) at
    `hour` h `minute` min and `sec` s."""
    epoch = at_second(lines[8], sec)
    return [epoch[:10] + "%2d %2d" % (hour, minute) + epoch[15:]] + lines[9:12]


def values(line, n):
    """The n 16-character fields of an observation line."""
    return [line.ljust(16 * n)[16 * k:16 * k + 16] for k in range(n)]


def retyped(block, old, new):
    """An epoch record whose satellites' fields (in the order `old`) are
    written in the order `new`, five fields a line, new types blank."""
    out = [block[0]]
    for line in block[1:]:
        fields = dict(zip(old, values(line, len(old))))
        row = [fields.get(t, " " * 16) for t in new]
        out += ["".join(row[k:k + 5]).rstrip() for k in range(0, len(row), 5)]
    return out


def nav_number_text(value):
    """A navigation field (D19.12) holding `value`."""
    mantissa, exponent = ("%.11E" % (value * 10)).split("E")
    return " %sD%+03d" % ("0." + mantissa.replace(".", ""), int(exponent)) if value else " 0.000000000000D+00"


def nav_shifted(lines, days):
    """Navigation records `days` days later: toc, toe and the week with it."""
    out = []
    for i, line in enumerate(lines):
        row = (i - 12) % 8 if i >= 12 else None
        if row == 0:
            d = datetime.date(2000 + int(line[3:5]), int(line[6:8]), int(line[9:11]))
            d += datetime.timedelta(days=days)
            line = line[:3] + "%2d %2d %2d" % (d.year % 100, d.month, d.day) + line[11:]
        elif row == 3:
            toe = float(line[3:22].replace("D", "E")) + days * 86400
            weeks, toe = divmod(toe, 604800)
            line = line[:3] + nav_number_text(toe) + line[22:]
        elif row == 5:
            week = float(line[41:60].replace("D", "E")) + weeks
            line = line[:41] + nav_number_text(week) + line[60:]
        out.append(line)
    return out


def obs_mapped(lines, f):
    """A fixture with f applied to each observation line (not the header or epoch lines)."""
    return lines[:8] + [l if l.startswith(" 05") else f(l) for l in lines[8:]]


class Rinex2SdfData(Case):
    """What receivers write: high rates, header records and events inside the
    data, navigation files of other days and weeks, odd values and text."""

    def convert(self, base, rover, nav):
        """Runs the converter on the three inputs (a path, or lines written to
        a file first): (result, {"b", "r", "n": the inputs' paths})."""
        files = [self.write(n, l) if isinstance(l, list) else l
                 for n, l in (("b.05o", base), ("r.05o", rover), ("n.05n", nav))]
        return run(*files, self.out), dict(zip("brn", files))

    def run_ok(self, base, rover, nav=NAV, stderr=""):
        r, names = self.convert(base, rover, nav)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr, stderr % names)
        return lines_of(self.out)

    def refused(self, base, rover, nav, named, what):
        if os.path.exists(self.out):
            os.remove(self.out)  # left by an earlier case
        r, names = self.convert(base, rover, nav)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr, "%s: %s\n" % (names[named], what % names))
        self.assertFalse(os.path.exists(self.out))

    def test_each_base_epoch_pairs_with_the_nearest_rover_epoch_once(self):
        base, rover = lines_of(BASE), lines_of(ROVER)
        unpaired = "%%(%s)s: 1 epoch left out: no epoch of %%(%s)s within 0.5 s\n"
        b_left, r_left = unpaired % ("b", "r"), unpaired % ("r", "b")
        cases = [
            # (what, hour, base seconds, rover seconds, base seconds written,
            # dtR_B [us], stderr)
            ("5 Hz", 0, [0.0, 0.2, 0.4, 0.6], [0.002, 0.202, 0.402, 0.602], [0.0, 0.2, 0.4, 0.6],
             2000.0, ""),
            ("2 Hz", 0, [0.0, 0.5, 1.0], [0.002, 0.502, 1.002], [0.0, 0.5, 1.0], 2000.0, ""),
            # The rover lacks 0.2 s: the rover epoch nearest to it (at 0 s) is
            # taken by the base epoch at 0 s, so 0.2 s is left out, not paired
            # with 0.4 s, which goes to the base epoch at 0.4 s.
            ("5 Hz, one rover epoch missing", 0, [0.0, 0.2, 0.4], [0.002, 0.402], [0.0, 0.4],
             2000.0, b_left),
            # Ties: a base epoch takes the earlier of two rover epochs, a rover
            # epoch the later of two base epochs, so that every base epoch but
            # one at an end pairs, with the rover epoch half an interval before.
            ("1 s, rover tags 0.5 s before", 0, [1.0, 2.0, 3.0], [0.5, 1.5, 2.5], [1.0, 2.0, 3.0],
             -500000.0, ""),
            ("1 s, rover tags 0.5 s after", 0, [1.0, 2.0, 3.0], [1.5, 2.5, 3.5], [2.0, 3.0],
             -500000.0, b_left + r_left),
            # 0.1 s apart only up to the rounding of seconds of day: near 18000
            # s each tie's two time differences differ by 3.6e-12 s, the wrong
            # way from both sides.
            ("5 Hz, rover tags 0.1 s after", 5, [0.0, 0.2, 0.4, 0.6], [0.1, 0.3, 0.5, 0.7],
             [0.2, 0.4, 0.6], -100000.0, b_left + r_left),
        ]
        for what, hour, bsec, rsec, written, dt, stderr in cases:
            with self.subTest(what):
                b = base[:8] + sum((block_at(base, t, hour) for t in bsec), [])
                r_ = rover[:8] + sum((block_at(rover, t, hour) for t in rsec), [])
                sdf = self.run_ok(b, r_, stderr=stderr)
                epochs = [l.split() for l in sdf[11:] if len(l.split()) == 6]
                self.assertEqual([e[2] for e in epochs], ["%.7f" % (3600 * hour + t) for t in written])
                for e in epochs:  # to a ns: seconds of day near 18000 differ by their rounding
                    self.assertAlmostEqual(float(e[3]), dt, places=3)

    def test_epochs_left_out_are_counted_naming_the_file_at_fault(self):
        clean = self.clean_output()
        base, rover, nav = lines_of(BASE), lines_of(ROVER), lines_of(NAV)
        # Records of the first two hours only (toc at 0 h): an epoch at 3 h has none.
        early = nav[:12] + sum((nav[i:i + 8] for i in range(12, len(nav), 8)
                                if nav[i][12:14] == " 0"), [])
        late = block_at(base, 0.0, hour=3), block_at(rover, 0.002, hour=3)
        no_c1 = obs_mapped(rover, lambda l: " " * 16 + l[16:])[12:]
        cases = [
            # (what, base, rover, navigation, standard error, lines written)
            ("no orbit within 2 h", base + late[0], rover + late[1], early,
             "%(n)s: 1 epoch pair left out: no healthy orbit within 2 hours of the epoch"
             " for a satellite with C1\n", clean),
            ("no C1 in one rover epoch", base, rover[:12] + no_c1, NAV,
             "%(r)s: 1 epoch left out: no GPS satellite with a C1 value in the epoch\n",
             clean[:15]),
        ]
        for what, b, r_, n, stderr, written in cases:
            with self.subTest(what):
                self.assertEqual(self.run_ok(b, r_, n, stderr), written)

    def test_when_nothing_is_left_the_refusal_names_the_real_cause(self):
        base, rover, nav = lines_of(BASE), lines_of(ROVER), lines_of(NAV)
        no_c1 = obs_mapped(rover, lambda l: " " * 16 + l[16:])
        zero_c1 = obs_mapped(rover, lambda l: "         0.000" + l[14:])
        # The rover's C1 only at 60 s, an epoch the base lacks.
        c1_unpaired = no_c1 + block_at(rover, 0.002, minute=1)
        # The file's records of 2005-04-02 only (one of G03 is of the next day).
        this_day = nav[:12] + sum((nav[i:i + 8] for i in range(12, len(nav), 8)
                                   if nav[i][6:11] == " 4  2"), [])
        never = ("no C1 value for a GPS satellite in any epoch (C1 is among # / TYPES OF"
                 " OBSERV but never given): the single differences need C1")
        cases = [
            ("C1 never given", base, no_c1, NAV, "r", never),
            ("C1 always 0", base, zero_c1, NAV, "r", never),
            ("C1 only in unpaired epochs", base, c1_unpaired, NAV, "r",
             "no GPS satellite with a C1 value in any epoch paired with %(b)s"),
            ("navigation file of the day before", base, rover, nav_shifted(this_day, -1), "n",
             "no healthy orbit within 2 hours of the observations of 2005-04-02 00:00:00 to"
             " 2005-04-02 00:00:30; the file's records are of 2005-04-01 00:00:00 to"
             " 2005-04-01 23:59:44"),
            ("navigation file of the week before", base, rover, nav_shifted(nav, -7), "n",
             "no healthy orbit within 2 hours of the observations of 2005-04-02 00:00:00 to"
             " 2005-04-02 00:00:30; the file's records are of 2005-03-25 23:59:44 to"
             " 2005-03-27 00:00:00"),
            # 1 s base, the rover's epochs at 0 and 30 s only: three base epochs
            # find no rover epoch, the two pairs no orbit, which is named.
            ("unpaired epochs outnumber those without an orbit",
             base[:12] + sum((block_at(base, t) for t in (1.0, 2.0, 3.0)), []) + base[12:],
             rover, nav_shifted(nav, -7), "n",
             "no healthy orbit within 2 hours of the observations of 2005-04-02 00:00:00 to"
             " 2005-04-02 00:00:30; the file's records are of 2005-03-25 23:59:44 to"
             " 2005-03-27 00:00:00"),
        ]
        for what, b, r_, n, named, text in cases:
            with self.subTest(what):
                self.refused(b, r_, n, named, text)

    def test_satellite_letters_and_records_of_other_weeks(self):
        clean = self.clean_output()
        nav = lines_of(NAV)
        lower = [l.replace("G0", "g0").replace("G11", "g11") if l.startswith(" 05") else l
                 for l in lines_of(ROVER)]
        joined = nav_shifted(nav, -7) + nav[12:]
        rover = lines_of(ROVER)
        # A satellite of no RINEX system (X) is counted; one of GLONASS (R)
        # is left out without a word, as the output holds GPS only.
        other = rover[:8] + [rover[8].replace("  3G03G07G08", "  5G03G07G08X09R10")] \
            + rover[9:12] + [rover[11], rover[11]] + rover[12:]
        unknown = ("%(r)s: 1 satellite record left out: system letter X of no RINEX system"
                   " (G, R, E, S, J, C, I or blank)\n")
        for what, rover, n, stderr in (("lower-case letters", lower, NAV, ""),
                                       ("last week's records, then this week's", ROVER, joined, ""),
                                       ("other systems", other, NAV, unknown)):
            with self.subTest(what):
                self.assertEqual(self.run_ok(BASE, rover, n, stderr), clean)

    def test_a_header_record_with_types_changes_the_columns(self):
        clean = self.clean_output()
        base = lines_of(BASE)
        old = ["C1", "P2", "L1", "L2"]
        new = ["L2", "L1", "P2", "C1", "S1", "S2", "D1", "D2", "P1", "C2"]
        header = [" " * 26 + "  4  3",
                  "     4    C1    P2    L1    L2".ljust(60) + "COMMENT",
                  ("    10" + "".join("%6s" % t for t in new[:9])).ljust(60) + "# / TYPES OF OBSERV",
                  ("      " + "%6s" % new[9]).ljust(60) + "# / TYPES OF OBSERV"]
        b = base[:12] + header + retyped(base[12:], old, new)
        self.assertEqual(self.run_ok(b, ROVER), clean)

    def test_a_file_of_more_than_one_occupation_is_refused_at_its_event(self):
        base = lines_of(BASE)
        split = "split the file before this line"
        events = [
            ("flag 2", [" 05  4  2  0  0 15.0000000  2  0"],
             "line 13: event flag 2 (the antenna starts moving): one output holds one"
             " occupation of a fixed antenna; " + split),
            ("flag 3", [" 05  4  2  0  0 15.0000000  3  1", "NEW".ljust(60) + "MARKER NAME"],
             "line 13: event flag 3 (a new site occupation): one output holds one"
             " occupation of a fixed antenna; " + split),
            ("flag 4 with a new antenna height", [" " * 26 + "  4  1",
             "        1.5000        0.0000        0.0000".ljust(60) + "ANTENNA: DELTA H/E/N"],
             "line 14: ANTENNA: DELTA H/E/N changes inside the file: one output holds one"
             " antenna height; split the file before this record"),
        ]
        for what, record, text in events:
            with self.subTest(what):
                self.refused(base[:12] + record + base[12:], ROVER, NAV, "b", text)
        # Before the first epoch nothing comes before the record to split off.
        first = [" 05  4  2  0  0  0.0000000  3  1", "NEW".ljust(60) + "MARKER NAME"]
        self.refused(base[:8] + first + base[8:], ROVER, NAV, "b",
                     "line 9: event flag 3 (a new site occupation) before the first epoch: one"
                     " output holds the occupation that the file's header describes; move this"
                     " record's header lines into the header and remove the record")
        # An external event (flag 5) and a header record repeating the height are skipped.
        clean = self.clean_output()
        kept = [" 05  4  2  0  0 15.0000000  5  0", " " * 26 + "  4  1",
                "        0.0000        0.0000        0.0000".ljust(60) + "ANTENNA: DELTA H/E/N"]
        self.assertEqual(self.run_ok(base[:12] + kept + base[12:], ROVER), clean)

    def test_values_that_are_not_finite_numbers_are_refused_naming_the_line(self):
        base, rover, nav = lines_of(BASE), lines_of(ROVER), lines_of(NAV)

        def field(lines, index, k, text):
            line = lines[index].ljust(16 * k + 16)
            return lines[:index] + [line[:16 * k] + text.rjust(14) + line[16 * k + 14:]] + lines[index + 1:]

        def nav_field(index, k, text):
            start = (22 if (index - 12) % 8 == 0 else 3) + 19 * k
            line = nav[index]
            return nav[:index] + [line[:start] + text.rjust(19) + line[start + 19:]] + nav[index + 1:]

        g03 = 20  # first line of the record of G03 at 0 h (index)
        self.assertTrue(nav[g03].startswith(" 3 05  4  2  0  0  0.0"))
        cases = [
            (base, field(rover, 10, L1, "nan"), NAV, "r", "line 11: L1 value nan is not a finite number"),
            (field(base, 9, 0, "1e999"), rover, NAV, "b", "line 10: C1 value 1e999 is not a finite number"),
            (base, field(rover, 11, 1, "-inf"), NAV, "r", "line 12: P2 value -inf is not a finite number"),
            (base, rover, nav_field(12, 1, "nan"), "n", "line 13: navigation value nan is not a finite number"),
            (base, rover, nav_field(g03 + 2, 0, "1.0D+999"), "n",
             "line 23: navigation value 1.0D+999 is not a finite number"),
            # Finite, but no orbit can be computed from it (sqrt(a) of 1e200 m^1/2).
            (base, rover, nav_field(g03 + 2, 3, "1.0D+200"), "n",
             "line 21: navigation record gives no orbit (a value out of range)"),
        ]
        for b, r_, n, named, text in cases:
            with self.subTest(text):
                self.refused(b, r_, n, named, text)

    def test_fields_out_of_their_layout_or_range_are_refused_naming_the_line(self):
        base, rover = lines_of(BASE), lines_of(ROVER)

        def at(lines, index, line):
            return lines[:index] + [line] + lines[index + 1:]

        def header(lines, index, numbers):
            return at(lines, index, numbers.ljust(60) + lines[index][60:])

        def epoch(lines, index, column, text):
            line = lines[index]
            return at(lines, index, line[:column] + text + line[column + len(text):])

        layout = ("value '%s' is not in the RINEX 2 layout F14.3 (the decimal point in the"
                  " field's 11th column, 3 decimals)")
        cases = [
            # Header numbers that are not finite, or beyond the program's limits.
            (base, header(rover, 4, "           nan  3382372.5671  3652512.9849"), "r",
             "line 5: APPROX POSITION XYZ value nan is not a finite number"),
            (base, header(rover, 4, "         1e999  3382372.5671  3652512.9849"), "r",
             "line 5: APPROX POSITION XYZ value 1e999 is not a finite number"),
            (header(base, 5, "           inf        0.0000        0.0000"), rover, "b",
             "line 6: ANTENNA: DELTA H/E/N value inf is not a finite number"),
            (base, header(rover, 5, "      150.0000        0.0000        0.0000"), "r",
             "line 6: ANTENNA: DELTA H/E/N value 150.0000 m: the program takes antenna"
             " eccentricities within 100 m"),
            (base, header(rover, 4, "  1000000.0000        0.0000        0.0000"), "r",
             "line 5: APPROX POSITION XYZ lies 1000.000 km from the geocentre: the program"
             " takes marker positions 6300-6500 km from it"),
            # A code single difference beyond 1e8 m: 999999999.999 - 21000000.000.
            (base, at(rover, 9, " 999999999.999" + rover[9][14:]), "r",
             "line 10: C1 value 999999999.999 of G03 lies 978999999.999 m from that of %(b)s:"
             " the program takes single differences within 1e8 m"),
            # Epoch fields out of range.
            (base, epoch(rover, 12, 3, " 13"), "r", "line 13: epoch month 13 out of range (1-12)"),
            (epoch(base, 8, 6, " 31"), rover, "b", "line 9: epoch day 31 out of range (1-30)"),
            (base, epoch(rover, 12, 12, " 60"), "r", "line 13: epoch minute 60 out of range (0-59)"),
            (epoch(base, 8, 1, "80  1  5"), rover, "b",
             "line 9: epoch 1980-01-05 00:00:00 before GPS time began (1980-01-06)"),
            # A line that lost four bytes, and one cut short at the end of the file.
            (base, at(rover, 9, "  00100.250" + rover[9][14:]), "r",
             "line 10: C1 " + layout % "  00100.250   "),
            (base, rover[:-1] + [rover[-1][:28]], "r", "line 16: P2 " + layout % "  24000001.0  "),
            # A type listed twice; a satellite listed twice (" 3" is G03, r is R).
            ([l.replace("    C1    P2    L1    L2", "    L1    C1    L2    L1") for l in base],
             rover, "b", "line 7: # / TYPES OF OBSERV lists L1 twice"),
            (base, at(rover, 8, rover[8].replace("G03G07G08", "G03G 3G08")), "r",
             "line 9: satellite G03 listed twice in the epoch"),
            (base, rover[:8] + [rover[8].replace("  3G03G07G08", "  5G03G07G08R05r 5")]
             + rover[9:12] + [rover[11], rover[11]] + rover[12:], "r",
             "line 9: satellite R05 listed twice in the epoch"),
            # A tab in the P2 field (columns 17-30), in the line's 18th column.
            (base, at(rover, 10, rover[10][:17] + "\t" + rover[10][18:]), "r",
             "line 11: P2 value holds a tab in column 18: RINEX 2 fields are padded with blanks"),
        ]
        for b, r_, named, text in cases:
            with self.subTest(text):
                self.refused(b, r_, NAV, named, text)

    def test_files_joined_with_cat_are_read_as_one(self):
        clean = self.clean_output()
        base, rover, nav = lines_of(BASE), lines_of(ROVER), lines_of(NAV)
        old, new = ["C1", "P2", "L1", "L2"], ["L2", "C1", "S1", "L1", "P2", "D1"]
        # The rover's second file lists other types (two lines a satellite)
        # and another position, which is not used: the first file's is kept.
        header = []
        for l in rover[:8]:
            if "TYPES OF OBSERV" in l:
                l = ("     6" + "".join("%6s" % t for t in new)).ljust(60) + "# / TYPES OF OBSERV"
            elif "APPROX POSITION XYZ" in l:
                l = " -3976200.0000  3382300.0000  3652500.0000".ljust(60) + "APPROX POSITION XYZ"
            header.append(l)
        # The base's second file begins with an epoch of the first (an overlap).
        b = base[:12] + base[:8] + base[8:]
        r_ = rover[:12] + header + retyped(rover[12:], old, new)
        n = nav[:12 + 8 * 20] + nav[:12] + nav[12 + 8 * 20:]
        skipped = ("%(b)s: 1 epoch skipped: not later than the last epoch kept (a repeated"
                   " epoch, or files joined with an overlap)\n")
        self.assertEqual(self.run_ok(b, r_, n, skipped), clean)

    def test_files_joined_out_of_time_order_are_refused(self):
        clean = self.clean_output()
        rover = lines_of(ROVER)
        head, at0, at30 = rover[:8], rover[8:12], rover[12:16]
        # A file that begins inside the one it follows (at 30 s, after its
        # first epoch at 0 s) is an overlap: its epoch is skipped.
        overlap = ("%(r)s: 1 epoch skipped: not later than the last epoch kept (a repeated"
                   " epoch, or files joined with an overlap)\n")
        self.assertEqual(self.run_ok(BASE, rover + head + at30, stderr=overlap), clean)

        def tagged(block, seconds):
            return [block[0].replace(" 0.0020000", seconds)] + block[1:]

        # The second half first; at 5 Hz the seconds alone would show one time twice.
        cases = [
            (head + at30 + head + at0,
             "line 13: the joined file begins 2005-04-02 00:00:00, before the file it follows"
             " (2005-04-02 00:00:30): join the files in time order"),
            (head + tagged(at0, " 0.6020000") + head + tagged(at0, " 0.2020000"),
             "line 13: the joined file begins 2005-04-02 00:00:00.202, before the file it"
             " follows (2005-04-02 00:00:00.602): join the files in time order"),
        ]
        for r_, text in cases:
            with self.subTest(text):
                with open(self.out, "w") as f:
                    f.write("earlier\n")
                r, names = self.convert(BASE, r_, NAV)
                self.assertEqual(r.returncode, 1)
                self.assertEqual(r.stderr, "%s: %s\n" % (names["r"], text))
                self.assertEqual(lines_of(self.out), ["earlier"])

    def test_a_joined_file_of_another_kind_or_receiver_is_refused(self):
        base, rover, nav = lines_of(BASE), lines_of(ROVER), lines_of(NAV)

        def joined(lines, label, text):
            """The file joined to itself, the second header's line `label` now `text`."""
            second = [text.ljust(60) + label if label in l else l for l in lines[:8]]
            return lines + second + lines[8:]

        glonass = ["     2.10           G: GLONASS NAV DATA".ljust(60) + "RINEX VERSION / TYPE",
                   " " * 60 + "END OF HEADER"]
        # The rover has 16 lines, the base 15: the second header's first line is
        # line 17 of the rover, line 16 of the base.
        cases = [
            (base, joined(rover, "MARKER NAME", "0760"), NAV, "r",
             "line 18: header of a joined file gives MARKER NAME '0760', the first header"
             " '0759': convert each file on its own"),
            (joined(base, "ANTENNA: DELTA H/E/N", "        1.5000        0.0000        0.0000"),
             rover, NAV, "b", "line 21: header of a joined file gives ANTENNA: DELTA H/E/N"
             " 1.5000 0.0000 0.0000, the first header 0.0000 0.0000 0.0000: convert each file"
             " on its own"),
            (base, joined(rover, "RINEX VERSION / TYPE", "     3.04           OBSERVATION DATA    G"),
             NAV, "r", "line 17: header of a joined file, of version 3.04, file type O: only"
             " RINEX 2 observation files (type O) can be joined"),
            (base, rover + ["1.0                 COMPACT RINEX FORMAT".ljust(60)
                            + "CRINEX VERS   / TYPE"] + rover, NAV, "r",
             "line 17: header of a joined compact (Hatanaka) RINEX file: decompress that file"
             " first (CRX2RNX), then join"),
            (base, rover, nav + glonass, "n", "line %d: header of a joined file, of version"
             " 2.10, file type G: only RINEX 2 GPS navigation files (type N) can be joined"
             % (len(nav) + 1)),
        ]
        for b, r_, n, named, text in cases:
            with self.subTest(text):
                self.refused(b, r_, n, named, text)

    def test_odd_header_text_and_compact_files(self):
        base = lines_of(BASE)
        name = os.path.join(self.dir, "b.05o")
        with open(name, "wb") as f:
            f.write("".join(l + "\n" for l in base).replace("3040 ", "Z\u00dcR\tICH").encode("utf-8"))
        r = run(name, ROVER, NAV, self.out)
        self.assertEqual(r.returncode, 0, r.stderr)
        # Each byte outside printable ASCII is one '?'.
        self.assertEqual(lines_of(self.out)[1], "MARKER NAME     :  8 Z??R?ICH  4 0759")

        crx = self.write("b.05d", ["1.0                 COMPACT RINEX FORMAT".ljust(60) + "CRINEX VERS   / TYPE"]
                         + base)
        r = run(crx, ROVER, NAV, self.out)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr, crx + ": a compact (Hatanaka) RINEX file: decompress it first (CRX2RNX)\n")


def epochs_1s(lines, n, offset):
    """The fixture's header and n copies of its first epoch, 1 s apart, the
    k-th at k + offset seconds."""
    out = lines[:8]
    for k in range(n):
        t = k + offset
        out += block_at(lines, t % 60, int(t // 3600), int(t % 3600 // 60))
    return out


def as_nobody():
    """Runs a child as the user nobody."""
    os.setgroups([])
    os.setgid(65534)
    os.setuid(65534)


def limit_file_size():
    """Lets a child write files of 500 bytes at most."""
    resource.setrlimit(resource.RLIMIT_FSIZE, (500, 500))


class Rinex2SdfOutput(Case):
    """Where the output goes: regular files replaced whole with their
    protection, FIFOs and the standard output written directly, and nothing
    left behind by a failed or stopped run."""

    def scratch_files(self):
        return glob.glob(os.path.join(self.dir, ".rinex2sdf-*"))

    def test_a_fifo_a_pipe_and_the_standard_output_are_written_directly(self):
        clean = "".join(l + "\n" for l in self.clean_output())
        fifo = os.path.join(self.dir, "fifo.sdf")
        os.mkfifo(fifo)
        reader = subprocess.Popen(["cat", fifo], stdout=subprocess.PIPE, text=True)
        try:
            r = run(BASE, ROVER, NAV, fifo)
            data = reader.communicate(timeout=30)[0]
        finally:
            reader.kill()
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(data, clean)
        self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))
        # A pipe named by /dev/fd/N, as a shell's >(...) passes it; its
        # resolved name (pipe:[N]) is no file.
        end, pipe = os.pipe()
        with os.fdopen(end) as f:
            try:
                r = run(BASE, ROVER, NAV, "/dev/fd/%d" % pipe, pass_fds=(pipe,))
            finally:
                os.close(pipe)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(f.read(), clean)
        # The summary goes to the standard error, out of the data.
        r = run(BASE, ROVER, NAV, "/dev/stdout")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout, clean)
        self.assertEqual(r.stderr, "/dev/stdout: 2 epochs, 5 records\n")

    def test_a_file_written_over_keeps_its_mode(self):
        clean = self.clean_output()
        with open(self.out, "w") as f:
            f.write("earlier\n")
        os.chmod(self.out, 0o640)
        r = run(BASE, ROVER, NAV, self.out)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(lines_of(self.out), clean)
        self.assertEqual(stat.S_IMODE(os.stat(self.out).st_mode), 0o640)

    def test_a_failed_write_leaves_an_earlier_file_and_no_scratch_file(self):
        with open(self.out, "w") as f:
            f.write("earlier\n")
        # The output (975 bytes) outgrows a file-size limit of 500 bytes.
        r = run(BASE, ROVER, NAV, self.out, preexec_fn=limit_file_size)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr, "%s: can't be written (%s)\n" % (self.out, os.strerror(errno.EFBIG)))
        self.assertEqual(lines_of(self.out), ["earlier"])
        self.assertEqual(self.scratch_files(), [])

    def converting(self, **how):
        """A run on 2000 epochs at 1 s that has made its scratch file."""
        base = self.write("b.05o", epochs_1s(lines_of(BASE), 2000, 0.0))
        rover = self.write("r.05o", epochs_1s(lines_of(ROVER), 2000, 0.002))
        p = subprocess.Popen([sys.executable, CONVERTER, base, rover, NAV, self.out],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **how)
        deadline = time.monotonic() + 30
        while not self.scratch_files() and p.poll() is None and time.monotonic() < deadline:
            time.sleep(0.001)
        self.assertNotEqual(self.scratch_files(), [], "no scratch file while converting")
        return p

    def test_a_stop_signal_removes_the_scratch_file(self):
        for signum in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal.Signals(signum).name):
                with open(self.out, "w") as f:
                    f.write("earlier\n")
                p = self.converting()
                p.send_signal(signum)
                out, err = p.communicate(timeout=30)
                self.assertEqual(p.returncode, -signum)
                self.assertEqual(err, "%s: stopped by %s; nothing written\n"
                                 % (self.out, signal.Signals(signum).name))
                self.assertEqual(lines_of(self.out), ["earlier"])
                self.assertEqual(self.scratch_files(), [])

    def test_a_signal_ignored_at_the_start_stays_ignored(self):
        # As under nohup (SIGHUP) or in a script's background job (SIGINT).
        for signum in (signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal.Signals(signum).name):
                p = self.converting(preexec_fn=lambda: signal.signal(signum, signal.SIG_IGN))
                p.send_signal(signum)
                out, err = p.communicate(timeout=60)
                self.assertEqual(p.returncode, 0, err)
                self.assertEqual(out, "%s: 2000 epochs, 6000 records\n" % self.out)
                sdf = lines_of(self.out)
                self.assertEqual(len(sdf), 11 + 2000 * 4)
                self.assertEqual(sdf[-4].split()[2], "1999.0000000")

    def test_a_full_or_read_only_file_system_keeps_the_earlier_file(self):
        # With no free inode the earlier file is there but no scratch file
        # can be made: the run is refused, not written in place, where
        # running out of space would cut the earlier file short. Each file
        # system is mounted in a mount namespace of its own, which ends with
        # the run.
        if os.geteuid() != 0 or not shutil.which("unshare") or \
                subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode:
            self.skipTest("mounting a file system needs root and unshare")
        script = ('m=$1 options=$2 after=$3; shift 3\n'
                  'mount -t tmpfs -o "$options" tmpfs "$m" || exit 99\n'
                  'echo earlier > "$m/out.sdf" && $after "$m" || exit 99\n'
                  '"$@" "$m/out.sdf"; rc=$?; cp "$m/out.sdf" "$m.kept"; exit $rc\n')
        for what, options, after, cause in (
                ("no free inode", "size=1m,nr_inodes=2", "true", errno.ENOSPC),
                ("space for the earlier file only", "size=4k", "true", errno.ENOSPC),
                ("read-only", "size=1m", "mount -o remount,ro", errno.EROFS)):
            with self.subTest(what):
                fs = os.path.join(self.dir, what)
                os.mkdir(fs)
                r = subprocess.run(["unshare", "-m", "sh", "-c", script, "sh", fs, options, after,
                                    sys.executable, CONVERTER, BASE, ROVER, NAV],
                                   capture_output=True, text=True, timeout=60)
                if r.returncode == 99:
                    self.skipTest("no such tmpfs can be mounted here: " + r.stderr)
                self.assertEqual(r.returncode, 1)
                self.assertEqual(r.stderr, "%s/out.sdf: can't be written (%s)\n"
                                 % (fs, os.strerror(cause)))
                self.assertEqual(lines_of(fs + ".kept"), ["earlier"])

    def test_what_the_user_may_not_write(self):
        # As root any file may be written: the converter runs as nobody then,
        # with an interpreter and inputs that nobody can reach.
        python = sys.executable
        how = {}
        if os.geteuid() == 0:
            python = "/usr/bin/python3"
            if not os.access(python, os.X_OK):
                self.skipTest("no interpreter for the user nobody")
            how = {"preexec_fn": as_nobody}
            os.chmod(self.dir, 0o777)
        inputs = [shutil.copy(f, self.dir) for f in (BASE, ROVER, NAV, CONVERTER)]
        converter, clean = inputs.pop(), self.clean_output()
        folder = os.path.join(self.dir, "folder")
        os.mkdir(folder)
        readonly, inplace = self.out, os.path.join(folder, "w.sdf")
        for path, mode in ((readonly, 0o444), (inplace, 0o666)):
            with open(path, "w") as f:
                f.write("earlier\n")
            os.chmod(path, mode)
        for path in (folder, inplace, readonly):
            os.chown(path, 65534, 65534) if how else None
        os.chmod(folder, 0o555)

        def convert(out):
            return subprocess.run([python, converter, *inputs, out], capture_output=True,
                                  text=True, timeout=60, **how)
        # A read-only file is refused and left as it was.
        r = convert(readonly)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr, "%s: can't be written (%s)\n" % (readonly, os.strerror(errno.EACCES)))
        self.assertEqual(lines_of(readonly), ["earlier"])
        # A writable file in a folder where no scratch file can be made is
        # written in place.
        r = convert(inplace)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(lines_of(inplace), clean)
        os.chmod(folder, 0o755)

    def test_an_empty_file_name_is_named(self):
        r = run(BASE, ROVER, NAV, "")
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr, "output '': empty file name\n")


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        CONVERTER = os.path.abspath(sys.argv.pop(1))
    unittest.main()
