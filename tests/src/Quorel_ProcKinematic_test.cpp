// Kinematic solution on hand-made misclosures: exact coordinates and clocks
// per system, excluded values, epochs without a solution, table and file rows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "src/Quorel_ProcKinematic.h"
#include "tests/src/QuorelTestObject.h"
#include "frames.h"
#include "testutil.h"

namespace {

struct Rec {
    short sat;
    long double b[3];  // coordinate coefficients
    bool c1, l1;       // values used by the static solution
    bool excluded = false;
};

// Misclosures of a rover displaced by dX from the static position with the
// clock differences dtG, dtE: f = b . dX - dt (coefficient -1 of the clock).
const long double kdX[3] = {0.1L, -0.2L, 0.3L};
const long double kdtG = 1.5L, kdtE = -0.7L;

std::unique_ptr<qtest::TestQuorel> Build(const std::vector<std::vector<Rec>>& epochs)
{
    auto qc = std::make_unique<qtest::TestQuorel>();
    qc->isGPS = qc->isGAL = true;
    qc->ifEstKin = true;
    qc->ifC1 = qc->ifL1 = true;
    qc->sdh.iC1 = qc->sdh.iL1 = true;
    qc->p0C = 0.01L;
    qc->p0L1 = 100.0L;
    std::snprintf(qc->sdh.mname[0], 8, "BASE");
    std::snprintf(qc->sdh.mname[1], 8, "ROVER");
    PhsDiffData& d = qc->sdd;
    long n = 0;
    for (const auto& e : epochs) n += static_cast<long>(e.size());
    d.SetNRecords(static_cast<long>(epochs.size()), n);
    d.epoch.Resize(d.neph);
    d.nsat.Resize(d.neph);
    d.sat.Resize(n);
    qc->WGHT.Resize(n, 1, 0.8L);
    qc->mB.Resize(n, 3, 0.0L);
    for (auto* f : {&qc->fc1, &qc->fl1}) f->Resize(n, 1, 0.0L);
    for (auto* b : {&qc->ifOc1, &qc->ifXc1, &qc->ifOl1, &qc->ifXl1}) b->Resize(n, 1, false);
    long k = 0;
    for (std::size_t i = 0; i < epochs.size(); ++i) {
        d.epoch(i) = mjd(60374, 30.0L * i);
        d.nsat(i) = static_cast<short>(epochs[i].size());
        for (const Rec& r : epochs[i]) {
            d.sat(k) = r.sat;
            long double len = 0;
            for (long double v : r.b) len += v * v;
            len = std::sqrt(len);
            long double f = r.sat > 200 ? -kdtE : -kdtG;
            for (int a = 0; a < 3; ++a) {
                qc->mB(k, a) = r.b[a] / len;
                f += qc->mB(k, a) * kdX[a];
            }
            qc->fc1(k) = r.excluded ? 40.0L : f;
            qc->fl1(k) = f;
            qc->ifOc1(k) = r.c1;
            qc->ifOl1(k) = r.l1;
            qc->ifXc1(k) = r.excluded;
            ++k;
        }
    }
    qc->Delta_RecPosEst = xyz(100.0L, 200.0L, 300.0L);
    qc->RecPosFCG_ROVER = flh(0.8L, 0.25L, 300.0L);
    qc->RecPosEstG = qc->RecPosFCG_ROVER;
    return qc;
}

std::vector<std::vector<Rec>> Epochs()
{
    return {
        // Five GPS satellites with C1 and L1 (one C1 excluded), two Galileo with C1.
        {{1, {1, 0, 0.5}, true, true},
         {2, {0, 1, 0.6}, true, true, true},
         {3, {-1, 0, 0.7}, true, true},
         {4, {0, -1, 0.4}, true, true},
         {5, {0.3, 0.2, 1}, true, true},
         {201, {0.5, 0.5, 0.5}, true, false},
         {202, {-0.5, 0.4, 0.6}, true, false}},
        // Two satellites with C1 and L1: 4 values, singular.
        {{1, {1, 0, 0.5}, true, true}, {2, {0, 1, 0.6}, true, true}},
        // Three values.
        {{1, {1, 0, 0.5}, true, true}, {3, {-1, 0, 0.7}, true, false}},
    };
}

TEST(ProcKinematic, EpochSolutionIsExactWithOneClockPerSystem)
{
    auto qc = Build(Epochs());
    KinematicSolver solver(*qc);
    KinematicEpoch r;
    ASSERT_TRUE(solver.Solve(0, 0, r));
    EXPECT_EQ(r.nobs[0], 11);  // 5 L1 + 4 C1 + 2 Galileo C1
    EXPECT_EQ(r.nobs[1], 9);
    EXPECT_EQ(r.nobs[2], 0);
    EXPECT_EQ(r.nobs[3], 2);
    EXPECT_NEAR(static_cast<double>(r.baseline.x), 100.1, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.baseline.y), 199.8, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.baseline.z), 300.3, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.dt[0]), 1.5, 1e-12);
    EXPECT_EQ(r.dt[1], 0.0L);  // GLONASS not processed
    EXPECT_NEAR(static_cast<double>(r.dt[2]), -0.7, 1e-12);
    EXPECT_LT(r.s0, 1e-9L);
    EXPECT_EQ(r.sigClk[1], 0.0L);

    KinematicEpoch r1, r2;
    EXPECT_FALSE(solver.Solve(1, 7, r1));  // singular: two satellites, C1 and L1
    EXPECT_EQ(r1.nobs[0], 4);
    EXPECT_FALSE(solver.Solve(2, 9, r2));  // 3 values
}

TEST(ProcKinematic, TableAndFileRows)
{
    auto qc = Build(Epochs());
    qtest::TempDir dir;
    const std::string file = dir.file("kin.txt");
    qc->isGNUPlotKin = true;
    std::snprintf(qc->gnuplotKin, sizeof qc->gnuplotKin, "%s", file.c_str());
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    ProcKinematic(*qc);
    std::cout.rdbuf(old);
    const std::string s = out.str();

    const std::string head = "     EPOCH[MJD]    NOBS   #GPS   #GLN   #GAL           dX[m]";
    const std::size_t h = s.find(head);
    ASSERT_NE(h, std::string::npos) << s;
    const std::size_t row = s.find('\n', h) + 1;
    const std::size_t end = s.find('\n', row);
    const std::string line = s.substr(row, end - row);
    EXPECT_NE(line.find("     11      9      0      2        100.1000        199.8000        300.3000"),
              std::string::npos)
        << line;
    // 1.5 m and -0.7 m in microseconds: 1.5 / 299792458 s, -0.7 / 299792458 s.
    EXPECT_NE(line.find("       0.005003       0.000000      -0.002335"), std::string::npos) << line;
    // Two epochs without a solution: two empty lines, and nothing after them.
    EXPECT_EQ(s.substr(end), "\n\n\n");

    const std::string f = qtest::ReadAll(file);
    std::istringstream fs(f);
    std::string l1, l2, l3;
    std::getline(fs, l1);
    std::getline(fs, l2);
    EXPECT_EQ(l1.substr(0, 20), "#   EPOCH[MJD]   NOB");
    EXPECT_NE(l2.find("        100.1000        199.8000        300.3000"), std::string::npos) << l2;
    EXPECT_EQ(l2.substr(l2.size() - 15), "   BASE   ROVER");
    EXPECT_FALSE(std::getline(fs, l3));  // one row only
}

// Four GPS satellites at one elevation are enough for the 4 unknowns, but
// their directions and the clock column are dependent; two GPS and two
// Galileo satellites are too few for 5. The frame names the singular matrix
// and the busiest epoch with the fewer systems.
TEST(ProcKinematic, NoSolvedEpochNamesTheSingularMatrix)
{
    auto qc = Build({
        {{1, {1, 0, 0.5}, true, true},
         {2, {0, 1, 0.5}, true, true},
         {3, {-1, 0, 0.5}, true, true},
         {4, {0, -1, 0.5}, true, true}},
        {{1, {1, 0, 0.5}, true, false},
         {2, {0, 1, 0.6}, true, false},
         {201, {0.5, 0.5, 0.5}, true, false},
         {202, {-0.5, 0.4, 0.6}, true, false}},
    });
    const auto r = qtest::RunChild([&] { ProcKinematic(*qc); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, qtest::ErrorFrame("KINEMATIC SOLUTION SOLVES NONE OF THE 2 EPOCHS: MOST SATELLITES IN ONE "
                                       "EPOCH: 4 OF 1 SYSTEM; 1 EPOCH HAD ONE SATELLITE PER UNKNOWN (3 "
                                       "COORDINATES AND ONE CLOCK PER SYSTEM) BUT A SINGULAR NORMAL MATRIX!"));
}

TEST(ProcKinematic, NothingWithoutKinematicEstimation)
{
    auto qc = Build(Epochs());
    qc->ifEstKin = false;
    const auto r = qtest::RunChild([&] { ProcKinematic(*qc); });
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST(ProcKinematic, UnwritableFileEndsWithErrorFrame)
{
    auto qc = Build(Epochs());
    qc->isGNUPlotKin = true;
    std::snprintf(qc->gnuplotKin, sizeof qc->gnuplotKin, "%s", "/nonexistent-dir/kin.txt");
    const auto r = qtest::RunChild([&] { ProcKinematic(*qc); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("CANNOT OPEN GNUPLOT KINEMATIC FILE: /nonexistent-dir/kin.txt"), std::string::npos);
}

TEST(ProcKinematic, FullDeviceEndsWithErrorFrame)
{
    auto qc = Build(Epochs());
    qc->isGNUPlotKin = true;
    std::snprintf(qc->gnuplotKin, sizeof qc->gnuplotKin, "%s", "/dev/full");
    const auto r = qtest::RunChild([&] { ProcKinematic(*qc); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(qtest::EndsWith(r.err, qtest::ErrorFrame("CANNOT WRITE GNUPLOT KINEMATIC FILE: /dev/full"))) << r.err;
}

}  // namespace
