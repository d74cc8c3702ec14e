// Residual test: threshold by type variance and mean elevation, used values
// only, types without a positive variance, Galileo C7 under the P2 flag.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "src/Quorel_ResCheck.h"
#include "tests/src/QuorelTestObject.h"
#include "testutil.h"

namespace {

const long double kPi = 3.141592653589793;

struct Rec {
    short sat;
    long double elv;  // at both receivers [rad]
    long double f;    // misclosure of C1 and of P2 [m]
    bool used = true;
};

// One epoch with the records; C1 and P2 enabled, both variances 0.25 m^2
// (standard deviation 0.5 m), threshold factor 4.
std::unique_ptr<qtest::TestQuorel> Build(const std::vector<Rec>& recs)
{
    auto qc = std::make_unique<qtest::TestQuorel>();
    qc->isThresBlunder = true;
    qc->ThresBlunder = 4.0L;
    qc->ifC1 = qc->ifP2 = true;
    qc->sdh.iC1 = qc->sdh.iP2 = true;
    PhsDiffData& d = qc->sdd;
    const long n = static_cast<long>(recs.size());
    d.SetNRecords(1, n);
    d.epoch.Resize(1);
    d.epoch(0) = mjd(60374, 0.0L);
    d.nsat.Resize(1);
    d.nsat(0) = static_cast<short>(n);
    d.sat.Resize(n);
    qc->ELV.Resize(n, 2, 0.0L);
    for (auto* f : {&qc->fc1, &qc->fp2}) f->Resize(n, 1, 0.0L);
    for (auto* b : {&qc->ifOc1, &qc->ifXc1, &qc->ifOp2, &qc->ifXp2}) b->Resize(n, 1, false);
    for (long k = 0; k < n; ++k) {
        d.sat(k) = recs[k].sat;
        qc->ELV(k, 0) = qc->ELV(k, 1) = recs[k].elv;
        qc->fc1(k) = qc->fp2(k) = recs[k].f;
        qc->ifOc1(k) = qc->ifOp2(k) = recs[k].used;
    }
    qc->s0apost_C1 = qc->s0apost_P2 = 0.25L;
    qc->NObs = 2 * n;
    return qc;
}

std::string RunResCheck(QuorelC& qc)
{
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    // The run's report is in fixed notation from the title block on.
    const std::ios::fmtflags flags = std::cout.flags();
    const std::streamsize prec = std::cout.precision();
    std::cout << std::fixed;
    ResCheck(qc);
    std::cout.flags(flags);
    std::cout.precision(prec);
    std::cout.rdbuf(old);
    return out.str();
}

TEST(ResCheck, ThresholdGrowsWithOneOverSineOfTheMeanElevation)
{
    // At 90 degrees the threshold is 4 * 0.5 = 2 m, at 30 degrees 4 m.
    auto qc = Build({{1, kPi / 2, 2.0L},
                     {2, kPi / 2, -2.001L},
                     {3, kPi / 6, 3.9L},
                     {4, kPi / 6, 4.1L},
                     {5, kPi / 2, 50.0L, false}});  // never used: never tested
    const std::string out = RunResCheck(*qc);
    const bool expect[5] = {false, true, false, true, false};
    for (long k = 0; k < 5; ++k) {
        EXPECT_EQ(qc->ifXc1(k), expect[k]) << k;
        EXPECT_EQ(qc->ifXp2(k), expect[k]) << k;
    }
    EXPECT_EQ(qc->NObsOutlGCd, 4);
    EXPECT_EQ(qc->NObsOutlCd, 4);
    EXPECT_EQ(qc->NObsOutlPh, 0);
    EXPECT_EQ(qc->NObsOutl, 4);
    EXPECT_TRUE(qc->GetNOutl());
    EXPECT_NE(out.find("   # of Code residual outliers        :          4     G:      4     R:      0     E:      0\n"),
              std::string::npos)
        << out;
    // 4 of 10 observations.
    EXPECT_NE(out.find("  Percentage of detected outliers     :      40.00 %\n"), std::string::npos) << out;
    EXPECT_NE(out.find("   Phase/code residual threshold      :  4.000 * STD_V\n"), std::string::npos) << out;
}

TEST(ResCheck, TypeWithoutPositiveVarianceIsNotTested)
{
    auto qc = Build({{1, kPi / 2, 30.0L}});
    qc->s0apost_C1 = 0.0L;     // no redundancy
    qc->s0apost_P2 = -1e-9L;   // noise-free data
    RunResCheck(*qc);
    EXPECT_FALSE(qc->ifXc1(0));
    EXPECT_FALSE(qc->ifXp2(0));
    EXPECT_EQ(qc->NObsOutl, 0);
    EXPECT_FALSE(qc->GetNOutl());
}

TEST(ResCheck, GalileoC7IsTestedUnderTheP2Flag)
{
    auto qc = Build({{201, kPi / 2, 30.0L}});
    qc->sdh.iC7 = true;
    qc->sdh.iP2 = false;  // a Galileo-only file: C7, no P2
    RunResCheck(*qc);
    EXPECT_TRUE(qc->ifXc1(0));
    EXPECT_FALSE(qc->ifXp2(0));
    EXPECT_EQ(qc->NObsOutlECd, 1);

    auto qc2 = Build({{201, kPi / 2, 30.0L}});
    qc2->sdh.iC7 = true;
    RunResCheck(*qc2);
    EXPECT_TRUE(qc2->ifXp2(0));
    EXPECT_EQ(qc2->NObsOutlECd, 2);
    EXPECT_EQ(qc2->NObsOutlE, 2);
}

TEST(ResCheck, OffWithoutTheOptionAndZeroPercentWithoutObservations)
{
    auto qc = Build({{1, kPi / 2, 30.0L}});
    qc->isThresBlunder = false;
    EXPECT_EQ(RunResCheck(*qc), "");
    EXPECT_FALSE(qc->ifXc1(0));

    auto qc2 = Build({{1, kPi / 2, 0.1L}});
    qc2->NObs = 0;
    const std::string out = RunResCheck(*qc2);
    EXPECT_NE(out.find("  Percentage of detected outliers     :       0.00 %\n"), std::string::npos) << out;
}

}  // namespace
