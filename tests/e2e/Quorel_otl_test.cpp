// End-to-end runs with a BLQ file that holds both stations of the baseline:
// each station gets its own ocean loading, and the static rover solution
// moves by the base's minus the rover's displacement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "frames.h"
#include "testutil.h"

namespace {

using qtest::Contains;

// The estimated correction [mm] of the rover on the report line that holds
// label ("DN:", "DE:" or "DU:"): the first number after the bracketed value.
double Correction(const std::string& report, const std::string& label) {
    const std::size_t at = report.find(label + " [");
    if (at == std::string::npos) return 1e9;
    const std::size_t close = report.find(']', at);
    if (close == std::string::npos) return 1e9;
    return std::strtod(report.c_str() + close + 1, nullptr);
}

struct Baseline {
    qtest::TempDir dir;
    std::string sd = dir.write("base_rover.sdf", qtest::ReadAll(qtest::DataPath("inputs_equator.sdf")));
    std::string nav = dir.write("brdc0650.24n", qtest::ReadAll(qtest::DataPath("inputs_equator.24n")));
    // EQU0 (base) with the coefficients of Onsala, EQU1 (rover) with those
    // of Reykjavik (IERS HARDISP test case).
    std::string blq = dir.write("ocean.blq", qtest::ReadAll(qtest::DataPath("robust/blq.blq")));
    std::string swapped = [this] {
        std::string b = qtest::ReadAll(qtest::DataPath("robust/blq.blq"));
        b.replace(b.find("  EQU0\n"), 7, "  EQUX\n");
        b.replace(b.find("  EQU1\n"), 7, "  EQU0\n");
        b.replace(b.find("  EQUX\n"), 7, "  EQU1\n");
        return dir.write("swapped.blq", b);
    }();

    qtest::RunResult Run(const std::string& blqFile) const {
        std::vector<std::string> args = {"-v", "-r" + sd, "-eg" + nav, "-csG", "-lC1", "-xSTA"};
        if (!blqFile.empty()) args.push_back("-bq" + blqFile);
        return qtest::RunQuorel(args, dir.path());
    }
};

// Both stations in the BLQ file: no station warning, two stations read, and
// the rover's north, east and up corrections change by the base's minus the
// rover's loading displacement (in the rover's local frame, 0.1 degree of
// longitude east of the base). The expected change is an independent
// evaluation of the HARDISP method for the two coefficient sets at the
// file's epochs (MJD 60374, 12:00:00 to 12:01:00), averaged: Onsala's set
// gives north -0.246, east -0.048, up -1.085 mm, Reykjavik's -1.838, 0.514,
// 8.859 mm, so rover minus base moves by 1.592, -0.560, -9.944 mm; with the
// sets swapped between the stations by -1.592, 0.546, 9.944 mm (the east
// parts differ by the up displacements turned through the 0.1 degree).
TEST(OceanLoadingRun, EachStationGetsItsOwnLoading) {
    Baseline b;
    const qtest::RunResult none = b.Run("");
    const qtest::RunResult both = b.Run(b.blq);
    const qtest::RunResult swapped = b.Run(b.swapped);
    ASSERT_EQ(none.exitCode, 0) << none.err;
    ASSERT_EQ(both.exitCode, 0) << both.err;
    ASSERT_EQ(swapped.exitCode, 0) << swapped.err;
    for (const qtest::RunResult* r : {&both, &swapped}) {
        EXPECT_TRUE(Contains(r->err, "Quorel::ReadFiles():        reading OCEAN LOADING TIDE file - 2 stations \n"))
            << r->err;
        EXPECT_FALSE(Contains(r->err, "NOT LISTED IN BLQ FILE")) << r->err;
        EXPECT_TRUE(Contains(r->out, "  Ocean tide loading\n"));
    }
    const char* labels[3] = {"DN:", "DE:", "DU:"};
    const double expected[3] = {1.592, -0.560, -9.944};
    const double expectedSwapped[3] = {-1.592, 0.546, 9.944};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(labels[i]);
        const double base = Correction(none.out, labels[i]);
        ASSERT_LT(std::abs(base), 1e3) << none.out;
        EXPECT_NEAR(Correction(both.out, labels[i]) - base, expected[i], 0.015);
        EXPECT_NEAR(Correction(swapped.out, labels[i]) - base, expectedSwapped[i], 0.015);
    }
}

// A BLQ file with a bad amplitude ends the run before any processing, with
// the frame naming the file, line and field.
TEST(OceanLoadingRun, BadAmplitudeEndsTheRun) {
    Baseline b;
    std::string text = qtest::ReadAll(b.blq);
    text.replace(text.find(" .02359"), 7, " 2.3590");
    const std::string bad = b.dir.write("bad.blq", text);
    const qtest::RunResult r = b.Run(bad);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, qtest::ErrorFrame("BLQ FILE " + bad + ", LINE 23, UP AMPLITUDE M2: OUT OF RANGE [2.3590]!")))
        << r.err;
    EXPECT_FALSE(Contains(r.out, "PREPROCESSING OF PHASE/CODE GNSS DATA:"));
}

}  // namespace
