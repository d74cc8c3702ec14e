#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GNSS/PoleTide.h"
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

TEST_F(PoleTideTest, ExtrapolationWarnsBeyondOneDay) {
    const std::string text = kHeadV2 + kData;
    auto r = qtest::RunChild([&] {
        PoleTide p = Read(text);
        Pole(p, mjd(56231, 0));  // half a day after the last: quiet
        Pole(p, mjd(56232, 43200));
        std::printf("%.7f\n", static_cast<double>(p.xi));
        Pole(p, mjd(56226, 43200));
        std::printf("%.7f\n", static_cast<double>(p.xi));
    });
    EXPECT_EQ(r.exitCode, 0);
    // Two days after the last epoch along the last interval; two days before the first.
    EXPECT_EQ(r.out, "0.1431620\n0.1475990\n");
    EXPECT_EQ(r.err,
              "\n#### Quorel: Warning -> ERP FILE - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (>1day) ####\n"
              "     Continuing Quorel ... \n\n"
              "\n#### Quorel: Warning -> ERP FILE - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (<1day) ####\n"
              "     Continuing Quorel ... \n\n");
}

TEST_F(PoleTideTest, Version1AndSingleLine) {
    PoleTide p = Read("VERSION 1\n MJD  X  Y  UT1-UTC\n (10**-5 arcsec)\n51544.00  20000  40000  300000\n");
    EXPECT_EQ(p.version, 1);
    EXPECT_EQ(p.GetNEpoch(), 1);
    EXPECT_NEAR(static_cast<double>(p.VAL(0, 0)), 0.2, 1e-15);
    EXPECT_NEAR(static_cast<double>(p.VAL(0, 2)), 0.3, 1e-15);
    // The one line serves every epoch.
    Pole(p, mjd(58000, 1234));
    EXPECT_NEAR(static_cast<double>(p.xi), 0.2, 1e-15);
    EXPECT_NEAR(static_cast<double>(p.yi), 0.4, 1e-15);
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

TEST_F(PoleTideTest, MalformedFilesEndWithErrorFrame) {
    struct Case { std::string text; std::string error; };
    const Case cases[] = {
        {"", "EARTH ROTATION PARAMETER FILE CAN NOT BE READ!"},
        {"version 2\nno column header\n56228.50 1 2 3\n", "EARTH ROTATION PARAMETER FILE CAN NOT BE READ!"},
        {kHeadV2 + "\n  \n", "EARTH ROTATION PARAMETER FILE HOLDS NO DATA LINES!"},
        {kHeadV2 + "56228.50   145507   311622\n", "DATA LINE WITH FEWER THAN FOUR NUMBERS [line 5]!"},
        {kHeadV2 + kData + "56230.50   144028   311300   3451192\n", "EPOCHS NOT INCREASING [line 9]!"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("bad.erp", c.text);
        auto r = qtest::RunChild([&] {
            PoleTide p;
            p.SetFile(path.c_str());
            p.ReadFile();
        });
        EXPECT_EQ(r.exitCode, 1) << c.error;
        EXPECT_NE(r.err.find("**** Quorel: Error -> "), std::string::npos) << c.error;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.error << "\n" << r.err;
    }
}

}  // namespace
