#!/usr/bin/env python3
"""Single differences (rover minus base) from two GPS RINEX 2 observation files.

This is the record of how examples/0759-3040.sdf was made; it is not part of
the build. It needs Python 3 and nothing beyond its standard library.

    python3 rinex2sdf.py BASE.05o ROVER.05o NAV.05n OUT.sdf

Layout of the output: see "The single-differences file" in the README.

Each base epoch is paired with the nearest rover epoch within --pair
seconds (each rover epoch with at most one base epoch); per pair it writes one
epoch line and one record line per GPS satellite observed by both receivers:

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
naming the file at fault. A header record inside the data (event flag 4)
that lists new observation types changes the columns from the next epoch
on; a file of more than one occupation (event flag 2 or 3) is refused.

The output is written to a scratch file beside it and renamed when whole,
so a failed run leaves an earlier file at its path untouched.
"""

import argparse
import math
import os
import re
import stat
import sys
import tempfile

C = 299792458.0            # speed of light [m/s]
GM = 3.986005e14           # GPS value of the Earth's gravitational constant [m^3/s^2]
OMEGA_E = 7.2921151467e-5  # Earth rotation rate [rad/s]
F_REL = -4.442807633e-10   # relativistic clock constant [s/m^(1/2)]

SD_TYPES = ("C1", "P2", "L1", "L2")  # types written, in this order
MISSING = "*.***"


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


def check_output(out, inputs, found):
    """The output must not be one of the inputs (same path, link or not):
    writing it would destroy the input."""
    try:
        st = os.stat(out)
    except OSError:
        return  # no such file yet, or one the writing reports
    for path, inp in zip(inputs, found):
        if (st.st_dev, st.st_ino) == (inp.st_dev, inp.st_ino):
            fail(out, "same file as the input %s (an input is never overwritten)" % path)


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
            version = line[:9].strip()
            if not version.startswith("2"):
                fail(path, "not a RINEX 2 file (version %s)" % (version or "blank"))
            if line[20:21] != kind:
                fail(path, "not a %s (file type %s in RINEX VERSION / TYPE)"
                     % (name, line[20:21].strip() or "blank"))
            return
        if label == "END OF HEADER":
            break
    fail(path, "not a RINEX file (no RINEX VERSION / TYPE line)")


def header_end(path, lines):
    """Index of the first line after END OF HEADER."""
    for i, line in enumerate(lines):
        if line[60:].strip() == "END OF HEADER":
            return i + 1
    fail(path, "no END OF HEADER line")


class BadLine(Exception):
    """A line of an input that can't be used: its index and what is wrong."""

    def __init__(self, index, what):
        Exception.__init__(self, what)
        self.index = index
        self.what = what


def finite_value(field, index, name):
    """The number in `field` (line `index`), None when blank; a value that is
    not a finite number (nan, inf, an overflowing exponent) raises BadLine."""
    field = field.strip()
    if not field:
        return None
    value = float(field)
    if not math.isfinite(value):
        raise BadLine(index, "%s value %s is not a finite number" % (name, field))
    return value


# ---------------------------------------------------------------- RINEX 2 observation file

def read_obs(path):
    """Header and epochs of a RINEX 2 GPS observation file.

    Returns (header, epochs); header is a dict, epochs a list of
    (Epoch, {prn: {type: value}}, {prn flagged with a loss of lock}) in time
    order. Only GPS satellites (system letter G, g or blank) and epochs with
    flag 0 or 1 are kept; an epoch not later than the last one kept is
    skipped (counted on the standard error), its loss-of-lock flags going to
    the next epoch kept. A file that can't be read ends the run.
    """
    lines = read_lines(path)
    check_rinex2(path, lines, "O", "RINEX observation file")
    end = header_end(path, lines)
    hdr = read_obs_header(path, lines, end)
    epochs = read_obs_epochs(path, lines, end, hdr)
    if not any("C1" in vals for _, obs, _ in epochs for vals in obs.values()):
        fail(path, "no C1 value for a GPS satellite in any epoch (C1 is among"
             " # / TYPES OF OBSERV but never given): the single differences need C1")
    return hdr, epochs


def read_obs_header(path, lines, end):
    """The header fields that the output uses; a header without observation
    types, C1 or a position ends the run."""
    hdr = {"marker": "", "number": "", "receiver": "", "antenna": "",
           "xyz": None, "hen": (0.0, 0.0, 0.0), "types": []}
    ntypes = None
    for i in range(end):
        line = lines[i].ljust(80)
        label = line[60:].strip()
        try:
            if label == "# / TYPES OF OBSERV" and ntypes is None:
                ntypes = int(line[:6])
            read_obs_header_line(hdr, label, line)
        except ValueError:
            fail(path, "line %d: %s can't be read" % (i + 1, label))
    if ntypes is None or len(hdr["types"]) != ntypes:
        fail(path, "no valid # / TYPES OF OBSERV")
    if "C1" not in hdr["types"]:
        fail(path, "no C1 among # / TYPES OF OBSERV (%s): the single differences need C1"
             % " ".join(hdr["types"]))
    if hdr["xyz"] is None:
        fail(path, "no APPROX POSITION XYZ in the header (the receiver clock needs the position)")
    if hdr["xyz"] == (0.0, 0.0, 0.0):
        fail(path, "APPROX POSITION XYZ is 0, 0, 0 (the receiver clock needs the position)")
    return hdr


def read_obs_epochs(path, lines, end, hdr):
    """The epochs after the header (see read_obs); the observation types are
    those of the header until an event record (flag 4) lists new ones."""
    epochs = []
    skipped = 0
    carried = set()  # flags of skipped epochs, for the next epoch kept
    state = {"types": list(hdr["types"]), "hen": hdr["hen"]}
    i = end
    while i < len(lines):
        try:
            i_next, epoch = read_obs_epoch(lines, i, state)
        except BadLine as e:
            fail(path, "line %d: %s" % (e.index + 1, e.what))
        except (ValueError, IndexError):
            fail(path, "line %d: epoch record can't be read (damaged or cut short)" % (i + 1))
        i = i_next
        if epoch is None:
            continue
        ep, obs, lli = epoch
        if epochs and ep.minus(epochs[-1][0]) <= 0.0:
            skipped += 1
            carried |= lli
            continue
        epochs.append((ep, obs, lli | carried))
        carried = set()
    if not epochs:
        fail(path, "no observation epochs")
    if skipped:
        sys.stderr.write("%s: %d epoch%s skipped: not later than the last epoch kept"
                         " (a repeated epoch, or files joined with an overlap)\n"
                         % (path, skipped, "" if skipped == 1 else "s"))
    return epochs


def header_xyz(line):
    """The three F14.4 values of an APPROX POSITION XYZ or ANTENNA: DELTA H/E/N line."""
    return tuple(float(line[k:k + 14]) for k in (0, 14, 28))


def read_obs_header_line(hdr, label, line):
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
        hdr["xyz"] = header_xyz(line)
    elif label == "ANTENNA: DELTA H/E/N":
        hdr["hen"] = header_xyz(line)
    elif label == "# / TYPES OF OBSERV":
        hdr["types"] += line[6:60].split()


# Event flags that end what one output file can hold: the user splits the
# file at that record.
MOVING = {2: "event flag 2 (the antenna starts moving)",
          3: "event flag 3 (a new site occupation)"}


def read_obs_epoch(lines, i, state):
    """The epoch record starting at line i: (index after it, epoch or None).

    The epoch is (Epoch, {prn: {type: value}}, {prn}), the last set holding
    the GPS satellites whose L1 or L2 has bit 0 of its loss-of-lock digit
    set, or all of the epoch's satellites after a power failure (flag 1).
    None for a blank line and for an event record (flag above 1), whose
    lines are skipped; a header record (flag 4) that lists observation types
    sets state["types"]. A file of more than one occupation (flag 2 or 3) or
    a bad value raises BadLine; a damaged or cut record ValueError or IndexError.
    """
    line = lines[i].ljust(80)
    first = i
    i += 1
    if not line.strip():
        return i, None
    flag = int(line[26:29].strip() or 0)
    nsat = int(line[29:32])
    if flag in MOVING:
        raise BadLine(first, "%s: one output holds one occupation of a fixed antenna;"
                      " split the file before this line" % MOVING[flag])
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
    seconds = float(line[15:26])
    if not math.isfinite(seconds):
        raise ValueError("epoch seconds")
    year = full_year(int(line[1:3]))
    ep = Epoch(mjd_of(year, int(line[4:6]), int(line[7:9])),
               int(line[10:12]) * 3600.0 + int(line[13:15]) * 60.0 + seconds)
    obs = {}
    lli = set()
    for s in prns:
        vals, lost = read_sat_obs(lines, i, types)
        i += nlines
        sysch = s[0].upper() if s[0] != " " else "G"
        if sysch == "G":
            obs[int(s[1:])] = vals
            if lost or flag == 1:
                lli.add(int(s[1:]))
    return i, (ep, obs, lli)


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
        v = finite_value(text[col:col + 14], row, t)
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
            types += line[6:60].split()
        elif label == "ANTENNA: DELTA H/E/N":
            hen = header_xyz(line)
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

    A file that can't be read, or holds no complete record, ends the run.
    """
    lines = read_lines(path)
    check_rinex2(path, lines, "N", "RINEX GPS navigation file")
    i = header_end(path, lines)
    nav = {}
    while i < len(lines):
        if not lines[i].strip():
            i += 1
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
    ValueError if damaged, BadLine for a value that is not a finite number.

    Besides the fields of NAV_FIELDS the ephemeris holds toc (Epoch), line
    (index of its first line) and toe_full, the full GPS time of toe: the
    time of that second of the week nearest to toc, so that the record of
    another week is never taken for this week's."""
    block = [l.ljust(80) for l in lines[i:i + 8]]
    first = block[0]
    prn = int(first[0:2])
    year = full_year(int(first[3:5]))
    seconds = float(first[17:22])
    if not math.isfinite(seconds):
        raise ValueError("toc seconds")
    toc = Epoch(mjd_of(year, int(first[6:8]), int(first[9:11])),
                int(first[12:14]) * 3600.0 + int(first[15:17]) * 60.0 + seconds)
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

def nearest_indices(a, b):
    """For each epoch of `a`, the index of the nearest epoch of `b` (the
    earlier on a tie); both lists of Epoch in time order, `b` not empty."""
    out = []
    k = 0
    for ep in a:
        while k + 1 < len(b) and abs(b[k + 1].minus(ep)) < abs(b[k].minus(ep)):
            k += 1
        out.append(k)
    return out


def pair_epochs(btimes, rtimes, pair):
    """Pairs (base index, rover index) in time order: each base epoch with
    its nearest rover epoch when it is no more than `pair` seconds away and
    that rover epoch has no nearer base epoch, so that no rover epoch is
    used twice."""
    to_rover = nearest_indices(btimes, rtimes)
    to_base = nearest_indices(rtimes, btimes)
    return [(i, k) for i, k in enumerate(to_rover)
            if to_base[k] == i and abs(rtimes[k].minus(btimes[i])) <= pair]


# Why an epoch of the base has no record in the output.
UNPAIRED, NO_C1, NO_ORBIT, NO_COMMON = range(4)


class LeftOut:
    """Epochs of the base left out, counted by cause and by the file blamed."""

    def __init__(self, args):
        self.args = args
        self.counts = {}  # (cause, file blamed): epochs

    def add(self, cause, path, n=1):
        if n:
            self.counts[(cause, path)] = self.counts.get((cause, path), 0) + n

    def why(self, cause):
        """The cause as the standard error's count line gives it."""
        a = self.args
        return ["no epoch here within %g s of an epoch of %s" % (a.pair, a.base),
                "no GPS satellite with a C1 value in the epoch",
                "no healthy orbit within 2 hours of the epoch for a satellite with C1",
                "no satellite observed together with %s" % a.base][cause]

    def refusal(self, cause, path):
        """The cause as the one-line refusal gives it when nothing is left."""
        a = self.args
        other = a.rover if path == a.base else a.base
        return ["no epoch within %g s of an epoch of %s" % (a.pair, a.base),
                "no GPS satellite with a C1 value in any epoch paired with %s" % other,
                "no healthy orbit within 2 hours of the observations",
                "no satellite observed together with %s" % a.base][cause]

    def ordered(self):
        files = (self.args.base, self.args.rover, self.args.nav)
        return sorted(self.counts, key=lambda c: (c[0], files.index(c[1])))

    def report(self):
        for cause, path in self.ordered():
            n = self.counts[(cause, path)]
            sys.stderr.write("%s: %d epoch%s left out: %s\n"
                             % (path, n, "" if n == 1 else "s", self.why(cause)))

    def refuse(self):
        """Ends the run naming the cause that left out the most epochs."""
        cause, path = max(self.ordered(), key=lambda c: self.counts[c])
        fail(path, self.refusal(cause, path))


def difference(bobs, robs, lost):
    """Records (prn, {type: rover - base}) of the satellites of both epochs;
    the phases of a satellite in `lost` are left out, and it leaves `lost`
    with its record."""
    sats = []
    for prn in sorted(set(bobs) & set(robs)):
        b, r = bobs[prn], robs[prn]
        vals = {t: r[t] - b[t] for t in SD_TYPES if t in b and t in r}
        if prn in lost:
            vals.pop("L1", None)
            vals.pop("L2", None)
        if vals:
            lost.discard(prn)
            sats.append((prn, vals))
    return sats


def convert(args, bhdr, bepochs, rhdr, repochs, nav):
    """The output's records (epoch, dtR_B, clkErB, clkErR, records) and the
    epochs left out."""
    left = LeftOut(args)
    pairs = pair_epochs([e[0] for e in bepochs], [e[0] for e in repochs], args.pair)
    left.add(UNPAIRED, args.rover, len(bepochs) - len(pairs))
    records = []
    # Satellites flagged with a loss of lock at an epoch of either file since
    # their last record: their next record has its phases missing. Flags of
    # epochs without a record (unpaired, or the satellite not in both files)
    # wait here, so that no slip falls between two records unmarked.
    lost = set()
    bseen = rseen = 0  # epochs of each file whose flags are in `lost`
    for i, k in pairs:
        for _, _, lli in bepochs[bseen:i + 1]:
            lost |= lli
        for _, _, lli in repochs[rseen:k + 1]:
            lost |= lli
        bseen, rseen = i + 1, k + 1
        (bep, bobs, _), (rep, robs, _) = bepochs[i], repochs[k]
        clkb, cause = receiver_clock(nav, bhdr["xyz"], bep, bobs)
        if clkb is None:
            left.add(cause, args.base if cause == NO_C1 else args.nav)
            continue
        clkr, cause = receiver_clock(nav, rhdr["xyz"], rep, robs)
        if clkr is None:
            left.add(cause, args.rover if cause == NO_C1 else args.nav)
            continue
        sats = difference(bobs, robs, lost)
        if sats:
            records.append((bep, rep.minus(bep), clkb, clkr, sats))
        else:
            left.add(NO_COMMON, args.rover)
    return records, left


# ---------------------------------------------------------------- single-differences file

def printable(text):
    """Header text as written: a character outside printable ASCII (a byte
    outside ASCII in the input, a control character) becomes '?'."""
    return "".join(c if " " <= c <= "~" else "?" for c in text)


def pair_text(label, base, rover):
    base, rover = printable(base), printable(rover)
    return "%-16s:%3d %s%3d %s" % (label, len(base), base, len(rover), rover)


def sdf_text(bhdr, rhdr, records):
    """The whole single-differences file."""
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
    for ep, dtrb, clkb, clkr, sats in records:
        out.append("%3d %6d %13.7f %12.6f %12.6f %12.6f"
                   % (len(sats), ep.day, ep.sec, dtrb * 1e6, clkb * 1e6, clkr * 1e6))
        for prn, vals in sats:
            out.append("%3d" % prn + "".join(
                ("%17.3f" % vals[t]) if t in vals else "%17s" % MISSING for t in SD_TYPES))
    return "".join(line + "\n" for line in out)


def write_whole(path, text):
    """Writes `text` to a scratch file beside `path` (the file a link leads
    to) and renames it to that file only when whole, so that a failed run
    leaves an earlier file there as it was. OSError if it can't be written."""
    target = os.path.realpath(path)
    fd, scratch = tempfile.mkstemp(prefix=".rinex2sdf-", dir=os.path.dirname(target))
    try:
        with os.fdopen(fd, "w", encoding="ascii", newline="\n") as f:
            f.write(text)
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(scratch, 0o666 & ~umask)
        os.replace(scratch, target)
    except BaseException:
        os.unlink(scratch)
        raise


def main():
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
    inputs = (args.base, args.rover, args.nav)
    found = check_inputs(inputs)
    check_output(args.out, inputs, found)
    if (found[0].st_dev, found[0].st_ino) == (found[1].st_dev, found[1].st_ino):
        fail(args.rover, "same file as the base %s (base and rover must be two receivers)"
             % args.base)

    bhdr, bepochs = read_obs(args.base)
    rhdr, repochs = read_obs(args.rover)
    nav = read_nav(args.nav)
    try:
        records, left = convert(args, bhdr, bepochs, rhdr, repochs, nav)
    except BadLine as e:
        fail(args.nav, "line %d: %s" % (e.index + 1, e.what))
    if not records:
        left.refuse()
    left.report()
    try:
        write_whole(args.out, sdf_text(bhdr, rhdr, records))
    except OSError as e:
        fail(args.out, "can't be written (%s)" % (e.strerror or e))
    print("%s: %d epochs, %d records" % (args.out, len(records), sum(len(r[4]) for r in records)))


if __name__ == "__main__":
    main()
