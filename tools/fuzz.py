#!/usr/bin/env python3
"""Random fuzzing campaign of the Quorel input readers.

Each run takes the valid fixture of one reader of tests/data/robust/readers.txt,
damages it with one or more random mutations, runs the built program on it
(with the other inputs of the reader's run intact) and checks the rules every
reader keeps with a damaged file:

  hang          the run ends within the time limit
  signal        it is not killed by a signal
  exit-code     its exit code is 0 or 1
  sanitizer     the standard error holds no sanitizer report
  class-frame   the standard output holds no error frame of a class
  no-frame      with exit code 1 the standard error ends with the program's
                error frame
  no-name       ... and that frame names the damaged file (its path as the
                command line gives it)
  non-finite    with exit code 0 the report holds no nan or inf
  no-result     with exit code 0 and no warning beyond those of the intact
                run, the report holds the estimated baseline
  absurd        ... and the baseline lies within the reader's limit of the
                intact run's; nor does the estimation end the run with a
                frame of its own (a diverged or non-finite solution, rover
                coordinates left undetermined, a kinematic solution of no
                epoch, which blame no file): either way the damage left
                values that no
                reader can tell from true ones

A failing input is kept in the output folder, one folder per failure with the
damaged file, the command line (command.txt), the rule it broke (rule.txt)
and both console streams. Runs are reproducible: run k of seed s always makes
the same input.

Usage: tools/fuzz.py [--runs N] [--seed S] [--exe build/quorel]
                     [--out fuzz-failures] [--jobs 3] [--readers gpt2,blq]
"""

import argparse
import collections
import concurrent.futures
import functools
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tests", "data")
TABLE = os.path.join(DATA, "robust", "readers.txt")

Reader = collections.namedtuple("Reader", "name fixture limit args")
Outcome = collections.namedtuple("Outcome", "code out err")


def load_readers(path=TABLE):
    readers = []
    with open(path) as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            name, fixture, limit, *args = line.split()
            readers.append(Reader(name, fixture, float(limit), args))
    return readers


# ---------------------------------------------------------------- mutations

NUMBER = re.compile(rb"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eEdD][-+]?\d+)?")
HUGE = [b"99999999999", b"-99999999999", b"1e308", b"-1e308", b"4294967296", b"-2147483649",
        b"1e30", b"9.9D+99", b"32768", b"65536", b"1e-300", b"123456789012345678901234567890"]
NONFINITE = [b"nan", b"inf", b"-inf", b"NaN", b"1.#QNAN", b"-nan", b"INF", b"1e999", b"-1.#IND"]
ODD = [b"0", b"-0", b"-1", b"1", b"13", b"32", b"25", b"61", b"99", b"-99", b"0.0", b"1.", b"."]


def numbers(text):
    return [m.span() for m in NUMBER.finditer(text)]


def put_number(text, span, new):
    """Puts new in place of the number at span, right-aligned to the number's
    end column where blanks before it leave room, so that fixed columns stay."""
    start, end = span
    if len(new) < end - start:
        new = b" " * (end - start - len(new)) + new
    while end - start < len(new) and start > 0 and text[start - 1:start] == b" ":
        start -= 1
    return text[:start] + new + text[end:]


def lines(text):
    return text.splitlines(keepends=True)


def with_number(fn):
    @functools.wraps(fn)
    def mutate(text, rng):
        spans = numbers(text)
        return fn(text, rng, rng.choice(spans)) if spans else text
    return mutate


@with_number
def m_digit(text, rng, span):
    digits = [i for i in range(*span) if text[i:i + 1].isdigit()]
    i = rng.choice(digits)
    return text[:i] + bytes([rng.choice(b"0123456789")]) + text[i + 1:]


@with_number
def m_huge(text, rng, span):
    return put_number(text, span, rng.choice(HUGE))


@with_number
def m_nonfinite(text, rng, span):
    return put_number(text, span, rng.choice(NONFINITE))


@with_number
def m_odd(text, rng, span):
    return put_number(text, span, rng.choice(ODD))


@with_number
def m_letter(text, rng, span):
    i = rng.randrange(*span)
    return text[:i] + bytes([rng.choice(b"xOlIeDE#,")]) + text[i + 1:]


@with_number
def m_blank(text, rng, span):
    return text[:span[0]] + b" " * (span[1] - span[0]) + text[span[1]:]


@with_number
def m_negate(text, rng, span):
    s = text[span[0]:span[1]]
    return put_number(text, span, s[1:] if s[:1] == b"-" else b"-" + s.lstrip(b"+"))


@with_number
def m_run_together(text, rng, span):
    """Two values in one field: the blanks before the number go."""
    start = span[0]
    while start > 0 and text[start - 1:start] == b" ":
        start -= 1
    return text[:start] + text[span[0]:]


@with_number
def m_exponent(text, rng, span):
    return text[:span[1]] + rng.choice([b"e99", b"D+40", b"e-99", b"E+4000"]) + text[span[1]:]


def m_truncate(text, rng):
    return text[:rng.randrange(len(text) + 1)]


def m_truncate_line(text, rng):
    ls = lines(text)
    return b"".join(ls[:rng.randrange(len(ls) + 1)])


def m_swap(text, rng):
    ls = lines(text)
    if len(ls) < 2:
        return text
    i = rng.randrange(len(ls) - 1)
    j = i + 1 if rng.random() < 0.5 else rng.randrange(len(ls))
    ls[i], ls[j] = ls[j], ls[i]
    return b"".join(ls)


def m_duplicate(text, rng):
    ls = lines(text)
    if not ls:
        return text
    i = rng.randrange(len(ls))
    return b"".join(ls[:i + 1] + [ls[i]] * rng.choice([1, 1, 2, 50]) + ls[i + 1:])


def m_delete_line(text, rng):
    ls = lines(text)
    if not ls:
        return text
    del ls[rng.randrange(len(ls))]
    return b"".join(ls)


def m_insert_line(text, rng):
    ls = lines(text)
    extra = rng.choice([b"\n", b"   \n", b"#\n", b"x\n", b"0\n", b"$$\n", b"END OF HEADER\n",
                        b"\x00\n", b"-1 -1 -1 -1\n", b"9" * 600 + b"\n"])
    i = rng.randrange(len(ls) + 1)
    return b"".join(ls[:i] + [extra] + ls[i:])


def m_crlf(text, rng):
    return text.replace(b"\r\n", b"\n").replace(b"\n", rng.choice([b"\r\n", b"\r\n", b"\r"]))


def m_byte(text, rng):
    if not text:
        return text
    i = rng.randrange(len(text))
    return text[:i] + bytes([rng.randrange(256)]) + text[i + 1:]


def m_nul(text, rng):
    i = rng.randrange(len(text) + 1)
    return text[:i] + b"\x00" + text[i:]


def m_long_line(text, rng):
    ls = lines(text)
    if not ls:
        return text
    i = rng.randrange(len(ls))
    ls[i] = ls[i].rstrip(b"\r\n") + rng.choice([b" ", b"1", b"x"]) * rng.choice([100, 600, 5000]) + b"\n"
    return b"".join(ls)


@with_number
def m_point_shift(text, rng, span):
    """The decimal point one or two places away (a value 10 or 100 times off)."""
    s = text[span[0]:span[1]]
    digits = s.lstrip(b"+-").split(b".")[0]
    if b"." not in s or len(digits) < 1:
        return text
    i = s.index(b".")
    j = max(1 if s[:1] in b"+-" else 0, min(len(s) - 1, i + rng.choice([-2, -1, 1, 2])))
    t = s[:i] + s[i + 1:]
    return text[:span[0]] + t[:j] + b"." + t[j:] + text[span[1]:]


def m_swap_numbers(text, rng):
    """Two numbers of one line change places."""
    ls = lines(text)
    if not ls:
        return text
    i = rng.randrange(len(ls))
    spans = numbers(ls[i])
    if len(spans) < 2:
        return text
    a, b = sorted(rng.sample(spans, 2))
    line = ls[i]
    ls[i] = line[:a[0]] + line[b[0]:b[1]] + line[a[1]:b[0]] + line[a[0]:a[1]] + line[b[1]:]
    return b"".join(ls)


def m_insert_char(text, rng):
    """A character more, which shifts the fixed columns after it."""
    i = rng.randrange(len(text) + 1)
    return text[:i] + bytes([rng.choice(b" \t0123456789-.+eE")]) + text[i:]


def m_delete_char(text, rng):
    if not text:
        return text
    i = rng.randrange(len(text))
    return text[:i] + text[i + 1:]


def m_copy_line(text, rng):
    """A line replaced by another line of the file."""
    ls = lines(text)
    if len(ls) < 2:
        return text
    ls[rng.randrange(len(ls))] = rng.choice(ls)
    return b"".join(ls)


def m_word(text, rng):
    """A word replaced by another word of the file (labels, names, numbers)."""
    words = list(re.finditer(rb"[^ \t\r\n]+", text))
    if len(words) < 2:
        return text
    a, b = rng.choice(words), rng.choice(words)
    return text[:a.start()] + b.group(0) + text[a.end():]


def m_empty(text, rng):
    return rng.choice([b"", b"\n", b" "])


MUTATIONS = [m_digit, m_digit, m_huge, m_nonfinite, m_odd, m_letter, m_blank, m_negate,
             m_run_together, m_exponent, m_truncate, m_truncate_line, m_swap, m_duplicate,
             m_delete_line, m_insert_line, m_crlf, m_byte, m_nul, m_long_line, m_empty,
             m_point_shift, m_swap_numbers, m_insert_char, m_delete_char, m_copy_line, m_word]


def mutate(text, rng, most):
    names = []
    for _ in range(rng.choice(range(1, most + 1))):
        fn = rng.choice(MUTATIONS)
        text = fn(text, rng)
        names.append(fn.__name__[2:])
    return text, names


# ------------------------------------------------------------------ running

def command(exe, reader, path):
    return [exe] + [a.replace("{data}", DATA).replace("{file}", path) for a in reader.args]


def run(exe, reader, text, timeout):
    """Runs the reader's command on text in a fresh folder: (Outcome, folder
    path, command). Outcome.code is None after a hang."""
    folder = tempfile.mkdtemp(prefix="quorel_fuzz_")
    path = os.path.join(folder, os.path.basename(reader.fixture))
    with open(path, "wb") as f:
        f.write(text)
    cmd = command(exe, reader, path)
    try:
        p = subprocess.run(cmd, cwd=folder, stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
        outcome = Outcome(p.returncode, p.stdout, p.stderr)
    except subprocess.TimeoutExpired as e:
        outcome = Outcome(None, e.stdout or b"", e.stderr or b"")
    return outcome, folder, cmd


# -------------------------------------------------------------------- rules

CLASS_FRAME = re.compile(rb"::ERROR|^(\*\*\*\*|####) [^\n]*: Error", re.M)
# The program's error frame (ProgramError) at the end of the standard error;
# two readers put their own label in place of the program's name.
ERROR_FRAME_END = re.compile(rb"\n\*\*\*\* ([^\n]*): Error -> ([^\n]*) \*\*\*\*\n     Exiting \1 \.\.\. \n\n\Z")
# The estimation's own error frames: they blame the solution, not a file.
ESTIMATION_FRAME = re.compile(rb"^(STATIC SOLUTION DIVERGED|NOT A FINITE NUMBER:|PROBLEMS INVERTING MATRIX N|"
                              rb"STATIC SOLUTION LEAVES THE ROVER COORDINATES|KINEMATIC SOLUTION SOLVES NONE)")
# The part of the report that the program computes.
PROCESSING = b"PREPROCESSING OF PHASE/CODE GNSS DATA:"
WARNING = re.compile(rb"^#### [^\n]*: Warning -> [^\n]*|MATRIX::WARNING", re.M)
NONFINITE_WORD = re.compile(rb"(?i)\b(nan|inf|infinity)\b")
ESTIMATE = re.compile(rb"^ +D([XYZ]): +\S+ +\S+ +(\S+)", re.M)


def baseline(report):
    found = dict((k, v) for k, v in ESTIMATE.findall(report))
    if len(found) != 3:
        return None
    try:
        return [float(found[k]) for k in (b"X", b"Y", b"Z")]
    except ValueError:
        return None


def warnings(outcome):
    return set(WARNING.findall(outcome.out)) | set(WARNING.findall(outcome.err))


def without_folder(outcome, folder):
    """The outcome with the run's folder named <dir> in both streams."""
    f = folder.encode()
    return Outcome(outcome.code, outcome.out.replace(f, b"<dir>"), outcome.err.replace(f, b"<dir>"))


def damaged_name(reader):
    """The damaged file as the streams show it once the run's folder is
    named <dir> (without_folder)."""
    return b"<dir>/" + os.path.basename(reader.fixture).encode()


def broken_rule(outcome, intact, limit, name):
    """The first rule the outcome (streams without_folder) of the run on the
    damaged file name breaks, with a short detail; None when it keeps them
    all."""
    out, err = outcome.out, outcome.err
    if outcome.code is None:
        return "hang", ""
    if outcome.code < 0:
        return "signal", "signal %d" % -outcome.code
    if b"Sanitizer" in err or b"runtime error:" in err:
        return "sanitizer", ""
    if outcome.code not in (0, 1):
        return "exit-code", "exit code %d" % outcome.code
    m = CLASS_FRAME.search(out)
    if m:
        return "class-frame", out[m.start():m.start() + 120].decode("latin-1")
    if outcome.code == 1:
        m = ERROR_FRAME_END.search(err)
        if not m:
            return "no-frame", ""
        text = m.group(2)
        if name in text:
            return None, ""
        return ("absurd" if ESTIMATION_FRAME.match(text) else "no-name"), text[:120].decode("latin-1")
    if NONFINITE_WORD.search(WARNING.sub(b"", out[out.find(PROCESSING):])):
        return "non-finite", ""
    if warnings(outcome) - intact.warnings:
        return None, ""  # a new warning tells why the result may differ
    b = baseline(out)
    if b is None:
        return "no-result", ""
    moved = sum((x - y) ** 2 for x, y in zip(b, intact.baseline)) ** 0.5
    if moved > limit:
        return "absurd", "baseline moved %.3f m" % moved
    return None, ""


Intact = collections.namedtuple("Intact", "baseline warnings")


def intact_run(exe, reader, timeout):
    with open(os.path.join(DATA, reader.fixture), "rb") as f:
        text = f.read()
    outcome, folder, cmd = run(exe, reader, text, timeout)
    shutil.rmtree(folder, ignore_errors=True)
    outcome = without_folder(outcome, folder)
    b = baseline(outcome.out) if outcome.code == 0 else None
    if b is None:
        sys.exit("fuzz: the intact run of %s fails: %s\n%s" % (reader.name, " ".join(cmd), outcome.err.decode("latin-1")))
    return text, Intact(b, warnings(outcome))


# ----------------------------------------------------------------- campaign

# One run of the campaign; outcome, command and folder only when it failed.
Result = collections.namedtuple("Result", "k reader mutations code rule detail outcome cmd folder")


def one_run(args, readers, fixtures, k):
    rng = random.Random("%d/%d" % (args.seed, k))
    reader = rng.choice(readers)
    text, intact = fixtures[reader.name]
    damaged, names = mutate(text, rng, args.mutations)
    outcome, folder, cmd = run(args.exe, reader, damaged, args.timeout)
    rule, detail = broken_rule(without_folder(outcome, folder), intact, reader.limit, damaged_name(reader))
    if rule is None:
        shutil.rmtree(folder, ignore_errors=True)
        return Result(k, reader.name, names, outcome.code, None, "", None, None, None)
    return Result(k, reader.name, names, outcome.code, rule, " ".join(detail.split()), outcome, cmd, folder)


def write(path, data):
    with open(path, "wb" if isinstance(data, bytes) else "w") as f:
        f.write(data)


def keep(args, r):
    """Copies the failing input of r with its command line, the rule and
    both console streams into a folder of its own under args.out."""
    dest = os.path.join(args.out, "%s-%s-%d-%d" % (r.reader, r.rule, args.seed, r.k))
    os.makedirs(dest, exist_ok=True)
    for entry in os.listdir(r.folder):
        shutil.copy(os.path.join(r.folder, entry), dest)
    write(os.path.join(dest, "command.txt"), " ".join([args.program] + r.cmd[1:]).replace(r.folder, ".") + "\n")
    write(os.path.join(dest, "rule.txt"), "%s %s\nmutations: %s\nexit code: %s\n" %
          (r.rule, r.detail, " ".join(r.mutations), r.code))
    write(os.path.join(dest, "stdout.txt"), r.outcome.out)
    write(os.path.join(dest, "stderr.txt"), r.outcome.err)


def campaign(args):
    readers = [r for r in load_readers(args.table) if not args.readers or r.name in args.readers.split(",")]
    if not readers:
        sys.exit("fuzz: no reader selected")
    fixtures = {r.name: intact_run(args.exe, r, args.timeout) for r in readers}
    failed = collections.Counter()  # per reader, rule and detail
    counts = collections.Counter()  # per reader, outcome and exit code
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        runs = range(args.first, args.first + args.runs)
        for done, r in enumerate(pool.map(lambda k: one_run(args, readers, fixtures, k), runs), 1):
            counts[(r.reader, r.rule or "ok", r.code)] += 1
            if r.rule is not None:
                # An absurd result is one kind of failure, whatever the distance.
                kind = (r.reader, r.rule, "" if r.rule == "absurd" else r.detail[:60])
                failed[kind] += 1
                if failed[kind] <= args.keep:
                    keep(args, r)
                shutil.rmtree(r.folder, ignore_errors=True)
            if args.progress and done % args.progress == 0:
                print("fuzz: %d runs, %d failing" % (done, sum(failed.values())), file=sys.stderr)
    report(counts, failed)
    return 1 if failed else 0


def report(counts, failed):
    print("%-10s %-12s %5s %7s" % ("reader", "outcome", "exit", "runs"))
    for (name, rule, code), n in sorted(counts.items(), key=lambda x: (x[0][0], x[0][1], str(x[0][2]))):
        print("%-10s %-12s %5s %7d" % (name, rule, code, n))
    for (name, rule, detail), n in sorted(failed.items()):
        print("FAILED %-10s %-12s %5d  %s" % (name, rule, n, detail))


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--runs", type=int, default=1000, help="number of runs (1000)")
    p.add_argument("--seed", type=int, default=1, help="seed of the campaign (1)")
    p.add_argument("--first", type=int, default=0, help="number of the first run (0)")
    p.add_argument("--exe", default=os.path.join(ROOT, "build", "quorel"), help="program (build/quorel)")
    p.add_argument("--out", default="fuzz-failures", help="folder of the failing inputs (fuzz-failures)")
    p.add_argument("--jobs", type=int, default=3, help="runs at the same time (3)")
    p.add_argument("--timeout", type=float, default=20, help="seconds before a run counts as a hang (20)")
    p.add_argument("--mutations", type=int, default=3, help="most mutations of one input (3)")
    p.add_argument("--keep", type=int, default=5, help="inputs kept per kind of failure (5)")
    p.add_argument("--readers", default="", help="comma-separated reader names (all)")
    p.add_argument("--table", default=TABLE, help="table of the readers (tests/data/robust/readers.txt)")
    p.add_argument("--progress", type=int, default=0, help="print a line every so many runs")
    args = p.parse_args()
    os.environ.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    os.environ.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    # A copy of the program, so that a build during the campaign changes nothing.
    private = tempfile.mkdtemp(prefix="quorel_fuzz_exe_")
    try:
        args.program = os.path.abspath(args.exe)
        args.exe = shutil.copy2(args.exe, private)
        code = campaign(args)
    finally:
        shutil.rmtree(private, ignore_errors=True)
    sys.exit(code)


if __name__ == "__main__":
    main()
