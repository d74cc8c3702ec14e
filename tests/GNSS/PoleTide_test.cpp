#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GNSS/PoleTide.h"
#include "frames.h"
#include "testutil.h"

namespace {

const long double kPi = 3.141592653589793L;
const long double kDeg = kPi / 180;

const std::string kHeadV2 =
    "version 2\n"
    "EOP  SOLUTION\n"
    "  MJD         X        Y     UT1-UTC    LOD   Xsig   Ysig   UTsig LODsig  Nr Nf Nt     Xrt    Yrt\n"
    "               10**-6\"        .1us    .1us/d    10**-6\"     .1us  .1us/d                10**-6\"/d\n";
// Three daily epochs (x, y in 1e-6 arcsec, UT1-UTC in 1e-7 s).
const std::string kData =
    "56228.50   145507   311622   3469742  10253      4      5       0      8   0  0  0    -996    163\n"
    "56229.50   144461   311497   3460025   9177      4      5       0      8   0  0  0    -812    -69\n"
    "\n"
    "56230.50   144028   311300   3451192   8620      4      5       0      8   0  0  0    -363    116\n";

class PoleTideTest : public ::testing::Test {
protected:
    qtest::TempDir dir;
    PoleTide Read(const std::string& text) {
        PoleTide p;
        p.SetFile(dir.write("igs17127.erp", text).c_str());
        p.ReadFile();
        return p;
    }
    // Pole at t (mean pole of t; station irrelevant for xi, yi).
    static void Pole(PoleTide& p, const mjd& t) {
        neu d;
        p.SetCalcEpoch(t);
        p.SetMeanPole();
        p.GetPoleTide(t, flh(0, 0, 0), d);
    }
};

TEST_F(PoleTideTest, ReadsVersion2AndInterpolates) {
    PoleTide p = Read(kHeadV2 + kData);
    EXPECT_EQ(p.GetNEpoch(), 3);
    EXPECT_EQ(p.version, 2);
    EXPECT_NEAR(static_cast<double>(p.VAL(0, 2)), 0.3469742, 1e-15);
    struct Case { mjd t; double x, y; const char* what; };
    const Case cases[] = {
        {mjd(56229, 43200), 0.144461, 0.311497, "a file epoch"},
        {mjd(56229, 0), (0.145507 + 0.144461) / 2, (0.311622 + 0.311497) / 2, "12 h after the first"},
        {mjd(56230, 43200), 0.144028, 0.311300, "the last epoch"},
    };
    for (const Case& c : cases) {
        Pole(p, c.t);
        EXPECT_NEAR(static_cast<double>(p.xi), c.x, 1e-15) << c.what;
        EXPECT_NEAR(static_cast<double>(p.yi), c.y, 1e-15) << c.what;
    }
}

TEST_F(PoleTideTest, ExtrapolationWarnsBeyondOneDayOncePerSide) {
    const std::string text = kHeadV2 + kData;
    auto r = qtest::RunChild([&] {
        PoleTide p = Read(text);
        Pole(p, mjd(56231, 0));  // half a day after the last: quiet
        Pole(p, mjd(56232, 43200));
        std::printf("%.7f\n", static_cast<double>(p.xi));
        Pole(p, mjd(56226, 43200));
        std::printf("%.7f\n", static_cast<double>(p.xi));
        // Later epochs, for both stations, are not warned about again.
        for (int k = 1; k < 4; ++k) {
            Pole(p, mjd(56232, 43200 + 30 * k));
            Pole(p, mjd(56226, 43200 + 30 * k));
        }
    });
    EXPECT_EQ(r.exitCode, 0);
    // Two days after the last epoch along the last interval; two days before the first.
    EXPECT_EQ(r.out, "0.1431620\n0.1475990\n");
    EXPECT_EQ(r.err,
              "\n#### Quorel: Warning -> ERP FILE - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (>1day) "
              "[2012-11-01 12:00:00.0] ####\n     Continuing Quorel ... \n\n"
              "\n#### Quorel: Warning -> ERP FILE - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (<1day) "
              "[2012-10-26 12:00:00.0] ####\n     Continuing Quorel ... \n\n");
}

TEST_F(PoleTideTest, Version1AndSingleLine) {
    PoleTide p = Read("VERSION 1\n MJD  X  Y  UT1-UTC\n (10**-5 arcsec)\n51544.00  20000  40000  300000\n");
    EXPECT_EQ(p.version, 1);
    EXPECT_EQ(p.GetNEpoch(), 1);
    EXPECT_NEAR(static_cast<double>(p.VAL(0, 0)), 0.2, 1e-15);
    EXPECT_NEAR(static_cast<double>(p.VAL(0, 2)), 0.3, 1e-15);
    // The one line serves every epoch; within a day of it quietly, further
    // away with one warning per side, as outside a longer file.
    auto r = qtest::RunChild([&] {
        for (const mjd& t : {mjd(51544, 80000), mjd(51543, 10000), mjd(58000, 1234), mjd(58001, 0), mjd(51000, 0)}) {
            Pole(p, t);
            if (std::fabs(p.xi - 0.2L) > 1e-15L || std::fabs(p.yi - 0.4L) > 1e-15L) std::exit(5);
        }
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, qtest::WarningFrame("ERP FILE - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (>1day) "
                                         "[2017-09-04 00:20:34.0]") +
                         qtest::WarningFrame("ERP FILE - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (<1day) "
                                             "[1998-07-06 00:00:00.0]"));
}

// A file whose units line was left out keeps its first record (the line
// after the column heading is a units line only when it holds no record).
TEST_F(PoleTideTest, AFileWithoutItsUnitsLineKeepsItsFirstRecord) {
    const std::string head = kHeadV2.substr(0, kHeadV2.find("               10**-6"));
    PoleTide p = Read(head + kData);
    EXPECT_EQ(p.GetNEpoch(), 3);
    EXPECT_EQ(p.eph(0), mjd(56228, 43200));
    EXPECT_NEAR(static_cast<double>(p.VAL(0, 0)), 0.145507, 1e-15);
}

TEST_F(PoleTideTest, MeanPoleOfIERSConventions2010) {
    struct Case { mjd t; double xp, yp; const char* what; };
    const Case cases[] = {
        {mjd(51544, 0), 0.055974, 0.346346, "J2000.0"},
        {mjd(55196, 43200), 0.099654, 0.352605, "2010.0: still the cubic model"},
        {mjd(55197, 43200), 0.023513 + 0.0076141 * (3653.5 / 365.25), 0.358891 - 0.0006287 * (3653.5 / 365.25),
         "one day after 2010.0: linear model"},
        {mjd(55561, 64800), 0.1072681, 0.3519753, "2011.0"},
    };
    for (const Case& c : cases) {
        PoleTide p;
        p.SetCalcEpoch(c.t);
        p.SetMeanPole();
        EXPECT_NEAR(static_cast<double>(p.xp), c.xp, 1e-12) << c.what;
        EXPECT_NEAR(static_cast<double>(p.yp), c.yp, 1e-12) << c.what;
    }
}

TEST_F(PoleTideTest, Displacement) {
    PoleTide p = Read("version 2\n  MJD  X  Y  UT1-UTC\n units\n51544.00  200000  400000  0\n");
    const mjd t(51544, 0);  // mean pole 0.055974, 0.346346: dx = 0.144026, dy = 0.053654
    neu d;
    p.SetCalcEpoch(t);
    p.SetMeanPole();
    // Equator: up = east = 0, north = -0.009 (dx cos 30 + dy sin 30).
    p.GetPoleTide(t, flh(0, 30 * kDeg, 0), d);
    EXPECT_NEAR(static_cast<double>(d.u), 0.0, 1e-18);
    EXPECT_NEAR(static_cast<double>(d.e), 0.0, 1e-18);
    EXPECT_NEAR(static_cast<double>(d.n), -0.0013640145732491183, 1e-15);
    // Latitude 45, longitude 0: up = -0.033 dx, east = -0.009 sin 45 dy (y difference as it stands), north = 0.
    p.GetPoleTide(t, flh(45 * kDeg, 0, 0), d);
    EXPECT_NEAR(static_cast<double>(d.u), -0.004752858, 1e-15);
    EXPECT_NEAR(static_cast<double>(d.e), -0.00034145196514004736, 1e-15);
    EXPECT_NEAR(static_cast<double>(d.n), 0.0, 1e-15);
}

// The frames name the file ({path}) and, where one line holds the fault,
// the line.
TEST_F(PoleTideTest, MalformedFilesEndWithErrorFrame) {
    struct Case { std::string text; std::string error; };
    const Case cases[] = {
        {"", "EARTH ROTATION PARAMETER FILE CAN NOT BE READ [{path}]!"},
        {"version 2\nno column header\n56228.50 1 2 3\n",
         "EARTH ROTATION PARAMETER FILE CAN NOT BE READ [{path}]!"},
        {kHeadV2 + "\n  \n", "EARTH ROTATION PARAMETER FILE {path}: HOLDS NO DATA LINES!"},
        {kHeadV2 + "56228.50   145507   311622\n",
         "EARTH ROTATION PARAMETER FILE {path}, LINE 5, UT1-UTC: NOT A NUMBER []!"},
        {kHeadV2 + kData + "56230.50   144028   311300   3451192\n",
         "EARTH ROTATION PARAMETER FILE {path}, LINE 9: EPOCHS NOT INCREASING!"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("bad.erp", c.text);
        std::string error = c.error;
        if (error.find("{path}") != std::string::npos) error.replace(error.find("{path}"), 6, path);
        auto r = qtest::RunChild([&] {
            PoleTide p;
            p.SetFile(path.c_str());
            p.ReadFile();
        });
        EXPECT_EQ(r.exitCode, 1) << error;
        EXPECT_NE(r.err.find("**** Quorel: Error -> " + error + " ****"), std::string::npos) << error << "\n" << r.err;
    }
}

// Damaged data lines: whole finite numbers, a day of 1901-2199, pole within
// 2 arcsec moving at most 0.1 arcsec a day, |UT1-UTC| below 1 s.
TEST_F(PoleTideTest, DamagedDataLinesEndWithFrameNamingLineAndField) {
    const std::string first = "56228.50   145507   311622   3469742  10253\n";
    struct Case { std::string head, line, error; };
    const Case cases[] = {
        {kHeadV2, "56229.50  2000001   311497   3460025\n", "X POLE: OUT OF RANGE [2000001]"},
        {kHeadV2, "56229.50   245507   311497   3460025\n",
         "X POLE: MORE THAN 0.1 ARCSEC PER DAY FROM THE EPOCH BEFORE [245507]"},
        {kHeadV2, "56228.75   145507   361623   3460025\n",
         "Y POLE: MORE THAN 0.1 ARCSEC PER DAY FROM THE EPOCH BEFORE [361623]"},
        {kHeadV2, "56229.50   144461   311497  13460025\n", "UT1-UTC: OUT OF RANGE [13460025]"},
        {kHeadV2, "1.#QNAN   144461   311497   3460025\n", "MJD: NOT A NUMBER [1.#QNAN]"},
        {kHeadV2, "56229.50abc 144461   311497   3460025\n", "MJD: NOT A NUMBER [56229.50abc]"},
        {kHeadV2, "56229.50   144461   3114e97   3460025\n", "Y POLE: OUT OF RANGE [3114e97]"},
        {kHeadV2, "56229.50   144461   311497   inf\n", "UT1-UTC: NOT A NUMBER [inf]"},
        {kHeadV2, "-56229.50   144461   311497   3460025\n", "MJD: OUT OF RANGE [-56229.50]"},
        // Version 2 values without "version 2" in the header: the version 1 scale fails.
        {"EOP  SOLUTION\n  MJD  X  Y\n units\n", "56229.50   144461   311497   3460025\n",
         "Y POLE: OUT OF RANGE [311622]"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("bad.erp", c.head + first + c.line);
        auto r = qtest::RunChild([&] {
            PoleTide p;
            p.SetFile(path.c_str());
            p.ReadFile();
        });
        const long line = std::count(c.head.begin(), c.head.end(), '\n') + (c.head == kHeadV2 ? 2 : 1);
        EXPECT_EQ(r.exitCode, 1) << c.line;
        EXPECT_EQ(r.err, qtest::ErrorFrame("EARTH ROTATION PARAMETER FILE " + path + ", LINE " +
                                           std::to_string(line) + ", " + c.error + "!"))
            << c.line;
    }
    // A DOS file reads as the Unix one; a step just below 0.1 arcsec in a day is accepted.
    std::string dos;
    for (char ch : kHeadV2 + kData) dos += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    PoleTide a = Read(dos + "56231.50   244000   211400   3451192\n");
    ASSERT_EQ(a.GetNEpoch(), 4);
    EXPECT_NEAR(static_cast<double>(a.VAL(2, 1)), 0.311300, 1e-15);
    EXPECT_NEAR(static_cast<double>(a.VAL(3, 0)), 0.244000, 1e-15);
}

// The small valid file that the robustness test mutates.
TEST(PoleTideRobustFixture, Reads) {
    PoleTide p;
    p.SetFile(qtest::DataPath("robust/erp.erp").c_str());
    p.ReadFile();
    ASSERT_EQ(p.GetNEpoch(), 4);
    neu d;
    const mjd t(60374, 0);
    p.SetCalcEpoch(t);
    p.SetMeanPole();
    p.GetPoleTide(t, flh(0, 0, 0), d);
    EXPECT_NEAR(static_cast<double>(p.xi), (0.025507 + 0.024461) / 2, 1e-15);
    EXPECT_NEAR(static_cast<double>(p.yi), (0.311622 + 0.321497) / 2, 1e-15);
}

}  // namespace
