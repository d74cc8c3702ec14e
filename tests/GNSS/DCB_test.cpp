#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GNSS/DCB.h"
#include "frames.h"
#include "testutil.h"

namespace {

// Satellite line of a monthly file: name, bias in columns 26-34, RMS in 38-46.
std::string Sat(const char* name, double bias, double rms) {
    char b[96];
    std::snprintf(b, sizeof b, "%-3s%23s%9.3f%3s%9.3f\n", name, "", bias, "", rms);
    return b;
}

const std::string kHead =
    "CODE'S MONTHLY GPS P1-P2 DCB SOLUTION, YEAR 2010, MONTH 12\n"
    "G01  this header line is no satellite line\n"
    "\n"
    "DIFFERENTIAL (P1-P2) CODE BIASES FOR SATELLITES AND RECEIVERS:\n"
    "\n"
    "PRN / STATION NAME        VALUE (NS)  RMS (NS)\n"
    "***   ****************    *****.***   *****.***\n";

TEST(DCBTest, ValidityPeriodFromTheName) {
    struct Case { const char* name; long d1; double s1; long d2; double s2; };
    const Case cases[] = {
        {"P1C11805_ALL.DCB", 58239, 0, 58269, 86399.999},           // May 2018
        {"/data/dcb/P1P29912.DCB", 51513, 0, 51543, 86399.999},     // December 1999
        {"P1P20012.DCB", 51879, 0, 51909, 86399.999},               // December 2000
        {"P2C2.DCB", 44250, 0, 85000, 0},                           // no digits
        {"a.DCB", 44250, 0, 85000, 0},                              // too short for the digits
        {"x_ALL", 44250, 0, 85000, 0},                              // too short with "_ALL"
        {"P1P21813.DCB", 44250, 0, 85000, 0},                       // month 13
    };
    for (const Case& c : cases) {
        DCB d;
        d.SetFile(c.name);
        d.ParseValidDate();
        EXPECT_EQ(d.StartEpoch.GetMJDay(), c.d1) << c.name;
        EXPECT_NEAR(static_cast<double>(d.StartEpoch.GetSecond()), c.s1, 1e-9) << c.name;
        EXPECT_EQ(d.EndEpoch.GetMJDay(), c.d2) << c.name;
        EXPECT_NEAR(static_cast<double>(d.EndEpoch.GetSecond()), c.s2, 1e-9) << c.name;
    }
}

TEST(DCBTest, ReadsSatelliteLines) {
    qtest::TempDir dir;
    const std::string path = dir.write(
        "P1P21012.DCB", kHead + Sat("G01", -5.884, 0.015) + Sat("G05", 1.234, 0.020) +
                            Sat("R05", -2.5, 0.03) + "G06X  letter after the digits\nG0\nG07\n" +
                            "ALGO 40104M002               10.000     0.100\n");
    DCB d;
    d.SetFile(path.c_str());
    d.ReadFile();
    ASSERT_EQ(d.nsat, 3);
    EXPECT_EQ(d.sat(0), 1);
    EXPECT_EQ(d.sat(1), 5);
    EXPECT_EQ(d.sat(2), 105);
    EXPECT_NEAR(static_cast<double>(d.VAL(0)), -5.884e-9, 1e-21);
    EXPECT_NEAR(static_cast<double>(d.RMS(2)), 0.03e-9, 1e-21);
    EXPECT_EQ(d.StartEpoch.GetMJDay(), 55531u);  // 2010-12-01
    long double v = 0, r = 0;
    d.GetDCB(105, v, r);
    EXPECT_NEAR(static_cast<double>(v), -2.5e-9, 1e-21);
    EXPECT_NEAR(static_cast<double>(d.GetDCBVAL(5)), 1.234e-9, 1e-21);
    EXPECT_NEAR(static_cast<double>(d.GetDCBRMS(1)), 0.015e-9, 1e-21);

    auto miss = qtest::RunChild([&] {
        long double a = 1, b = 1;
        d.GetDCB(7, a, b);
        const long double rms = d.GetDCBRMS(7);
        const long double val = d.GetDCBVAL(7);
        std::printf("%g %g %g %g\n", static_cast<double>(a), static_cast<double>(b),
                    static_cast<double>(rms), static_cast<double>(val));
    });
    EXPECT_EQ(miss.out, "0 0 0 0\n");
    EXPECT_EQ(miss.err,
              "\n#### Quorel: Warning -> SATELLITE: 07 NOT LISTED IN DCB VALUES - SETTING 0.0s VALUES! ####\n"
              "     Continuing Quorel ... \n\n"
              "\n#### Quorel: Warning -> SATELLITE: 07 NOT LISTED IN DCB VALUES - SETTING 0.0s VALUES FOR RMS! ####\n"
              "     Continuing Quorel ... \n\n"
              "\n#### Quorel: Warning -> SATELLITE: 07 NOT LISTED IN DCB VALUES - SETTING 0.0s VALUES FOR VAL! ####\n"
              "     Continuing Quorel ... \n\n");
}

TEST(DCBTest, FilesWithoutSatellitesOrWithBrokenLines) {
    qtest::TempDir dir;
    DCB none;
    const std::string p1 = dir.write("P1C11805.DCB", "NO HEADER END\n" + Sat("G01", 1, 0.1));
    none.SetFile(p1.c_str());
    none.ReadFile();
    EXPECT_EQ(none.nsat, 0);

    // Damaged satellite lines: bias and RMS fill their fields and stay within
    // 1000 ns (RMS not negative), the PRN is not 00.
    struct Case { std::string line, error; };
    const Case cases[] = {
        {"G02      \n", "BIAS: NOT A NUMBER []"},
        {Sat("G02", 1000.5, 0.1), "BIAS: OUT OF RANGE [1000.500]"},
        {Sat("G02", 1, -0.1), "RMS: OUT OF RANGE [-0.100]"},
        {Sat("G00", 1, 0.1), "PRN: OUT OF RANGE [00]"},
        {"G02                       1.#QNAN     0.100\n", "BIAS: NOT A NUMBER [1.#QNAN]"},
        {"G02                          1.000     0.100abc\n", "RMS: NOT A NUMBER [0.100abc]"},
        {"G02                          1.000 2   0.100\n", "BIAS: NOT A NUMBER [1.000 2]"},
    };
    for (const Case& c : cases) {
        const std::string p2 = dir.write("P1C11806.DCB", kHead + Sat("G01", 1, 0.1) + c.line);
        auto r = qtest::RunChild([&] {
            DCB d;
            d.SetFile(p2.c_str());
            d.ReadFile();
        });
        EXPECT_EQ(r.exitCode, 1) << c.line;
        EXPECT_EQ(r.err, qtest::ErrorFrame("DCB FILE " + p2 + ", LINE 9, " + c.error + "!")) << c.line;
    }
    // The limits themselves, a DOS line end and text after the RMS are accepted.
    const std::string p3 = dir.write("P1C11807.DCB", kHead + Sat("G01", -1000, 1000) + "G02" + std::string(23, ' ') +
                                                         "    1.500     0.020\r\n" +
                                                         "R03                          2.000     0.030 *\n");
    DCB d;
    d.SetFile(p3.c_str());
    d.ReadFile();
    ASSERT_EQ(d.nsat, 3);
    EXPECT_EQ(d.VAL(0), -1000 * 1e-9L);
    EXPECT_EQ(d.RMS(1), 0.020L * 1e-9L);
    EXPECT_EQ(d.sat(2), 103);
}

// The small valid file that the robustness test mutates.
TEST(DCBTest, RobustFixtureReads) {
    DCB d;
    d.SetFile(qtest::DataPath("robust/dcb.dcb").c_str());
    d.ReadFile();
    ASSERT_EQ(d.nsat, 6);
    EXPECT_EQ(d.sat(4), 101);
    EXPECT_NEAR(static_cast<double>(d.VAL(5)), 2.345e-9, 1e-21);
}

}  // namespace
