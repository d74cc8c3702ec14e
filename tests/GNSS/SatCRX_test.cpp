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
    // limits of the dates are read.
    SatCRX s;
    s.SetFile(d.write("ok.crx", std::string(kHeader) + Rec(699, 1, "1980 01 01 00 00  0.0", "2100 12 31 23 59 59.5") +
                                    " REMARK 12\r\n")
                  .c_str());
    s.ReadFile();
    ASSERT_EQ(s.GetNSat(), 1);
    EXPECT_EQ(s.GetSat(0), 699);
    EXPECT_EQ(s.GetEph(0, SatCRX::FROM), Epoch(1980, 1, 1, 0, 0, 0));
    EXPECT_EQ(s.GetEph(0, SatCRX::TO), Epoch(2100, 12, 31, 23, 59, 59.5));
}

// A line after the header that holds a satellite and a start date where a
// record has them, but no problem 1, 2 or 3 in column 14, is skipped with a
// warning naming the line; headings, rulers and remarks are skipped
// silently.
TEST(SatCRX, LinesLaidOutAsRecordsWithoutProblemAreWarnedOf) {
    qtest::TempDir d;
    const std::string from = Date(2019, 6, 1, 10, 0, 0);
    std::string early = Rec(21, 2, from);
    early.replace(13, 2, "2 ");  // the problem digit a column early
    const struct {
        std::string line;  // line 8, after the header and a record
        const char* shown; // column 14 in the warning; nullptr: silent
    } cases[] = {
        {early, " "},
        {Rec(21, 4, from), "4"},
        {Rec(21, 0, from, Date(2019, 6, 1, 11, 0, 0)), "0"},
        {Rec(21, 4, from).substr(0, 30), nullptr},  // no date
        {Rec(21, 4, "2019 02 29 10 00  0.0"), nullptr},
        {Rec(21, 4, "yyyy 06 01 10 00  0.0"), nullptr},
        {"PRN          PR  ACT      FROM                 TO", nullptr},
        {std::string(71, '-'), nullptr},
        {" G21          4       0         " + from, nullptr},
        {"   remark: the satellite was set unhealthy", nullptr},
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
            c.shown ? qtest::WarningFrame("SATELLITE PROBLEM FILE " + path + ", LINE 8: NO PROBLEM 1, 2 OR 3 IN COLUMN 14 [" +
                                          c.shown + "] - LINE SKIPPED!")
                    : "";
        EXPECT_EQ(r.err, warning) << c.line;
    }
}
