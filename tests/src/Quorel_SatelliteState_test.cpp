// Satellite state of one receiver with precise orbits and a precise clock
// file: availability and clock from that receiver's own calls.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GNSS/TimeConverse.h"
#include "src/Quorel_ProcStatic.h"
#include "tests/src/QuorelTestObject.h"
#include "sp3text.h"
#include "testutil.h"

namespace {

const int kMjd = 55378;  // 2010-07-01

// SP3-c file: G01 with the clock 100 us, G02 without clock (999999.999999),
// 16 epochs at 900 s from 00:00; slowly moving positions (km).
std::string Sp3()
{
    std::string t;
    char buf[200];
    std::snprintf(buf, sizeof buf, "#cP%4d %2d %2d %2d %2d %11.8f %7d ORBIT IGS05 HLM  IGS\n", 2010, 7, 1, 0, 0, 0.0,
                  16);
    t += buf;
    std::snprintf(buf, sizeof buf, "## %4d %15.8f %14.8f %5d %15.13f\n", 1590, 345600.0, 900.0, kMjd, 0.0);
    t += buf;
    t += "+    2   G01G02  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0\n";
    for (int l = 0; l < 4; ++l) t += "+          0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0\n";
    t += "++         2  2  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0\n";
    for (int l = 0; l < 4; ++l) t += "++         0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0\n";
    t += qtest::kSp3GpsDescriptors;
    t += "/* TEST ORBIT                                              \n";
    t += "/* SECOND COMMENT                                          \n";
    t += "/* THIRD COMMENT                                           \n";
    t += "/* FOURTH COMMENT                                          \n";
    for (int i = 0; i < 16; ++i) {
        const int s = 900 * i;
        std::snprintf(buf, sizeof buf, "*  %4d %2d %2d %2d %2d %11.8f\n", 2010, 7, 1, s / 3600, (s / 60) % 60, 0.0);
        t += buf;
        std::snprintf(buf, sizeof buf, "PG01%14.6f%14.6f%14.6f%14.6f\n", 15000.0 + 1.5 * i, 5000.0 - 2.0 * i,
                      21000.0 + 0.5 * i, 100.0);
        t += buf;
        std::snprintf(buf, sizeof buf, "PG02%14.6f%14.6f%14.6f%14.6f\n", 14000.0 - 1.0 * i, 6000.0 + 2.5 * i,
                      21500.0 - 0.5 * i, 999999.999999);
        t += buf;
    }
    t += "EOF\n";
    return t;
}

// RINEX clock 3.00 file with G02 only, 200 us, every 5 minutes from 00:00 to 03:00.
std::string Clk()
{
    std::string t = "     3.00           C                                       RINEX VERSION / TYPE\n";
    t += "CCLOCK              IGSACC @ NOAA NGS                       PGM / RUN BY / DATE \n";
    t += "     2    AR    AS                                          # / TYPES OF DATA   \n";
    t += "     1                                                      # OF SOLN SATS      \n";
    t += "G02                                                         PRN LIST            \n";
    t += "                                                            END OF HEADER       \n";
    char buf[160];
    for (int k = 0; k <= 36; ++k) {
        const int s = 300 * k;
        std::snprintf(buf, sizeof buf, "AS %-4s %4d %02d %02d %02d %02d %9.6f  2   %19.12e  1.5e-11\n", "G02", 2010, 7,
                      1, s / 3600, (s / 60) % 60, 0.0, 2.0e-4);
        t += buf;
    }
    return t;
}

TEST(SatelliteState, PreciseOrbitAndClockFileOfOneReceiver)
{
    qtest::TempDir dir;
    const std::string sp3 = dir.write("orb.sp3", Sp3());
    const std::string clk = dir.write("clk.clk", Clk());
    auto qc = std::make_unique<qtest::TestQuorel>();
    qc->isGPS = true;
    qc->isPEph = true;
    qc->pephM.SetFile(sp3.c_str());
    qc->pephM.ReadFile();
    qc->pclkM.SetFile(clk.c_str());
    qc->pclkM.ReadFile();
    const xyz rcv(4194423.4391L, 1162702.4957L, 4647245.2291L);
    const mjd t(kMjd, 5400.0L);
    qc->pclkM.SetEpochIndex(t);

    struct Case {
        short prn;
        bool clockFile;
        bool ok;
        long double clock;  // expected clock plus the relativistic term [s]
    };
    const Case cases[] = {
        {1, false, true, 1.0e-4L},   // the orbit file's clock
        {2, false, false, 0.0L},     // no clock anywhere
        {2, true, true, 2.0e-4L},    // the clock file's value
        {1, true, true, 1.0e-4L},    // clock file without the satellite: the orbit's clock
    };
    for (const Case& c : cases) {
        qc->isPclk = c.clockFile;
        xyzt st;
        long double rho = 0.0L;
        const bool ok = SatelliteState(*qc, c.prn, 0, t, t, rcv, st, rho);
        EXPECT_EQ(ok, c.ok) << c.prn << " " << c.clockFile;
        if (!ok || !c.ok) continue;
        EXPECT_NEAR(static_cast<double>(st.dt + qc->pephM.Relativity), static_cast<double>(c.clock), 1e-12)
            << c.prn << " " << c.clockFile;
        EXPECT_GT(rho, 1.5e7L);
    }

    // A satellite the orbit file does not have is not available.
    xyzt st;
    long double rho = 0.0L;
    EXPECT_FALSE(SatelliteState(*qc, 5, 0, t, t, rcv, st, rho));
    // Without any orbit source the satellite is not available.
    qc->isPEph = false;
    EXPECT_FALSE(SatelliteState(*qc, 1, 0, t, t, rcv, st, rho));
}

}  // namespace
