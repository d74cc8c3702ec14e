// End-to-end runs of the list readers on the robustness fixtures, each with
// one line changed: a GLONASS channel list (-gf) that gives a slot two
// channels at once, names a slot without its R or holds a record that ends
// before it starts ends the run, and one-digit slots read as two; a
// coordinate file (-ac), a BLQ file (-bq) and a problem list (-sx)
// that leave the user guessing which line counts are read with a warning.
// Each changed file is run under the same name as its intact fixture, so
// that a report that must not change compares byte for byte after the
// title's date.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "frames.h"
#include "testutil.h"

namespace {

using qtest::Contains;
using qtest::EndsWith;

// Arguments of the reader's run in tests/data/robust/readers.txt: the
// option of the file under test comes last.
std::vector<std::string> Args(const std::string& kind, const std::string& option, const std::string& file) {
    const auto data = [](const std::string& name) { return qtest::DataPath(name); };
    std::vector<std::string> a;
    if (kind == "synth")
        a = {"-r" + data("robust/synth.sdf"), "-eg" + data("robust/synth.24n"), "-er" + data("robust/synth.24g"),
             "-ee" + data("robust/synth.24l"), "-csG,R,E", "-lC1,L1", "-xSTA"};
    else if (kind == "sd")
        a = {"-r" + data("robust/sd.sdf"), "-eg" + data("inputs_equator.24n"), "-csG", "-cxGPS", "-lC1,L1", "-xSTA"};
    else
        a = {"-r" + data("inputs_equator.sdf"), "-eg" + data("inputs_equator.24n"), "-csG", "-cxGPS", "-lC1", "-xSTA"};
    a.push_back(option + file);
    return a;
}

// Lines of a text (each without its '\n') and back.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type b = 0;
    for (std::string::size_type e; (e = text.find('\n', b)) != std::string::npos; b = e + 1)
        lines.push_back(text.substr(b, e - b));
    return lines;
}
std::string Text(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    return t;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The report after the title's date and time of the run.
std::string AfterDate(const std::string& report) {
    const std::string::size_type eol = report.find('\n', report.find("DATE:"));
    return eol == std::string::npos ? report : report.substr(eol);
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct Row {
    const char* what;
    const char* fixture;  // under tests/data/robust
    const char* kind;     // the run of readers.txt: synth, sd or equator
    const char* option;
    std::function<std::vector<std::string>(std::vector<std::string>)> edit;  // the fixture's lines
    int exitCode;
    std::string message;  // error (exit 1) or the one new warning; {file}: the file; "" none
    std::string report;   // a line of the report; "": the intact run's report unchanged
};

const std::string kR03 = "R03       2024 01 01 00 00  0.0                      5";
const std::string kR03New = "R03       2024 03 01 00 00  0.0                     -5";
const std::string kOverlap = " OVER AN OVERLAPPING TIME - ONE CHANNEL PER SLOT AT ANY EPOCH!";

std::vector<std::string> Insert(std::vector<std::string> l, std::size_t at, const std::string& line) {
    l.insert(l.begin() + static_cast<long>(at), line);
    return l;
}

// EQU0's record (line 3 of coord.crd) with Y moved to y metres.
std::string Equ0At(const std::vector<std::string>& l, const char* name, double y) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%14.4f", y);
    return Replaced(l[2], "EQU0 ", name).replace(102, 14, buf);
}

const Row kRows[] = {
    {"an updated channel after the old open line", "synth.gfc", "synth", "-gf",
     [](std::vector<std::string> l) { return Insert(l, 2, kR03New); }, 1,
     "GLONASS FREQUENCY CHANNEL FILE {file}, LINE 3: SLOT R03 HAS CHANNEL -5 HERE BUT CHANNEL 5 ON LINE 2" + kOverlap,
     ""},
    {"an updated channel before the old open line", "synth.gfc", "synth", "-gf",
     [](std::vector<std::string> l) { return Insert(l, 1, kR03New); }, 1,
     "GLONASS FREQUENCY CHANNEL FILE {file}, LINE 3: SLOT R03 HAS CHANNEL 5 HERE BUT CHANNEL -5 ON LINE 2" + kOverlap,
     ""},
    {"channels of spans that follow each other", "synth.gfc", "synth", "-gf",
     [](std::vector<std::string> l) {
         l[1] = "R03       2024 01 01 00 00  0.02024 06 30 23 59 59   5";
         return Insert(l, 2, "R03       2024 07 01 00 00  0.0                     -5");
     },
     0, "", ""},
    {"a slot of another system", "synth.gfc", "synth", "-gf",
     [](std::vector<std::string> l) { return Insert(l, 2, "G" + kR03.substr(1)); }, 1,
     "GLONASS FREQUENCY CHANNEL FILE {file}, LINE 3, SLOT: NOT R AND A SLOT NUMBER [G03]!", ""},
    {"a slot of three digits", "synth.gfc", "synth", "-gf",
     [](std::vector<std::string> l) { return Insert(l, 2, "1" + kR03.substr(1)); }, 1,
     "GLONASS FREQUENCY CHANNEL FILE {file}, LINE 3, SLOT: NOT R AND A SLOT NUMBER [103]!", ""},
    {"one-digit slots written as users write them", "synth.gfc", "synth", "-gf",
     [](std::vector<std::string> l) {
         l[1].replace(0, 3, "R 3");
         l[2].replace(0, 3, "R4 ");
         l[3].replace(0, 1, "r");
         return l;
     },
     0, "", ""},
    {"a one-digit slot with another channel than the navigation file's", "synth.gfc", "synth", "-gf",
     [](std::vector<std::string> l) {
         l[1] = "R 3" + kR03.substr(3, 50) + "7";
         return l;
     },
     0,
     "GLONASS SATELLITE 103 HAS FREQ. CHANNEL k = 7 IN GLONASS FREQUENCY CHANNEL FILE BUT k = 5 IN GLONASS "
     "BROADCAST EPHEMERIS FILE - USING k = 7 OF THE CHANNEL FILE!",
     "Satellite:  103    f. channel:        7.0\n"},
    {"a slot's only line ending before it starts", "synth.gfc", "synth", "-gf",
     [](std::vector<std::string> l) {
         l[1] = "R03       2024 01 01 00 00  0.02023 12 31 23 59 59   5";
         return l;
     },
     1,
     "GLONASS FREQUENCY CHANNEL FILE {file}, LINE 2, END OF VALIDITY: BEFORE THE START OF VALIDITY "
     "[2023 12 31 23 59 59]!",
     ""},
    // EQU0X lies 37 m from EQU0: its name only begins with the marker name.
    {"a longer name before the station", "coord.crd", "sd", "-ac",
     [](std::vector<std::string> l) { return Insert(l, 2, Equ0At(l, "EQU0X", 37)); }, 0, "", ""},
    {"only a longer name", "coord.crd", "sd", "-ac",
     [](std::vector<std::string> l) {
         l[2] = Equ0At(l, "EQU0X", 37);
         return l;
     },
     0, "COORDINATE FILE {file}, LINE 3: NO RECORD NAMED EQU0 - USING RECORD EQU0X, WHOSE NAME BEGINS WITH IT!",
     "                               EQU0   :     6378137.0000         37.0000          0.0000\n"},
    {"the station on two records 100 m apart", "coord.crd", "sd", "-ac",
     [](std::vector<std::string> l) { return Insert(l, 2, Equ0At(l, "EQU0 ", 100)); }, 0,
     "COORDINATE FILE {file}: STATION EQU0 LISTED ON LINES 3 AND 4 - USING LINE 3!",
     "                               EQU0   :     6378137.0000        100.0000          0.0000\n"},
    // EQU1's block again, with EQU0's coefficients, before the end of the table.
    {"a station's block twice", "blq.blq", "equator", "-bq",
     [](std::vector<std::string> l) {
         std::vector<std::string> block(l.begin() + 6, l.begin() + 17);
         block[1] = "  EQU1";
         l.insert(l.end() - 1, block.begin(), block.end());
         return l;
     },
     0, "BLQ FILE {file}: STATION NAME -EQU1- LISTED ON LINES 19 AND 30 > USING THE FIRST BLOCK!", ""},
    {"a problem digit a column early", "problems.crx", "sd", "-sx",
     [](std::vector<std::string> l) {
         l[7].replace(13, 2, "2 ");
         return l;
     },
     0, "SATELLITE PROBLEM FILE {file}, LINE 8: NO PROBLEM 1, 2 OR 3 IN COLUMN 14 [ ] - LINE SKIPPED!",
     "  Number of problematic satellites    :      1\n"},
    {"problem 4", "problems.crx", "sd", "-sx",
     [](std::vector<std::string> l) {
         l[7][14] = '4';
         return l;
     },
     0, "SATELLITE PROBLEM FILE {file}, LINE 8: NO PROBLEM 1, 2 OR 3 IN COLUMN 14 [4] - LINE SKIPPED!",
     "  Number of problematic satellites    :      1\n"},
    {"a problem record commented out", "problems.crx", "sd", "-sx",
     [](std::vector<std::string> l) {
         l[7][0] = '#';
         return l;
     },
     0, "SATELLITE PROBLEM FILE {file}, LINE 8: RECORD COMMENTED OUT WITH # IN COLUMN 0 - LINE SKIPPED!",
     "  Number of problematic satellites    :      1\n"},
    {"an empty line before a problem record", "problems.crx", "sd", "-sx",
     [](std::vector<std::string> l) { return Insert(l, 7, ""); }, 0,
     "SATELLITE PROBLEM FILE {file}, LINE 8: THE LIST ENDS HERE - LINE 9 AND ANY LINE AFTER IT NOT READ!",
     "  Number of problematic satellites    :      1\n"},
};

}  // namespace

TEST(ListReaders, ChangedLinesAgainstTheIntactRun) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        qtest::TempDir dir;
        const std::string intact = qtest::ReadAll(qtest::DataPath(std::string("robust/") + row.fixture));
        const std::string file = dir.write(row.fixture, intact);
        const std::vector<std::string> args = Args(row.kind, row.option, file);
        const qtest::RunResult before = qtest::RunQuorel(args, dir.path());
        ASSERT_EQ(before.exitCode, 0) << before.err;
        dir.write(row.fixture, Text(row.edit(Lines(intact))));
        const qtest::RunResult after = qtest::RunQuorel(args, dir.path());

        EXPECT_EQ(after.exitCode, row.exitCode) << after.err;
        std::string message = row.message;
        if (Contains(message, "{file}")) message = Replaced(message, "{file}", file);
        if (row.exitCode == 1) {
            EXPECT_TRUE(EndsWith(after.err, qtest::ErrorFrame(message))) << after.err;
            continue;
        }
        if (message.empty()) {
            EXPECT_EQ(after.err, before.err);
        } else {
            EXPECT_EQ(Count(after.err, qtest::WarningFrame(message)), 1) << after.err;
            EXPECT_EQ(Count(after.err, "Warning ->"), Count(before.err, "Warning ->") + 1) << after.err;
        }
        if (row.report.empty())
            EXPECT_EQ(AfterDate(after.out), AfterDate(before.out));
        else
            EXPECT_TRUE(Contains(after.out, row.report)) << after.out;
    }
}
