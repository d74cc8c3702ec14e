// Static and kinematic baseline estimation on synthetic noise-free data: the
// known baseline is recovered with code, ionosphere-free and L1 phase
// solutions, epoch by epoch for a static and a moving rover; outliers of the
// misclosure limit and of the residual test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "src/Quorel_PrintStatic.h"
#include "tests/src/InProcessRun.h"
#include "tests/src/QuorelTestObject.h"
#include "tests/src/SynthBaseline.h"
#include "frames.h"
#include "testutil.h"

namespace {

struct SynthRun {
    std::unique_ptr<qtest::TestQuorel> qc;
    synth::Truth truth;
    std::string out;        // standard output of the run
    std::string err;        // standard error of the run
    int staticRuns = 0;
    std::unique_ptr<qtest::TempDir> dir;
};

// The a-priori rover of the synthetic files: the true rover off by
// (0.8, -0.5, 1.1) m.
xyz AprioriRover()
{
    return xyz(4194423.4391L - 1500.1234L + 0.8L, 1162702.4957L + 2500.5678L - 0.5L, 4647245.2291L + 1200.9876L + 1.1L);
}

// Writes the synthetic navigation and single-differences files into dir with
// the rover's a-priori position apriori; returns the truth and the options
// that name the files (-r, and -eg, -er, -ee for the systems of o).
synth::Truth SynthFiles(const qtest::TempDir& dir, const synth::Options& o, const xyz& apriori,
                        std::vector<std::string>& files)
{
    synth::NavSet nav;
    nav.Write(dir.path(), o);
    const std::string sdf = dir.file("synth.sdf");
    files = {"-r" + sdf};
    for (const std::string& a : nav.Args()) files.push_back(a);
    return synth::SdFile(sdf, nav.orbits(), o, apriori);
}

// Writes the synthetic files into a fresh directory and runs the processing
// steps in the program's order with the given options (the files are added).
SynthRun Process(const synth::Options& o, std::vector<std::string> opts,
                 const std::function<void(QuorelC&)>& afterGeometry = nullptr)
{
    SynthRun r;
    r.dir = std::make_unique<qtest::TempDir>();
    std::vector<std::string> files;
    r.truth = SynthFiles(*r.dir, o, AprioriRover(), files);

    std::vector<std::string> args = files;
    args.insert(args.end(), opts.begin(), opts.end());
    qtest::InProcessRun run = qtest::RunInProcess(r.dir->path(), args, true, afterGeometry);
    r.qc = std::move(run.qc);
    r.staticRuns = run.staticRuns;
    if (!run.ran) return r;
    r.out = run.out;
    r.err = run.err;
    return r;
}

long double Dist(const xyz& a, const xyz& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

xyz TrueBaseline(const synth::Truth& t, const xyz& rover)
{
    return xyz(rover.x - t.base.x, rover.y - t.base.y, rover.z - t.base.z);
}

// Every epoch's kinematic baseline against the true one; returns the epochs solved.
long CheckKinematic(SynthRun& r, long double tol)
{
    QuorelC& qc = *r.qc;
    KinematicSolver solver(qc);
    long k = 0, solved = 0;
    for (long i = 0; i < qc.sdd.GetNEpoch(); ++i) {
        KinematicEpoch e;
        const bool ok = solver.Solve(i, k, e);
        k += qc.sdd.nsat(i);
        if (!ok) continue;
        ++solved;
        EXPECT_LT(Dist(e.baseline, TrueBaseline(r.truth, r.truth.roverAt[i])), tol) << "epoch " << i;
    }
    return solved;
}

TEST(EstimationSynthetic, StaticAndKinematicCodeSolutionRecoverTheBaseline)
{
    synth::Options o;
    SynthRun r = Process(o, {"-lC1", "-xSTA,KIN"});
    ASSERT_TRUE(r.qc);
    QuorelC& qc = *r.qc;
    ASSERT_EQ(qc.sdd.GetNEpoch(), 240);
    EXPECT_LT(Dist(qc.Delta_RecPosEst, TrueBaseline(r.truth, r.truth.rover)), 1e-6L);
    EXPECT_LT(Dist(qc.RecPosEst, r.truth.rover), 1e-6L);
    EXPECT_EQ(qc.NClk, 240);
    EXPECT_EQ(qc.NUnkUndef, 0);
    // The a-priori rover was off by (0.8, -0.5, 1.1) m.
    EXPECT_NEAR(static_cast<double>(qc.RecPosCorr.x), -0.8, 1e-6);
    EXPECT_NEAR(static_cast<double>(qc.RecPosCorr.z), -1.1, 1e-6);
    EXPECT_GE(qc.IterDone, 2);
    // Noise-free: the variance of unit weight is 0 up to rounding, never NaN.
    EXPECT_FALSE(std::isnan(static_cast<double>(qc.s0apost)));
    EXPECT_LT(qc.s0apost, 1e-10L);
    EXPECT_EQ(CheckKinematic(r, 1e-6L), 240);
    EXPECT_NE(r.out.find("KINEMATIC SOLUTION:"), std::string::npos);
    EXPECT_STREQ(qc.sdh.mname[0], "BASE");
    EXPECT_STREQ(qc.sdh.mname[1], "ROVER");
}

TEST(EstimationSynthetic, IonosphereFreeCodeAndPhaseRecoverTheBaseline)
{
    synth::Options o;
    SynthRun r = Process(o, {"-lPc3,L3", "-xSTA,KIN"});
    ASSERT_TRUE(r.qc);
    QuorelC& qc = *r.qc;
    ASSERT_GT(qc.nAmbL3, 0);
    EXPECT_LT(Dist(qc.Delta_RecPosEst, TrueBaseline(r.truth, r.truth.rover)), 1e-6L);
    EXPECT_GT(CheckKinematic(r, 1e-6L), 200);
}

TEST(EstimationSynthetic, CodeAndL1PhaseRecoverTheBaseline)
{
    synth::Options o;
    SynthRun r = Process(o, {"-lC1,L1", "-xSTA,KIN"});
    ASSERT_TRUE(r.qc);
    QuorelC& qc = *r.qc;
    ASSERT_GT(qc.nAmbL1, 0);
    EXPECT_LT(Dist(qc.Delta_RecPosEst, TrueBaseline(r.truth, r.truth.rover)), 1e-6L);
    // Each arc's ambiguity is the integer of its pass times lambda1: its
    // fractional part in cycles is 0.
    for (long a = 0; a < qc.nAmbL1; ++a) {
        const long double cyc = qc.xAmbL1(a) / synth::kL1;
        EXPECT_NEAR(static_cast<double>(cyc - std::round(cyc)), 0.0, 1e-5) << a;
    }
    EXPECT_GT(CheckKinematic(r, 1e-6L), 200);
}

TEST(EstimationSynthetic, MovingRoverEpochByEpoch)
{
    synth::Options o;
    o.moving = true;
    SynthRun r = Process(o, {"-lC1", "-xKIN"});
    ASSERT_TRUE(r.qc);
    EXPECT_EQ(CheckKinematic(r, 1e-5L), 240);
}

TEST(EstimationSynthetic, MisclosureLimitRemovesABlunderOnce)
{
    synth::Options o;
    o.blunderRecord = 500;
    o.blunder = 100.0;
    SynthRun r = Process(o, {"-lC1", "-xSTA", "-ft50"});
    ASSERT_TRUE(r.qc);
    QuorelC& qc = *r.qc;
    EXPECT_TRUE(qc.ifXc1(500));
    EXPECT_FALSE(qc.ifOc1(500));
    long flagged = 0;
    for (long k = 0; k < qc.ifXc1.Length(); ++k) flagged += qc.ifXc1(k);
    EXPECT_EQ(flagged, 1);
    EXPECT_EQ(qc.NObs, r.truth.nRecords - 1);
    // One report line in all iterations.
    std::size_t n = 0, p = 0;
    while ((p = r.out.find("    Outlier detection:  PRN", p)) != std::string::npos) {
        ++n;
        ++p;
    }
    EXPECT_EQ(n, 1u);
    EXPECT_NE(r.out.find("]     f(C1) = "), std::string::npos);
    EXPECT_LT(Dist(qc.Delta_RecPosEst, TrueBaseline(r.truth, r.truth.rover)), 1e-6L);
}

TEST(EstimationSynthetic, ResidualTestFlagsAFiveSigmaBlunderAndRunsTwice)
{
    synth::Options o;
    o.codeNoise = 0.2;  // uniform in +-0.2 m: standard deviation 0.115 m
    o.blunderRecord = 700;
    o.blunder = 5 * 0.2;
    SynthRun r = Process(o, {"-lC1", "-xSTA", "-bt4"});
    ASSERT_TRUE(r.qc);
    QuorelC& qc = *r.qc;
    EXPECT_TRUE(qc.ifXc1(700));
    EXPECT_GE(qc.NObsOutl, 1);
    EXPECT_EQ(qc.NObsOutl, qc.NObsOutlGCd);
    EXPECT_EQ(r.staticRuns, 2);
    EXPECT_NE(r.out.find("OUTLIER DETECTION AND ELIMINATION - OBSERVATION CORRECTIONS CHECK:"), std::string::npos);
    // The noisy solution stays close to the truth.
    EXPECT_LT(Dist(qc.Delta_RecPosEst, TrueBaseline(r.truth, r.truth.rover)), 0.05L);
}

TEST(EstimationSynthetic, NoRedundancyGivesZeroVariancesAndNoResidualTest)
{
    // One epoch, 4 satellites, C1: 4 observations, 3 coordinates, 1 clock.
    synth::Options o;
    o.hours = 30.0 / 3600.0;
    o.maxSats = 4;
    SynthRun r = Process(o, {"-lC1", "-xSTA", "-bt4"});
    ASSERT_TRUE(r.qc);
    QuorelC& qc = *r.qc;
    ASSERT_EQ(qc.NObs, 4);
    EXPECT_EQ(qc.s0apost, 0.0L);
    EXPECT_EQ(qc.s0apost_C1, 0.0L);
    EXPECT_NE(r.err.find("NO REDUNDANCY IN THE STATIC SOLUTION - A-POSTERIORI VARIANCES SET TO 0!"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(qc.NObsOutl, 0);
    EXPECT_EQ(r.staticRuns, 1);
    EXPECT_EQ(r.out.find("nan"), std::string::npos);
    EXPECT_LT(Dist(qc.Delta_RecPosEst, TrueBaseline(r.truth, r.truth.rover)), 1e-6L);
}

TEST(EstimationSynthetic, CodeBiasesAreEstimatedAndLeaveNoResidualOnNoiseFreeData)
{
    synth::Options o;
    o.codeBias = true;
    SynthRun r = Process(o, {"-lC1", "-xSTA", "-cxGPS", "-mi20", "-mt1e-9"});
    ASSERT_TRUE(r.qc);
    QuorelC& qc = *r.qc;
    ASSERT_TRUE(qc.isdcbC1);
    ASSERT_TRUE(qc.isDCB_Gc);
    EXPECT_EQ(qc.ndcbConstr, 1);
    EXPECT_LT(Dist(qc.Delta_RecPosEst, TrueBaseline(r.truth, r.truth.rover)), 1e-6L);
    // The estimates sum to zero and differ from each other as the biases do.
    long double sum = 0.0L, ref = 0.0L;
    long first = -1, n = 0;
    for (long s = 0; s < qc.sdd.satList.Length(); ++s) {
        if (qc.ixdcbC1(s) == -1) continue;
        const int prn = qc.sdd.satList(s);
        sum += qc.dcbC1(s);
        ++n;
        if (first < 0) {
            first = s;
            ref = qc.dcbC1(s) - synth::CodeBias(prn);
        }
        EXPECT_NEAR(static_cast<double>(qc.dcbC1(s) - synth::CodeBias(prn)), static_cast<double>(ref), 1e-6) << prn;
    }
    EXPECT_GT(n, 5);
    EXPECT_NEAR(static_cast<double>(sum), 0.0, 1e-9);
    // Stored misclosures include the bias estimate and vanish; so do the sums
    // of squares, formed from the same misclosures as the normal equations
    // (vtPv = F - t'x): the variances and the coordinate sigma are at the
    // noise floor, not 87 mm and 33 mm as with the biases left out of them.
    long double fmax = 0.0L;
    for (long k = 0; k < qc.fc1.Length(); ++k)
        if (qc.ifOc1(k)) fmax = std::max(fmax, std::fabs(qc.fc1(k)));
    EXPECT_LT(fmax, 1e-6L);
    EXPECT_LT(qc.s0apost, 1e-12L);
    EXPECT_LT(std::fabs(qc.s0apost_C1), 1e-12L);
    EXPECT_LT(std::sqrt(qc.s0apost * std::fabs(qc.QxxAll(0, 0))), 1e-6L);
}

// Weighted sum of the stored misclosures of the values used in epoch i
// (types C1 and L1) and the sum of their absolute values.
void EpochWeightedSum(QuorelC& qc, long i, long first, long double& sum, long double& scale)
{
    sum = scale = 0.0L;
    for (long k = first; k < first + qc.sdd.nsat(i); ++k) {
        const long double w = qc.WGHT(k);
        if (qc.ifC1 && qc.ifOc1(k) && !qc.ifXc1(k)) {
            sum += w * qc.p0C * qc.fc1(k);
            scale += std::fabs(w * qc.p0C * qc.fc1(k));
        }
        if (qc.ifL1 && qc.ifOl1(k) && !qc.ifXl1(k)) {
            sum += w * qc.p0L1 * qc.fl1(k);
            scale += std::fabs(w * qc.p0L1 * qc.fl1(k));
        }
    }
}

TEST(EstimationSynthetic, ResidualsAreThoseOfTheFinalEstimates)
{
    // The a-priori rover is 1.4 m off and every epoch clock 2.5 m: the first
    // iteration's corrections are large. With one type whose weight is the
    // unit weight (sigma C1 = sigma0 = 0.2 m) the type's variance is the
    // variance of unit weight, after one iteration or after convergence.
    synth::Options o;
    o.codeNoise = 0.2;
    o.phaseNoise = 0.002;
    for (const char* iterations : {"-mi1", "-mi10"}) {
        SynthRun r = Process(o, {"-lC1", "-xSTA", iterations});
        ASSERT_TRUE(r.qc);
        QuorelC& qc = *r.qc;
        ASSERT_EQ(qc.p0C, 1.0L);
        EXPECT_GT(qc.s0apost, 1e-4L) << iterations;
        EXPECT_NEAR(static_cast<double>(qc.s0apost_C1 / qc.s0apost), 1.0, 1e-9) << iterations;
    }
    // Residuals of the final estimates satisfy the normal equation of every
    // epoch clock: their weighted sum over the epoch is 0.
    SynthRun r = Process(o, {"-lC1,L1", "-xSTA", "-mi1"});
    ASSERT_TRUE(r.qc);
    QuorelC& qc = *r.qc;
    ASSERT_EQ(qc.IterDone, 1);
    long first = 0, epochs = 0;
    for (long i = 0; i < qc.sdd.GetNEpoch(); ++i) {
        long double sum = 0.0L, scale = 0.0L;
        EpochWeightedSum(qc, i, first, sum, scale);
        first += qc.sdd.nsat(i);
        if (scale == 0.0L) continue;
        ++epochs;
        EXPECT_LT(std::fabs(sum), 1e-12L * scale + 1e-15L) << "epoch " << i;
    }
    EXPECT_EQ(epochs, qc.sdd.GetNEpoch());
}

TEST(EstimationSynthetic, GalileoSecondFrequencyFromC7AndL7)
{
    synth::Options o;
    o.galileo = true;
    SynthRun r = Process(o, {"-lC1,P2,L1,L2", "-xSTA"});
    ASSERT_TRUE(r.qc);
    QuorelC& qc = *r.qc;
    EXPECT_LT(Dist(qc.Delta_RecPosEst, TrueBaseline(r.truth, r.truth.rover)), 1e-6L);
    EXPECT_EQ(qc.ixDTsys[2], 3);  // Galileo's inter-system bias
    long galP2 = 0, galL2 = 0, gpsP2 = 0;
    for (long k = 0; k < qc.sdd.GetNObs(); ++k) {
        if (qc.sdd.sat(k) > 200) {
            galP2 += qc.ifOp2(k);
            galL2 += qc.ifOl2(k);
        } else {
            gpsP2 += qc.ifOp2(k);
        }
    }
    EXPECT_GT(galP2, 100);  // C7 values, stored under P2
    EXPECT_GT(galL2, 100);  // L7 values, stored under L2
    EXPECT_GT(gpsP2, 100);
    EXPECT_NEAR(static_cast<double>(qc.dtGNSS[2]), 0.0, 1e-6);
}

TEST(EstimationSynthetic, RoverTroposphereNodesAreRecovered)
{
    // Nodes 11:00, 12:00, 13:00 with 0.10, 0.14, 0.08 m; the model tables are
    // replaced by no a-priori delay and the mapping 1 / sin(elevation).
    synth::Options o;
    o.tropoRover = {0.10L, 0.14L, 0.08L};
    SynthRun r = Process(o, {"-lC1,L1", "-xSTA,KIN", "-tmSAAST,NIELL", "-ti01:00:00,ROVER"}, [](QuorelC& qc) {
        for (long k = 0; k < qc.TROP.NRow(); ++k) {
            for (int c = 0; c < 2; ++c) {
                qc.TROP(k, c) = 0.0L;
                qc.MFTROP(k, c) = qc.ELV(k, c) > 0.0L ? 1.0L / std::sin(qc.ELV(k, c)) : 0.0L;
            }
        }
    });
    ASSERT_TRUE(r.qc);
    QuorelC& qc = *r.qc;
    ASSERT_EQ(qc.nTropoUnkR, 3);
    ASSERT_EQ(qc.nTropoUnkB, 0);
    for (long k = 0; k < 3; ++k)
        EXPECT_NEAR(static_cast<double>(qc.xTropoR(k)), static_cast<double>(o.tropoRover[k]), 1e-6) << k;
    EXPECT_LT(Dist(qc.Delta_RecPosEst, TrueBaseline(r.truth, r.truth.rover)), 1e-6L);
    EXPECT_GT(CheckKinematic(r, 1e-6L), 200);
}

// Base troposphere estimated (-ti01:00:00,BASE plus the given options) on data
// whose rover carries wet delays of 0.10, 0.14 and 0.08 m at 11:00, 12:00 and
// 13:00 with the mapping 1 / sin(elevation): the base nodes take them up with
// the opposite sign. Returns the base node values.
std::vector<long double> BaseTropoNodes(std::vector<std::string> opts)
{
    synth::Options o;
    o.tropoRover = {0.10L, 0.14L, 0.08L};
    opts.insert(opts.end(), {"-lC1,L1", "-xSTA", "-tmSAAST,NIELL", "-ti01:00:00,BASE"});
    SynthRun r = Process(o, opts, [](QuorelC& qc) {
        for (long k = 0; k < qc.TROP.NRow(); ++k)
            for (int c = 0; c < 2; ++c) {
                qc.TROP(k, c) = 0.0L;
                qc.MFTROP(k, c) = qc.ELV(k, c) > 0.0L ? 1.0L / std::sin(qc.ELV(k, c)) : 0.0L;
            }
    });
    std::vector<long double> x;
    if (!r.qc) return x;
    for (long k = 0; k < r.qc->nTropoUnkB; ++k) x.push_back(r.qc->xTropoB(k));
    return x;
}

TEST(EstimationSynthetic, TroposphereConstraintPullsTowardsTheAprioriValue)
{
    const std::vector<long double> free = BaseTropoNodes({});
    ASSERT_EQ(free.size(), 3u);
    EXPECT_NEAR(static_cast<double>(free[1]), -0.14, 0.01);

    // A constraint of 1 micrometre keeps every node at its a-priori value 0
    // through 100 iterations (a weight on the diagonal alone only slows the
    // step and lets the nodes creep towards the free values).
    const std::vector<long double> tight = BaseTropoNodes({"-ts1e-6", "-mi100", "-mt0"});
    ASSERT_EQ(tight.size(), 3u);
    for (long double v : tight) EXPECT_LT(std::fabs(v), 1e-6L);

    // A constraint of 5 cm is a fixed point (3 and 30 iterations agree) that
    // lies between the free value and 0.
    const std::vector<long double> mid3 = BaseTropoNodes({"-ts0.05", "-mi3", "-mt0"});
    const std::vector<long double> mid30 = BaseTropoNodes({"-ts0.05", "-mi30", "-mt0"});
    ASSERT_EQ(mid3.size(), 3u);
    ASSERT_EQ(mid30.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(static_cast<double>(mid3[k]), static_cast<double>(mid30[k]), 1e-9) << k;
        EXPECT_LT(std::fabs(mid30[k]), std::fabs(free[k])) << k;
    }

    // A constraint of sigma 0 holds every node at exactly 0 (the limit of
    // ever tighter constraints), with cofactor 0.
    const std::vector<long double> held = BaseTropoNodes({"-ts0"});
    ASSERT_EQ(held.size(), 3u);
    for (long double v : held) EXPECT_EQ(v, 0.0L);

    // A constraint of 1 km leaves the free solution.
    const std::vector<long double> loose = BaseTropoNodes({"-ts1000"});
    ASSERT_EQ(loose.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(static_cast<double>(loose[k]), static_cast<double>(free[k]), 1e-9);
}

// A node held at its a-priori value by a tight constraint is as good as no
// node: the constraint pseudo-observations count in the redundancy as
// constraints, so the tightly constrained run has the redundancy and the
// variances of the run without troposphere unknowns (the troposphere
// misfit of the data leaves residuals to estimate them from).
TEST(EstimationSynthetic, TightlyConstrainedNodesGiveTheVariancesOfARunWithoutThem)
{
    synth::Options o;
    o.tropoRover = {0.10L, 0.14L, 0.08L};
    // No modelled troposphere; a wet mapping function of 1/sin(E) where the
    // nodes need one (the table is kept only with troposphere unknowns).
    const auto noTropoModel = [](QuorelC& qc) {
        for (long k = 0; k < qc.TROP.NRow(); ++k)
            for (int c = 0; c < 2; ++c) {
                qc.TROP(k, c) = 0.0L;
                if (k < qc.MFTROP.NRow())
                    qc.MFTROP(k, c) = qc.ELV(k, c) > 0.0L ? 1.0L / std::sin(qc.ELV(k, c)) : 0.0L;
            }
    };
    const std::vector<std::string> common = {"-lC1,L1", "-xSTA", "-tmSAAST,NIELL", "-mi5", "-mt0"};
    std::vector<std::string> tight = common;
    tight.insert(tight.end(), {"-ti01:00:00,BASE", "-ts1e-6"});
    SynthRun without = Process(o, common, noTropoModel);
    SynthRun with = Process(o, tight, noTropoModel);
    ASSERT_TRUE(without.qc && with.qc);
    ASSERT_EQ(with.qc->nTropoUnkB, 3);
    EXPECT_EQ(StaticRedundancy(*with.qc), StaticRedundancy(*without.qc));
    ASSERT_GT(without.qc->s0apost_C1, 0.0L);
    ASSERT_GT(without.qc->s0apost_L1, 0.0L);
    // Leaving the 3 constraints out of a redundancy of about 3,200 would move
    // the variances by about 1e-3.
    const auto rel = [](long double a, long double b) { return static_cast<double>(std::fabs(a / b - 1.0L)); };
    EXPECT_LT(rel(with.qc->s0apost, without.qc->s0apost), 1e-4);
    EXPECT_LT(rel(with.qc->s0apost_C1, without.qc->s0apost_C1), 1e-4);
    EXPECT_LT(rel(with.qc->s0apost_L1, without.qc->s0apost_L1), 1e-4);

    // Held nodes (-ts0, the limit of ever tighter constraints) leave exactly
    // the solution without them; each node is determined, 0 with cofactor 0.
    std::vector<std::string> hold = common;
    hold.insert(hold.end(), {"-ti01:00:00,BASE", "-ts0"});
    SynthRun held = Process(o, hold, noTropoModel);
    ASSERT_TRUE(held.qc);
    ASSERT_EQ(held.qc->nTropoUnkB, 3);
    EXPECT_EQ(held.qc->NUnkUndef, 0);
    EXPECT_EQ(StaticRedundancy(*held.qc), StaticRedundancy(*without.qc));
    EXPECT_LT(rel(held.qc->s0apost, without.qc->s0apost), 1e-9);
    EXPECT_LT(rel(held.qc->s0apost_C1, without.qc->s0apost_C1), 1e-9);
    EXPECT_LT(rel(held.qc->s0apost_L1, without.qc->s0apost_L1), 1e-9);
    EXPECT_LT(Dist(held.qc->Delta_RecPosEst, without.qc->Delta_RecPosEst), 1e-9L);
    for (long j = 0; j < 3; ++j) {
        const long q = held.qc->ixTropoB(j);
        EXPECT_EQ(held.qc->xTropoB(j), 0.0L) << j;
        EXPECT_TRUE(held.qc->IsUnkOK(q)) << j;
        EXPECT_EQ(held.qc->QxxAll(q, q), 0.0L) << j;
    }
}

// Number after the first label in text; -1 when the label is missing.
long CountAfter(const std::string& text, const std::string& label)
{
    const std::string::size_type at = text.find(label);
    return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + label.size(), nullptr, 10);
}

// The static report's counts add up in every run: OBS - UNKNOWNS - C. ERR +
// CONSTRAINTS + UNDEF UNKS = REDUNDANCY, with the troposphere constraints of
// -ts (one per base zenith node, 3 on the 2 hours from 11:00) counted under
// CONSTRAINTS with the code-bias constraint (1 for GPS). A constraint that
// is not applied is neither reported nor counted.
TEST(EstimationSynthetic, ReportedCountsAddUp)
{
    const std::string none = " ---", notApplied = qtest::WarningFrame(
        "A-PRIORI TROPOSPHERE CONSTRAINT SET WITHOUT TROPOSPHERE ESTIMATION ON BASE STATION - WILL NOT CONSTRAIN "
        "TROPOSPHERE PARAMETERS!");
    const struct {
        std::vector<std::string> opts;
        long constraints;
        std::string setting;  // the report's line of the constraint
        bool warned;
    } cases[] = {
        {{}, 0, none, false},
        {{"-cxGPS"}, 1, none, false},
        {{"-tmSAAST,NIELL", "-ti01:00:00,BASE,ROVER"}, 0, none, false},
        {{"-cxGPS", "-tmSAAST,NIELL", "-ti01:00:00,BASE,ROVER", "-ts0.05"}, 4, "YES [ 0.050 m]", false},
        {{"-tmSAAST,NIELL", "-ti01:00:00,BASE", "-ts0"}, 3, "YES [ 0.000 m]", false},
        {{"-cxGPS", "-tmSAAST,NIELL", "-ti01:00:00,ROVER", "-ts0.05"}, 1, none, true},
        {{"-ts0.05"}, 0, none, true},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const std::string& o : c.opts) name += o + " ";
        std::vector<std::string> opts = {"-lC1,L1", "-xSTA", "-mi3"};
        opts.insert(opts.end(), c.opts.begin(), c.opts.end());
        SynthRun r = Process(synth::Options(), opts);
        ASSERT_TRUE(r.qc) << name;
        testing::internal::CaptureStdout();
        PrintStatic(*r.qc);
        const std::string report = testing::internal::GetCapturedStdout();
        const long obs = CountAfter(report, "  # of OBS        : ");
        const long unknowns = CountAfter(report, "  # of UNKNOWNS   : ");
        const long clocks = CountAfter(report, "  # of GNSS C. ERR:[");
        const long constraints = CountAfter(report, "  # of CONSTRAINTS: ");
        const long undefined = CountAfter(report, "  # of UNDEF UNKS : ");
        const long redundancy = CountAfter(report, "  # of REDUNDANCY : ");
        ASSERT_GT(obs, 1000) << name;
        EXPECT_EQ(constraints, c.constraints) << name;
        EXPECT_EQ(undefined, 0) << name;
        EXPECT_EQ(obs - unknowns - clocks + constraints + undefined, redundancy) << name;
        EXPECT_EQ(redundancy, StaticRedundancy(*r.qc)) << name;
        EXPECT_NE(r.out.find("  Apriori troposphere constraints     : " + c.setting + "\n"), std::string::npos)
            << name;
        EXPECT_EQ(r.err.find(notApplied) != std::string::npos, c.warned) << name << r.err;
    }
}

// Satellite number of the first record of a single-differences file.
std::string FirstPrn(const std::string& sdf)
{
    std::istringstream in(qtest::ReadAll(sdf));
    std::string line;
    while (std::getline(in, line) && line.rfind("END OF HEADER", 0) != 0) {
    }
    std::getline(in, line);  // epoch line
    std::getline(in, line);
    return std::to_string(std::atoi(line.substr(0, 3).c_str()));
}

// The a-priori rover raised by up metres along its geocentric direction.
xyz RaisedRover(long double up, long double& radius)
{
    const xyz a = AprioriRover();
    const long double r0 = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z), s = (r0 + up) / r0;
    radius = r0 + up;
    return xyz(a.x * s, a.y * s, a.z * s);
}

TEST(EstimationSynthetic, StatesKeptFromTheGeometryGiveTheNumbersOfRecomputedOnes)
{
    // The static solution takes the broadcast states of the a-priori
    // geometry while the receivers stay where the geometry had them; without
    // them (travel times cleared) it computes every state anew. Both runs
    // must agree bit for bit, outputs included.
    synth::Options o;
    o.hours = 1.0;
    o.glonass = true;
    o.galileo = true;
    o.codeNoise = 0.3;
    o.phaseNoise = 0.002;
    const std::vector<std::string> opts = {"-lC1,L1,L2", "-xSTA,KIN", "-bt3"};
    long kept = 0;
    SynthRun a = Process(o, opts, [&kept](QuorelC& qc) {
        for (long k = 0; k < qc.SAT_DELAY.NRow(); ++k) kept += qc.SAT_DELAY(k, 0) != 0.0L && qc.SAT_DELAY(k, 1) != 0.0L;
    });
    SynthRun b = Process(o, opts, [](QuorelC& qc) {
        for (long k = 0; k < qc.SAT_DELAY.NRow(); ++k) qc.SAT_DELAY(k, 0) = qc.SAT_DELAY(k, 1) = 0.0L;
    });
    ASSERT_TRUE(a.qc && b.qc);
    const QuorelC& qa = *a.qc;
    const QuorelC& qb = *b.qc;
    EXPECT_EQ(kept, qa.sdd.GetNObs());
    EXPECT_GT(qa.NObsR, 0);
    EXPECT_EQ(a.staticRuns, b.staticRuns);
    // The reports from the geometry on (before it they name the files).
    const auto estimation = [](const std::string& out) {
        const std::size_t at = out.find("MODELING GNSS BIASES:");
        return at == std::string::npos ? std::string() : out.substr(at);
    };
    EXPECT_FALSE(estimation(a.out).empty());
    EXPECT_EQ(estimation(a.out), estimation(b.out));
    EXPECT_EQ(a.err, b.err);
    EXPECT_EQ(qa.Delta_RecPosEst.x, qb.Delta_RecPosEst.x);
    EXPECT_EQ(qa.Delta_RecPosEst.y, qb.Delta_RecPosEst.y);
    EXPECT_EQ(qa.Delta_RecPosEst.z, qb.Delta_RecPosEst.z);
    EXPECT_EQ(qa.s0apost, qb.s0apost);
    for (const auto f : {&QuorelC::fc1, &QuorelC::fl1, &QuorelC::fl2}) {
        ASSERT_EQ((qa.*f).Length(), (qb.*f).Length());
        for (long k = 0; k < (qa.*f).Length(); ++k) ASSERT_EQ((qa.*f)(k), (qb.*f)(k)) << k;
    }
    for (long e = 0; e < qa.dtAll.Length(); ++e) ASSERT_EQ(qa.dtAll(e), qb.dtAll(e)) << e;
}

TEST(EstimationSynthetic, EstimationKeepsOnlyTheColumnsOfItsTypes)
{
    // GPS and Galileo files with C1 P2 L1 L2 C7 L7: after SetUnknowns only
    // the columns of the types in use hold records; the pre-processing's
    // combinations L4 and MW are gone.
    synth::Options o;
    o.hours = 0.5;
    o.galileo = true;
    const struct {
        std::vector<std::string> opts;
        std::vector<const matrix<gnssobs> PhsDiffData::*> kept;
    } cases[] = {
        {{"-lC1,L1", "-xSTA"}, {&PhsDiffData::C1, &PhsDiffData::L1}},
        {{"-lC1,P2,L1,L2", "-xSTA"},
         {&PhsDiffData::C1, &PhsDiffData::P2, &PhsDiffData::C7, &PhsDiffData::L1, &PhsDiffData::L2, &PhsDiffData::L7}},
        {{"-lPc3,L3", "-xSTA"}, {&PhsDiffData::PC3, &PhsDiffData::L3}},
    };
    const std::vector<const matrix<gnssobs> PhsDiffData::*> all = {
        &PhsDiffData::C1,  &PhsDiffData::P1, &PhsDiffData::P2, &PhsDiffData::L1,  &PhsDiffData::L2,
        &PhsDiffData::C7,  &PhsDiffData::L7, &PhsDiffData::PC3, &PhsDiffData::PP3, &PhsDiffData::L3,
        &PhsDiffData::L4,  &PhsDiffData::MW};
    for (const auto& c : cases) {
        SynthRun r = Process(o, c.opts);
        ASSERT_TRUE(r.qc);
        const PhsDiffData& d = r.qc->sdd;
        for (std::size_t j = 0; j < all.size(); ++j) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), all[j]) != c.kept.end();
            EXPECT_EQ((d.*all[j]).Length(), kept ? d.GetNObs() : 0) << c.opts[0] << " column " << j;
        }
        EXPECT_TRUE(r.qc->sdh.iL4);  // the header still says the file had them
        EXPECT_LT(Dist(r.qc->Delta_RecPosEst, TrueBaseline(r.truth, r.truth.rover)), 1e-6L);
    }
}

TEST(EstimationRun, NonFiniteModelTermEndsTheRunNamingTermStationAndEpoch)
{
    // A rover a-priori position 44 km too high lies above the model
    // atmosphere: its troposphere delay is not a number, and the run ends at
    // the first record that would carry it into the normal equations.
    qtest::TempDir dir;
    synth::Options o;
    o.hours = 0.25;
    long double radius = 0.0L;
    std::vector<std::string> args;
    SynthFiles(dir, o, RaisedRover(44000.0L, radius), args);
    const std::string prn = FirstPrn(dir.file("synth.sdf"));
    args.insert(args.end(), {"-xSTA,KIN", "-lC1", "-tmSAAST,NIELL"});
    const qtest::RunResult r = qtest::RunQuorel(args, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(qtest::EndsWith(r.err, qtest::ErrorFrame("NOT A FINITE NUMBER: TROPOSPHERE DELAY OF ROVER STATION ROVER, PRN " +
                                                         prn + ", EPOCH 1 [2024-03-05 11:00:00.0] - CHECK THE "
                                                               "A-PRIORI COORDINATES AND THE MODEL INPUTS!")))
        << r.err;
    EXPECT_EQ(r.out.find("nan"), std::string::npos);
    EXPECT_EQ(r.out.find("not valid"), std::string::npos);
}

TEST(EstimationRun, AprioriRoverFarFromTheEarthEndsTheRun)
{
    // The reader refuses the position before any processing.
    qtest::TempDir dir;
    synth::Options o;
    o.hours = 0.25;
    long double radius = 0.0L;
    std::vector<std::string> args;
    SynthFiles(dir, o, RaisedRover(2.0e6L, radius), args);
    args.insert(args.end(), {"-xSTA", "-lC1"});
    const qtest::RunResult r = qtest::RunQuorel(args, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    char dist[32];
    std::snprintf(dist, sizeof dist, "%.3f", static_cast<double>(radius));
    EXPECT_TRUE(qtest::EndsWith(r.err, qtest::ErrorFrame("SINGLE DIFFERENCES FILE " + dir.file("synth.sdf") +
                                                         ", LINE 6, XYZ POSITION ROVER: OUT OF RANGE [GEOCENTRIC "
                                                         "DISTANCE " + dist + " m]!")))
        << r.err;
}

TEST(EstimationRun, DivergingStaticSolutionEndsTheRun)
{
    // One C1 code 90 000 km too long (within what the reader accepts) drags
    // the rover of a code solution far off in the first iteration; the run
    // ends there instead of iterating on.
    qtest::TempDir dir;
    synth::Options o;
    o.hours = 0.25;
    o.blunderRecord = 40;
    o.blunder = 9.0e7;
    std::vector<std::string> args;
    SynthFiles(dir, o, AprioriRover(), args);
    args.insert(args.end(), {"-xSTA,KIN", "-lC1", "-mi100"});
    const qtest::RunResult r = qtest::RunQuorel(args, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    const std::string head = "\n**** Quorel: Error -> STATIC SOLUTION DIVERGED IN ITERATION 1: THE ROVER STATION ROVER MOVED ";
    const std::string tail = " M FROM ITS A-PRIORI POSITION (MORE THAN 100 KM)! ****\n     Exiting Quorel ... \n\n";
    const std::size_t at = r.err.rfind(head);
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_TRUE(qtest::EndsWith(r.err, tail)) << r.err;
    EXPECT_GT(std::atof(r.err.c_str() + at + head.size()), 1.0e5);
    EXPECT_EQ(r.out.find("  Processing iteration                :      2"), std::string::npos);
}

}  // namespace
