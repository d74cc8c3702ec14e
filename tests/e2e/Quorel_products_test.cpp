// End-to-end runs with products that don't suit the observations: a precise
// orbit file of another day, one that begins 900 s after the observations
// end or ends 900 s before they begin (with clock files), navigation files
// of another kind (a GLONASS file for the GPS or Galileo orbits, a GPS file
// for the GLONASS orbits, an observation file for either, a GLONASS file
// for the Klobuchar coefficients) and IONEX maps of another day.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "frames.h"
#include "sp3text.h"
#include "testutil.h"

namespace {

using qtest::Contains;
using qtest::ErrorFrame;
using qtest::RunQuorel;
using qtest::RunResult;
using qtest::WarningFrame;

// Every occurrence of a in t replaced by b.
std::string ReplaceAll(std::string t, const std::string& a, const std::string& b)
{
    for (std::size_t p = t.find(a); p != std::string::npos; p = t.find(a, p + b.size())) t.replace(p, a.size(), b);
    return t;
}

// Head of a RINEX 2 observation file.
std::string ObservationText()
{
    return "     2.11           OBSERVATION DATA    G (GPS)             RINEX VERSION / TYPE\n"
           "teqc  2019Feb25                         20240305 11:00:00UTC PGM / RUN BY / DATE\n"
           "EQU0                                                        MARKER NAME\n"
           "     2    C1    L1                                          # / TYPES OF OBSERVATIONS\n"
           "                                                            END OF HEADER\n"
           " 24  3  5 12  0  0.0000000  0  1G02\n"
           "  20000000.000   100069.617\n";
}

// The report's line of the estimated baseline length ("" when none).
std::string LengthLine(const std::string& out)
{
    const std::size_t p = out.find("Estimated baseline length");
    return p == std::string::npos ? "" : out.substr(p, out.find('\n', p) - p);
}

// Six GPS satellites of the synthetic constellation (robust/synth.sp3 at
// 11:00 of 2024-03-05), held still in the Earth-fixed frame [km].
struct StillSatellite {
    int prn;
    double x, y, z;
};
const StillSatellite kStill[] = {{2, 9654.515555, 15728.223395, 18919.066869},
                                 {13, 7487.374811, -13622.354674, 21315.113477},
                                 {14, 25217.714429, 8194.862913, -3579.058736},
                                 {17, 15099.763731, 17320.747439, 13168.602450},
                                 {20, 6281.257559, -19253.461993, 16790.388619},
                                 {24, 9643.991777, 11727.121503, 21472.122804}};

// Base and rover of the synthetic baseline [m].
const double kBase[3] = {4194423.4391, 1162702.4957, 4647245.2291};
const double kRover[3] = {4192923.6157, 1165202.8635, 4648446.6167};

// SP3 satellite-list line: label, the entries given, "  0" up to 17.
std::string ListLine(const std::string& label, const std::string& entries, int n)
{
    std::string t = label + entries;
    for (int j = n; j < 17; ++j) t += "  0";
    return t + "\n";
}

// SP3-c file of 2024-03-05 with those satellites (clock 20 us) at 16
// epochs 900 s apart, 00:00 to 03:45.
std::string StillSp3()
{
    std::string t = "#cP2024  3  5  0  0  0.00000000     16 ORBIT IGS20 HLM  XYZ\n"
                    "## 2304 172800.00000000   900.00000000 60374 0.0000000000000\n" +
                    ListLine("+    6   ", "G02G13G14G17G20G24", 6);
    for (int l = 1; l < 5; ++l) t += ListLine("+        ", "", 0);
    t += ListLine("++       ", "  5  5  5  5  5  5", 6);
    for (int l = 1; l < 5; ++l) t += ListLine("++       ", "", 0);
    t += qtest::kSp3GpsDescriptors;
    t += "/* Satellites held still\n";
    for (int i = 0; i < 16; ++i) {
        char b[120];
        std::snprintf(b, sizeof b, "*  2024  3  5 %2d %2d  0.00000000\n", i / 4, 15 * (i % 4));
        t += b;
        for (const StillSatellite& s : kStill) {
            std::snprintf(b, sizeof b, "PG%02d%14.6f%14.6f%14.6f%14.6f\n", s.prn, s.x, s.y, s.z, 20.0);
            t += b;
        }
    }
    return t + "EOF\n";
}

// RINEX clock file of 2024-03-05 with the clocks of those satellites
// (20 us) at four epochs 300 s apart from second of day first.
std::string StillClocks(int first)
{
    std::string t = "     3.00           C                                       RINEX VERSION / TYPE\n"
                    "     1    AS                                                # / TYPES OF DATA\n"
                    "     6                                                      # OF SOLN SATS\n"
                    "G02 G13 G14 G17 G20 G24                                     PRN LIST\n"
                    "                                                            END OF HEADER\n";
    for (int k = 0; k < 4; ++k) {
        const int sod = first + 300 * k;
        for (const StillSatellite& s : kStill) {
            char b[120];
            std::snprintf(b, sizeof b, "AS G%02d  2024 03 05 %02d %02d %9.6f  1    %.12e\n", s.prn, sod / 3600,
                          sod / 60 % 60, static_cast<double>(sod % 60), 2e-5);
            t += b;
        }
    }
    return t;
}

// Distance from satellite s to point p [m].
double Range(const StillSatellite& s, const double* p)
{
    const double d[3] = {s.x * 1000 - p[0], s.y * 1000 - p[1], s.z * 1000 - p[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Single differences (C1 = rover range - base range) of those satellites
// at the epochs (MJD, second of day), both receiver clocks -500 us: each
// reception epoch lies 0.5 ms after its tag.
std::string StillSd(const std::vector<std::pair<long, double>>& epochs)
{
    std::string t = "SINGLE_DIFFERENCES\n"
                    "MARKER NAME     :  4 BASE  5 ROVER\n"
                    "XYZ POSITION    :  4194423.4391  1162702.4957  4647245.2291    4192923.6157  1165202.8635  "
                    "4648446.6167\n"
                    "# & TYPES OF OBS:   1 C1\n"
                    "END OF HEADER 1\n";
    for (const auto& e : epochs) {
        char b[120];
        std::snprintf(b, sizeof b, "  6  %ld %13.7f 0.000000 -500.000000 -500.000000\n", e.first, e.second);
        t += b;
        for (const StillSatellite& s : kStill) {
            std::snprintf(b, sizeof b, "%3d%17.7f\n", s.prn, Range(s, kRover) - Range(s, kBase));
            t += b;
        }
    }
    return t;
}

}  // namespace

TEST(Products, PreciseOrbitsOfAnotherDayEndTheRun)
{
    // The synthetic SP3 file (09:00 .. 13:00) moved to the day before the
    // single differences (2024-03-05 11:00:30 .. 11:02:00).
    qtest::TempDir dir;
    std::string text = qtest::ReadAll(qtest::DataPath("robust/synth.sp3"));
    text = ReplaceAll(text, " 60374 ", " 60373 ");
    text = ReplaceAll(text, "*  2024  3  5", "*  2024  3  4");
    const std::string sp3 = dir.write("day.sp3", text);
    const std::string sd = dir.write("synth.sdf", qtest::ReadAll(qtest::DataPath("robust/synth.sdf")));
    const std::string clk = dir.write("synth.clk", qtest::ReadAll(qtest::DataPath("robust/synth.clk")));
    for (const std::vector<std::string>& clock : {std::vector<std::string>{}, std::vector<std::string>{"-ec" + clk}}) {
        std::vector<std::string> args = {"-r" + sd, "-ep" + sp3, "-csG", "-lC1", "-xSTA"};
        args.insert(args.end(), clock.begin(), clock.end());
        const RunResult r = RunQuorel(args, dir.path());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, ErrorFrame("PRECISE ORBIT FILE " + sp3 +
                                    " DOES NOT COVER THE OBSERVATIONS [FILE 2024-03-04 09:00:00.0 TO 2024-03-04 "
                                    "13:00:00.0, OBSERVATIONS 2024-03-05 11:00:30.0 TO 2024-03-05 11:02:00.0]!"));
    }
}

TEST(Products, PreciseOrbitsServeTheEpochsOfTheirTransmissionTimes)
{
    // Orbits of 00:00 .. 03:45 serve transmission epochs up to 900 s
    // outside; positions are taken about 0.07 s before the reception epochs,
    // which lie 0.5 ms after the tags. Observations up to 23:45:00 of the
    // day before, 900 s before the file, are served by none: the run ends.
    // From 04:00:00, 900 s after the file, the first epoch is served and
    // the second is the first left out.
    qtest::TempDir dir;
    const std::string sp3 = dir.write("still.sp3", StillSp3());
    const auto run = [&](const std::string& sd, const std::vector<std::string>& more) {
        std::vector<std::string> args = {"-r" + dir.write("still.sdf", sd), "-ep" + sp3, "-csG", "-lC1", "-xSTA"};
        args.insert(args.end(), more.begin(), more.end());
        return RunQuorel(args, dir.path());
    };

    const RunResult before = run(StillSd({{60373, 85470.0}, {60373, 85500.0}}), {});
    EXPECT_EQ(before.exitCode, 1);
    EXPECT_EQ(before.err, ErrorFrame("PRECISE ORBIT FILE " + sp3 +
                                     " DOES NOT COVER THE OBSERVATIONS [FILE 2024-03-05 00:00:00.0 TO 2024-03-05 "
                                     "03:45:00.0, OBSERVATIONS 2024-03-04 23:44:30.0 TO 2024-03-04 23:45:00.0]!"));

    // After the file: alone, and with a clock file that serves 04:00:00
    // (300 s before its first epoch).
    const std::string after = StillSd({{60374, 14400.0}, {60374, 14430.0}});
    std::string warnings;
    for (const StillSatellite& s : kStill) {
        char b[120];
        std::snprintf(b, sizeof b,
                      "CALCULATION EPOCH NOT IN EPOCH INTERVAL OF INPUT PRECISE ORBIT FILE! [G%02d "
                      "2024-03-05 04:00:30.0]",
                      s.prn);
        warnings += WarningFrame(b);
    }
    const double d[3] = {kRover[0] - kBase[0], kRover[1] - kBase[1], kRover[2] - kBase[2]};
    for (const std::vector<std::string>& clock :
         {std::vector<std::string>{}, std::vector<std::string>{"-ec" + dir.write("still.clk", StillClocks(14700))}}) {
        const RunResult r = run(after, clock);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, warnings);
        EXPECT_TRUE(Contains(r.out, "  # of OBS        :          6    G:        6")) << r.out;
        // Satellites that stand still give the a-priori baseline within the
        // Earth's rotation during the travel time (centimetres).
        const std::string len = LengthLine(r.out);
        ASSERT_FALSE(len.empty());
        EXPECT_NEAR(std::atof(len.substr(len.find(':') + 1).c_str()),
                    std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 0.05);
    }

    // A clock file that serves only 04:00:30, whose orbits are not served,
    // serves no observation.
    const std::string clk = dir.write("late.clk", StillClocks(14730));
    const RunResult late = run(after, {"-ec" + clk});
    EXPECT_EQ(late.exitCode, 1);
    EXPECT_EQ(late.err, ErrorFrame("PRECISE CLOCK FILE " + clk +
                                   " DOES NOT COVER THE OBSERVATIONS [FILE 2024-03-05 04:05:30.0 TO 2024-03-05 "
                                   "04:20:30.0, OBSERVATIONS 2024-03-05 04:00:00.0 TO 2024-03-05 04:00:30.0]!"));
}

TEST(Products, NavigationFileOfAnotherKindIsRefusedByItsType)
{
    qtest::TempDir dir;
    const std::string sd = dir.write("equ.sdf", qtest::ReadAll(qtest::DataPath("inputs_equator.sdf")));
    const std::string gps = dir.write("equ.24n", qtest::ReadAll(qtest::DataPath("inputs_equator.24n")));
    const std::string gln = dir.write("equ.24g", qtest::ReadAll(qtest::DataPath("inputs_glonass.24g")));
    const std::string obs = dir.write("equ0.24o", ObservationText());
    const std::string type = ", LINE 1, FILE TYPE (COLUMNS 21-40): ";
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"-eg" + gln, "-csG"}, "NAVIGATION FILE " + gln + type + "NOT A GPS NAVIGATION FILE [G: GLONASS NAV DATA]!"},
        {{"-eg" + obs, "-csG"}, "NAVIGATION FILE " + obs + type + "NOT A GPS NAVIGATION FILE [OBSERVATION DATA]!"},
        {{"-er" + gps, "-csR"}, "NAVIGATION FILE " + gps + type + "NOT A GLONASS NAVIGATION FILE [N: GPS NAV DATA]!"},
        {{"-er" + obs, "-csR"}, "NAVIGATION FILE " + obs + type + "NOT A GLONASS NAVIGATION FILE [OBSERVATION DATA]!"},
        {{"-ee" + gln, "-csE"},
         "NAVIGATION FILE " + gln + type + "NOT A GALILEO NAVIGATION FILE [G: GLONASS NAV DATA]!"},
        // The Klobuchar coefficients come from a GPS navigation header only.
        {{"-eg" + gps, "-csG", "-ik" + gln},
         "KLOBUCHAR NAVIGATION FILE " + gln +
             ", LINE 1, FILE TYPE (COLUMNS 21-39): FILE VERSION IS NOT \"NAVIGATION DATA\" [G: GLONASS NAV DATA]!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<std::string> args = {"-r" + sd, "-lC1", "-xSTA"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = RunQuorel(args, dir.path());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, ErrorFrame(c.error));
    }
}

TEST(Products, IonexMapsOfAnotherDayWarnOnce)
{
    // The test maps (2024-03-05 11:00 .. 13:00) serve the three epochs from
    // 12:00:00 of that day; the same maps dated a day earlier serve them by
    // their time of day alike, with one warning.
    qtest::TempDir dir;
    const std::string sd = dir.write("equ.sdf", qtest::ReadAll(qtest::DataPath("inputs_equator.sdf")));
    const std::string nav = dir.write("equ.24n", qtest::ReadAll(qtest::DataPath("inputs_equator.24n")));
    const std::string maps = qtest::ReadAll(qtest::DataPath("robust/ionex.inx"));
    const std::string sameDay = dir.write("same.inx", maps);
    const std::string dayBefore = dir.write("before.inx", ReplaceAll(maps, "  2024     3     5", "  2024     3     4"));
    const auto run = [&](const std::string& inx) {
        return RunQuorel({"-r" + sd, "-eg" + nav, "-csG", "-lC1", "-xSTA", "-ii" + inx}, dir.path());
    };
    const RunResult same = run(sameDay);
    ASSERT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.err, "");
    const RunResult before = run(dayBefore);
    ASSERT_EQ(before.exitCode, 0) << before.err;
    EXPECT_EQ(before.err, WarningFrame("IONEX FILE " + dayBefore +
                                       " HOLDS MAPS OF 2024-03-04, NOT OF THE OBSERVATION DAY: THEY ARE USED BY THE "
                                       "TIME OF DAY! [2024-03-05 12:00:00.0]"));
    ASSERT_TRUE(Contains(same.out, "Estimated baseline length"));
    EXPECT_EQ(LengthLine(before.out), LengthLine(same.out));
}

// robust/synth.clk (2024-03-05 10:45-11:15, 5 min) with every clock
// drifting by (prn % 5 + 1) * 1e-5 s/s from 11:00, at most 0.045 s: the
// single differences take the clock at the base's and the rover's
// transmission times, some microseconds apart, so the drift reaches them
// (up to 15 cm) while a common offset would cancel.
std::string DriftingClocks()
{
    std::string out;
    for (std::string line : qtest::Lines(qtest::ReadAll(qtest::DataPath("robust/synth.clk")))) {
        int prn = 0, h = 0, m = 0;
        if (line.size() > 19 && std::sscanf(line.c_str(), "AS %*c%d %*d %*d %*d %d %d", &prn, &h, &m) == 3) {
            const double dt = (h - 11) * 3600.0 + m * 60.0;
            const double v = std::atof(line.c_str() + line.size() - 19) + (prn % 5 + 1) * 1e-5 * dt;
            char value[32];
            std::snprintf(value, sizeof value, "%19.12e", v);
            line.replace(line.size() - 19, 19, value);
        }
        out += line + "\n";
    }
    return out;
}

// Only the precise orbits ask a clock file for clocks: with broadcast orbits
// a clock file that serves the run's epochs, and whose clocks move the
// solution where precise orbits use them, is named in a warning and the
// solution is the one without it.
TEST(Products, ClockFileWithoutPreciseOrbitsIsNamedAsUnused)
{
    qtest::TempDir dir;
    const std::string sd = dir.write("synth.sdf", qtest::ReadAll(qtest::DataPath("robust/synth.sdf")));
    const std::string nav = dir.write("synth.24n", qtest::ReadAll(qtest::DataPath("robust/synth.24n")));
    const std::string sp3 = qtest::DataPath("robust/synth.sp3");
    const std::string clk = dir.write("drift.clk", DriftingClocks());
    const auto run = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"-r" + sd, "-csG", "-lC1", "-xSTA"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunQuorel(args, dir.path());
    };

    // With precise orbits the drifting clocks are used and move the result.
    const RunResult sp3True = run({"-ep" + sp3, "-ec" + qtest::DataPath("robust/synth.clk")});
    const RunResult sp3Drift = run({"-ep" + sp3, "-ec" + clk});
    ASSERT_EQ(sp3True.exitCode, 0) << sp3True.err;
    ASSERT_EQ(sp3Drift.exitCode, 0) << sp3Drift.err;
    ASSERT_FALSE(LengthLine(sp3Drift.out).empty());
    ASSERT_NE(LengthLine(sp3Drift.out), LengthLine(sp3True.out));

    const RunResult plain = run({"-eg" + nav});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(plain.err, "");
    const RunResult r = run({"-eg" + nav, "-ec" + clk});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, WarningFrame("PRECISE MULTI-GNSS SATELLITE CLOCK FILE [" + clk +
                                  "] IS NOT USED WITHOUT A PRECISE EPHEMERIS FILE (-ep)!"));
    EXPECT_FALSE(LengthLine(r.out).empty());
    EXPECT_EQ(LengthLine(r.out), LengthLine(plain.out));
}
