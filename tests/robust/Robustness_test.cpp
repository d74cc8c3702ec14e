// Every reader survives a damaged file. The valid fixture of each reader of
// tests/data/robust/readers.txt is damaged by a table of mutation kinds at
// positions chosen with a fixed seed, and the program is run on it with the
// reader's other inputs intact. Each run must end within its time limit
// with exit code 0 or 1 and no sanitizer report; the standard output never
// holds the error frame of a class; with exit code 1 the standard error ends
// with the program's error frame, and that frame names the damaged file
// (its path as the command line gives it); with exit code 0 the report holds a finite
// baseline within the reader's limit of the intact file's, unless a warning
// that the intact run does not give tells the user why.
// tools/fuzz.py runs the same rules on random damage for longer.
// A file without line ends (/dev/zero) in place of each reader's file ends
// the run at once with the program's error frame naming it and its first
// line, in little memory. A FIFO or a folder in its place is a file that
// can't be opened: the run ends at once, or goes on without it, as with a
// missing file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frames.h"
#include "testutil.h"

namespace {

using qtest::Contains;

constexpr unsigned kTimeLimit = 20;  // seconds; a run that lasts longer hangs

// One line of readers.txt.
struct Reader {
    std::string name;
    std::string fixture;             // under tests/data
    double limit = 0;                // metres the baseline may move without a warning
    std::vector<std::string> args;   // {file}: the damaged fixture, {data}: tests/data
};

void PrintTo(const Reader& r, std::ostream* os) { *os << r.name; }

std::vector<Reader> LoadReaders() {
    std::istringstream in(qtest::ReadAll(qtest::DataPath("robust/readers.txt")));
    std::vector<Reader> readers;
    for (std::string line; std::getline(in, line);) {
        if (line.find_first_not_of(' ') == std::string::npos || line[0] == '#') continue;
        std::istringstream words(line);
        Reader r;
        words >> r.name >> r.fixture >> r.limit;
        for (std::string a; words >> a;) r.args.push_back(a);
        readers.push_back(r);
    }
    return readers;
}

// ------------------------------------------------------------ mutations

// Choices from a fixed seed (the Mersenne twister gives the same numbers on
// every platform). A kind applied at several positions takes its k-th
// position of n in the k-th n-th part of the file, so that the positions
// spread over header and data.
class Pick {
public:
    explicit Pick(std::uint32_t seed) : g_(seed) {}
    void Part(int k, int n) {
        k_ = static_cast<std::size_t>(k);
        n_ = static_cast<std::size_t>(n);
    }
    // Any of count choices.
    std::size_t operator()(std::size_t count) { return count == 0 ? 0 : g_() % count; }
    // A position of count in the current part (count > 0).
    std::size_t Position(std::size_t count) {
        const std::size_t from = k_ * count / n_, to = (k_ + 1) * count / n_;
        if (to == from) return std::min(from, count - 1);  // fewer positions than parts
        return from + (*this)(to - from);
    }
private:
    std::mt19937 g_;
    std::size_t k_ = 0, n_ = 1;
};

std::uint32_t Seed(const std::string& name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

struct Span {
    std::size_t begin, end;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the number that begins at text[i], 0 when none does: a sign,
// digits with at most one point, and an exponent (e, E, d or D, digits).
std::size_t NumberAt(const std::string& t, std::size_t i) {
    std::size_t j = i, digits = 0;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    for (; j < t.size() && IsDigit(t[j]); ++j) ++digits;
    if (j < t.size() && t[j] == '.') {
        std::size_t k = j + 1;
        for (; k < t.size() && IsDigit(t[k]); ++k) ++digits;
        if (digits > 0) j = k;
    }
    if (digits == 0) return 0;
    if (j < t.size() && (t[j] == 'e' || t[j] == 'E' || t[j] == 'd' || t[j] == 'D')) {
        std::size_t k = j + 1;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        const std::size_t first = k;
        while (k < t.size() && IsDigit(t[k])) ++k;
        if (k > first) j = k;
    }
    return j - i;
}

// The numbers of a text, as [begin, end) spans.
std::vector<Span> Numbers(const std::string& text) {
    std::vector<Span> spans;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = NumberAt(text, i);
        if (n > 0) spans.push_back({i, i + n});
        i += n > 0 ? n : 1;
    }
    return spans;
}

// value in place of the number at s, right-aligned to the number's last
// column where blanks before it leave room, so that fixed columns stay.
std::string PutNumber(std::string text, Span s, std::string value) {
    if (value.size() < s.end - s.begin) value.insert(0, s.end - s.begin - value.size(), ' ');
    while (s.end - s.begin < value.size() && s.begin > 0 && text[s.begin - 1] == ' ') --s.begin;
    return text.replace(s.begin, s.end - s.begin, value);
}

std::string ReplaceNumber(const std::string& text, Pick& pick, const std::vector<std::string>& values) {
    const std::vector<Span> spans = Numbers(text);
    if (spans.empty()) return text;
    const Span s = spans[pick.Position(spans.size())];
    return PutNumber(text, s, values[pick(values.size())]);
}

// Lines with their '\n'.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l;
    return text;
}

std::string Truncate(const std::string& text, Pick& pick) {
    return text.substr(0, text.empty() ? 0 : pick.Position(text.size()));
}

std::string FlipDigit(const std::string& text, Pick& pick) {
    std::vector<std::size_t> digits;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(text[i]))) digits.push_back(i);
    std::string s = text;
    if (digits.empty()) return s;
    const std::size_t i = digits[pick.Position(digits.size())];
    s[i] = static_cast<char>('0' + (s[i] - '0' + 1 + pick(9)) % 10);  // another digit
    return s;
}

std::string HugeValue(const std::string& text, Pick& pick) {
    return ReplaceNumber(text, pick, {"99999999999", "-4294967296", "1e308", "-2147483649", "1e30", "32768"});
}

std::string NonFinite(const std::string& text, Pick& pick) {
    return ReplaceNumber(text, pick, {"nan", "-inf", "1.#QNAN", "1e999", "INF", "-nan"});
}

std::string LetterInNumber(const std::string& text, Pick& pick) {
    const std::vector<Span> spans = Numbers(text);
    std::string s = text;
    if (spans.empty()) return s;
    const Span n = spans[pick.Position(spans.size())];
    s[n.begin + pick(n.end - n.begin)] = "xOlD"[pick(4)];
    return s;
}

std::string SwapLines(const std::string& text, Pick& pick) {
    std::vector<std::string> lines = SplitLines(text);
    if (lines.size() < 2) return text;
    const std::size_t i = pick.Position(lines.size() - 1);
    std::swap(lines[i], lines[i + 1]);
    return Join(lines);
}

std::string DuplicateLine(const std::string& text, Pick& pick) {
    std::vector<std::string> lines = SplitLines(text);
    if (lines.empty()) return text;
    const std::size_t i = pick.Position(lines.size());
    lines.insert(lines.begin() + static_cast<long>(i), lines[i]);
    return Join(lines);
}

std::string Crlf(const std::string& text, Pick&) {
    std::string s;
    for (char c : text) s += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return s;
}

struct Kind {
    const char* name;
    std::string (*apply)(const std::string&, Pick&);
    int positions;  // runs of the kind per reader
};

const Kind kKinds[] = {
    {"truncation", Truncate, 3},
    {"digit flip", FlipDigit, 4},
    {"huge value", HugeValue, 4},
    {"non-finite value", NonFinite, 4},
    {"letter in a number", LetterInNumber, 4},
    {"swapped lines", SwapLines, 2},
    {"duplicated line", DuplicateLine, 2},
    {"CRLF line ends", Crlf, 1},
};

// --------------------------------------------------------------- rules

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

// The reader's run with file in place of its fixture, in folder dir.
qtest::RunResult RunWith(const Reader& reader, const std::string& file, const std::string& dir,
                         std::size_t addressSpace = 0) {
    std::vector<std::string> args;
    for (const std::string& a : reader.args)
        args.push_back(ReplaceAll(ReplaceAll(a, "{data}", qtest::DataPath(".")), "{file}", file));
    return qtest::RunQuorel(args, dir, kTimeLimit, addressSpace);
}

// The name of the reader's file in the folder of a run.
std::string FileName(const Reader& reader) { return reader.fixture.substr(reader.fixture.rfind('/') + 1); }

// The reader's run on text; the temporary folder's name is <dir> in the
// captured streams, so that the file is <dir>/FileName(reader).
qtest::RunResult RunOn(const Reader& reader, const std::string& text) {
    qtest::TempDir dir;
    const std::string file = dir.write(FileName(reader), text);
    qtest::RunResult r = RunWith(reader, file, dir.path());
    r.out = ReplaceAll(r.out, dir.path(), "<dir>");
    r.err = ReplaceAll(r.err, dir.path(), "<dir>");
    return r;
}

// An error frame of a class: the matrix library's, or "**** <class>: Error"
// and "#### <class>: Error" lines.
bool HasClassErrorFrame(const std::string& out) {
    for (const std::string& line : qtest::Lines(out)) {
        if (Contains(line, "::ERROR")) return true;
        if ((line.rfind("**** ", 0) == 0 || line.rfind("#### ", 0) == 0) && Contains(line, ": Error ->")) return true;
    }
    return false;
}

// The standard error ends with the frame of ProgramError (whatever label it
// carries in place of the program's name).
bool EndsWithErrorFrame(const std::string& err) {
    const std::size_t start = err.rfind("\n**** ");
    if (start == std::string::npos) return false;
    const std::size_t colon = err.find(": Error -> ", start), close = err.find(" ****\n", start);
    if (colon == std::string::npos || close == std::string::npos || colon > close) return false;
    if (err.find('\n', start + 1) < close) return false;
    const std::string label = err.substr(start + 6, colon - start - 6);
    return err.compare(close, std::string::npos, " ****\n     Exiting " + label + " ... \n\n") == 0;
}

// The text line of the program's error frame that ends err ("" when none).
std::string LastErrorLine(const std::string& err) {
    const std::size_t start = err.rfind("\n**** ");
    if (start == std::string::npos) return "";
    return err.substr(start + 1, err.find('\n', start + 1) - start - 1);
}

std::set<std::string> Warnings(const qtest::RunResult& r) {
    std::set<std::string> w;
    for (const std::string* s : {&r.out, &r.err})
        for (const std::string& line : qtest::Lines(*s))
            if ((line.rfind("#### ", 0) == 0 && Contains(line, ": Warning ->")) || Contains(line, "MATRIX::WARNING"))
                w.insert(line);
    return w;
}

// The computed part of the report, without warning lines.
std::string Processing(const std::string& out) {
    const std::size_t at = out.find("PREPROCESSING OF PHASE/CODE GNSS DATA:");
    std::string text;
    for (const std::string& line : qtest::Lines(at == std::string::npos ? "" : out.substr(at)))
        if (line.rfind("#### ", 0) != 0) text += line + "\n";
    return text;
}

// A word nan, inf or infinity (any case) in the report.
bool HasNonFinite(const std::string& report) {
    std::string word;
    for (std::size_t i = 0; i <= report.size(); ++i) {
        const char c = i < report.size() ? report[i] : ' ';
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (word == "nan" || word == "inf" || word == "infinity") return true;
        word.clear();
    }
    return false;
}

// The estimated baseline DX, DY, DZ of the static report (metres).
bool Baseline(const std::string& report, std::vector<double>& b) {
    b.clear();
    for (const char* label : {"    DX:", "    DY:", "    DZ:"}) {
        const std::size_t at = report.find(label);
        if (at == std::string::npos) return false;
        std::istringstream in(report.substr(at + 7, 60));
        double approx = 0, correction = 0, estimate = 0;
        if (!(in >> approx >> correction >> estimate)) return false;
        b.push_back(estimate);
    }
    return true;
}

struct Intact {
    std::vector<double> baseline;
    std::set<std::string> warnings;
};

// The rule the run on the damaged file (its path as the streams show it)
// breaks, "" when it keeps them all.
std::string BrokenRule(const qtest::RunResult& r, const Intact& intact, double limit, const std::string& file) {
    if (r.exitCode == qtest::kTimedOut) return "no end within " + std::to_string(kTimeLimit) + " s";
    if (Contains(r.err, "Sanitizer") || Contains(r.err, "runtime error:")) return "sanitizer report";
    if (r.exitCode != 0 && r.exitCode != 1) return "exit code " + std::to_string(r.exitCode);
    if (HasClassErrorFrame(r.out)) return "class error frame on the standard output";
    if (r.exitCode == 1) {
        if (!EndsWithErrorFrame(r.err)) return "exit code 1 without the program's error frame";
        return Contains(LastErrorLine(r.err), file) ? "" : "error frame without the damaged file's name";
    }
    const std::string report = Processing(r.out);
    if (HasNonFinite(report)) return "nan or inf in the report";
    for (const std::string& w : Warnings(r))
        if (intact.warnings.count(w) == 0) return "";  // a new warning tells why the result may differ
    std::vector<double> b;
    if (!Baseline(report, b)) return "exit code 0 without a baseline and without a warning";
    const double moved = std::hypot(b[0] - intact.baseline[0], b[1] - intact.baseline[1], b[2] - intact.baseline[2]);
    if (moved > limit) return "baseline moved " + std::to_string(moved) + " m without a warning";
    return "";
}

// -------------------------------------------------------------- the test

class Robustness : public ::testing::TestWithParam<Reader> {};

TEST_P(Robustness, DamagedFileEndsWithAFrameOrASaneResult) {
    const Reader& reader = GetParam();
    const std::string text = qtest::ReadAll(qtest::DataPath(reader.fixture));
    ASSERT_FALSE(text.empty()) << reader.fixture;
    const qtest::RunResult whole = RunOn(reader, text);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    Intact intact{{}, Warnings(whole)};
    ASSERT_TRUE(Baseline(Processing(whole.out), intact.baseline)) << whole.out;

    Pick pick(Seed(reader.name));
    for (const Kind& kind : kKinds) {
        for (int k = 0; k < kind.positions; ++k) {
            pick.Part(k, kind.positions);
            const std::string damaged = kind.apply(text, pick);
            const qtest::RunResult r = RunOn(reader, damaged);
            const std::string broken = BrokenRule(r, intact, reader.limit, "<dir>/" + FileName(reader));
            EXPECT_EQ(broken, "") << kind.name << " #" << k << "\n--- damaged file:\n"
                                  << damaged.substr(0, 3000) << "\n--- standard error:\n"
                                  << r.err.substr(r.err.size() > 1500 ? r.err.size() - 1500 : 0);
        }
    }
}

// The receiver list is never read by a run.
const std::set<std::string> kNotRead = {"receivers"};
bool ReadsSingleDifferences(const Reader& r) {
    return std::find(r.args.begin(), r.args.end(), "-r{file}") != r.args.end();
}

// Address space of a run without AddressSanitizer, and the largest resident
// memory of any run (the runs of an intact file need some 5 MB, with
// AddressSanitizer some tens of MB; an unbounded line grew to gigabytes).
constexpr std::size_t kAddressSpace = std::size_t{1} << 30;
constexpr long kMaxResidentKB = 256 * 1024;

TEST_P(Robustness, FileWithoutLineEndsEndsTheRunWithAFrame) {
    const Reader& reader = GetParam();
    qtest::TempDir dir;
    const qtest::RunResult r =
        RunWith(reader, "/dev/zero", dir.path(), qtest::kAddressSanitizer ? 0 : kAddressSpace);
    EXPECT_FALSE(Contains(r.err, "Sanitizer") || Contains(r.err, "runtime error:")) << r.err;
    EXPECT_FALSE(HasClassErrorFrame(r.out)) << r.out;
    if (kNotRead.count(reader.name) > 0) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
    } else {
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_TRUE(EndsWithErrorFrame(r.err)) << r.err;
        EXPECT_TRUE(Contains(LastErrorLine(r.err), " /dev/zero, LINE 1: ")) << r.err;
    }
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss, kMaxResidentKB);
}

// A FIFO without a writer and a folder in place of the reader's file are
// refused before they are opened, by the rule of a missing file of the
// option: the same exit code and frames, the path followed by the words
// that it is not a regular file.
TEST_P(Robustness, FifoOrFolderIsRefusedAsAFileThatCanNotBeOpened) {
    const Reader& reader = GetParam();
    qtest::TempDir dir;
    const std::string path = dir.file("input");
    const qtest::RunResult missing = RunWith(reader, path, dir.path());
    ASSERT_TRUE(missing.exitCode == 0 || missing.exitCode == 1) << missing.err;
    ASSERT_TRUE(Contains(missing.err, "[" + path + "]")) << missing.err;
    const std::string refused = ReplaceAll(missing.err, "[" + path + "]", "[" + path + "] - NOT A REGULAR FILE");
    for (const bool fifo : {true, false}) {
        ASSERT_EQ(fifo ? mkfifo(path.c_str(), 0600) : mkdir(path.c_str(), 0700), 0);
        const qtest::RunResult r = RunWith(reader, path, dir.path());
        EXPECT_EQ(r.exitCode, missing.exitCode) << (fifo ? "FIFO" : "folder") << "\n" << r.err;
        EXPECT_EQ(r.err, refused) << (fifo ? "FIFO" : "folder");
        ASSERT_EQ(fifo ? unlink(path.c_str()) : rmdir(path.c_str()), 0);
    }
}

// A line beyond the bound, or one with a NUL character, in the middle of
// the reader's file ends the run with the frame naming the file and the
// line's number.
TEST_P(Robustness, OverlongOrNulLineIsNamedWithItsNumber) {
    const Reader& reader = GetParam();
    if (kNotRead.count(reader.name) > 0 || ReadsSingleDifferences(reader)) GTEST_SKIP();
    std::vector<std::string> lines = SplitLines(qtest::ReadAll(qtest::DataPath(reader.fixture)));
    ASSERT_GT(lines.size(), 2u);
    const std::size_t k = lines.size() / 2;
    const std::string where = "<dir>/" + FileName(reader) + ", LINE " + std::to_string(k + 1) + ": ";
    const std::string line = lines[k];
    struct Case {
        std::string line, problem;
    } cases[] = {
        {std::string(4097, '7') + "\n", "LINE TOO LONG (MORE THAN 4096 CHARACTERS)!"},
        {line.substr(0, line.size() / 2) + '\0' + line.substr(line.size() / 2), "NOT A TEXT FILE (NUL CHARACTER)!"},
    };
    for (const Case& c : cases) {
        lines[k] = c.line;
        const qtest::RunResult r = RunOn(reader, Join(lines));
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_TRUE(EndsWithErrorFrame(r.err)) << r.err;
        const std::string frame = r.err.substr(r.err.rfind("\n**** ") + 1);
        EXPECT_TRUE(Contains(frame, where + c.problem + " ****")) << where << c.problem << "\n" << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, Robustness, ::testing::ValuesIn(LoadReaders()),
                         [](const ::testing::TestParamInfo<Reader>& info) { return info.param.name; });

// ------------------------------------------- the frames of broken structure

const Reader& ReaderNamed(const std::vector<Reader>& readers, const std::string& name) {
    for (const Reader& r : readers)
        if (r.name == name) return r;
    ADD_FAILURE() << "no reader " << name;
    return readers.front();
}

// Line (from 1) of the text at offset p.
long LineAt(const std::string& text, std::size_t p) {
    return 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(p), '\n'));
}

// A fault of a reader's fixture that its own checks of the structure, not a
// field's, refuse: the first occurrence of from becomes to (or, with cut,
// the file ends where from begins). The frame names the file as the command
// line gives it and the line of from plus offset, or no line (whole).
struct Structural {
    const char* reader;
    std::string from, to;
    bool cut;
    long offset;
    bool whole;
    const char* kind;
    std::string text;
};

TEST(StructuralFrames, NameTheFileAndTheLineOfTheFault) {
    const std::vector<Reader> readers = LoadReaders();
    const std::string six = "EPOCH LINE DOES NOT HOLD SIX NUMBERS [NSAT MJD SOD dtR_B clkErB clkErR]";
    const Structural cases[] = {
        {"sd", "43200.0000000     0.000     0.000     0.000\n", "43200.0000000     0.000     0.000\n", false, 0,
         false, "SINGLE DIFFERENCES FILE", six + " (EPOCH 1)!"},
        // the third epoch (line 26) cut after two of its six records
        {"sd", "  9         3844.477", "", true, -3, false, "SINGLE DIFFERENCES FILE",
         "ENDS BEFORE ALL ANNOUNCED RECORDS (EPOCH 3)!"},
        {"sd", "43260.0000000", "43215.0000000", false, 0, false, "SINGLE DIFFERENCES FILE",
         "PROBLEMS WITH CONSECUTIVE EPOCHS IN SINGLE DIFFERENCES FILE (eph(i) < eph(i-1))"},
        {"sp3", "*  2024  3  5 13  0", "", true, 0, true, "SP3 FILE",
         "FEWER EPOCHS (16) THAN ANNOUNCED IN THE HEADER (17)"},
        {"sp3", "*  2024  3  5  9 15", "*  2024  3  5  9 16", false, 0, false, "SP3 FILE",
         "EPOCH LINE 2 IS NOT FIRST EPOCH + 1 INTERVALS"},
        // the first record of the second epoch (17 satellites an epoch)
        {"clock", "AS G02  2024 03 05 10 50", "AS G02  2024 03 05 10 40", false, 0, false, "RINEX CLOCK FILE",
         "EPOCHS DO NOT INCREASE (RECORD LINE 18)"},
        {"antex", "   180.0    0.00   -2.00   -4.00   -6.00", "   180.0    0.00   -2.00", false, 0, false,
         "ANTEX FILE", "CORRUPTED - ANTENNA >TRM59800.00     NONE<: G01 AZIMUTH LINE 180.0 INCOMPLETE!"},
        {"blq", " .00044 .00037\n", " .00044\n", false, 0, false, "BLQ FILE", "OCEAN TIDE LOADING FILE CORRUPTED!"},
        {"ionex", "  245  255  265  275  285", "  245  255  26x  275  285", false, 0, false, "IONEX FILE",
         "WRONG MAP VALUE IN TEC MAP 1 ROW 5!"},
        {"ferwin", "FERWIN IONOSPHERE - LINEAR MODEL", "FERWIN IONOSPHERE MODEL", false, 0, false, "myIONO FILE",
         "TYPE UNKNOWN - NEITHER \"LINEAR\" NOR \"EPOCH BY EPOCH\"!"},
        {"ferwin", "60374   43200.0", "60374   39000.0", false, 0, false, "myIONO FILE", "EPOCHS NOT INCREASING!"},
        {"erp", "60374.50    24461", "60373.25    24461", false, 0, false, "EARTH ROTATION PARAMETER FILE",
         "EPOCHS NOT INCREASING!"},
        {"gpt2", "  47.5   12.5  89942", "  47.5   x2.5  89942", false, 0, false, "GPT2 GRID FILE",
         "GRID DATA FILE FOR GPT2 TROPOSHPERE MODEL CORRUPTED (READING 3. DATA LINE)!"},
        {"vmf1", "EQU1 ZH 2", "EQU1 ZH 3", false, 0, false, "VMF1 SITE FILE",
         "ERROR READING VMF1 TROPOSPHERE MODEL FILE (FEWER VALUES THAN ANNOUNCED)!"},
    };
    for (const Structural& c : cases) {
        const Reader& reader = ReaderNamed(readers, c.reader);
        std::string text = qtest::ReadAll(qtest::DataPath(reader.fixture));
        const std::size_t p = text.find(c.from);
        ASSERT_NE(p, std::string::npos) << c.reader << ": " << c.from;
        const long line = LineAt(text, p) + c.offset;
        text = c.cut ? text.substr(0, p) : text.replace(p, c.from.size(), c.to);
        const std::string where =
            std::string(c.kind) + " <dir>/" + FileName(reader) + (c.whole ? "" : ", LINE " + std::to_string(line));
        const qtest::RunResult r = RunOn(reader, text);
        EXPECT_EQ(r.exitCode, 1) << c.reader << ": " << c.text;
        EXPECT_TRUE(qtest::EndsWith(r.err, qtest::ErrorFrame(where + ": " + c.text)))
            << c.reader << ": " << where << ": " << c.text << "\n" << r.err;
    }
}

}  // namespace
