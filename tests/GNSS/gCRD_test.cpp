#include "GNSS/gCRD.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "GNSS/TimeConverse.h"
#include "frames.h"
#include "testutil.h"

namespace {

const char* kHead1 =
    "# ID MARKER_NAME          MARKER_NUMBER                                                      "
    "X [m]        Y [m]          Z [m]       VX[m/yr]  VY[m/yr]  VZ[m/yr]  YYYY-MM-DD HH:MM:SS";
const char* kHead2 =
    "#*** ******************** ************************************************************ "
    "*********.**** *********.**** *********.**** ****.**** ****.**** ****.****  "
    "****-**-** **:**:**";

// One record in the file's columns, cut to len characters (0: whole line).
std::string Rec(int id, const char* name, const char* number, double x, double y, double z,
                double vx = 0, double vy = 0, double vz = 0,
                const char* date = "2005-01-01 00:00:00", std::size_t len = 0) {
    char buf[400];
    std::snprintf(buf, sizeof(buf), "%4d %-20s %-60s%15.4f%15.4f%15.4f%10.4f%10.4f%10.4f  %s", id,
                  name, number, x, y, z, vx, vy, vz, date);
    std::string s(buf);
    if (len > 0) s.resize(len);
    return s;
}

std::string File(const std::string& records) {
    return std::string(kHead1) + "\n" + kHead2 + "\n" + records;
}

using qtest::ErrorFrame;

mjd Epoch(int y, int m, int d, int h = 0) {
    return ymdhms2mjd(ymdhms(y, m, d, h, 0, 0));
}

// A station near Graz; the records lie within metres of it.
const double X0 = 4194424.0, Y0 = 1162702.0, Z0 = 4647245.0;

void ExpectXYZ(const xyz& p, double x, double y, double z) {
    EXPECT_NEAR(static_cast<double>(p.x), x, 1e-6);
    EXPECT_NEAR(static_cast<double>(p.y), y, 1e-6);
    EXPECT_NEAR(static_cast<double>(p.z), z, 1e-6);
}

}  // namespace

TEST(GCRD, LookupPropagatesWithVelocity) {
    qtest::TempDir d;
    gCRD c;
    c.SetFile(
        d.write("a.crd",
                File(Rec(1, "STA1", "11001M001", X0 + 100.0, Y0 + 200.0, Z0 + 300.0, 0.02, -0.01, 0.004) +
                     "\n" + Rec(2, "STA2", "", X0 + 10.0, Y0 + 20.0, Z0 + 30.0, 0.1, 0.2, 0.3, "2010-01-01 00:00:00") +
                     "\n"))
            .c_str());

    // 2007-07-02 12:00 is 2007.5: 2.5 years after the default epoch 2005.0.
    xyz vel;
    ExpectXYZ(c.GetCRD("STA1", "11001M001", Epoch(2007, 7, 2, 12), vel), X0 + 100.05, Y0 + 199.975, Z0 + 300.01);
    EXPECT_TRUE(c.IsSite());
    ExpectXYZ(vel, 0.02, -0.01, 0.004);

    // Explicit reference epoch 2010.0, one year later; empty number field matches any number.
    ExpectXYZ(c.GetCRD("STA2", "whatever", Epoch(2011, 1, 1)), X0 + 10.1, Y0 + 20.2, Z0 + 30.3);
    EXPECT_TRUE(c.IsSite());
    // Half a year back: 2009-07-02 12:00 is 2009.5.
    ExpectXYZ(c.GetCRD("STA2", "", Epoch(2009, 7, 2, 12)), X0 + 9.95, Y0 + 19.9, Z0 + 29.85);

    // A different marker number does not match.
    ExpectXYZ(c.GetCRD("STA1", "99999M999", Epoch(2007, 7, 2, 12)), 0, 0, 0);
    EXPECT_FALSE(c.IsSite());
}

TEST(GCRD, NameMatchingAndListEnd) {
    qtest::TempDir d;
    gCRD c;
    const std::string path =
        d.write("a.crd", "# comment\n" +
                             File(Rec(1, "ABCD", "", X0 + 1, Y0 + 2, Z0 + 3) + "\n" +
                                  Rec(2, "ABC", "", X0 + 4, Y0 + 5, Z0 + 6) + "\n" +
                                  Rec(3, "SHORT", "", X0 + 7, Y0 + 8, Z0 + 9, 0.5, 0.5, 0.5, "", 131) +
                                  std::string(19, ' ') + "\n" +
                                  "\n" + Rec(4, "AFTER", "", X0 + 10, Y0 + 11, Z0 + 12) + "\n"));
    c.SetFile(path.c_str());
    const mjd t = Epoch(2020, 1, 1);
    // ABC finds its own record, though ABCD comes first.
    ExpectXYZ(c.GetCRD("ABC", "", t), X0 + 4, Y0 + 5, Z0 + 6);
    // A record of 150 characters, blank after Z: no velocities, stored
    // position unchanged.
    xyz vel(9, 9, 9);
    ExpectXYZ(c.GetCRD("SHORT", "", t, vel), X0 + 7, Y0 + 8, Z0 + 9);
    ExpectXYZ(vel, 0, 0, 0);
    // The blank line (line 7) ends the list: a station after it is not
    // found, and the line that ends the list is named; a station that the
    // file lacks is not.
    const auto notFound = [&](const char* name) {
        return qtest::RunChild([&] {
            const xyz p = c.GetCRD(name, "", t);
            std::exit(p.x == 0 && p.y == 0 && p.z == 0 && !c.IsSite() ? 0 : 5);
        });
    };
    const qtest::RunResult after = notFound("AFTER");
    EXPECT_EQ(after.exitCode, 0);
    EXPECT_EQ(after.err, qtest::WarningFrame("COORDINATE FILE " + path +
                                             ", LINE 7: THE LIST ENDS HERE (AN EMPTY LINE OR A BLANK COLUMN 3) - "
                                             "STATION AFTER ON LINE 8 NOT READ!"));
    // A longer name after the end is named as it stands.
    const qtest::RunResult longer = notFound("AFT");
    EXPECT_EQ(longer.err, qtest::WarningFrame("COORDINATE FILE " + path +
                                              ", LINE 7: THE LIST ENDS HERE (AN EMPTY LINE OR A BLANK COLUMN 3) - "
                                              "STATION AFTER ON LINE 8 NOT READ!"));
    const qtest::RunResult none = notFound("NONE");
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.err, "");
    // The form with the velocity chooses as the run's lookup; the stored
    // position's lookup takes the first record whose name begins with the
    // name.
    ExpectXYZ(c.GetCRD("ABC", "", t, vel), X0 + 4, Y0 + 5, Z0 + 6);
    ExpectXYZ(c.GetCRD("ABC"), X0 + 1, Y0 + 2, Z0 + 3);
    EXPECT_TRUE(c.IsSite());
}

// The run's lookup: a record of the name itself wins over a longer name
// that begins with it; a longer name is used only when the name itself is
// missing, and a name on several records is used from the first: each with
// one warning, however often the station is looked up. A record of another
// marker number, or one that ends before Z, counts for neither.
TEST(GCRD, LongerNamesAndRepeatedStationsAreWarnedOf) {
    qtest::TempDir d;
    const std::string path = d.write(
        "a.crd", File(Rec(1, "EQU0X", "", X0 + 37, Y0, Z0) + "\n" +          // line 3
                      Rec(2, "EQU0", "10001M001", X0, Y0, Z0) + "\n" +       // line 4
                      Rec(3, "EQU0", "", X0 + 100, Y0, Z0) + "\n" +          // line 5
                      Rec(4, "EQU1X", "", X0 + 1, Y0, Z0) + "\n" +           // line 6
                      Rec(5, "EQU1Y", "", X0 + 2, Y0, Z0) + "\n" +           // line 7
                      Rec(6, "EQU1", "", X0, Y0, Z0, 0, 0, 0, "", 120) + "\n" +  // line 8: no Z
                      Rec(7, "EQU2", "", X0 + 3, Y0, Z0) + "\n" +            // line 9
                      Rec(8, "EQU2", "OTHER", X0 + 4, Y0, Z0) + "\n" +       // line 10
                      Rec(9, "EQU3", "", X0 + 5, Y0, Z0) + "\n" + Rec(10, "EQU3", "", X0 + 6, Y0, Z0) + "\n" +
                      Rec(11, "EQU3", "", X0 + 7, Y0, Z0) + "\n"));              // lines 11-13
    const std::string kind = "COORDINATE FILE " + path;
    const mjd t = Epoch(2005, 1, 1);
    const struct {
        const char* name;
        const char* number;
        double dx;        // X - X0 of the record used
        std::string err;  // the warning said once
    } cases[] = {
        {"EQU0", "10001M001", 0, kind + ": STATION EQU0 LISTED ON LINES 4 AND 5 - USING LINE 4!"},
        {"EQU0", "OTHER", 100, ""},
        {"EQU1", "", 1, kind + ", LINE 6: NO RECORD NAMED EQU1 - USING RECORD EQU1X, WHOSE NAME BEGINS WITH IT!"},
        {"EQU2", "", 3, ""},
        {"EQU3", "", 5, kind + ": STATION EQU3 LISTED ON LINES 11, 12 AND 1 MORE - USING LINE 11!"},
        {"EQU", "", 37, kind + ", LINE 3: NO RECORD NAMED EQU - USING RECORD EQU0X, WHOSE NAME BEGINS WITH IT!"},
    };
    for (const auto& c : cases) {
        const qtest::RunResult r = qtest::RunChild([&] {
            gCRD crd;
            crd.SetFile(path.c_str());
            for (int k = 0; k < 2; ++k) {
                const xyz p = crd.GetCRD(c.name, c.number, t);
                if (!crd.IsSite() || p.x != static_cast<long double>(X0 + c.dx)) std::exit(3);
            }
        });
        EXPECT_EQ(r.exitCode, 0) << c.name << " " << c.number;
        EXPECT_EQ(r.err, c.err.empty() ? "" : qtest::WarningFrame(c.err)) << c.name << " " << c.number;
    }
}

TEST(GCRD, EmptyNameAndIncompleteRecordsAreNotFound) {
    qtest::TempDir d;
    gCRD c;
    const std::string path =
        d.write("a.crd",
                File(Rec(1, "CUT", "", X0, Y0, Z0, 0, 0, 0, "", 110) + "\n" +
                     Rec(2, "NOZ", "", X0, Y0, Z0, 0, 0, 0, "", 116) + "\n" + Rec(3, "STA", "", X0 + 4, Y0 + 5, Z0 + 6) +
                     "\n" + Rec(4, "CUT", "", X0 + 7, Y0 + 8, Z0 + 9) + "\n"));
    c.SetFile(path.c_str());
    const mjd t = Epoch(2005, 1, 1);

    ExpectXYZ(c.GetCRD("STA", "", t), X0 + 4, Y0 + 5, Z0 + 6);
    ASSERT_TRUE(c.IsSite());
    // An empty name does not match the first record, and the flag is cleared.
    ExpectXYZ(c.GetCRD("", "", t), 0, 0, 0);
    EXPECT_FALSE(c.IsSite());
    // A record that ends before Z is not a position.
    ExpectXYZ(c.GetCRD("NOZ", "", t), 0, 0, 0);
    EXPECT_FALSE(c.IsSite());
    // A record cut before its coordinates is skipped; the complete one later is found.
    ExpectXYZ(c.GetCRD("CUT", "", t), X0 + 7, Y0 + 8, Z0 + 9);
    EXPECT_TRUE(c.IsSite());
    // The file vanishes: the lookup still clears the flag.
    std::remove(path.c_str());
    ExpectXYZ(c.GetCRD("STA", "", t), 0, 0, 0);
    EXPECT_FALSE(c.IsSite());
}

TEST(GCRD, Errors) {
    qtest::TempDir d;
    const std::string missing = d.file("none.crd");
    qtest::RunResult r = qtest::RunChild([&] {
        gCRD c;
        c.SetFile(missing.c_str());
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("COORDINATE FILE DOES NOT EXIST [" + missing + "]!"));

    r = qtest::RunChild([] {
        gCRD c;
        matrix<std::string> pt;
        matrix<xyz> p, v;
        matrix<mjd> e;
        c.ReadCRDs(pt, p, v, e);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("COORDINATE FILE IS NOT SET!"));

    // Whole-list reading refuses a record cut short (line 4 of the file).
    const std::string bad = d.write(
        "b.crd",
        File(Rec(1, "A", "", X0, Y0, Z0) + "\n" + Rec(2, "B", "", X0, Y0, Z0, 0, 0, 0, "", 95) + "\n"));
    r = qtest::RunChild([&] {
        gCRD c;
        c.SetFile(bad.c_str());
        matrix<std::string> pt;
        matrix<xyz> p, v;
        matrix<mjd> e;
        c.ReadCRDs(pt, p, v, e);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("COORDINATE FILE " + bad + ", LINE 4: RECORD IS INCOMPLETE!"));

}

// The file is opened at every lookup: one that has become a FIFO since is
// never opened (a lookup would wait for a writer for ever), the station is
// not found there, and the whole-list reading ends the run.
TEST(GCRD, FileThatBecameAFifoIsNeverOpened) {
    qtest::TempDir d;
    const std::string path = d.write("a.crd", File(Rec(1, "A", "", X0, Y0, Z0) + "\n"));
    const qtest::RunResult r = qtest::RunChild([&] {
        alarm(10);  // a lookup that blocks ends the child with SIGALRM
        gCRD c;
        c.SetFile(path.c_str());
        const bool before = (c.GetCRD("A", "", Epoch(2020, 1, 1)), c.IsSite());
        if (std::remove(path.c_str()) != 0 || mkfifo(path.c_str(), 0600) != 0) std::exit(3);
        const xyz p = c.GetCRD("A", "", Epoch(2020, 1, 1));
        std::cout << before << c.IsSite() << (p.x == 0 && p.y == 0 && p.z == 0) << std::flush;
        matrix<std::string> pt;
        matrix<xyz> pos, vel;
        matrix<mjd> e;
        c.ReadCRDs(pt, pos, vel, e);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "101");
    EXPECT_EQ(r.err, ErrorFrame("COORDINATE FILE CAN NOT BE OPENED [" + path + "] - NOT A REGULAR FILE!"));
}

TEST(GCRD, HostileValuesOfTheMatchedRecordEndTheRun) {
    qtest::TempDir d;
    // Line 3 holds the record of A (after the two comment lines).
    const std::string good = Rec(1, "A", "", X0, Y0, Z0, 0.01, 0.02, -0.03, "2010-06-30 12:00:00");
    const auto put = [&good](std::size_t col, const std::string& text) {
        std::string l = good;
        l.replace(col, text.size(), text);
        return l;
    };
    struct Case { std::string rec; std::string msg; };
    const Case cases[] = {
        {put(87, "       1.#QNAN"), "X: NOT A NUMBER [1.#QNAN]"},
        {put(102, "          abc "), "Y: NOT A NUMBER [abc]"},
        {put(117, "  4647245.00x1"), "Z: NOT A NUMBER [4647245.00x1]"},
        {put(87, "  9999999.0000"), "X: OUT OF RANGE [9999999.0000]"},
        {put(87, "        0.0000"), "X, Y, Z: OUT OF RANGE [GEOCENTRIC DISTANCE 4790486.617 m]"},
        {put(132, "    1e30 "), "VX: OUT OF RANGE [1e30]"},
        {put(142, "     inf "), "VY: NOT A NUMBER [inf]"},
        {put(152, " -1.0001 "), "VZ: OUT OF RANGE [-1.0001]"},
        {put(163, "20x0"), "REFERENCE EPOCH YEAR: NOT A NUMBER [20x0]"},
        {put(163, "-200"), "REFERENCE EPOCH YEAR: OUT OF RANGE [-200]"},
        {put(163, "2199"), "REFERENCE EPOCH YEAR: OUT OF RANGE [2199]"},
        {put(168, "13"), "REFERENCE EPOCH MONTH: OUT OF RANGE [13]"},
        {put(171, "  "), "REFERENCE EPOCH DAY: NOT A NUMBER []"},
        {put(168, "02-30"), "REFERENCE EPOCH: NOT A VALID DATE [2010-02-30 12:00:00]"},
        {put(180, "60"), "REFERENCE EPOCH: NOT A VALID DATE [2010-06-30 12:00:60]"},
        // A record cut inside its velocities or its epoch would take their
        // defaults for what it began to give.
        {good.substr(0, 151), "VELOCITIES: RECORD CUT INSIDE THEM (151 CHARACTERS, 161 NEEDED)"},
        {good.substr(0, 137), "VELOCITIES: RECORD CUT INSIDE THEM (137 CHARACTERS, 161 NEEDED)"},
        {good.substr(0, 181), "REFERENCE EPOCH: RECORD CUT INSIDE IT (181 CHARACTERS, 182 NEEDED)"},
        {good.substr(0, 172), "REFERENCE EPOCH: RECORD CUT INSIDE IT (172 CHARACTERS, 182 NEEDED)"},
        // X begun in column 86, between the number and X's field, would
        // lose its sign.
        {put(86, "-4194424.000000"), "X: BEGINS BEFORE COLUMN 87 [-4194424.000000]"},
    };
    for (const Case& c : cases) {
        const std::string path = d.write("h.crd", File(c.rec + "\n"));
        const qtest::RunResult r = qtest::RunChild([&] {
            gCRD crd;
            crd.SetFile(path.c_str());
            crd.GetCRD("A", "", Epoch(2011, 1, 1));
        });
        EXPECT_EQ(r.exitCode, 1) << c.msg;
        EXPECT_EQ(r.err, ErrorFrame("COORDINATE FILE " + path + ", LINE 3, " + c.msg + "!"));
        EXPECT_EQ(r.out, "") << c.msg;
    }
    // Records of other stations are not read; blank velocities read 0; the
    // limits are accepted.
    const std::string path =
        d.write("g.crd", File(put(87, "       1.#QNAN").replace(5, 1, "B") + "\n" +
                              put(132, "    1.0000             -1.0000") + "\n"));
    gCRD crd;
    crd.SetFile(path.c_str());
    xyz vel;
    crd.GetCRD("A", "", Epoch(2011, 6, 30, 12), vel);
    EXPECT_TRUE(crd.IsSite());
    ExpectXYZ(vel, 1.0, 0.0, -1.0);
    // A record that ends after its velocities, or after Z, with blanks or
    // a remark only, takes the defaults: 2005-01-01 and no motion.
    const struct {
        std::string rec;
        double dx;  // motion in X from the reference epoch to 2011-01-01 [m]
    } ends[] = {
        {good.substr(0, 161), 0.01 * 6.0},
        {good.substr(0, 162) + std::string(10, ' '), 0.01 * 6.0},
        {good.substr(0, 161) + std::string(30, ' '), 0.01 * 6.0},
        {good.substr(0, 161) + " # A", 0.01 * 6.0},
        {good.substr(0, 131) + std::string(30, ' '), 0.0},
        {good.substr(0, 131) + "  # station A", 0.0},
        {good, 0.01 * 0.5},
    };
    for (const auto& e : ends) {
        gCRD ok;
        ok.SetFile(d.write("e.crd", File(e.rec + "\n")).c_str());
        EXPECT_NEAR(static_cast<double>(ok.GetCRD("A", "", Epoch(2011, 1, 1)).x), X0 + e.dx, 1e-4) << e.rec.size();
    }
}

TEST(GCRD, WriterOutputReadsBack) {
    qtest::TempDir d;
    const std::string path = d.file("out.crd");
    gCRD w;
    w.OpenOutputFile(path.c_str());
    w.PrintGPoint("GRAZ", "11001M002", xyz(4194424.1, 1162702.2, 4647245.3),
                  xyz(-0.0123, 0.0171, 0.0105), Epoch(2010, 6, 15, 12));
    w.PrintGPoint("LJUB", "", xyz(X0 - 1.5, Y0 + 2.25, Z0 + 3.125), xyz(), Epoch(2000, 1, 1));
    w.CloseOutputFile();

    const std::string text = qtest::ReadAll(path);
    const std::string line1 =
        "   1 GRAZ                 11001M002                                                    "
        "  4194424.1000   1162702.2000   4647245.3000   -0.0123    0.0171    0.0105  "
        "2010-06-15 12:00:00";
    const std::string head = std::string(kHead1) + "\n" + kHead2 + "\n" + line1 + "\n";
    EXPECT_EQ(text.substr(0, head.size()), head);

    gCRD c;
    c.SetFile(path.c_str());
    matrix<std::string> pt;
    matrix<xyz> p, v;
    matrix<mjd> e;
    ASSERT_EQ(c.ReadCRDs(pt, p, v, e), 2);
    EXPECT_EQ(pt(0), "GRAZ");
    EXPECT_EQ(pt(1), "LJUB");
    ExpectXYZ(p(0), 4194424.1, 1162702.2, 4647245.3);
    ExpectXYZ(v(0), -0.0123, 0.0171, 0.0105);
    ExpectXYZ(p(1), X0 - 1.5, Y0 + 2.25, Z0 + 3.125);
    EXPECT_EQ(e(0), Epoch(2010, 6, 15, 12));
    EXPECT_EQ(e(1), Epoch(2000, 1, 1));
}

TEST(GCRD, ConstraintBlocks) {
    qtest::TempDir d;
    char abs1[128], abs2[128], rel[128];
    std::snprintf(abs1, sizeof(abs1), "%4d %-20s %14.6f %14.6f %14.6f", 1, "GRAZ", 0.001, 0.002,
                  0.0);
    std::snprintf(abs2, sizeof(abs2), "%4d %-20s %14.6f %14.6f %14.6f", 2, "WTZR", 0.0, 0.01, 0.02);
    std::snprintf(rel, sizeof(rel), "%4d %-20s %-20s %14.6f %14.6f %14.6f", 1, "GRAZ", "WTZR",
                  0.003, 0.0, 0.004);
    gCRD c;
    c.SetFile(d.write("c.crd", File(Rec(1, "GRAZ", "", X0, Y0, Z0) + "\n\n# ABSOLUTE CONSTRAINTS\n" +
                                    abs1 + "\n" + abs2 + "\n# RELATIVE CONSTRAINTS\n" + rel +
                                    "\n# FIXED STATIONS\n   1 LJUB\n"))
                  .c_str());
    matrix<std::string> pt;
    matrix<long double> sig;
    ASSERT_EQ(c.ReadABSConst(pt, sig, "ABSOLUTE"), 2);
    EXPECT_EQ(pt(1), "WTZR");
    EXPECT_NEAR(static_cast<double>(sig(0, 1)), 0.002, 1e-12);
    EXPECT_NEAR(static_cast<double>(sig(0, 2)), 1e-5, 1e-15);  // zero sigma replaced
    EXPECT_NEAR(static_cast<double>(sig(1, 0)), 1e-5, 1e-15);

    ASSERT_EQ(c.ReadRELConst(pt, sig, "RELATIVE"), 1);
    EXPECT_EQ(pt(0, 0), "GRAZ");
    EXPECT_EQ(pt(0, 1), "WTZR");
    EXPECT_NEAR(static_cast<double>(sig(0, 0)), 0.003, 1e-12);
    EXPECT_NEAR(static_cast<double>(sig(0, 1)), 1e-7, 1e-15);

    ASSERT_EQ(c.ReadFixedStat(pt, "FIXED"), 1);
    EXPECT_EQ(pt(0), "LJUB");
    EXPECT_EQ(c.ReadFixedStat(pt, "NO SUCH BLOCK"), 0);
}
