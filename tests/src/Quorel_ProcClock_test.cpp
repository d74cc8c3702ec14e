// A-priori receiver clock differences: a synthetic clock recovered exactly,
// the elevation mask, outlier counts and the robust mean.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GNSS/TimeConverse.h"
#include "src/Quorel_ProcClock.h"
#include "tests/src/QuorelTestObject.h"
#include "testutil.h"

namespace {

const long double kC = 299792458.0L;
const long double kPi = 3.141592653589793L;

struct Rec {
    int sat;
    long double elvB, elvR;  // [rad]
    long double clock;       // clock difference the codes carry [m]
    bool ok = true;          // satellite position available
};

// Object with the records of each epoch: codes C1, P1, P2, C7 built so that
// code - (rhoR - rhoB) + c (dtR - dtB) - c (clkErR - clkErB) = clock.
std::unique_ptr<qtest::TestQuorel> Build(const std::vector<std::vector<Rec>>& epochs)
{
    auto qc = std::make_unique<qtest::TestQuorel>();
    qc->isGPS = qc->isGAL = true;
    PhsDiffHeader& h = qc->sdh;
    h.iC1 = h.iP1 = h.iP2 = h.iC7 = true;
    PhsDiffData& d = qc->sdd;
    long n = 0;
    for (const auto& e : epochs) n += static_cast<long>(e.size());
    d.SetNRecords(static_cast<long>(epochs.size()), n);
    d.epoch.Resize(d.neph);
    d.nsat.Resize(d.neph);
    d.dtR_B.Resize(d.neph, 1, 0.0L);
    d.clkErB.Resize(d.neph, 1, 0.0L);
    d.clkErR.Resize(d.neph, 1, 0.0L);
    d.sat.Resize(n);
    for (matrix<gnssobs>* col : {&d.C1, &d.P1, &d.P2, &d.C7}) col->Resize(n, 1, gnssobs());
    qc->SAT_POS.Resize(n, 2, xyzt());
    qc->OKSAT.Resize(n, 1, false);
    qc->ELV.Resize(n, 2, 0.0L);
    qc->RecPosFC_BASE = xyz(4194423.4391L, 1162702.4957L, 4647245.2291L);
    qc->RecPosFC_ROVER = xyz(4194420.1L, 1162710.2L, 4647250.3L);
    long k = 0;
    for (std::size_t i = 0; i < epochs.size(); ++i) {
        d.epoch(i) = mjd(60374, 30.0L * i);
        d.nsat(i) = static_cast<short>(epochs[i].size());
        d.clkErB(i) = 1.5e-6L * (i + 1);
        d.clkErR(i) = -2.5e-6L;
        for (const Rec& r : epochs[i]) {
            d.sat(k) = static_cast<short>(r.sat);
            qc->OKSAT(k) = r.ok;
            qc->ELV(k, 0) = r.elvB;
            qc->ELV(k, 1) = r.elvR;
            // Satellites about 20000 km away in different directions, with
            // clocks of some hundred microseconds.
            const long double a = 0.3L * k;
            qc->SAT_POS(k, 0) = xyzt(15e6L * std::cos(a), 15e6L * std::sin(a), 21e6L, 1.0e-4L * (k + 1));
            qc->SAT_POS(k, 1) = xyzt(15e6L * std::cos(a) + 3.0L, 15e6L * std::sin(a) - 2.0L, 21e6L, 1.0e-4L * (k + 1) + 2e-9L);
            const long double rhoB = (qc->SAT_POS(k, 0) - qc->RecPosFC_BASE).GetLength();
            const long double rhoR = (qc->SAT_POS(k, 1) - qc->RecPosFC_ROVER).GetLength();
            const long double code = r.clock + (rhoR - rhoB) - kC * (qc->SAT_POS(k, 1).dt - qc->SAT_POS(k, 0).dt) +
                                     kC * (d.clkErR(i) - d.clkErB(i));
            for (matrix<gnssobs>* col : {&d.C1, &d.P1, &d.P2, &d.C7}) (*col)(k) = code;
            ++k;
        }
    }
    return qc;
}

std::string Report(qtest::TestQuorel& qc)
{
    testing::internal::CaptureStdout();
    ProcClock(qc);
    return testing::internal::GetCapturedStdout();
}

std::string Date(const mjd& t)
{
    std::ostringstream s;
    s << mjd2ymdhms(t);
    return s.str();
}

const long double kHigh = 45 * kPi / 180;

TEST(ProcClock, SyntheticClockIsRecoveredFromEveryCode)
{
    // 30 satellites with four codes each: 120 values in one epoch, all
    // carrying the same clock difference. Epoch 2 has one record exactly at
    // the 10 degree mask at the rover and one without a satellite position.
    std::vector<Rec> many;
    for (int s = 1; s <= 30; ++s) many.push_back({s <= 20 ? s : 200 + s, kHigh, kHigh, 12.345L});
    const long double mask = 10.0L * kPi / 180.0L;
    auto qc = Build({many, {{7, kHigh, mask, 3.0L}, {208, kHigh, kHigh, 3.0L, false}}});
    qc->ifC1 = true;  // the estimation types play no part
    const std::string out = Report(*qc);
    ASSERT_EQ(qc->dtAll.NRow(), 2);
    EXPECT_NEAR(static_cast<double>(qc->dtAll(0)), 12.345, 1e-7);
    EXPECT_EQ(qc->dtAll(1), 0.0L);
    const std::string t = Date(qc->sdd.epoch(1));
    EXPECT_EQ(out, "DETERMINATION OF A-PRIORI CLOCK ERORRS:\n=======================================\n\n"
                   "Epoch-by-epoch screening:\n-------------------------\n\n"
                   "    EPOCH:       2 [" + t + "]     NO GPS OBSERVATIONS!\n"
                   "    EPOCH:       2 [" + t + "]     NO GALILEO OBSERVATIONS!\n\n\n"
                   "  # of ALL EPOCHS IN RINEX FILE:                  2\n"
                   "    # of GPS EPOCHS            :                  1\n"
                   "    # of GALILEO EPOCHS        :                  1\n"
                   "    # of ALL GNSS OK EPOCHS    :                  1\n"
                   "  # of EXCEEDED F VALUES :          0\n"
                   "  # of ESTIMATED OUTLIERS:          0\n\n");
}

TEST(ProcClock, ProcessedSystemsAndOutlierCounts)
{
    // GPS values only in a GPS+Galileo run: the epoch is OK but has no
    // Galileo. One code 700 m off is flagged (threshold 10 x 50 m).
    auto qc = Build({{{3, kHigh, kHigh, 10.0L}, {4, kHigh, kHigh, 10.0L}, {105, kHigh, kHigh, 99.0L}}});
    qc->sdd.C7(1) = qc->sdd.C7(1).obs + 700.0L;
    const std::string out = Report(*qc);
    // GLONASS is not processed: its record takes no part.
    EXPECT_NEAR(static_cast<double>(qc->dtAll(0)), 10.0, 0.01);
    const std::string t = Date(qc->sdd.epoch(0));
    EXPECT_NE(out.find("    EPOCH:       1 [" + t + "]     NO GALILEO OBSERVATIONS!\n\n\n"), std::string::npos) << out;
    EXPECT_NE(out.find("    # of GPS EPOCHS            :                  1\n"
                       "    # of GALILEO EPOCHS        :                  0\n"
                       "    # of ALL GNSS OK EPOCHS    :                  1\n"
                       "  # of EXCEEDED F VALUES :          1\n"
                       "  # of ESTIMATED OUTLIERS:          1\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("GLONASS"), std::string::npos);
}

TEST(FindOutliers, RobustMean)
{
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    struct Case {
        const char* name;
        std::vector<long double> f;
        long double mean;
        std::vector<bool> flags;
    };
    const std::vector<Case> cases = {
        {"one value", {7.25L}, 7.25L, {false}},
        {"equal values", {-3.5L, -3.5L, -3.5L}, -3.5L, {false, false, false}},
        // Symmetric pair: the first pass keeps the plain mean.
        {"symmetric", {0.0L, 2.0L}, 1.0L, {false, false}},
        // Values that are not numbers take no part.
        {"not finite", {1.0L, nan, 3.0L, inf}, 2.0L, {false, false, false, false}},
        {"nothing usable", {nan}, 0.0L, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<long double> f = c.f;
        std::unique_ptr<bool[]> fo(new bool[f.size()]);
        long n = static_cast<long>(f.size());
        EXPECT_EQ(FindOutliers(f.data(), fo.get(), n, 500.0L), c.mean);
        for (std::size_t i = 0; i < f.size(); ++i) EXPECT_EQ(fo[i], c.flags[i]) << i;
    }
}

TEST(FindOutliers, ReturnsAFixedPointOfTheReweighting)
{
    // 0, 0, 3: plain mean 1, then 0.5 (weights 1/2, 1/2, 1/5), ... The
    // result must reproduce itself within the 0.0001 m step.
    std::vector<long double> f = {0.0L, 0.0L, 3.0L, 1000.0L};
    bool fo[4];
    long n = 4;
    const long double m = FindOutliers(f.data(), fo, n, 2.0L);
    long double sw = 0, swf = 0;
    for (long double v : f) {
        const long double w = 1.0L / ((v - m) * (v - m) + 1.0L);
        sw += w;
        swf += w * v;
    }
    EXPECT_LT(static_cast<double>(std::fabs(swf / sw - m)), 2e-4);
    EXPECT_LT(static_cast<double>(m), 0.5);
    // Flags: beyond 2 m from the mean, strictly.
    EXPECT_FALSE(fo[0]);
    EXPECT_FALSE(fo[1]);
    EXPECT_TRUE(fo[2]);
    EXPECT_TRUE(fo[3]);
}

}  // namespace
