// End-to-end runs with products that don't suit the observations: a precise
// orbit file of another day, navigation files of another kind (a GLONASS
// file for the GPS or Galileo orbits, a GPS file for the GLONASS orbits, an
// observation file for either, a GLONASS file for the Klobuchar
// coefficients) and IONEX maps of another day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frames.h"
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
