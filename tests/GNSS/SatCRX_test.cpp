#include "GNSS/SatCRX.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GNSS/TimeConverse.h"
#include "frames.h"
#include "testutil.h"
#include "tests/GNSS/SatCRXFixture.h"

namespace {

using crxfix::Rec;

std::string Date(int y, int mo, int d, int h, int mi, double s, std::size_t secWidth = 4) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%4d %02d %02d %02d %02d %*.1f", y, mo, d, h, mi,
                  static_cast<int>(secWidth), s);
    return buf;
}

const char* kHeader =
    "SATELLITE PROBLEMS\n"
    "line 2\n"
    "              1 header line with a digit in column 14\n"
    "line 4\n"
    "PRN          PR  ACT      FROM                 TO\n"
    "-----------------------------------------------------------------------\n";

using qtest::ErrorFrame;

mjd Epoch(int y, int mo, int d, int h, int mi, double s) {
    return ymdhms2mjd(ymdhms(y, mo, d, h, mi, s));
}

}  // namespace

TEST(SatCRX, ReadsRecordsAndIntervals) {
    qtest::TempDir d;
    const std::string text =
        std::string(kHeader) + Rec(5, 1, Date(2019, 6, 1, 10, 0, 0), Date(2019, 6, 1, 10, 30, 0)) +
        "\n" + "   a comment line that is not a record\n" + Rec(7, 4, Date(2019, 6, 1, 0, 0, 0)) +
        "\n" +                                               // '4' in column 14: not a record
        Rec(112, 3, Date(2019, 6, 1, 12, 0, 30.5)) + "\n" +  // open end
        Rec(5, 2, Date(2019, 6, 2, 0, 0, 0), Date(2019, 6, 3, 0, 0, 0)) + "\n" + "  abc \n" +
        Rec(9, 1, Date(2019, 6, 1, 0, 0, 0)) + "\n";  // after the end of the list
    SatCRX s;
    s.SetFile(d.write("p.crx", text).c_str());
    s.ReadFile();

    ASSERT_EQ(s.GetNSat(), 3);
    EXPECT_EQ(s.GetSat(0), 5);
    EXPECT_EQ(s.GetSat(1), 112);
    EXPECT_EQ(s.GetSat(2), 5);
    EXPECT_EQ(s.GetTypAct(0, SatCRX::PROBLEM), scrxns::BAD_PHASE);
    EXPECT_EQ(s.GetTypAct(1, SatCRX::PROBLEM), scrxns::BAD_PHASE_CODE);
    EXPECT_EQ(s.GetTypAct(2, SatCRX::PROBLEM), scrxns::BAD_CODE);
    EXPECT_EQ(s.GetEph(0, SatCRX::FROM), Epoch(2019, 6, 1, 10, 0, 0));
    EXPECT_EQ(s.GetEph(0, SatCRX::TO), Epoch(2019, 6, 1, 10, 30, 0));
    EXPECT_EQ(s.GetEph(1, SatCRX::FROM), Epoch(2019, 6, 1, 12, 0, 30.5));
    EXPECT_EQ(s.GetEph(1, SatCRX::TO), mjd(88068, 86399));  // 2099-12-31 23:59:59
    EXPECT_EQ(s.GetEph(1, SatCRX::TO), Epoch(2099, 12, 31, 23, 59, 59));

    short problem = -1, action = -1;
    const struct {
        short prn;
        mjd t;
        short problem;
    } cases[] = {
        {5, Epoch(2019, 6, 1, 10, 0, 0), 1},  // both ends included
        {5, Epoch(2019, 6, 1, 10, 30, 0), 1},
        {5, Epoch(2019, 6, 1, 10, 30, 1), 0},  // gap between the two records
        {5, Epoch(2019, 6, 2, 12, 0, 0), 2},
        {5, Epoch(2019, 6, 1, 9, 59, 59), 0},
        {112, Epoch(2030, 1, 1, 0, 0, 0), 3},  // open end
        {112, Epoch(2019, 6, 1, 12, 0, 30), 0},
        {9, Epoch(2019, 6, 1, 10, 0, 0), 0},  // listed after the end
    };
    for (const auto& c : cases) {
        s.GetSatelliteProblem(c.prn, c.t, problem, action);
        EXPECT_EQ(problem, c.problem)
            << c.prn << " " << c.t.GetMJDay() << " " << static_cast<double>(c.t.GetSecond());
        EXPECT_EQ(action, 0);
    }
}

TEST(SatCRX, EmptyListAndHeaderOnly) {
    qtest::TempDir d;
    SatCRX s;
    s.SetFile(d.write("p.crx", std::string(kHeader) + "\n").c_str());
    s.ReadFile();
    EXPECT_EQ(s.GetNSat(), 0);
    short problem = -1, action = -1;
    s.GetSatelliteProblem(5, Epoch(2019, 1, 1, 0, 0, 0), problem, action);
    EXPECT_EQ(problem, 0);

    SatCRX t;
    t.SetFile(d.write("short.crx", "only two\nlines\n").c_str());
    t.ReadFile();
    EXPECT_EQ(t.GetNSat(), 0);
}

TEST(SatCRX, MalformedFilesEndWithFrames) {
    qtest::TempDir d;
    const std::string missing = d.file("none.crx");
    qtest::RunResult r = qtest::RunChild([&] {
        SatCRX s;
        s.SetFile(missing.c_str());
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("SATELLITE PROBLEM FILE DOES NOT EXIST [" + missing + "]!"));

    // Line 8 holds the record under test (after the header and a good one).
    const auto Put = [](std::string line, std::size_t col, const std::string& text) {
        crxfix::Put(line, col, text);
        return line;
    };
    const std::string good = Rec(5, 1, Date(2019, 6, 1, 10, 0, 0));
    const std::string end = Date(2019, 6, 1, 11, 0, 0);
    const struct {
        std::string record;
        const char* msg;
    } bad[] = {
        {good.substr(0, 40), "START OF VALIDITY DAY: NOT A NUMBER []"},
        {good.substr(0, 49), "START OF VALIDITY SECOND: NOT A NUMBER []"},
        {Rec(5, 1, Date(2019, 6, 1, 10, 0, 0), "2019 06"), "END OF VALIDITY DAY: NOT A NUMBER []"},
        {Rec(5, 1, Date(2019, 6, 1, 10, 0, 0), end).substr(0, 70), "END OF VALIDITY SECOND: NOT A NUMBER []"},
        {Rec(5, 1, "yyyy 06 01 10 00  0.0"), "START OF VALIDITY YEAR: NOT A NUMBER [yyyy]"},
        {Rec(5, 1, "-2009 06 01 10 00  0.0"), "START OF VALIDITY YEAR: OUT OF RANGE [-2009]"},
        {Rec(5, 1, "2019 13 01 10 00  0.0"), "START OF VALIDITY MONTH: OUT OF RANGE [13]"},
        {Rec(5, 1, "2019 02 29 10 00  0.0"), "START OF VALIDITY: NOT A VALID DATE [2019 02 29 10 00  0.0]"},
        {Rec(5, 1, "2019 06 01 10 00 1.#QNAN"), "START OF VALIDITY SECOND: NOT A NUMBER [1.#Q]"},
        {Rec(5, 1, Date(2019, 6, 1, 10, 0, 0), "2019 06 01 11 00 60.0"),
         "END OF VALIDITY: NOT A VALID DATE [2019 06 01 11 00 60.0]"},
        {Rec(5, 1, Date(2019, 6, 1, 10, 0, 0), "1979 06 01 11 00  0.0"), "END OF VALIDITY YEAR: OUT OF RANGE [1979]"},
        {Rec(-21, 1, Date(2019, 6, 1, 10, 0, 0)), "SATELLITE NUMBER: OUT OF RANGE [-21]"},
        {Rec(700, 1, Date(2019, 6, 1, 10, 0, 0)), "SATELLITE NUMBER: OUT OF RANGE [700]"},
        {Put(good, 1, "  5x"), "SATELLITE NUMBER: NOT A NUMBER [5x]"},
        {Put(good, 13, "x1"), "PROBLEM: NOT A NUMBER [x1]"},
        {Put(good, 21, "1e99"), "ACTION: NOT A NUMBER [1e99]"},
        // Column 0 before the satellite field: a system letter would leave
        // the number of another system's satellite read as a GPS one.
        {Put(good, 0, "R24 "), "SATELLITE NUMBER: SYSTEM LETTER IN COLUMN 0 - WRITE THE PROGRAM'S NUMBER 124 [R24]"},
        {Put(good, 0, "r07 "), "SATELLITE NUMBER: SYSTEM LETTER IN COLUMN 0 - WRITE THE PROGRAM'S NUMBER 107 [r07]"},
        {Put(good, 0, "E11 "), "SATELLITE NUMBER: SYSTEM LETTER IN COLUMN 0 - WRITE THE PROGRAM'S NUMBER 211 [E11]"},
        {Put(good, 0, "C 1 "), "SATELLITE NUMBER: SYSTEM LETTER IN COLUMN 0 - WRITE THE PROGRAM'S NUMBER 301 [C 1]"},
        {Put(good, 0, "j99 "), "SATELLITE NUMBER: SYSTEM LETTER IN COLUMN 0 - WRITE THE PROGRAM'S NUMBER 599 [j99]"},
        {Put(good, 0, "R100"), "SATELLITE NUMBER: SYSTEM LETTER IN COLUMN 0 [R100]"},
        {Put(good, 0, "E0  "), "SATELLITE NUMBER: SYSTEM LETTER IN COLUMN 0 [E0]"},
        {Put(good, 0, "Rxx "), "SATELLITE NUMBER: SYSTEM LETTER IN COLUMN 0 [Rxx]"},
        {Put(good, 0, "G124"), "SATELLITE NUMBER: SYSTEM LETTER IN COLUMN 0 [G124]"},
        {Put(good, 0, "G0  "), "SATELLITE NUMBER: OUT OF RANGE [0]"},
        {Put(good, 0, "g5x "), "SATELLITE NUMBER: NOT A NUMBER [5x]"},
        {Put(good, 0, "124 "), "SATELLITE NUMBER: NUMBER BEGINS BEFORE COLUMN 1 [124]"},
        {Put(good, 0, "7   "), "SATELLITE NUMBER: NUMBER BEGINS BEFORE COLUMN 1 [7]"},
        {Rec(5, 1, Date(2019, 6, 1, 10, 0, 0), Date(2019, 6, 1, 9, 59, 59.9)),
         "END OF VALIDITY: BEFORE THE START OF VALIDITY [2019 06 01 09 59 59.9]"},
        {Rec(5, 1, Date(2019, 6, 1, 10, 0, 0), Date(2018, 6, 1, 11, 0, 0)),
         "END OF VALIDITY: BEFORE THE START OF VALIDITY [2018 06 01 11 00  0.0]"},
        // An end written a column late would leave the record open.
        {Rec(5, 1, Date(2019, 6, 1, 10, 0, 0), " " + end),
         "END OF VALIDITY: COLUMN 53 BLANK BUT A YEAR AFTER IT - AN END BEGINS IN COLUMN 53 [2019 06 01 11 00  0.0]"},
    };
    for (const auto& b : bad) {
        const std::string path = d.write("bad.crx", std::string(kHeader) + good + "\n" + b.record + "\n");
        r = qtest::RunChild([&] {
            SatCRX s;
            s.SetFile(path.c_str());
            s.ReadFile();
        });
        EXPECT_EQ(r.exitCode, 1) << b.msg;
        EXPECT_EQ(r.err, ErrorFrame("SATELLITE PROBLEM FILE " + path + ", LINE 8, " + b.msg + "!"));
        EXPECT_EQ(r.out, "") << b.msg;
    }
    // An end followed by a remark after a blank, CRLF line ends and the
    // limits of the dates are read; so are G before a GPS number, marks
    // other than a system letter or a digit in column 0, an end equal to
    // the start, remarks after an open record (also one that begins with a
    // number or a year that no month follows) and a tab in column 53.
    const std::string from = Date(2019, 6, 1, 10, 0, 0);
    const std::string ok = std::string(kHeader) +
                           Rec(699, 1, "1980 01 01 00 00  0.0", "2100 12 31 23 59 59.5") + " REMARK 12\r\n" +
                           Put(Rec(24, 1, from), 0, "G24 ") + "\n" + Put(Rec(3, 1, from), 0, "g") + "\n" +
                           Put(Rec(99, 2, from), 0, "G99 ") + "\n" + Put(Rec(8, 2, from), 0, "\t") + "\n" +
                           Put(Rec(9, 2, from), 0, "*") + "\n" + Rec(10, 3, from, from) + "\n" +
                           Put(Rec(11, 1, from), 55, "no end 2019") + "\n" + Put(Rec(12, 1, from), 53, "\t") + "\n" +
                           Put(Rec(13, 1, from), 55, "1234 ticket") + "\n" + Put(Rec(14, 1, from), 55, "2019 outage") +
                           "\n";
    const qtest::RunResult okRun = qtest::RunChild([&] {
        SatCRX s;
        s.SetFile(d.write("ok.crx", ok).c_str());
        s.ReadFile();
        for (long i = 0; i < s.GetNSat(); ++i) std::printf("%d ", s.GetSat(i));
        if (!(s.GetEph(0, SatCRX::FROM) == Epoch(1980, 1, 1, 0, 0, 0)) ||
            !(s.GetEph(0, SatCRX::TO) == Epoch(2100, 12, 31, 23, 59, 59.5)) ||
            !(s.GetEph(6, SatCRX::TO) == Epoch(2019, 6, 1, 10, 0, 0)) ||
            !(s.GetEph(7, SatCRX::TO) == Epoch(2099, 12, 31, 23, 59, 59)) ||
            !(s.GetEph(8, SatCRX::TO) == Epoch(2099, 12, 31, 23, 59, 59)))
            std::exit(5);
    });
    EXPECT_EQ(okRun.exitCode, 0);
    EXPECT_EQ(okRun.out, "699 24 3 99 8 9 10 11 12 13 14 ");
    EXPECT_EQ(okRun.err, "");
}

// A line after the header that looks like a record (its first field a
// satellite number, or a satellite and a start date where a record has
// them) but is not read as one is skipped with a warning naming the line:
// no problem 1, 2 or 3 in column 14, or a record commented out with '#'.
// Headings, rulers, remarks and other comments are skipped silently.
TEST(SatCRX, LinesLaidOutAsRecordsWithoutProblemAreWarnedOf) {
    qtest::TempDir d;
    const std::string from = Date(2019, 6, 1, 10, 0, 0);
    std::string early = Rec(21, 2, from);
    early.replace(13, 2, "2 ");  // the problem digit a column early
    const auto NoProblem = [](const std::string& shown) {
        return "NO PROBLEM 1, 2 OR 3 IN COLUMN 14 [" + shown + "] - LINE SKIPPED!";
    };
    const std::string commented = "RECORD COMMENTED OUT WITH # IN COLUMN 0 - LINE SKIPPED!";
    const auto Put = [](std::string line, std::size_t col, const std::string& text) {
        crxfix::Put(line, col, text);
        return line;
    };
    const struct {
        std::string line;     // line 8, after the header and a record
        std::string warning;  // after "LINE 8: "; "": silent
    } cases[] = {
        {early, NoProblem(" ")},
        {Rec(21, 4, from), NoProblem("4")},
        {Rec(21, 0, from, Date(2019, 6, 1, 11, 0, 0)), NoProblem("0")},
        // The first field a satellite number, whatever follows.
        {Rec(21, 4, from).substr(0, 30), NoProblem("4")},
        {Rec(21, 4, "2019 02 29 10 00  0.0"), NoProblem("4")},
        {Rec(21, 4, "yyyy 06 01 10 00  0.0"), NoProblem("4")},
        {" G21          4       0         " + from, NoProblem("4")},
        {Rec(1, 2, from).substr(1), NoProblem(" ")},          // shifted a column left
        {"\t" + Rec(21, 1, from).substr(2), NoProblem(" ")},  // its leading blanks a tab
        {"\t21\t1\t0\t" + from, NoProblem("6")},
        {Put(Rec(5, 4, from), 0, "R699").substr(0, 30), NoProblem("4")},
        {Put(Rec(5, 4, from), 0, "e5  ").substr(0, 30), NoProblem("4")},
        // Not a satellite number, or not before column 14.
        {"  0 satellites were unhealthy", ""},
        {"  700 is no satellite number", ""},
        {"  X21         4 remark", ""},
        {"  21x         4 remark", ""},
        {"              4 remark after column 13", ""},
        {"PRN          PR  ACT      FROM                 TO", ""},
        {std::string(71, '-'), ""},
        {"   remark: the satellite was set unhealthy", ""},
        // '#' in column 0: a comment, named when it holds a record.
        {"#" + Rec(21, 1, from).substr(1), commented},
        {Put(Rec(21, 3, from), 0, "#21 "), commented},
        {Put(Rec(21, 2, from), 0, "#R21"), commented},
        {"#" + Rec(21, 4, from).substr(1), NoProblem("4")},  // laid out, as without the '#'
        {Put("# remark: 21 had", 14, "1 bad phases"), ""},
        {Put("#", 14, "2 in column 14"), ""},
        {"# 21          4 remark", ""},
    };
    for (const auto& c : cases) {
        const std::string path = d.write(
            "w.crx", std::string(kHeader) + Rec(5, 1, from) + "\n" + c.line + "\n" + Rec(7, 3, from) + "\n");
        const qtest::RunResult r = qtest::RunChild([&] {
            SatCRX s;
            s.SetFile(path.c_str());
            s.ReadFile();
            if (s.GetNSat() != 2 || s.GetSat(1) != 7) std::exit(3);
        });
        EXPECT_EQ(r.exitCode, 0) << c.line;
        const std::string warning =
            c.warning.empty() ? "" : qtest::WarningFrame("SATELLITE PROBLEM FILE " + path + ", LINE 8: " + c.warning);
        EXPECT_EQ(r.err, warning) << c.line;
    }
}

// Records the list does not read because they stand in the header or after
// the line that ends the list are named once; header lines and lines after
// the end that look like no record, and comments, are passed over silently.
// Lines after the end are only looked at: no length or text check ends the
// run there.
TEST(SatCRX, RecordsOutsideTheListAreWarnedOf) {
    qtest::TempDir d;
    const std::string from = Date(2019, 6, 1, 10, 0, 0);
    const std::string header(kHeader);
    const std::string header5 = header.substr(0, header.find("-----"));  // line 3: a '1' in column 14
    const auto L = [](const std::string& line) { return line + "\n"; };
    std::string firstLine = "G24";
    crxfix::Put(firstLine, 14, "1 first line");
    const std::string r5 = L(Rec(5, 1, from)), r24 = L(Rec(24, 1, from)), r107 = L(Rec(107, 3, from));
    const std::string inHeader = ": A HEADER LINE LAID OUT AS A RECORD - SKIPPED (THE FIRST 6 LINES ARE THE HEADER)!";
    const struct {
        std::string text;
        const char* sats;     // satellites read
        long line;            // the warning's line; 0: silent
        std::string warning;  // after "LINE <line>"
    } cases[] = {
        {header5 + r24 + r107, "107 ", 6, inHeader},
        {L(firstLine) + header.substr(header.find('\n') + 1) + r107, "107 ", 1, inHeader},
        {header5 + L(Rec(24, 4, from)) + r107, "107 ", 0, ""},
        {header5 + L("#" + Rec(24, 1, from).substr(1)) + r107, "107 ", 0, ""},
        {header + r5 + "\n" + r24 + r107, "5 ", 8, ": THE LIST ENDS HERE - LINE 9 AND ANY LINE AFTER IT NOT READ!"},
        {header + r5 + L("  abc ") + L("   remarks: the records follow") + L("#" + Rec(21, 1, from).substr(1)) +
             L(" G21          4") + r24 + "\n" + r107,
         "5 ", 8, ": THE LIST ENDS HERE - LINE 11 AND ANY LINE AFTER IT NOT READ!"},
        {header + r5 + L("#") + r24, "5 ", 8, ": THE LIST ENDS HERE - LINE 9 AND ANY LINE AFTER IT NOT READ!"},
        {header + r5 + "\n" + Rec(24, 1, from), "5 ", 8,
         ": THE LIST ENDS HERE - LINE 9 AND ANY LINE AFTER IT NOT READ!"},
        {header + r5 + "\n" + L(std::string(5000, 'x')) + Rec(24, 1, from) + "\r\n", "5 ", 8,
         ": THE LIST ENDS HERE - LINE 10 AND ANY LINE AFTER IT NOT READ!"},
        {header + r5 + "\n" + L(std::string("x\0y", 3)) + r24, "5 ", 0, ""},
        {header + r5 + "\n" + L("   remarks") + L("#" + Rec(21, 1, from).substr(1)), "5 ", 0, ""},
    };
    for (const auto& c : cases) {
        const std::string path = d.write("o.crx", c.text);
        const qtest::RunResult r = qtest::RunChild([&] {
            SatCRX s;
            s.SetFile(path.c_str());
            s.ReadFile();
            for (long i = 0; i < s.GetNSat(); ++i) std::printf("%d ", s.GetSat(i));
        });
        EXPECT_EQ(r.exitCode, 0) << c.text;
        EXPECT_EQ(r.out, c.sats) << c.text;
        const std::string warning =
            c.line ? qtest::WarningFrame("SATELLITE PROBLEM FILE " + path + ", LINE " + std::to_string(c.line) +
                                         c.warning)
                   : "";
        EXPECT_EQ(r.err, warning) << c.text;
    }
}
