#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GNSS/myDCB.h"
#include "frames.h"
#include "testutil.h"

namespace {

// Receiver or satellite line: a 10-column head, values from columns 10, 21, 32, 43.
std::string Line(const char* head, double a, double b, double c, double d) {
    char s[128];
    std::snprintf(s, sizeof s, "%-10s%-11.4f%-11.4f%-11.4f%.4f\n", head, a, b, c, d);
    return s;
}

TEST(MyDCBTest, ReadsReferenceReceiverAndSatellites) {
    qtest::TempDir dir;
    const std::string path = dir.write(
        "dcb.txt", "#REFERECNE EPOCH: 55000 43200.0\n" + Line("R  FIRST", 9, 9, 9, 9) +
                       Line("S     G05", 0.5, 0.01, 0.6, 0.02) + "# a comment\n" +
                       Line("R  RECV", 1.23, 0.01, -2.34, 0.02) + Line("S     R03", -1, 0.1, -2, 0.2) +
                       Line("S     E11", 3, 0.3, 4, 0.4));
    myDCB m;
    m.SetFile(path.c_str());
    m.ReadFile();
    EXPECT_EQ(m.RefEpoch.GetMJDay(), 55000u);
    EXPECT_EQ(m.RefEpoch.GetSecond(), 43200);
    ASSERT_EQ(m.nsat, 3);
    EXPECT_EQ(m.sat(0), 5);
    EXPECT_EQ(m.sat(1), 103);
    EXPECT_EQ(m.sat(2), 211);
    // The last receiver line wins; values stay in the file's unit.
    EXPECT_NEAR(static_cast<double>(m.recP1C1), 1.23, 1e-15);
    EXPECT_NEAR(static_cast<double>(m.recP2C1rms), 0.02, 1e-15);
    long double a, b, c, d;
    m.GetDCB(211, a, b, c, d);
    EXPECT_EQ(a, 3);
    EXPECT_NEAR(static_cast<double>(b), 0.3, 1e-15);
    EXPECT_EQ(c, 4);
    EXPECT_NEAR(static_cast<double>(d), 0.4, 1e-15);
    m.GetDCBVAL(103, a, c);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(c, -2);
    m.GetDCBRMS(5, b, d);
    EXPECT_NEAR(static_cast<double>(b), 0.01, 1e-15);
    EXPECT_NEAR(static_cast<double>(d), 0.02, 1e-15);

    auto miss = qtest::RunChild([&] {
        long double x = 1, y = 1;
        m.GetDCBVAL(12, x, y);
        std::printf("%g %g\n", static_cast<double>(x), static_cast<double>(y));
    });
    EXPECT_EQ(miss.out, "0 0\n");
    EXPECT_EQ(miss.err,
              "\n#### Quorel: Warning -> SATELLITE: 12 NOT LISTED IN DCB VALUES - SETTING 0.0s VALUES! ####\n"
              "     Continuing Quorel ... \n\n");
}

TEST(MyDCBTest, DamagedLinesEndWithFrameNamingLineAndField) {
    qtest::TempDir dir;
    struct Case { std::string text; const char* error; };
    const Case cases[] = {
        {"#REFERECNE EPOCH:\n", "LINE 1, REFERENCE MJD: NOT A NUMBER []"},
        {"#REFERECNE EPOCH: 55000 86400.0\n", "LINE 1, REFERENCE SECONDS OF DAY: OUT OF RANGE [86400.0]"},
        {"#REFERECNE EPOCH: -5000 100.0\n", "LINE 1, REFERENCE MJD: OUT OF RANGE [-5000]"},
        {Line("S     G05", 1, 1, 1, 1) + "S     G06   0.5\n", "LINE 2, P1-C1 RMS: NOT A NUMBER []"},
        {"S\n", "LINE 1, PRN: NOT A NUMBER []"},
        {Line("S     G00", 1, 1, 1, 1), "LINE 1, PRN: OUT OF RANGE [00]"},
        {"R  RECV    1.0\n", "LINE 1, P1-C1 RMS: NOT A NUMBER []"},
        {Line("R  RECV", 1, 1, 1e4, 1), "LINE 1, P2-C1: OUT OF RANGE [10000.0000]"},
        {Line("R  RECV", 1, -1, 1, 1), "LINE 1, P1-C1 RMS: OUT OF RANGE [-1.0000]"},
        {"S     G05   1.#QNAN    1.0000     1.0000     1.0000\n", "LINE 1, P1-C1: NOT A NUMBER [1.#QNAN]"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("dcb.txt", c.text);
        auto r = qtest::RunChild([&] {
            myDCB m;
            m.SetFile(path.c_str());
            m.ReadFile();
        });
        EXPECT_EQ(r.exitCode, 1) << c.error;
        EXPECT_EQ(r.err, qtest::ErrorFrame("Ferwin DCB FILE " + path + ", " + c.error + "!")) << c.text;
    }
}

// The small valid file that the robustness test mutates.
TEST(MyDCBTest, RobustFixtureReads) {
    myDCB m;
    m.SetFile(qtest::DataPath("robust/ferwin.dcb").c_str());
    m.ReadFile();
    ASSERT_EQ(m.nsat, 4);
    EXPECT_EQ(m.sat(2), 107);
    EXPECT_EQ(m.sat(3), 211);
    EXPECT_NEAR(static_cast<double>(m.recP2C1), -2.34, 1e-15);
    EXPECT_EQ(m.RefEpoch.GetMJDay(), 60374u);
}

}  // namespace
