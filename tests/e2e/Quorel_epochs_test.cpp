// Single-differences files whose epochs do not keep their spacing, made from
// the bundled example (120 epochs, 30 s apart): an epoch written twice is
// refused; one stray epoch 1 s after another keeps the 30 s arc rules and so
// the phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frames.h"
#include "example.h"
#include "testutil.h"

namespace {

using qtest::ErrorFrame;
using qtest::RunQuorel;
using qtest::RunResult;

using qtest::ExamplePath;
using qtest::NumberAfter;

// The example with epoch k (from 0) written a second time right after
// itself, its seconds of day moved by shift; line receives the file line
// (from 1) of the copy's epoch line.
std::string WithCopiedEpoch(long k, double shift, long& line)
{
    const std::string text = qtest::ReadAll(ExamplePath("0759-3040.sdf"));
    std::size_t at = text.find("END OF HEADER");
    at = text.find('\n', at) + 1;
    for (long e = 0; e < k; ++e) {
        const int n = std::atoi(text.c_str() + at);
        for (int i = 0; i <= n; ++i) at = text.find('\n', at) + 1;
    }
    std::size_t end = at;
    const int n = std::atoi(text.c_str() + at);
    for (int i = 0; i <= n; ++i) end = text.find('\n', end) + 1;
    std::string epoch = text.substr(at, end - at);

    // Epoch line: count, day, seconds, three clock terms.
    int count = 0;
    long day = 0;
    double sec = 0, dt = 0, cb = 0, cr = 0;
    EXPECT_EQ(std::sscanf(epoch.c_str(), "%d %ld %lf %lf %lf %lf", &count, &day, &sec, &dt, &cb, &cr), 6);
    char head[128];
    std::snprintf(head, sizeof head, "%3d %6ld %13.7f %12.6f %12.6f %12.6f\n", count, day, sec + shift, dt, cb, cr);
    epoch = head + epoch.substr(epoch.find('\n') + 1);

    line = 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(end), '\n'));
    return text.substr(0, end) + epoch + text.substr(end);
}

RunResult RunExampleOn(const qtest::TempDir& dir, const std::string& sdf)
{
    return RunQuorel({"-r" + sdf, "-eg" + ExamplePath("30400920.05n"), "-csG", "-xSTA", "-lC1,L1,L2"}, dir.path(), 120);
}

}  // namespace

TEST(Epochs, EpochWrittenTwiceIsRefusedNamingItsLine)
{
    qtest::TempDir dir;
    long line = 0;
    const std::string sdf = dir.write("twice.sdf", WithCopiedEpoch(10, 0.0, line));
    const RunResult r = RunExampleOn(dir, sdf);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("SINGLE DIFFERENCES FILE " + sdf + ", LINE " + std::to_string(line) +
                                ": PROBLEMS WITH CONSECUTIVE EPOCHS IN SINGLE DIFFERENCES FILE (eph(i) = eph(i-1))"));
}

// One extra epoch 1 s after the 11th: the arcs still need 15 epochs and may
// skip 60.5 s, the seven phase arcs stay, and the baseline is the phase
// solution's (3335.39 m), not the code solution's (3335.56 m).
TEST(Epochs, StrayEpochKeepsTheArcRulesAndThePhases)
{
    qtest::TempDir dir;
    long line = 0;
    const std::string sdf = dir.write("stray.sdf", WithCopiedEpoch(10, 1.0, line));
    const RunResult r = RunExampleOn(dir, sdf);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("  # of EPOCHS     :        121\n"), std::string::npos);
    EXPECT_NE(r.out.find("   Minimum number of observations/arc :   15\n"), std::string::npos);
    EXPECT_NE(r.out.find("   Maximum time gap                   :   60.5 s\n"), std::string::npos);
    EXPECT_GE(NumberAfter(r.out, "  # of L1 AMBIG.  :"), 7.0);
    EXPECT_NEAR(NumberAfter(r.out, "    Estimated baseline length:"), 3335.39, 0.03);
}
