// End-to-end runs with precise orbits and a precise clock file whose epochs
// end before the single differences (11:00:30 to 11:02:00) do. A file that
// serves some epochs (up to 300 s after its last one): the static solution
// sets the clock index at every epoch of every iteration and asks for the
// clock of every satellite at both receivers, the clock file says its
// interval warning once per satellite, naming it and the first epoch it
// can't serve, and those epochs take the orbit file's clocks. A file that
// serves none ends the run.
#include <gtest/gtest.h>

#include <string>

#include "frames.h"
#include "testutil.h"

namespace {

using qtest::CountOf;
using qtest::ErrorFrame;
using qtest::WarningFrame;

// The synthetic clock file (10:45 .. 11:15, 5 min) with its seven epochs
// written as the minutes of to, all of 2024-03-05.
std::string ShiftedClocks(const char* const to[7])
{
    std::string t = qtest::ReadAll(qtest::DataPath("robust/synth.clk"));
    const char* from[] = {"10 45", "10 50", "10 55", "11 00", "11 05", "11 10", "11 15"};
    for (int k = 0; k < 7; ++k) {
        const std::string a = std::string("2024 03 05 ") + from[k], b = std::string("2024 03 05 ") + to[k];
        for (std::size_t p = t.find(a); p != std::string::npos; p = t.find(a, p + b.size())) t.replace(p, a.size(), b);
    }
    return t;
}

qtest::RunResult RunWithClocks(const qtest::TempDir& dir, const std::string& clk)
{
    const std::string sd = dir.write("synth.sdf", qtest::ReadAll(qtest::DataPath("robust/synth.sdf")));
    const std::string sp3 = dir.write("synth.sp3", qtest::ReadAll(qtest::DataPath("robust/synth.sp3")));
    return qtest::RunQuorel({"-r" + sd, "-ep" + sp3, "-ec" + clk, "-csG", "-lC1", "-xSTA"}, dir.path());
}

}  // namespace

TEST(ClockFile, EpochsAfterTheFileWarnOncePerSatellite)
{
    // 10:26 .. 10:56: 11:00:30 and 11:01:00 lie within 300 s of the end,
    // 11:01:30 and 11:02:00 beyond.
    qtest::TempDir dir;
    const char* const to[] = {"10 26", "10 31", "10 36", "10 41", "10 46", "10 51", "10 56"};
    const qtest::RunResult r = RunWithClocks(dir, dir.write("late.clk", ShiftedClocks(to)));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(qtest::Contains(r.out, "STATIC SOLUTION:"));
    std::string expected;
    for (const char* sat : {"G02", "G13", "G14", "G17", "G20", "G24"})
        expected += WarningFrame(std::string("RINEX CLOCK - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (>300s) [") +
                                 sat + " 2024-03-05 11:01:30.0]");
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(CountOf(r.out, "Warning"), 0u);
}

TEST(ClockFile, FileThatServesNoEpochEndsTheRun)
{
    // 10:15 .. 10:45: every epoch lies more than 300 s after the file.
    qtest::TempDir dir;
    const char* const to[] = {"10 15", "10 20", "10 25", "10 30", "10 35", "10 40", "10 45"};
    const std::string clk = dir.write("early.clk", ShiftedClocks(to));
    const qtest::RunResult r = RunWithClocks(dir, clk);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("PRECISE CLOCK FILE " + clk +
                                " DOES NOT COVER THE OBSERVATIONS [FILE 2024-03-05 10:15:00.0 TO 2024-03-05 10:45:00.0, "
                                "OBSERVATIONS 2024-03-05 11:00:30.0 TO 2024-03-05 11:02:00.0]!"));
    EXPECT_FALSE(qtest::Contains(r.out, "PREPROCESSING OF PHASE/CODE GNSS DATA:"));
}
