#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "GNSS/IonKlobuchar.h"
#include "frames.h"
#include "testutil.h"

namespace {

// A header line: content padded to 60 columns, then the label.
std::string L(const std::string& content, const std::string& label) {
    std::string s = content;
    s.resize(60, ' ');
    return s + label + "\n";
}

const std::string kVersion = L("     2              NAVIGATION DATA", "RINEX VERSION / TYPE");
const std::string kIon =
    L("    0.4657D-08  0.1490D-07 -0.5960D-07 -0.1192D-06", "ION ALPHA") +
    L("    0.8192D+05  0.8192D+05 -0.6554D+05 -0.5243D+06", "ION BETA");

IonKlobuchar Read(const std::string& text) {
    IonKlobuchar k;
    std::istringstream in(text);
    in >> k;
    return k;
}

TEST(IonKlobucharTest, ReadsNavigationHeader) {
    const std::string text =
        kVersion +
        L("CCRINEXN V1.6.0 UX  CDDIS               02-JUL-10 15:33:59", "PGM / RUN BY / DATE") +
        kIon +
        L("   -0.838190317154D-08-0.213162820728D-13   503808      566", "DELTA-UTC: A0,A1,T,W") +
        L("    15", "LEAP SECONDS") + L("", "END OF HEADER") +
        " 1 10  7  1  0  0  0.0-0.136290676892D-03-0.397903932026D-11 0.000000000000D+00\n";
    const IonKlobuchar k = Read(text);
    EXPECT_FLOAT_EQ(k.version, 2.0f);
    EXPECT_STREQ(k.type, "NAVIGATION DATA");
    EXPECT_STREQ(k.pgm, "CCRINEXN V1.6.0 UX");
    EXPECT_STREQ(k.runby, "CDDIS");
    EXPECT_STREQ(k.date, "02-JUL-10 15:33:59");  // a full 20-column date
    const double alfa[4] = {0.4657e-8, 0.1490e-7, -0.5960e-7, -0.1192e-6};
    const double beta[4] = {0.8192e5, 0.8192e5, -0.6554e5, -0.5243e6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(static_cast<double>(k.alfa[i]), alfa[i], 1e-15 * std::abs(alfa[i]));
        EXPECT_NEAR(static_cast<double>(k.beta[i]), beta[i], 1e-15 * std::abs(beta[i]));
    }
    EXPECT_NEAR(static_cast<double>(k.a0), -0.838190317154e-8, 1e-22);
    EXPECT_NEAR(static_cast<double>(k.a1), -0.213162820728e-13, 1e-27);
    EXPECT_EQ(k.T, 503808);
    EXPECT_EQ(k.W, 566);
    EXPECT_EQ(k.leaps, 15);
}

TEST(IonKlobucharTest, LabelsAndComments) {
    auto r = qtest::RunChild([] {
        const std::string text =
            kVersion +
            // A comment carrying a known label is read by that label.
            L("    0.1000D-07  0.2000D-07  0.0000D+00  0.0000D+00", "ION ALPHA COMMENT") +
            "    0.5000D+05  0.1\n" + L("XYZ", "STRANGE LABEL") + L("", "END OF HEADER\r");
        IonKlobuchar k = Read(text);
        std::printf("%.3e %.3e %.3e\n", static_cast<double>(k.alfa[0]), static_cast<double>(k.alfa[1]),
                    static_cast<double>(k.alfa[2]));
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "1.000e-08 2.000e-08 0.000e+00\n");
    // The warnings go to the standard error, as the other readers' header warnings.
    EXPECT_EQ(r.err,
              // A line shorter than 60 columns has no label text.
              "\n#### IonKlobuchar: Warning ->  -> UNKNOWN HEADER LABEL ####\n"
              "     Continuing IonKlobuchar ... \n\n"
              "\n#### IonKlobuchar: Warning -> STRANGE LABEL -> UNKNOWN HEADER LABEL ####\n"
              "     Continuing IonKlobuchar ... \n\n");
}

TEST(IonKlobucharTest, LineEndsOfDosFiles) {
    std::string text = kVersion + kIon + L("    18", "LEAP SECONDS") + L("", "END OF HEADER");
    std::string dos;
    for (char c : text) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const IonKlobuchar a = Read(text), b = Read(dos);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.alfa[i], b.alfa[i]);
        EXPECT_EQ(a.beta[i], b.beta[i]);
    }
    EXPECT_EQ(b.leaps, 18);
}

// Broadcast limits: 128 steps of the scale factor (one more for rounding):
// alpha0 129 * 2^-30 = 1.2014e-07 s, beta3 129 * 2^16 = 8454144 s.
TEST(IonKlobucharTest, DamagedValuesEndWithFrameNamingLineAndField) {
    const std::string alpha = "    0.4657D-08  0.1490D-07 -0.5960D-07 -0.1192D-06";
    const std::string beta = "    0.8192D+05  0.8192D+05 -0.6554D+05 -0.5243D+06";
    const std::string utc = "   -0.838190317154D-08-0.213162820728D-13   503808      566";
    struct Case { std::string line, label, error; };
    const Case cases[] = {
        {"    0.1202D-06  0.1490D-07 -0.5960D-07 -0.1192D-06", "ION ALPHA", "ION ALPHA 0: OUT OF RANGE [  0.1202D-06]"},
        {"   -0.1201D-06  0.1490D-07 -0.5960D-07 -0.1192D-06", "ION ALPHA", ""},  // inside the limit
        {"    0.4657D-08  0.1490D-07 -0.5960D-07 -0.1192D+06", "ION ALPHA", "ION ALPHA 3: OUT OF RANGE [ -0.1192D+06]"},
        {"    0.8192D+05  0.8192D+05 -0.6554D+05 -0.8455D+07", "ION BETA", "ION BETA 3: OUT OF RANGE [ -0.8455D+07]"},
        {"    0.8192D+05  0.8192D+05 -0.6554D+05 -0.8454D+07", "ION BETA", ""},
        {"   1.#QNAND-08  0.1490D-07 -0.5960D-07 -0.1192D-06", "ION ALPHA", "ION ALPHA 0: NOT A NUMBER [1.#QNAN]"},
        {"    0.46x7D-08  0.1490D-07 -0.5960D-07 -0.1192D-06", "ION ALPHA", "ION ALPHA 0: NOT A NUMBER [0.46x7]"},
        {"    0.4657D-O8  0.1490D-07 -0.5960D-07 -0.1192D-06", "ION ALPHA", "ION ALPHA 0: NOT A NUMBER [-O8]"},
        {"    0.46570-08  0.1490D-07 -0.5960D-07 -0.1192D-06", "ION ALPHA", "ION ALPHA 0: NOT A NUMBER [  0.46570-08]"},
        {"    0.4657D-08  0.1490D-07", "ION ALPHA", "ION ALPHA 2: NOT A NUMBER []"},
        {"   -0.838190317154D-08-0.213162820728D-13   503808   -566", "DELTA-UTC: A0,A1,T,W",
         "DELTA-UTC W: OUT OF RANGE [-566]"},
        {"   -0.838190317154D+08-0.213162820728D-13   503808      566", "DELTA-UTC: A0,A1,T,W",
         "DELTA-UTC A0: OUT OF RANGE [-0.838190317154D+08]"},
        {"   -0.838190317154D-08-0.213162820728D-13   999999      566", "DELTA-UTC: A0,A1,T,W",
         "DELTA-UTC T: OUT OF RANGE [999999]"},
        {"  -18", "LEAP SECONDS", "LEAP SECONDS: OUT OF RANGE [-18]"},
        {"    1B", "LEAP SECONDS", "LEAP SECONDS: NOT A NUMBER [1B]"},
    };
    for (const Case& c : cases) {
        const std::string text = kVersion + L(alpha, "ION ALPHA") + L(beta, "ION BETA") +
                                 L(utc, "DELTA-UTC: A0,A1,T,W") + L(c.line, c.label) + L("", "END OF HEADER");
        auto r = qtest::RunChild([&] {
            IonKlobuchar k;
            k.source = "brdc1820.10n";
            std::istringstream in(text);
            in >> k;
        });
        if (c.error.empty()) {
            EXPECT_EQ(r.exitCode, 0) << c.line << r.err;
            continue;
        }
        EXPECT_EQ(r.exitCode, 1) << c.line;
        EXPECT_EQ(r.err, qtest::ErrorFrame("KLOBUCHAR NAVIGATION FILE brdc1820.10n, LINE 5, " + c.error + "!"))
            << c.line;
        EXPECT_EQ(r.out, "");
    }
    auto version = qtest::RunChild([] { Read(L("   2.x              NAVIGATION DATA", "RINEX VERSION / TYPE")); });
    EXPECT_EQ(version.err, qtest::ErrorFrame("KLOBUCHAR NAVIGATION FILE [stream], LINE 1, RINEX VERSION (COLUMNS "
                                             "1-9): NOT A NUMBER [2.x]!"));
}

// Header errors end with the program's frame naming the file and the line.
TEST(IonKlobucharTest, HeaderErrorsNameTheFile) {
    const std::string end = L("", "END OF HEADER");
    struct Case {
        const char* name;
        std::string text, error;  // error after the file's name
    };
    const Case cases[] = {
        {"observation file", L("     2              OBSERVATION DATA    G", "RINEX VERSION / TYPE") + end,
         ", LINE 1, FILE TYPE (COLUMNS 21-39): FILE VERSION IS NOT \"NAVIGATION DATA\" [OBSERVATION DATA]!"},
        // RINEX 3 writes its coefficients under other labels.
        {"RINEX 3", L("     3.04           N: GNSS NAV DATA    M: MIXED", "RINEX VERSION / TYPE") + kIon + end,
         ", LINE 1, RINEX VERSION (COLUMNS 1-9): NOT A RINEX 2 VERSION [3.04]!"},
        {"version 1", L("     1              NAVIGATION DATA", "RINEX VERSION / TYPE") + end,
         ", LINE 1, RINEX VERSION (COLUMNS 1-9): NOT A RINEX 2 VERSION [1]!"},
        {"blank version", L("                    NAVIGATION DATA", "RINEX VERSION / TYPE") + end,
         ", LINE 1, RINEX VERSION (COLUMNS 1-9): NOT A NUMBER []!"},
        {"no version line", kIon + end, ", LINE 3, RINEX VERSION / TYPE: NO SUCH LINE BEFORE END OF HEADER!"},
        {"no end of header", kVersion + kIon, ": ENDS BEFORE \"END OF HEADER\"!!"},
    };
    for (const Case& c : cases) {
        auto r = qtest::RunChild([&] {
            IonKlobuchar k;
            k.source = "brdc0650.24n";
            std::istringstream in(c.text);
            in >> k;
        });
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err, qtest::ErrorFrame("KLOBUCHAR NAVIGATION FILE brdc0650.24n" + c.error)) << c.name;
    }
    // RINEX 2 versions as written by receivers and archives.
    for (const char* v : {"     2.11", "     2.10", "     2.01", "2.12     "}) {
        const IonKlobuchar k = Read(L(std::string(v) + "           N: GPS NAV DATA", "RINEX VERSION / TYPE") + kIon + end);
        EXPECT_NEAR(static_cast<double>(k.alfa[0]), 0.4657e-8, 1e-20) << v;
        EXPECT_GE(k.version, 2.0f);
    }
}

TEST(IonKlobucharTest, DelayWithoutCoefficientsIsNightValue) {
    // No ION lines: AMP 0, P 72000; at the zenith F = 1 + 16 * 0.03^3.
    const IonKlobuchar k = Read(kVersion + L("", "END OF HEADER"));
    const double night = (1 + 16 * 0.03 * 0.03 * 0.03) * 5e-9 * 299792458.0;  // 1.49960984... m
    EXPECT_NEAR(k.CalcIonDelay(0, 0, 90, 0, 0), night, 1e-12);
    EXPECT_NEAR(k.CalcIonDelay(46, 14, 90, 0, 50400), night, 1e-12);
}

TEST(IonKlobucharTest, HandEvaluatedDelays) {
    // Values evaluated step by step from the published algorithm.
    const IonKlobuchar k = Read(kVersion + kIon + L("", "END OF HEADER"));
    struct Case { double fi, la, el, az, sod, expect; };
    const Case cases[] = {
        {46, 14.5, 30, 135, 50400, 4.266802888156098},  // afternoon, slanted
        {40, 170, 45, 120, 86000, 3.53771536352804},    // local time above 86400 wraps
        {40, 170, 45, 120, -400, 3.53771536352804},     // the same local time unwrapped
        {-30, -170, 45, 300, 100, 2.3459440476785853},  // local time below 0 wraps
    };
    for (const Case& c : cases)
        EXPECT_NEAR(k.CalcIonDelay(c.fi, c.la, c.el, c.az, c.sod), c.expect, 1e-9)
            << c.fi << " " << c.la << " " << c.sod;

    // Latitude of the ionospheric point limited to +-0.416 semicircles:
    // AMP = 1e-8 + 1e-8 * phim makes the limit visible.
    IonKlobuchar lin;
    lin.alfa[0] = lin.alfa[1] = 1e-8;
    lin.beta[0] = 72000;
    EXPECT_NEAR(lin.CalcIonDelay(90, 15, 90, 0, 50400), 5.557925105936144, 1e-9);
    EXPECT_NEAR(lin.CalcIonDelay(80, 15, 90, 0, 50400), 5.557925105936144, 1e-9);
    EXPECT_NEAR(lin.CalcIonDelay(70, 15, 90, 0, 50400), 5.4819018335170195, 1e-9);  // not limited
    EXPECT_NEAR(lin.CalcIonDelay(-90, 15, 90, 0, 50400), 3.18470216332141, 1e-9);
}

// The small valid header that the robustness test mutates.
TEST(IonKlobucharTest, RobustFixtureReads) {
    IonKlobuchar k;
    std::ifstream in(qtest::DataPath("robust/klobuchar.nav"));
    in >> k;
    EXPECT_NEAR(static_cast<double>(k.alfa[0]), 0.1676e-7, 1e-21);
    EXPECT_NEAR(static_cast<double>(k.beta[3]), 0.3277e6, 1e-9);
    EXPECT_EQ(k.T, 405504);
    EXPECT_EQ(k.W, 2304);
    EXPECT_EQ(k.leaps, 18);
}

}  // namespace
