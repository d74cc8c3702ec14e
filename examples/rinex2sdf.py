#!/usr/bin/env python3
"""Single differences (rover minus base) from two GPS RINEX 2 observation files.

This is the record of how examples/0759-3040.sdf was made; it is not part of
the build. It needs Python 3 and nothing beyond its standard library.

    python3 rinex2sdf.py BASE.05o ROVER.05o NAV.05n OUT.sdf

Layout of the output: see "The single-differences file" in the README.

Each base epoch is paired with the nearest rover epoch within --pair
seconds (each rover epoch with at most one base epoch; of two equally near,
the rover epoch before); per pair it writes one epoch line and one record
line per GPS satellite observed by both receivers:

- epoch      the base's time tag (GPS time, as MJD and seconds of day);
- dtR_B      rover time tag minus base time tag, microseconds;
- clkErB     base receiver clock offset at its time tag, microseconds;
- clkErR     rover receiver clock offset at its time tag, microseconds.

A receiver clock offset is its time tag minus the GPS time at which the
signals were received. It is found from the receiver's C1 code ranges to the
satellites, with the receiver at its header position (APPROX POSITION XYZ)
and the broadcast orbits and clocks of the navigation file. Nothing is
removed from the observations: each value is the rover's raw value minus the
base's (codes in metres, phases in cycles), so the code and phase
differences still hold the receiver clock difference.

Where either receiver flags a loss of lock of a satellite (bit 0 of the
loss-of-lock digit of L1 or L2, or an epoch flagged 1, power failure) since
the satellite's previous record, its next record has L1 and L2 written
missing, so that a new ambiguity arc starts there. An epoch whose time tag
is not later than the last epoch kept from its file (a repeated epoch, or
files joined with an overlap) is skipped, with one line on the standard
error per file. Epochs left out for any other reason (no partner epoch, no
receiver clock, no common satellite) are counted on the standard error too,
naming whose epochs they are. A header record inside the data (event flag
4) that lists new observation types changes the columns from the next epoch
on; a file of more than one occupation (event flag 2 or 3) is refused.

Files joined with cat are read as one: the header of each file after the
first is read past, and must be of RINEX 2 and the same file type; an
observation file's must also give the first's MARKER NAME, receiver type,
antenna type and ANTENNA: DELTA H/E/N (the first's position is kept), and
its observation types set the columns from there on. Observation files
must be joined in time order: a file that begins before the first epoch of
the file it follows is refused (one that begins inside it, an overlap, is
read as above).

Every field is read in its RINEX 2 layout and range (a satellite listed
twice in one epoch is refused), and every value is checked against the
limits of the single-differences file that the program reads, so that the
converter writes no file the program refuses.

A regular file is written to a scratch file beside it and renamed when
whole, keeping the permission bits of the file it replaces, so that a
failed or stopped run leaves an earlier file at its path untouched (a file
that no scratch file can replace, or in a folder where the user may make
none, is written in place); a FIFO, a pipe (/dev/fd/N), a device or the
standard output is written directly. The records are written as they are
made. SIGTERM, SIGHUP and SIGINT stop the run and remove the scratch file;
one ignored when the run starts (under nohup) stays ignored.
"""

import argparse
import contextlib
import datetime
import errno
import math
import os
import re
import signal
import stat
import sys
import tempfile

C = 299792458.0            # speed of light [m/s]
GM = 3.986005e14           # GPS value of the Earth's gravitational constant [m^3/s^2]
OMEGA_E = 7.2921151467e-5  # Earth rotation rate [rad/s]
F_REL = -4.442807633e-10   # relativistic clock constant [s/m^(1/2)]

SD_TYPES = ("C1", "P2", "L1", "L2")  # types written, in this order
MISSING = "*.***"

# Limits of the single-differences file as the program reads it: a value
# beyond them makes the program refuse the whole file.
MAX_CODE = 1e8           # code single difference [m]
MAX_PHASE = 2e10         # phase single difference [cycles]
MAX_CLOCK = 1.0          # receiver clock offset [s]
MAX_TAG_DIFF = 86400.0   # rover time tag minus base time tag [s]
MIN_MJD = 44244          # 1980-01-06, the start of GPS time
MIN_GEOCENTRIC = 6.3e6   # marker distance from the geocentre [m] (or 0: not given)
MAX_GEOCENTRIC = 6.5e6
MAX_ECC = 100.0          # antenna eccentricity [m]

# Two time differences closer than this are equal [s]: far below any
# interval and the tags' 0.1 us, far above the rounding of seconds of day.
TIME_EPS = 1e-8

# Satellite system letters of RINEX 2 (blank is GPS).
RINEX_SYSTEMS = "GRESJCI"


# ---------------------------------------------------------------- time

def mjd_of(year, month, day):
    """Modified Julian day of a calendar date (Gregorian)."""
    a = (14 - month) // 12
    y = year + 4800 - a
    m = month + 12 * a - 3
    jdn = day + (153 * m + 2) // 5 + 365 * y + y // 4 - y // 100 + y // 400 - 32045
    return jdn - 2400001


def full_year(yy):
    return yy + (2000 if yy < 80 else 1900) if yy < 100 else yy


def days_in_month(year, month):
    if month == 2:
        return 29 if (year % 4 == 0 and year % 100 != 0) or year % 400 == 0 else 28
    return 30 if month in (4, 6, 9, 11) else 31


def calendar_fault(year, month, day, hour, minute, seconds):
    """What is out of range in a calendar date and time, or None."""
    if not 1 <= month <= 12:
        return "month %d out of range (1-12)" % month
    last = days_in_month(year, month)
    if not 1 <= day <= last:
        return "day %d out of range (1-%d)" % (day, last)
    if not 0 <= hour <= 23:
        return "hour %d out of range (0-23)" % hour
    if not 0 <= minute <= 59:
        return "minute %d out of range (0-59)" % minute
    if not 0.0 <= seconds < 60.0:
        return "seconds %s out of range (0 to below 60)" % ("%.7f" % seconds)
    return None


MJD0 = datetime.date(1858, 11, 17)


class Epoch:
    """GPS time as integer MJD plus seconds of day."""

    __slots__ = ("day", "sec")

    def __init__(self, day, sec):
        self.day = day
        self.sec = sec

    def minus(self, other):
        """self - other in seconds."""
        return (self.day - other.day) * 86400.0 + (self.sec - other.sec)

    def gps_week_seconds(self):
        """Seconds of the GPS week (the week starts at MJD 44244, 1980-01-06)."""
        return ((self.day - 44244) % 7) * 86400.0 + self.sec

    def key(self):
        """Seconds since MJD 0, for ordering."""
        return self.day * 86400.0 + self.sec

    def text(self):
        """Date and time, e.g. 2005-04-02 00:59:30 (seconds cut to whole ones)."""
        days, sec = divmod(int(math.floor(self.sec)), 86400)
        return date_time_text(self.day + days, sec)

    def exact_text(self):
        """Date and time to 0.1 us, the fraction only where there is one:
        2005-04-02 00:59:30, 2005-04-02 00:59:30.2."""
        days, units = divmod(int(round(self.sec * 1e7)), 864000000000)
        sec, frac = divmod(units, 10000000)
        text = date_time_text(self.day + days, sec)
        return text + ("%.7f" % (frac / 1e7))[1:].rstrip("0") if frac else text


def date_time_text(day, sec):
    """MJD `day` and whole seconds of day `sec` as 2005-04-02 00:59:30."""
    return "%s %02d:%02d:%02d" % (MJD0 + datetime.timedelta(days=day),
                                  sec // 3600, sec // 60 % 60, sec % 60)


def calendar_epoch(line, index, col, end, what):
    """The epoch of line `index` whose two-digit year is in columns col and
    col + 1, followed by month, day, hour and minute, two columns each one
    column apart, and the seconds up to column `end`. A field that can't be
    read raises ValueError, a date or time out of range BadLine naming
    `what`."""
    year = full_year(int(line[col:col + 2]))
    month, day, hour, minute = (int(line[col + k:col + k + 2]) for k in (3, 6, 9, 12))
    seconds = float(line[col + 14:end])
    fault = calendar_fault(year, month, day, hour, minute, seconds)
    if fault:
        raise BadLine(index, "%s %s" % (what, fault))
    return Epoch(mjd_of(year, month, day), hour * 3600.0 + minute * 60.0 + seconds)


# ---------------------------------------------------------------- input and output errors

def fail(path, what):
    """Ends the conversion: one line on the standard error, exit code 1."""
    sys.exit("%s: %s" % (path, what))


def check_inputs(paths):
    """Each input must be a regular file: a FIFO, socket, device or directory
    ends the run before it is opened (opening a FIFO would wait for a writer).
    Returns the inputs' stat results, in the order of `paths`."""
    found = []
    for path in paths:
        try:
            st = os.stat(path)
        except OSError as e:
            fail(path, "can't be read (%s)" % (e.strerror or e))
        if not stat.S_ISREG(st.st_mode):
            fail(path, "can't be read (not a regular file)")
        found.append(st)
    return found


def check_names(args):
    """Each file name must be given: an empty one names no file."""
    for role, name in (("base", args.base), ("rover", args.rover),
                       ("navigation file", args.nav), ("output", args.out)):
        if not name:
            fail("%s ''" % role, "empty file name")


def check_output(out, inputs, found):
    """The output must not be one of the inputs (same path, link or not):
    writing it would destroy the input; a regular file there must be one the
    user may write."""
    try:
        st = os.stat(out)
    except OSError:
        return  # no such file yet, or one the writing reports
    for path, inp in zip(inputs, found):
        if (st.st_dev, st.st_ino) == (inp.st_dev, inp.st_ino):
            fail(out, "same file as the input %s (an input is never overwritten)" % path)
    if stat.S_ISREG(st.st_mode) and not os.access(out, os.W_OK):
        fail(out, "can't be written (%s)" % os.strerror(
            errno.EROFS if os.statvfs(out).f_flag & os.ST_RDONLY else errno.EACCES))


def pair_seconds(text):
    """The value of --pair [s]: a finite number at or above 0 (-0 is read as 0)."""
    try:
        value = float(text)
    except ValueError:
        value = math.nan
    if not (math.isfinite(value) and value >= 0.0):
        fail("--pair " + text, "not a finite number of seconds at or above 0")
    return abs(value)


def joined_pair(argv):
    """argv with "--pair VALUE" written "--pair=VALUE", so that a VALUE such
    as -inf or -1e-3, which argparse would take for an option, reaches
    pair_seconds. Arguments after "--" are left as they are."""
    out = []
    i = 0
    while i < len(argv):
        arg = argv[i]
        if arg == "--":
            return out + argv[i:]
        if len(arg) > 2 and "--pair".startswith(arg) and i + 1 < len(argv):
            out.append(arg + "=" + argv[i + 1])
            i += 2
        else:
            out.append(arg)
            i += 1
    return out


def read_lines(path):
    """The lines of a text file; a file that can't be read or is empty ends the run.

    Every byte is one character (a byte outside ASCII becomes U+FFFD), so the
    columns of a line are its byte columns; lines end at LF, CR LF or CR only.
    """
    try:
        with open(path, "rb") as f:
            text = f.read().decode("ascii", errors="replace")
    except OSError as e:
        fail(path, "can't be read (%s)" % (e.strerror or e))
    lines = re.split(r"\r\n|\n|\r", text)
    if lines and lines[-1] == "":
        lines.pop()
    if not any(line.strip() for line in lines):
        fail(path, "empty file")
    return lines


def check_rinex2(path, lines, kind, name):
    """The header's RINEX VERSION / TYPE line must give version 2 and file type `kind`."""
    for line in lines:
        label = line[60:].strip()
        if label.startswith("CRINEX VERS"):
            fail(path, "a compact (Hatanaka) RINEX file: decompress it first (CRX2RNX)")
        if label == "RINEX VERSION / TYPE":
            version, got = version_and_type(line)
            if not version.startswith("2"):
                fail(path, "not a RINEX 2 file (version %s)" % (version or "blank"))
            if got != kind:
                fail(path, "not a %s (file type %s in RINEX VERSION / TYPE)"
                     % (name, got or "blank"))
            return
        if label == "END OF HEADER":
            break
    fail(path, "not a RINEX file (no RINEX VERSION / TYPE line)")


def version_and_type(line):
    """Version and file type of a RINEX VERSION / TYPE line ('' when blank)."""
    return line[:9].strip(), line[20:21].strip()


def end_of_header(lines, start=0):
    """Index after the first END OF HEADER line from index `start` on, None
    when there is none."""
    for i in range(start, len(lines)):
        if lines[i][60:].strip() == "END OF HEADER":
            return i + 1
    return None


def header_end(path, lines):
    """Index of the first line after END OF HEADER."""
    end = end_of_header(lines)
    if end is None:
        fail(path, "no END OF HEADER line")
    return end


class BadLine(Exception):
    """A line of an input that can't be used: its index and what is wrong."""

    def __init__(self, index, what):
        Exception.__init__(self, what)
        self.index = index
        self.what = what


# An observation value in its RINEX 2 layout, F14.3: blanks, a sign, the
# digits and the decimal point in the field's 11th column, then 3 decimals.
F14_3 = re.compile(r" *-?[0-9]*\.[0-9]{3}\Z")


def obs_value(field, index, col, name):
    """The number in the 14-character observation field `field` (line
    `index`, from column `col` on, 0-based), None when blank. A tab in it, a
    value that is not a finite number (nan, inf, an overflowing exponent) or
    not in the F14.3 layout (a field cut short or shifted) raises BadLine."""
    if not field.strip():
        return None
    if "\t" in field:
        raise BadLine(index, "%s value holds a tab in column %d: RINEX 2 fields are padded"
                      " with blanks" % (name, col + field.index("\t") + 1))
    try:
        value = float(field)
    except ValueError:
        value = None
    if value is not None and not math.isfinite(value):
        raise BadLine(index, "%s value %s is not a finite number" % (name, field.strip()))
    if value is None or not F14_3.match(field):
        raise BadLine(index, "%s value '%s' is not in the RINEX 2 layout F14.3 (the decimal"
                      " point in the field's 11th column, 3 decimals)" % (name, field))
    return value


# ---------------------------------------------------------------- RINEX 2 observation file

class ObsEpoch:
    """One epoch of an observation file: its time tag, {prn: {type: value}},
    the satellites flagged with a loss of lock, the index of its epoch line,
    {prn: index of the satellite's first observation line} and the
    observation types of its columns."""

    __slots__ = ("time", "obs", "lli", "line", "satline", "types")

    def __init__(self, time, obs, lli, line, satline, types):
        self.time, self.obs, self.lli = time, obs, lli
        self.line, self.satline, self.types = line, satline, types

    def value_line(self, prn, t):
        """Index of the line that holds type t of satellite prn."""
        return self.satline[prn] + self.types.index(t) // 5


def read_obs(path):
    """Header and epochs of a RINEX 2 GPS observation file (or of such files
    of one receiver joined with cat, see read_joined_header).

    Returns (header, epochs); header is a dict, epochs a list of ObsEpoch in
    time order. Only GPS satellites (system letter G, g or blank) and epochs
    with flag 0 or 1 are kept; an epoch not later than the last one kept is
    skipped (counted on the standard error), its loss-of-lock flags going to
    the next epoch kept. A file that can't be read, or a joined file out of
    time order (see JoinOrder), ends the run.
    """
    lines = read_lines(path)
    check_rinex2(path, lines, "O", "RINEX observation file")
    end = header_end(path, lines)
    hdr = read_obs_header(path, lines, end)
    epochs = read_obs_epochs(path, lines, end, hdr)
    if not any("C1" in vals for e in epochs for vals in e.obs.values()):
        fail(path, "no C1 value for a GPS satellite in any epoch (C1 is among"
             " # / TYPES OF OBSERV but never given): the single differences need C1")
    return hdr, epochs


def read_obs_header(path, lines, end):
    """The header fields that the output uses; a header without observation
    types, C1 or a position, or with a number the output can't hold, ends
    the run."""
    hdr, typed = parse_obs_header(path, lines, 0, end)
    if not typed:
        fail(path, "no valid # / TYPES OF OBSERV")
    if "C1" not in hdr["types"]:
        fail(path, "no C1 among # / TYPES OF OBSERV (%s): the single differences need C1"
             % " ".join(hdr["types"]))
    if hdr["xyz"] is None:
        fail(path, "no APPROX POSITION XYZ in the header (the receiver clock needs the position)")
    if hdr["xyz"] == (0.0, 0.0, 0.0):
        fail(path, "APPROX POSITION XYZ is 0, 0, 0 (the receiver clock needs the position)")
    check_header_limits(path, hdr)
    return hdr


def parse_obs_header(path, lines, start, end):
    """The header lines from index start to end: (hdr, whether its
    # / TYPES OF OBSERV gives as many types as it counts). A line that
    can't be read ends the run naming it."""
    hdr = {"marker": "", "number": "", "receiver": "", "antenna": "",
           "xyz": None, "hen": (0.0, 0.0, 0.0), "types": [], "line": {}}
    ntypes = None
    for i in range(start, end):
        line = lines[i].ljust(80)
        label = line[60:].strip()
        try:
            if label == "# / TYPES OF OBSERV" and ntypes is None:
                ntypes = int(line[:6])
            read_obs_header_line(hdr, label, line, i)
        except ValueError:
            fail(path, "line %d: %s can't be read" % (i + 1, label))
        except BadLine as e:
            fail(path, "line %d: %s" % (e.index + 1, e.what))
        hdr["line"][label] = i
    return hdr, ntypes is not None and len(hdr["types"]) == ntypes


def check_header_limits(path, hdr):
    """The position and the antenna eccentricity, as written to the output,
    must lie within the program's limits."""
    xyz = [float("%.4f" % v) for v in hdr["xyz"]]
    r = math.sqrt(sum(v * v for v in xyz))
    if not MIN_GEOCENTRIC <= r <= MAX_GEOCENTRIC:
        fail(path, "line %d: APPROX POSITION XYZ lies %.3f km from the geocentre: the program"
             " takes marker positions 6300-6500 km from it"
             % (hdr["line"]["APPROX POSITION XYZ"] + 1, r / 1000.0))
    for v in hdr["hen"]:
        if abs(float("%.4f" % v)) > MAX_ECC:
            fail(path, "line %d: ANTENNA: DELTA H/E/N value %.4f m: the program takes antenna"
                 " eccentricities within 100 m" % (hdr["line"]["ANTENNA: DELTA H/E/N"] + 1, v))


def read_obs_epochs(path, lines, end, hdr):
    """The epochs after the header (see read_obs); the observation types are
    those of the header until an event record (flag 4) or the header of a
    file joined to it lists new ones."""
    epochs = []
    skipped = 0
    carried = set()  # flags of skipped epochs, for the next epoch kept
    state = {"types": list(hdr["types"]), "hen": hdr["hen"], "started": False,
             "unknown": {}}
    order = JoinOrder()
    i = end
    while i < len(lines):
        label = lines[i][60:].strip()
        if label == "RINEX VERSION / TYPE" or label.startswith("CRINEX VERS"):
            order.joined_at = i
            i, state["types"] = read_joined_header(path, lines, i, hdr)
            continue
        try:
            i_next, epoch = read_obs_epoch(lines, i, state)
        except BadLine as e:
            fail(path, "line %d: %s" % (e.index + 1, e.what))
        except (ValueError, IndexError):
            fail(path, "line %d: epoch record can't be read (damaged or cut short)" % (i + 1))
        i = i_next
        if epoch is None:
            continue
        order.check(path, epoch.time)
        if epochs and epoch.time.minus(epochs[-1].time) <= 0.0:
            skipped += 1
            carried |= epoch.lli
            continue
        epoch.lli |= carried
        epochs.append(epoch)
        carried = set()
    if not epochs:
        fail(path, "no observation epochs")
    if skipped:
        sys.stderr.write("%s: %d epoch%s skipped: not later than the last epoch kept"
                         " (a repeated epoch, or files joined with an overlap)\n"
                         % (path, skipped, "" if skipped == 1 else "s"))
    report_unknown_systems(path, state["unknown"])
    return epochs


class JoinOrder:
    """The time order of files joined with cat: each must begin at or after
    the first epoch of the file before it (an overlap is read as one file,
    see read_obs_epochs); one that begins before it, joined out of time
    order, ends the run, since its epochs up to the last one kept would be
    skipped."""

    def __init__(self):
        self.first = None      # first epoch of the last file with epochs
        self.joined_at = None  # index of the header of a joined file, until its first epoch

    def check(self, path, time):
        """Takes the next epoch read, at `time`."""
        if self.first is not None and self.joined_at is None:
            return
        if self.first is not None and time.minus(self.first) < 0.0:
            # Whole seconds, as elsewhere, unless they would show one time twice.
            begins, follows = time.text(), self.first.text()
            if begins == follows:
                begins, follows = time.exact_text(), self.first.exact_text()
            fail(path, "line %d: the joined file begins %s, before the file it follows (%s):"
                 " join the files in time order" % (self.joined_at + 1, begins, follows))
        self.first, self.joined_at = time, None


def joined_header_end(path, lines, i, kind, files):
    """Index after the END OF HEADER of the header that starts at line i,
    that of a file joined to the first (with cat). It must be of RINEX 2
    and file type `kind` (`files` names such files), else the run ends
    naming its line."""
    version, got = version_and_type(lines[i])
    if not version.startswith("2") or got != kind:
        fail(path, "line %d: header of a joined file, of version %s, file type %s: only"
             " RINEX 2 %s (type %s) can be joined"
             % (i + 1, version or "blank", got or "blank", files, kind))
    end = end_of_header(lines, i + 1)
    if end is None:
        fail(path, "line %d: header of a joined file without END OF HEADER" % (i + 1))
    return end


# What the header of a file joined to the first must repeat: (key of hdr,
# header label, name of the value).
JOINED_FIELDS = (("marker", "MARKER NAME", "MARKER NAME"),
                 ("receiver", "REC # / TYPE / VERS", "receiver type"),
                 ("antenna", "ANT # / TYPE", "antenna type"),
                 ("hen", "ANTENNA: DELTA H/E/N", "ANTENNA: DELTA H/E/N"))


def header_value_text(value):
    """A header value as a refusal names it: numbers to 0.1 mm, text quoted."""
    if isinstance(value, tuple):
        return " ".join("%.4f" % v for v in value)
    return "'%s'" % printable(" ".join(value.split()))


def read_joined_header(path, lines, i, first):
    """The header of an observation file joined to the first (with cat),
    from line i on: (index after it, its observation types). It must be of
    a RINEX 2 observation file of the station, receiver type, antenna type
    and antenna height of the first header `first`, whose position is kept;
    else the run ends naming its line."""
    if lines[i][60:].strip().startswith("CRINEX VERS"):
        fail(path, "line %d: header of a joined compact (Hatanaka) RINEX file: decompress"
             " that file first (CRX2RNX), then join" % (i + 1))
    end = joined_header_end(path, lines, i, "O", "observation files")
    hdr, typed = parse_obs_header(path, lines, i, end)
    if not typed:
        fail(path, "line %d: header of a joined file without a valid # / TYPES OF OBSERV"
             % (i + 1))
    for key, label, name in JOINED_FIELDS:
        if hdr[key] == first[key]:
            continue
        given = ("%s %s" % (name, header_value_text(hdr[key])) if label in hdr["line"]
                 else "no " + name)
        fail(path, "line %d: header of a joined file gives %s, the first header %s:"
             " convert each file on its own"
             % (hdr["line"].get(label, i) + 1, given, header_value_text(first[key])))
    return end, hdr["types"]


def report_unknown_systems(path, unknown):
    """One line on the standard error counting the satellite records whose
    system letter is of no RINEX system ({letter: records})."""
    n = sum(unknown.values())
    if n:
        letters = ", ".join(sorted(unknown))
        sys.stderr.write("%s: %d satellite record%s left out: system letter%s %s of no RINEX"
                         " system (G, R, E, S, J, C, I or blank)\n"
                         % (path, n, "" if n == 1 else "s", "" if len(unknown) == 1 else "s",
                            letters))


def header_numbers(line, index, label):
    """The three F14.4 values of an APPROX POSITION XYZ or ANTENNA: DELTA
    H/E/N line (index `index`); ValueError if one can't be read, BadLine if
    one is not a finite number."""
    values = []
    for k in (0, 14, 28):
        v = float(line[k:k + 14])
        if not math.isfinite(v):
            raise BadLine(index, "%s value %s is not a finite number"
                          % (label, line[k:k + 14].strip()))
        values.append(v)
    return tuple(values)


def add_types(types, new, index):
    """Appends the observation types `new` of line `index` to `types`; a type
    listed twice raises BadLine."""
    for t in new:
        if t in types:
            raise BadLine(index, "# / TYPES OF OBSERV lists %s twice" % t)
        types.append(t)


def read_obs_header_line(hdr, label, line, index):
    """Takes one header line (padded to 80 characters) into hdr."""
    if label == "MARKER NAME":
        hdr["marker"] = line[:60].strip()
    elif label == "MARKER NUMBER":
        hdr["number"] = line[:20].strip()
    elif label == "REC # / TYPE / VERS":
        hdr["receiver"] = line[20:40].rstrip()
    elif label == "ANT # / TYPE":
        # The 20-character type of the antenna calibrations: model in 16
        # characters, radome in 4 (NONE when the file leaves it blank).
        model, radome = line[20:36].rstrip(), line[36:40].strip()
        hdr["antenna"] = "%-16s%s" % (model, radome or "NONE") if model else ""
    elif label == "APPROX POSITION XYZ":
        hdr["xyz"] = header_numbers(line, index, label)
    elif label == "ANTENNA: DELTA H/E/N":
        hdr["hen"] = header_numbers(line, index, label)
    elif label == "# / TYPES OF OBSERV":
        add_types(hdr["types"], line[6:60].split(), index)


# Event flags that end what one output file can hold: the user splits the
# file at that record, or, before the first epoch, mends its header.
MOVING = {2: "event flag 2 (the antenna starts moving)",
          3: "event flag 3 (a new site occupation)"}
MOVING_FIRST = {
    2: "no epoch of the file is of a fixed antenna (one output holds one occupation of a"
       " fixed antenna)",
    3: "one output holds the occupation that the file's header describes; move this"
       " record's header lines into the header and remove the record"}


def moving_record(flag, started):
    """What is wrong with an event record of flag 2 or 3."""
    if started:
        return ("%s: one output holds one occupation of a fixed antenna; split the file"
                " before this line" % MOVING[flag])
    return "%s before the first epoch: %s" % (MOVING[flag], MOVING_FIRST[flag])


def read_epoch_time(line, first):
    """The time tag of the epoch line `line` (index `first`); a date or time
    out of range raises BadLine, a field that can't be read ValueError."""
    ep = calendar_epoch(line, first, 1, 26, "epoch")
    if ep.day < MIN_MJD:
        raise BadLine(first, "epoch %s before GPS time began (1980-01-06)" % ep.text())
    return ep


def read_obs_epoch(lines, i, state):
    """The epoch record starting at line i: (index after it, ObsEpoch or None).

    The epoch's loss-of-lock set holds the GPS satellites whose L1 or L2 has
    bit 0 of its loss-of-lock digit set, or all of the epoch's satellites
    after a power failure (flag 1). None for a blank line and for an event
    record (flag above 1), whose lines are skipped; a header record (flag 4)
    that lists observation types sets state["types"]. A file of more than
    one occupation (flag 2 or 3), a field out of its layout or range or a
    bad value raises BadLine; a damaged or cut record ValueError or
    IndexError. Satellites of no RINEX system are counted in
    state["unknown"].
    """
    line = lines[i].ljust(80)
    first = i
    i += 1
    if not line.strip():
        return i, None
    flag = int(line[26:29].strip() or 0)
    nsat = int(line[29:32])
    if flag in MOVING:
        raise BadLine(first, moving_record(flag, state["started"]))
    if 1 < flag < 6:  # special records: nsat lines of text
        if i + nsat > len(lines):
            raise IndexError("event record cut short")
        if flag == 4:
            read_header_record(lines, i, nsat, state)
        return i + nsat, None
    types = state["types"]
    nlines = (len(types) + 4) // 5  # observation lines per satellite
    prns, i = read_sat_list(lines, i, line, nsat)
    if flag == 6:
        # Cycle slips found and repaired by the receiver: the records have the
        # observations' layout, and the phases that follow are already repaired.
        if i + nsat * nlines > len(lines):
            raise IndexError("cycle-slip record cut short")
        return i + nsat * nlines, None
    if flag != 0 and flag != 1:
        raise ValueError("unknown event flag")
    ep = read_epoch_time(line, first)
    check_sat_list(prns, first)
    state["started"] = True
    epoch = ObsEpoch(ep, {}, set(), first, {}, types)
    for s in prns:
        vals, lost = read_sat_obs(lines, i, types)
        sysch = s[0].upper() if s[0] != " " else "G"
        if sysch == "G":
            prn = int(s[1:])
            epoch.obs[prn] = vals
            epoch.satline[prn] = i
            if lost or flag == 1:
                epoch.lli.add(prn)
        elif sysch not in RINEX_SYSTEMS:
            state["unknown"][sysch] = state["unknown"].get(sysch, 0) + 1
        i += nlines
    return i, epoch


def sat_name(s):
    """A satellite of an epoch's list as one name: system letter in upper
    case (blank is G) and two-digit number, so that " 3", "G03" and "g 3"
    are all G03."""
    sysch = s[0].upper() if s[0] != " " else "G"
    try:
        return "%s%02d" % (sysch, int(s[1:]))
    except ValueError:
        return sysch + s[1:]


def check_sat_list(prns, index):
    """A satellite listed twice in the epoch of line `index` raises BadLine:
    the list is damaged, and the records can't be told apart."""
    seen = set()
    for s in prns:
        name = sat_name(s)
        if name in seen:
            raise BadLine(index, "satellite %s listed twice in the epoch" % printable(name))
        seen.add(name)


def read_sat_list(lines, i, line, nsat):
    """The nsat satellites of the epoch line `line`, continued on the lines
    from i on: (satellites, index after the list)."""
    prns = []
    cont = line
    while True:
        for k in range(32, 68, 3):
            s = cont[k:k + 3]
            if s.strip():
                prns.append(s)
            if len(prns) == nsat:
                return prns, i
        cont = lines[i].ljust(80)
        i += 1


def read_sat_obs(lines, i, types):
    """One satellite's values from line i on: ({type: value}, loss of lock
    flagged on L1 or L2). Blank and zero values are missing."""
    vals = {}
    lost = False
    for k, t in enumerate(types):
        row = i + k // 5
        text = lines[row][:80].ljust(80)
        col = 16 * (k % 5)
        v = obs_value(text[col:col + 14], row, col, t)
        if v is not None and v != 0.0:
            vals[t] = v
        if t in ("L1", "L2") and text[col + 14] in "13579":
            lost = True
    return vals, lost


def read_header_record(lines, i, n, state):
    """The n header lines of an event record (flag 4) from line i on: a
    # / TYPES OF OBSERV list (with its continuation lines) replaces the
    observation types; a changed ANTENNA: DELTA H/E/N raises BadLine."""
    types = None
    count = 0
    for row in range(i, i + n):
        line = lines[row].ljust(80)
        label = line[60:].strip()
        if label == "# / TYPES OF OBSERV":
            if line[:6].strip():
                types, count = [], int(line[:6])
            elif types is None:
                raise BadLine(row, "# / TYPES OF OBSERV can't be read (a continuation"
                              " line without its first line)")
            add_types(types, line[6:60].split(), row)
        elif label == "ANTENNA: DELTA H/E/N":
            hen = header_numbers(line, row, label)
            if hen != state["hen"]:
                raise BadLine(row, "ANTENNA: DELTA H/E/N changes inside the file: one output"
                              " holds one antenna height; split the file before this record")
    if types is not None:
        if len(types) != count or count == 0:
            raise BadLine(i, "# / TYPES OF OBSERV can't be read (%d types listed of %d)"
                          % (len(types), count))
        state["types"] = types


# ---------------------------------------------------------------- RINEX 2 GPS navigation file

def read_nav(path):
    """Broadcast ephemerides of a RINEX 2 GPS navigation file: {prn: [eph]}.

    The header of a file joined to it (with cat) is skipped. A file that
    can't be read, or holds no complete record, ends the run.
    """
    lines = read_lines(path)
    check_rinex2(path, lines, "N", "RINEX GPS navigation file")
    i = header_end(path, lines)
    nav = {}
    while i < len(lines):
        if not lines[i].strip():
            i += 1
            continue
        if lines[i][60:].strip() == "RINEX VERSION / TYPE":
            i = joined_header_end(path, lines, i, "N", "GPS navigation files")
            continue
        if i + 8 > len(lines):
            fail(path, "line %d: navigation record cut short" % (i + 1))
        try:
            prn, eph = read_nav_record(lines, i)
        except BadLine as e:
            fail(path, "line %d: %s" % (e.index + 1, e.what))
        except ValueError:
            fail(path, "line %d: navigation record can't be read" % (i + 1))
        nav.setdefault(prn, []).append(eph)
        i += 8
    if not nav:
        fail(path, "no navigation records")
    return nav


# The values of a navigation record that the orbit and clock use, by
# (line of the record, field of the line); the others (IODE, IODC, codes on
# L2, week, accuracy, transmission time, fit interval, spares) are not read.
NAV_FIELDS = {
    "af0": (0, 0), "af1": (0, 1), "af2": (0, 2),
    "crs": (1, 1), "dn": (1, 2), "m0": (1, 3),
    "cuc": (2, 0), "e": (2, 1), "cus": (2, 2), "sqrta": (2, 3),
    "toe": (3, 0), "cic": (3, 1), "omg0": (3, 2), "cis": (3, 3),
    "i0": (4, 0), "crc": (4, 1), "omg": (4, 2), "omgd": (4, 3),
    "idot": (5, 0), "health": (6, 1), "tgd": (6, 2),
}


def nav_number(field):
    """A navigation file number: exponent after D, E (either case) or, as
    Fortran writes three-digit exponents, after the mantissa alone
    (0.499063314480-269); a blank field is 0."""
    field = field.strip().replace("D", "E").replace("d", "e")
    if not field:
        return 0.0
    k = max(field.rfind("+"), field.rfind("-"))
    if k > 0 and field[k - 1] not in "Ee":
        field = field[:k] + "E" + field[k:]
    return float(field)


def read_nav_record(lines, i):
    """Satellite and ephemeris of the record of eight lines from line i on;
    ValueError if damaged, BadLine for a value that is not a finite number
    or a toc out of range.

    Besides the fields of NAV_FIELDS the ephemeris holds toc (Epoch), line
    (index of its first line) and toe_full, the full GPS time of toe: the
    time of that second of the week nearest to toc, so that the record of
    another week is never taken for this week's."""
    block = [l.ljust(80) for l in lines[i:i + 8]]
    first = block[0]
    prn = int(first[0:2])
    toc = calendar_epoch(first, i, 3, 22, "toc")
    eph = {"toc": toc, "line": i}
    for name, (row, k) in NAV_FIELDS.items():
        start = (22 if row == 0 else 3) + 19 * k
        field = block[row][start:start + 19]
        if row == 0 and not field.strip():
            raise ValueError("no clock value")
        eph[name] = nav_number(field)
        if not math.isfinite(eph[name]):
            raise BadLine(i + row, "navigation value %s is not a finite number" % field.strip())
    if not (eph["sqrta"] > 0.0 and 0.0 <= eph["e"] < 1.0):
        raise ValueError("not an orbit")
    dt = _dt_week(eph["toe"], toc.gps_week_seconds())
    eph["toe_full"] = Epoch(toc.day, toc.sec + dt)
    return prn, eph


def _dt_week(t, ref):
    """t - ref in seconds, both seconds of the week, across a week turn."""
    d = t - ref
    if d > 302400.0:
        d -= 604800.0
    elif d < -302400.0:
        d += 604800.0
    return d


def select_eph(nav, prn, t):
    """Healthy ephemeris of the satellite with toe nearest to t (GPS time),
    within 2 hours of it."""
    best = None
    for eph in nav.get(prn, []):
        if eph["health"] != 0:
            continue
        d = abs(t.minus(eph["toe_full"]))
        if d <= 7200.0 and (best is None or d < best[0]):
            best = (d, eph)
    return best[1] if best else None


def sat_pos_clock(eph, t):
    """Earth-fixed position at transmission time t (GPS time) and clock [s]."""
    tow = t.gps_week_seconds()
    tk = _dt_week(tow, eph["toe"])
    a = eph["sqrta"] ** 2
    n = math.sqrt(GM / a ** 3) + eph["dn"]
    m = eph["m0"] + n * tk
    e = eph["e"]
    ea = m
    for _ in range(30):
        prev = ea
        ea = m + e * math.sin(ea)
        if abs(ea - prev) < 1e-14:
            break
    nu = math.atan2(math.sqrt(1.0 - e * e) * math.sin(ea), math.cos(ea) - e)
    phi = nu + eph["omg"]
    s2, c2 = math.sin(2.0 * phi), math.cos(2.0 * phi)
    u = phi + eph["cus"] * s2 + eph["cuc"] * c2
    r = a * (1.0 - e * math.cos(ea)) + eph["crs"] * s2 + eph["crc"] * c2
    inc = eph["i0"] + eph["idot"] * tk + eph["cis"] * s2 + eph["cic"] * c2
    xp, yp = r * math.cos(u), r * math.sin(u)
    om = eph["omg0"] + (eph["omgd"] - OMEGA_E) * tk - OMEGA_E * eph["toe"]
    x = xp * math.cos(om) - yp * math.cos(inc) * math.sin(om)
    y = xp * math.sin(om) + yp * math.cos(inc) * math.cos(om)
    z = yp * math.sin(inc)
    dtc = t.minus(eph["toc"])
    clk = (eph["af0"] + eph["af1"] * dtc + eph["af2"] * dtc * dtc
           + F_REL * e * eph["sqrta"] * math.sin(ea) - eph["tgd"])
    return (x, y, z), clk


def receiver_clock(nav, pos, tag, obs):
    """Receiver clock offset [s] at time tag `tag`: tag minus GPS reception time.

    The mean over the satellites of (C1 - range)/c + satellite clock, with the
    range at the reception time, from the receiver's known position; satellites
    more than 1 microsecond from the median are left out. Returns (offset,
    None), or (None, NO_C1) when no satellite has a C1 (or P1) value, (None,
    NO_ORBIT) when none of those has a healthy orbit within 2 hours. A record
    whose orbit can't be computed raises BadLine naming its first line.
    """
    clk = 0.0
    for _ in range(3):  # the reception time depends on the clock itself
        values = []
        coded = False
        for prn, vals in obs.items():
            code = vals.get("C1") or vals.get("P1")
            if code is None:
                continue
            coded = True
            trx = Epoch(tag.day, tag.sec - clk)
            eph = select_eph(nav, prn, trx)
            if eph is not None:
                values.append(clock_term(eph, trx, code, pos))
        if not values:
            return None, (NO_ORBIT if coded else NO_C1)
        values.sort()
        med = values[len(values) // 2]
        kept = [v for v in values if abs(v - med) < 1e-6]
        clk = sum(kept) / len(kept)
    return clk, None


def clock_term(eph, trx, code, pos):
    """(C1 - range)/c + satellite clock [s] of one satellite received at trx."""
    try:
        tau = code / C
        for _ in range(3):  # light time
            ttx = Epoch(trx.day, trx.sec - tau)
            (x, y, z), dts = sat_pos_clock(eph, ttx)
            rot = OMEGA_E * tau  # Earth rotation during the signal's travel
            xr = x * math.cos(rot) + y * math.sin(rot)
            yr = -x * math.sin(rot) + y * math.cos(rot)
            rho = math.sqrt((xr - pos[0]) ** 2 + (yr - pos[1]) ** 2 + (z - pos[2]) ** 2)
            tau = rho / C
        term = (code - rho) / C + dts
    except (ArithmeticError, ValueError):
        term = math.nan
    if not math.isfinite(term):
        raise BadLine(eph["line"], "navigation record gives no orbit (a value out of range)")
    return term


# ---------------------------------------------------------------- pairing the epochs

def nearest_indices(a, b, later):
    """For each epoch of `a`, the index of the nearest epoch of `b`; of two
    equidistant ones (within TIME_EPS) the later when `later` is true, else
    the earlier. Both lists of Epoch in time order, `b` not empty."""
    out = []
    k = 0
    for ep in a:
        while k + 1 < len(b):
            step = abs(b[k + 1].minus(ep)) - abs(b[k].minus(ep))
            if step < -TIME_EPS or (later and step <= TIME_EPS):
                k += 1
            else:
                break
        out.append(k)
    return out


def pair_epochs(btimes, rtimes, pair):
    """Pairs (base index, rover index) in time order: each base epoch with
    its nearest rover epoch when it is no more than `pair` seconds away and
    that rover epoch has no nearer base epoch, so that no rover epoch is
    used twice. A tie is broken the same way from both sides (a base epoch
    takes the earlier of two rover epochs, a rover epoch the later of two
    base epochs), so that tags half an interval apart pair."""
    to_rover = nearest_indices(btimes, rtimes, later=False)
    to_base = nearest_indices(rtimes, btimes, later=True)
    return [(i, k) for i, k in enumerate(to_rover)
            if to_base[k] == i and abs(rtimes[k].minus(btimes[i])) <= pair + TIME_EPS]


# Why epochs have no record in the output, in the order the epochs reach
# the steps: a partner epoch, a receiver clock (C1, then an orbit), a common
# satellite.
UNPAIRED, NO_C1, NO_ORBIT, NO_COMMON = range(4)


class LeftOut:
    """Epochs left out, counted by cause and by file: the file whose epochs
    found no partner, or the file at fault for a pair of epochs."""

    def __init__(self, args, nav):
        self.args = args
        self.nav = nav
        self.counts = {}  # (cause, file): epochs
        self.orbitless = None  # first and last (base, rover) epochs without an orbit

    def add(self, cause, path, n=1):
        if n:
            self.counts[(cause, path)] = self.counts.get((cause, path), 0) + n

    def add_orbitless(self, bep, rep):
        """Counts a pair of epochs (base, rover Epoch) without an orbit."""
        self.add(NO_ORBIT, self.args.nav)
        first = self.orbitless[0] if self.orbitless else (bep, rep)
        self.orbitless = (first, (bep, rep))

    def why(self, cause, path, n):
        """The count line's text after the file's name."""
        a = self.args
        other = a.rover if path == a.base else a.base
        epochs = "%d epoch%s" % (n, "" if n == 1 else "s")
        pairs = "%d epoch pair%s" % (n, "" if n == 1 else "s")
        return ["%s left out: no epoch of %s within %g s" % (epochs, other, a.pair),
                "%s left out: no GPS satellite with a C1 value in the epoch" % epochs,
                "%s left out: no healthy orbit within 2 hours of the epoch for a satellite"
                " with C1" % pairs,
                "%s left out: no satellite observed together with %s" % (pairs, a.base)][cause]

    def ordered(self):
        files = (self.args.base, self.args.rover, self.args.nav)
        return sorted(self.counts, key=lambda c: (c[0], files.index(c[1])))

    def report(self):
        for cause, path in self.ordered():
            sys.stderr.write("%s: %s\n" % (path, self.why(cause, path, self.counts[(cause, path)])))

    def refuse(self):
        """Ends the run naming the cause of the epochs that got farthest
        (of that cause, the file that left out the most)."""
        a = self.args
        farthest = max(cause for cause, _ in self.counts)
        path = max((p for c, p in self.ordered() if c == farthest),
                   key=lambda p: self.counts[(farthest, p)])
        other = a.rover if path == a.base else a.base
        if farthest == UNPAIRED:
            fail(a.rover, "no epoch within %g s of an epoch of %s" % (a.pair, a.base))
        if farthest == NO_C1:
            fail(path, "no GPS satellite with a C1 value in any epoch paired with %s" % other)
        if farthest == NO_ORBIT:
            fail(path, "no healthy orbit within 2 hours of the observations %s"
                 % self.orbit_spans())
        fail(path, "no satellite observed together with %s" % a.base)

    def orbit_spans(self):
        """The time spans of the observations without an orbit and of the
        navigation file's records (their toe), as full dates."""
        a = self.args
        (b0, r0), (b1, r1) = self.orbitless
        if b0.text()[:10] == r0.text()[:10]:
            seen = "of %s to %s" % (b0.text(), b1.text())
        else:
            seen = "(%s of %s to %s, %s of %s to %s)" % (
                a.base, b0.text(), b1.text(), a.rover, r0.text(), r1.text())
        toes = [e["toe_full"] for recs in self.nav.values() for e in recs]
        first, last = min(toes, key=Epoch.key), max(toes, key=Epoch.key)
        return "%s; the file's records are of %s to %s" % (seen, first.text(), last.text())


# ---------------------------------------------------------------- the records

def check_clock(path, epoch, clk):
    """A receiver clock offset [s], as written, must lie within the program's
    limit; else the run ends naming the epoch's line."""
    if abs(float("%.6f" % (clk * 1e6))) > MAX_CLOCK * 1e6:
        fail(path, "line %d: receiver clock offset %.6f s from the C1 codes of this epoch: the"
             " program takes offsets within 1 s" % (epoch.line + 1, clk))


def check_values(vals, b, r, prn, paths):
    """The single differences `vals` of satellite prn, as written, must lie
    within the program's limits; else the run ends naming the line of the
    larger of the two values (base epoch b, rover epoch r)."""
    for t, d in vals.items():
        limit, unit, text = ((MAX_PHASE, "cycles", "2e10 cycles") if t[0] == "L"
                             else (MAX_CODE, "m", "1e8 m"))
        if abs(float("%.3f" % d)) <= limit:
            continue
        bv, rv = b.obs[prn][t], r.obs[prn][t]
        (e, v, path), other = ((r, rv, paths[1]), paths[0]) if abs(rv) >= abs(bv) \
            else ((b, bv, paths[0]), paths[1])
        fail(path, "line %d: %s value %.3f of G%02d lies %.3f %s from that of %s: the program"
             " takes single differences within %s"
             % (e.value_line(prn, t) + 1, t, v, prn, abs(d), unit, other, text))


def difference(b, r, lost, paths):
    """Records (prn, {type: rover - base}) of the satellites of both epochs;
    the phases of a satellite in `lost` are left out, and it leaves `lost`
    with its record."""
    sats = []
    for prn in sorted(set(b.obs) & set(r.obs)):
        bv, rv = b.obs[prn], r.obs[prn]
        vals = {t: rv[t] - bv[t] for t in SD_TYPES if t in bv and t in rv}
        if prn in lost:
            vals.pop("L1", None)
            vals.pop("L2", None)
        if vals:
            check_values(vals, b, r, prn, paths)
            lost.discard(prn)
            sats.append((prn, vals))
    return sats


def pair_clocks(nav, *receivers, left):
    """The receiver clock offsets [s] of a pair of epochs, each receiver
    given as (ObsEpoch, header, path); None, counted in `left`, when one
    can't be found."""
    clocks = []
    for epoch, hdr, path in receivers:
        clk, cause = receiver_clock(nav, hdr["xyz"], epoch.time, epoch.obs)
        if clk is None:
            if cause == NO_C1:
                left.add(NO_C1, path)
            else:
                left.add_orbitless(receivers[0][0].time, receivers[1][0].time)
            return None
        check_clock(path, epoch, clk)
        clocks.append(clk)
    return clocks


def convert(args, bhdr, base, rhdr, rover, nav, left):
    """Yields the output's records (epoch, dtR_B, clkErB, clkErR, records)
    in time order, as they are made, and counts the epochs left out in
    `left`. A value beyond the program's limits ends the run naming its
    file and line; a navigation record whose orbit can't be computed raises
    BadLine."""
    pairs = pair_epochs([e.time for e in base], [e.time for e in rover], args.pair)
    left.add(UNPAIRED, args.base, len(base) - len(pairs))
    left.add(UNPAIRED, args.rover, len(rover) - len(pairs))
    # Satellites flagged with a loss of lock at an epoch of either file since
    # their last record: their next record has its phases missing. Flags of
    # epochs without a record (unpaired, or the satellite not in both files)
    # wait here, so that no slip falls between two records unmarked.
    lost = set()
    bseen = rseen = 0  # epochs of each file whose flags are in `lost`
    for i, k in pairs:
        for e in base[bseen:i + 1]:
            lost |= e.lli
        for e in rover[rseen:k + 1]:
            lost |= e.lli
        bseen, rseen = i + 1, k + 1
        b, r = base[i], rover[k]
        clocks = pair_clocks(nav, (b, bhdr, args.base), (r, rhdr, args.rover), left=left)
        if clocks is None:
            continue
        dt = r.time.minus(b.time)
        if abs(dt) > MAX_TAG_DIFF:
            fail(args.rover, "line %d: epoch %.3f s from the epoch of %s it is paired with: the"
                 " program takes time tags within a day of each other" % (r.line + 1, dt, args.base))
        sats = difference(b, r, lost, (args.base, args.rover))
        if sats:
            yield b.time, dt, clocks[0], clocks[1], sats
        else:
            left.add(NO_COMMON, args.rover)


# ---------------------------------------------------------------- single-differences file

def printable(text):
    """Header text as written: a character outside printable ASCII (a byte
    outside ASCII in the input, a control character) becomes '?'."""
    return "".join(c if " " <= c <= "~" else "?" for c in text)


def pair_text(label, base, rover):
    base, rover = printable(base), printable(rover)
    return "%-16s:%3d %s%3d %s" % (label, len(base), base, len(rover), rover)


def header_text(bhdr, rhdr):
    """The header of the single-differences file."""
    out = ["SINGLE_DIFFERENCES",
           pair_text("MARKER NAME", bhdr["marker"], rhdr["marker"]),
           pair_text("MARKER NUMBER", bhdr["number"], rhdr["number"]),
           pair_text("RECEIVER TYPE", bhdr["receiver"], rhdr["receiver"]),
           pair_text("ANTENNA TYPE", bhdr["antenna"], rhdr["antenna"]),
           pair_text("ANTENNA SERIAL", "", ""),
           "XYZ POSITION    :" + "".join("%14.4f" % v for v in bhdr["xyz"]) + "  "
           + "".join("%14.4f" % v for v in rhdr["xyz"])]
    # RINEX gives height, east, north; this file north, east, up.
    neu = lambda h: (h[2], h[1], h[0])
    out += ["DELTA N/E/U     :" + "".join("%12.4f" % v for v in neu(bhdr["hen"]))
            + "".join("%12.4f" % v for v in neu(rhdr["hen"])),
            "# & TYPES OF OBS:%4d" % len(SD_TYPES) + "".join(" " + t for t in SD_TYPES),
            "DIFFERENCE LEVEL:   1",
            "END OF HEADER 1"]
    return "".join(line + "\n" for line in out)


def record_text(record):
    """One epoch line and its record lines."""
    ep, dtrb, clkb, clkr, sats = record
    out = ["%3d %6d %13.7f %12.6f %12.6f %12.6f"
           % (len(sats), ep.day, ep.sec, dtrb * 1e6, clkb * 1e6, clkr * 1e6)]
    for prn, vals in sats:
        out.append("%3d" % prn + "".join(
            ("%17.3f" % vals[t]) if t in vals else "%17s" % MISSING for t in SD_TYPES))
    return "".join(line + "\n" for line in out)


# ---------------------------------------------------------------- writing and stopping

STOP_SIGNALS = (signal.SIGTERM, signal.SIGHUP, signal.SIGINT)


class Stopped(BaseException):
    """A stop signal (SIGTERM, SIGHUP, SIGINT) arrived."""

    def __init__(self, signum):
        BaseException.__init__(self, signum)
        self.signum = signum


def on_stop_signal(signum, frame):
    raise Stopped(signum)


@contextlib.contextmanager
def signals_held():
    """Holds the stop signals back while a scratch file is made or renamed,
    so that none is left behind unnamed."""
    old = signal.pthread_sigmask(signal.SIG_BLOCK, STOP_SIGNALS)
    try:
        yield
    finally:
        signal.pthread_sigmask(signal.SIG_SETMASK, old)


def same_file(path, fd):
    try:
        a, b = os.stat(path), os.fstat(fd)
    except OSError:
        return False
    return (a.st_dev, a.st_ino) == (b.st_dev, b.st_ino)


class Output:
    """The single-differences file, opened with its first record.

    A new file, or a regular file of the user's own, is written to a scratch
    file beside it (beside the file a link leads to) and renamed to it when
    whole, with the permission bits (and, for root, the owner and group) of
    the file it replaces: a run that fails or is stopped leaves an earlier
    file as it was. A regular file that can't be so replaced (one of another
    user or of a group not the user's, one with other links, one in a folder
    where the user may make no scratch file) is written in place. Anything
    else (a FIFO, a pipe, a device) is written directly, opened by the name
    given, and the standard output through its descriptor. What a name is
    is told by the stat of the name itself: the resolved name of a pipe
    named by /dev/fd/N (pipe:[N]) names no file."""

    def __init__(self, path):
        self.path = path
        self.target = os.path.realpath(path)  # for a regular or new file only
        self.stdout = same_file(path, 1)
        try:
            self.st = os.stat(path)
        except OSError:
            self.st = None
        self.f = None
        self.scratch = None
        self.in_place = False  # written in place or directly: a stop leaves a part
        self.whole = False

    def replaceable(self):
        st = self.st
        if st is None:
            return True
        if not stat.S_ISREG(st.st_mode) or st.st_nlink > 1:
            return False
        if os.geteuid() == 0:
            return True
        return st.st_uid == os.geteuid() and (st.st_gid == os.getegid()
                                              or st.st_gid in os.getgroups())

    def open(self):
        """Opens the file or its scratch file; OSError if it can't be."""
        if self.stdout:
            self.in_place = True
            self.f = os.fdopen(os.dup(1), "w", encoding="ascii", newline="\n")
            return
        if self.replaceable():
            with signals_held():
                try:
                    fd, self.scratch = tempfile.mkstemp(prefix=".rinex2sdf-",
                                                        dir=os.path.dirname(self.target))
                except OSError as e:
                    # Only a folder the user may not write is worked around
                    # by writing in place: on a full or read-only file system
                    # that fails too, and can leave the earlier file cut short.
                    if e.errno not in (errno.EACCES, errno.EPERM):
                        raise
                    fd = None
            if fd is not None:
                self.f = os.fdopen(fd, "w", encoding="ascii", newline="\n")
                return
        self.in_place = True
        self.f = open(self.path, "w", encoding="ascii", newline="\n")

    def keep_protection(self, fd):
        """Gives the scratch file the permission bits of the file it replaces
        (of a new file, those the umask leaves), and its owner and group
        where the user may."""
        if self.st is None:
            umask = os.umask(0)
            os.umask(umask)
            os.fchmod(fd, 0o666 & ~umask)
            return
        now = os.fstat(fd)
        if os.geteuid() == 0 and (now.st_uid, now.st_gid) != (self.st.st_uid, self.st.st_gid):
            os.fchown(fd, self.st.st_uid, self.st.st_gid)
        elif now.st_gid != self.st.st_gid:
            os.fchown(fd, -1, self.st.st_gid)
        os.fchmod(fd, stat.S_IMODE(self.st.st_mode))

    def commit(self):
        """Closes the file; a scratch file takes the place of the file."""
        if self.scratch is not None:
            self.f.flush()
            self.keep_protection(self.f.fileno())
        self.f.close()
        if self.scratch is not None:
            with signals_held():
                os.replace(self.scratch, self.target)
                self.scratch = None
        self.whole = True

    def discard(self):
        """Closes the file and removes a scratch file."""
        if self.f is not None and not self.whole:
            try:
                self.f.close()
            except OSError:
                pass
        if self.scratch is not None:
            try:
                os.unlink(self.scratch)
            except OSError:
                pass
            self.scratch = None

    def stop_text(self, signum):
        """What a stop signal left of the output."""
        name = signal.Signals(signum).name
        if self.whole:
            return "stopped by %s after the output was written" % name
        if self.f is not None and self.in_place:
            return "stopped by %s; written in part" % name
        return "stopped by %s; nothing written" % name


def write_sdf(out, bhdr, rhdr, records):
    """Writes the header and the records as they are made: (epochs,
    records); with no record nothing is opened."""
    epochs = nrec = 0
    for record in records:
        if epochs == 0:
            out.open()
            out.f.write(header_text(bhdr, rhdr))
        out.f.write(record_text(record))
        epochs += 1
        nrec += len(record[4])
    if epochs:
        out.commit()
    return epochs, nrec


def arguments():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("base", help="RINEX 2 observation file of the base")
    ap.add_argument("rover", help="RINEX 2 observation file of the rover")
    ap.add_argument("nav", help="RINEX 2 GPS navigation file")
    ap.add_argument("out", help="single-differences file to write")
    ap.add_argument("--pair", default="0.5",
                    help="largest difference of the two time tags of one epoch [s] (0.5);"
                         " 0 pairs identical time tags only")
    args = ap.parse_args(joined_pair(sys.argv[1:]))
    args.pair = pair_seconds(args.pair)
    check_names(args)
    return args


def run(args, out):
    inputs = (args.base, args.rover, args.nav)
    found = check_inputs(inputs)
    check_output(args.out, inputs, found)
    if (found[0].st_dev, found[0].st_ino) == (found[1].st_dev, found[1].st_ino):
        fail(args.rover, "same file as the base %s (base and rover must be two receivers)"
             % args.base)

    bhdr, bepochs = read_obs(args.base)
    rhdr, repochs = read_obs(args.rover)
    nav = read_nav(args.nav)
    left = LeftOut(args, nav)
    try:
        epochs, nrec = write_sdf(out, bhdr, rhdr,
                                 convert(args, bhdr, bepochs, rhdr, repochs, nav, left))
    except BadLine as e:
        out.discard()
        fail(args.nav, "line %d: %s" % (e.index + 1, e.what))
    except OSError as e:
        out.discard()
        fail(args.out, "can't be written (%s)" % (e.strerror or e))
    except BaseException:
        out.discard()
        raise
    if not epochs:
        left.refuse()
    left.report()
    # With the output on the standard output the summary goes to the
    # standard error, so that it never lands in the data.
    print("%s: %d epochs, %d records" % (args.out, epochs, nrec),
          file=sys.stderr if out.stdout else sys.stdout)


def main():
    # A signal ignored when the run starts (SIGHUP under nohup, SIGINT in a
    # background job of a script) stays ignored.
    for signum in STOP_SIGNALS:
        if signal.getsignal(signum) != signal.SIG_IGN:
            signal.signal(signum, on_stop_signal)
    out = None
    try:
        args = arguments()
        out = Output(args.out)
        run(args, out)
    except Stopped as e:
        if out is None:
            sys.stderr.write("rinex2sdf: stopped by %s\n" % signal.Signals(e.signum).name)
        else:
            out.discard()
            sys.stderr.write("%s: %s\n" % (out.path, out.stop_text(e.signum)))
        sys.stderr.flush()
        # Ends with the signal's own status, as if it had not been caught.
        signal.signal(e.signum, signal.SIG_DFL)
        os.kill(os.getpid(), e.signum)


if __name__ == "__main__":
    main()
