// End-to-end run with precise orbits and a precise clock file whose epochs
// end 15 minutes before the single differences begin: the static solution
// sets the clock index at every epoch of every iteration and asks for the
// clock of every satellite at both receivers, and the clock file says its
// interval warning once per satellite, naming it and the first epoch.
#include <gtest/gtest.h>

#include <string>

#include "frames.h"
#include "testutil.h"

namespace {

using qtest::CountOf;
using qtest::WarningFrame;

// The synthetic clock file moved 30 minutes earlier: 10:15 .. 10:45 for
// data from 11:00:30 to 11:02:00.
std::string EarlyClocks()
{
    std::string t = qtest::ReadAll(qtest::DataPath("robust/synth.clk"));
    const char* from[] = {"10 45", "10 50", "10 55", "11 00", "11 05", "11 10", "11 15"};
    const char* to[] = {"10 15", "10 20", "10 25", "10 30", "10 35", "10 40", "10 45"};
    for (int k = 0; k < 7; ++k) {
        const std::string a = std::string("2024 03 05 ") + from[k], b = std::string("2024 03 05 ") + to[k];
        for (std::size_t p = t.find(a); p != std::string::npos; p = t.find(a, p + b.size())) t.replace(p, a.size(), b);
    }
    return t;
}

}  // namespace

TEST(ClockFile, EpochsAfterTheFileWarnOncePerSatellite)
{
    qtest::TempDir dir;
    const std::string sd = dir.write("synth.sdf", qtest::ReadAll(qtest::DataPath("robust/synth.sdf")));
    const std::string sp3 = dir.write("synth.sp3", qtest::ReadAll(qtest::DataPath("robust/synth.sp3")));
    const std::string clk = dir.write("early.clk", EarlyClocks());
    const qtest::RunResult r =
        qtest::RunQuorel({"-r" + sd, "-ep" + sp3, "-ec" + clk, "-csG", "-lC1", "-xSTA"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(qtest::Contains(r.out, "STATIC SOLUTION:"));
    std::string expected;
    for (const char* sat : {"G02", "G13", "G14", "G17", "G20", "G24"})
        expected += WarningFrame(std::string("RINEX CLOCK - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (>300s) [") +
                                 sat + " 2024-03-05 11:00:30.0]");
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(CountOf(r.out, "Warning"), 0u);
}
