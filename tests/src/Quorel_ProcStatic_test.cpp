// Static solution: epoch-clock elimination against the explicit solution,
// node and code-bias lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "QuorelTestObject.h"
#include "frames.h"
#include "src/Quorel_ProcStatic.h"
#include "testutil.h"

namespace {

struct Obs {
    long epoch;
    long double b[4];  // coefficients of the 4 non-clock unknowns
    long double f, p;
};

// A small problem: 3 epochs, 4 non-clock unknowns, 5 observations per epoch
// with deterministic pseudo-random rows, misclosures and weights.
std::vector<Obs> Problem()
{
    std::vector<Obs> obs;
    unsigned s = 12345u;
    auto rnd = [&s]() {
        s = s * 1103515245u + 12345u;
        return static_cast<long double>((s >> 8) % 20001u) / 10000.0L - 1.0L;  // -1 .. 1
    };
    for (long e = 0; e < 3; ++e)
        for (int k = 0; k < 5; ++k) {
            Obs o;
            o.epoch = e;
            for (long double& b : o.b) b = rnd();
            o.f = 3.0L * rnd();
            o.p = 1.5L + rnd();
            obs.push_back(o);
        }
    return obs;
}

void Row(const Obs& o, long double* B, long* iB)
{
    for (int s = 0; s < NDesignSlots; ++s) {
        B[s] = 0.0L;
        iB[s] = -1;
    }
    // Spread over slots 0, 3, 8, 19 to show that the slot position plays no role.
    const int slots[4] = {0, 3, 8, 19};
    for (int j = 0; j < 4; ++j) {
        B[slots[j]] = o.b[j];
        iB[slots[j]] = j;
    }
}

// Explicit least squares with the 3 epoch clocks as unknowns 4..6 (coefficient
// -1): corrections, clocks and the weighted sum of squared residuals.
void Explicit(const std::vector<Obs>& obs, matrix<long double>& x, long double& vtpv)
{
    matrix<long double> N(7, 7, 0.0L), t(7, 1, 0.0L);
    long double F = 0.0L;
    for (const Obs& o : obs) {
        long double a[7] = {o.b[0], o.b[1], o.b[2], o.b[3], 0, 0, 0};
        a[4 + o.epoch] = -1.0L;
        for (int i = 0; i < 7; ++i) {
            t(i) += a[i] * o.p * o.f;
            for (int j = 0; j < 7; ++j) N(i, j) += a[i] * a[j] * o.p;
        }
        F += o.f * o.p * o.f;
    }
    invns::IsSingular = false;
    x = inv(N) * t;
    ASSERT_FALSE(invns::IsSingular);
    vtpv = F;
    for (int i = 0; i < 7; ++i) vtpv -= x(i) * t(i);
    // Direct check of the residuals: v = f - A x.
    long double v2 = 0.0L;
    for (const Obs& o : obs) {
        long double v = o.f;
        for (int j = 0; j < 4; ++j) v -= o.b[j] * x(j);
        v -= -x(4 + o.epoch);
        v2 += v * o.p * v;
    }
    EXPECT_NEAR(static_cast<double>(vtpv), static_cast<double>(v2), 1e-12);
}

// Accumulation epoch by epoch with the sparse clock elimination (after
// Clear); returns the weighted sum of squared misclosures.
long double AccumulateSparse(const std::vector<Obs>& obs, EpochClockElimination& clk, matrix<long double>& Nc,
                             matrix<long double>& tc, matrix<long double>& Nt, matrix<long double>& tt)
{
    clk.Clear();
    long double F = 0.0L;
    for (long e = 0; e < 3; ++e) {
        for (const Obs& o : obs) {
            if (o.epoch != e) continue;
            long double B[NDesignSlots];
            long iB[NDesignSlots];
            Row(o, B, iB);
            clk.Add(&Nc(0, 0), &tc(0), 4, B, iB, o.f, o.p, e);
            F += o.f * o.p * o.f;
        }
        clk.Close(&Nt(0, 0), &tt(0), 4, e);
    }
    return F;
}

// Reduced solution from Nc, tc and the elimination terms Nt (upper), tt.
matrix<long double> SolveReduced(const matrix<long double>& Nc, const matrix<long double>& tc,
                                 const matrix<long double>& Nt, const matrix<long double>& tt)
{
    matrix<long double> R(4, 4), r(4, 1);
    for (int i = 0; i < 4; ++i) {
        r(i) = tc(i) - tt(i);
        for (int j = 0; j <= i; ++j) R(j, i) = R(i, j) = Nc(j, i) - Nt(j, i);
    }
    invns::IsSingular = false;
    matrix<long double> x = inv(R) * r;
    EXPECT_FALSE(invns::IsSingular);
    return x;
}

TEST(ProcStaticElimination, DenseEliminationGivesTheExplicitSolution)
{
    const std::vector<Obs> obs = Problem();
    matrix<long double> xe;
    long double vtpvE = 0;
    Explicit(obs, xe, vtpvE);

    matrix<long double> Nc(4, 4, 0.0L), tc(4, 1, 0.0L), Nt(4, 4, 0.0L), tt(4, 1, 0.0L);
    matrix<long double> N21(3, 4, 0.0L), N22(3, 1, 0.0L), t2(3, 1, 0.0L);
    long double F = 0.0L;
    long nunk = 4;
    for (long e = 0; e < 3; ++e) {
        for (const Obs& o : obs) {
            if (o.epoch != e) continue;
            long double B[NDesignSlots];
            long iB[NDesignSlots];
            Row(o, B, iB);
            long double f = o.f, p = o.p;
            SetCRDNormalSystem(Nc, tc, B, f, p, iB, N21, N22, t2, e);
            F += f * p * f;
        }
        SetElimNormalSystem(Nt, tt, N21, N22, t2, e, nunk);
    }
    const matrix<long double> x = SolveReduced(Nc, tc, Nt, tt);
    long double vtpv = F;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(static_cast<double>(x(i)), static_cast<double>(xe(i)), 1e-13) << i;
        vtpv -= (tc(i) - tt(i)) * x(i);
    }
    for (long e = 0; e < 3; ++e) {
        long double s = 0.0L;
        for (int i = 0; i < 4; ++i) s += N21(e, i) * x(i);
        const long double clk = (t2(e) - s) / N22(e);
        EXPECT_NEAR(static_cast<double>(clk), static_cast<double>(xe(4 + e)), 1e-13) << e;
        vtpv -= t2(e) * t2(e) / N22(e);
    }
    EXPECT_NEAR(static_cast<double>(vtpv), static_cast<double>(vtpvE), 1e-12);
}

TEST(ProcStaticElimination, SparseEpochTermsMatchTheDenseOnes)
{
    const std::vector<Obs> obs = Problem();
    matrix<long double> xe;
    long double vtpvE = 0;
    Explicit(obs, xe, vtpvE);

    matrix<long double> Nc(4, 4, 0.0L), tc(4, 1, 0.0L), Nt(4, 4, 0.0L), tt(4, 1, 0.0L);
    EpochClockElimination clk(4, 3);
    const long double F = AccumulateSparse(obs, clk, Nc, tc, Nt, tt);
    const matrix<long double> x = SolveReduced(Nc, tc, Nt, tt);
    long double vtpv = F;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(static_cast<double>(x(i)), static_cast<double>(xe(i)), 1e-13) << i;
        vtpv -= (tc(i) - tt(i)) * x(i);
    }
    for (long e = 0; e < 3; ++e) {
        const long double c = (clk.t2[e] - clk.Dot(e, x)) / clk.N22[e];
        EXPECT_NEAR(static_cast<double>(c), static_cast<double>(xe(4 + e)), 1e-13) << e;
        vtpv -= clk.t2[e] * clk.t2[e] / clk.N22[e];
    }
    EXPECT_NEAR(static_cast<double>(vtpv), static_cast<double>(vtpvE), 1e-12);

    // A second accumulation after Clear gives the same terms again.
    matrix<long double> Nc2(4, 4, 0.0L), tc2(4, 1, 0.0L), Nt2(4, 4, 0.0L), tt2(4, 1, 0.0L);
    AccumulateSparse(obs, clk, Nc2, tc2, Nt2, tt2);
    for (int i = 0; i < 4; ++i)
        for (int j = i; j < 4; ++j) EXPECT_EQ(Nt2(i, j), Nt(i, j));
}

// Redundancy numbers of the problem's 15 observations, 1 - p a'N^-1 a with
// the whole row (the 4 unknowns and the epoch clock) and N the whole normal
// matrix with the clocks as unknowns, computed once in exact rational
// arithmetic (Python fractions, Gauss-Jordan inverse) from the same
// pseudo-random numbers; they add up to 15 - 4 - 3 = 8.
TEST(ProcStaticElimination, RedundancyNumbersFromTheReducedInverseMatchTheWholeAdjustment)
{
    const long double expected[15] = {
        0.5225500578619249794855L, 0.5719549996455235290957L, 0.5559238496492909103617L,
        0.4970838408240820854500L, 0.4825486723412425497631L, 0.4452581742469026203412L,
        0.4337083361712919741288L, 0.2363767416866851779945L, 0.5473169274681325301624L,
        0.3905638821523183078852L, 0.8002132183727732682987L, 0.5926278575019321016442L,
        0.5972288373558337854820L, 0.6650259350086438036183L, 0.6616186697134223762888L};
    const std::vector<Obs> obs = Problem();
    matrix<long double> Nc(4, 4, 0.0L), tc(4, 1, 0.0L), Nt(4, 4, 0.0L), tt(4, 1, 0.0L);
    EpochClockElimination clk(4, 3);
    AccumulateSparse(obs, clk, Nc, tc, Nt, tt);
    matrix<long double> R(4, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j <= i; ++j) R(j, i) = R(i, j) = Nc(j, i) - Nt(j, i);
    invns::IsSingular = false;
    const matrix<long double> Q = inv(R);
    ASSERT_FALSE(invns::IsSingular);

    EpochRedundancy red(&Q(0, 0), 4, 4);
    long double sum = 0.0L;
    for (long e = 0; e < 3; ++e) {
        red.SetEpoch(clk, e);
        for (std::size_t k = 0; k < obs.size(); ++k) {
            if (obs[k].epoch != e) continue;
            long double B[NDesignSlots];
            long iB[NDesignSlots];
            Row(obs[k], B, iB);
            const long double r = red.Number(B, iB, obs[k].p);
            EXPECT_NEAR(static_cast<double>(r), static_cast<double>(expected[k]), 1e-14) << k;
            sum += r;
        }
    }
    EXPECT_NEAR(static_cast<double>(sum), 8.0, 1e-13);
}

TEST(ProcStaticElimination, EpochWithoutWeightIsNotEliminated)
{
    matrix<long double> Nt(2, 2, 0.0L), tt(2, 1, 0.0L);
    matrix<long double> N21(1, 2, 5.0L), N22(1, 1, 1e-13L), t2(1, 1, 4.0L);
    long e = 0, nunk = 2;
    SetElimNormalSystem(Nt, tt, N21, N22, t2, e, nunk);
    EXPECT_EQ(Nt(0, 0), 0.0L);
    EXPECT_EQ(tt(1), 0.0L);
}

TEST(ProcStaticHelpers, N21QxxN22ByHand)
{
    matrix<long double> N21(1, 2), Qxx(2, 2, 0.0L), x(2, 1);
    N21(0, 0) = 1.0L;
    N21(0, 1) = 2.0L;
    Qxx(0, 0) = 1.0L;
    Qxx(1, 1) = 2.0L;
    x(0) = 3.0L;
    x(1) = 4.0L;
    long e = 0, n = 2;
    long double nx = 0, nxx = 0;
    N21QxxN22(N21, Qxx, x, e, n, nx, nxx);
    EXPECT_EQ(nxx, 11.0L);  // 1*3 + 2*4
    EXPECT_EQ(nx, 9.0L);    // 1*1*1 + 2*2*2
}

TEST(ProcStaticHelpers, TroposphereNodeOfAnEpoch)
{
    matrix<mjd> T(3, 1);
    T(0) = mjd(60374, 0.0L);
    T(1) = mjd(60374, 3600.0L);
    T(2) = mjd(60374, 7200.0L);
    struct Case {
        long long day;
        long double sec;
        long k;
    };
    const Case cases[] = {{60374, 0.0L, 0},    {60374, 3599.0L, 0}, {60374, 3600.0L, 1},
                          {60374, 7199.0L, 1}, {60374, 7200.0L, -1}, {60373, 86370.0L, -1}};
    for (const Case& c : cases) {
        mjd t(c.day, c.sec);
        long k = 99;
        GetTropoIndex(t, T, k);
        EXPECT_EQ(k, c.k) << c.sec;
    }
}

TEST(ProcStaticHelpers, CodeBiasIndexOfASatellite)
{
    matrix<short> list(3, 1);
    matrix<long> ix(3, 1);
    list(0) = 3;
    list(1) = 5;
    list(2) = 7;
    ix(0) = 10;
    ix(1) = -1;
    ix(2) = 12;
    long n = 3, ixdcb = 0, k = 0;
    short prn = 7;
    GetIndexSatDCB(prn, list, ix, n, ixdcb, k);
    EXPECT_EQ(ixdcb, 12);
    EXPECT_EQ(k, 2);
    prn = 5;
    GetIndexSatDCB(prn, list, ix, n, ixdcb, k);
    EXPECT_EQ(ixdcb, -1);
    EXPECT_EQ(k, 1);
    prn = 9;
    GetIndexSatDCB(prn, list, ix, n, ixdcb, k);
    EXPECT_EQ(ixdcb, -1);
    EXPECT_EQ(k, 3);
}

}  // namespace

namespace {

TEST(ProcStaticElimination, EpochClockBelowTheWeightLimitIsResetToZero)
{
    // Epoch 0: one observation of weight 4e-6 (below 1e-5); epoch 1: weight 2.
    EpochClockElimination clk(1, 2);
    clk.Clear();
    matrix<long double> Nc(1, 1, 0.0L), tc(1, 1, 0.0L), Nt(1, 1, 0.0L), tt(1, 1, 0.0L);
    long double B[NDesignSlots];
    long iB[NDesignSlots];
    for (int s = 0; s < NDesignSlots; ++s) {
        B[s] = 0.0L;
        iB[s] = -1;
    }
    B[0] = 0.5L;
    iB[0] = 0;
    clk.Add(&Nc(0, 0), &tc(0), 1, B, iB, 3.0L, 4e-6L, 0);
    clk.Close(&Nt(0, 0), &tt(0), 1, 0);
    clk.Add(&Nc(0, 0), &tc(0), 1, B, iB, 1.0L, 2.0L, 1);
    clk.Close(&Nt(0, 0), &tt(0), 1, 1);

    matrix<long double> x(1, 1, 0.2L), dtAll(2, 1, 7.0L);
    long nclk = -1;
    long double vtpv = 10.0L;
    UpdateEpochClocks(clk, x, dtAll, nclk, vtpv);
    EXPECT_EQ(dtAll(0), 0.0L);  // reset, not 7 + correction
    EXPECT_EQ(nclk, 1);
    // Epoch 1: N22 = 2, t2 = -f p = -2, N21 = -B p = -1:
    // correction (t2 - N21 x) / N22 = (-2 + 0.2) / 2 = -0.9; vtpv -= 4 / 2.
    EXPECT_NEAR(static_cast<double>(dtAll(1)), 7.0 - 0.9, 1e-15);
    EXPECT_NEAR(static_cast<double>(vtpv), 8.0, 1e-15);
}

}  // namespace

namespace {

// The a-priori height warning: only with a troposphere model that gave
// delays, only for a height correction beyond 0.5 m either way and beyond
// three standard deviations of the estimated height, and only for a solved
// rover.
TEST(AprioriHeight, WarnsBeyondHalfAMetreAndThreeSigmasWithATroposphereModel)
{
    const std::string tail =
        " IN HEIGHT - THE TROPOSPHERE MODEL [-tm option] WAS COMPUTED AT THE A-PRIORI POSITION: RUN AGAIN WITH THE "
        "ESTIMATE IN AN A-PRIORI COORDINATE FILE [-ac option]!";
    const std::string at0564 =
        "ROVER ROVR A-PRIORI POSITION [1000.0000, 2000.0000, 6300000.0000] LIES 0.564 M BELOW ITS STATIC ESTIMATE "
        "[1000.0000, 2000.0000, 6300000.5640]";
    const struct {
        bool model, delays, solved;
        long double up;     // estimate minus a-priori [m]
        long double sigma;  // standard deviation of the estimated height [m]
        std::string warning;
    } cases[] = {
        {true, true, true, 0.49L, 0.001L, ""},
        {true, true, true, -0.49L, 0.001L, ""},
        {false, false, true, -30.0L, 0.001L, ""},
        {true, false, true, -30.0L, 0.001L, ""},  // a model without its data: no delays
        {true, true, false, -30.0L, 0.001L, ""},
        // The example's hour with codes only and half-hourly zenith delays:
        // 0.564 m within three sigmas of 0.291 m (0.873 m) is silent, beyond
        // three of 0.18 m (0.54 m) warns.
        {true, true, true, 0.564L, 0.291L, ""},
        {true, true, true, 0.564L, 0.18L, at0564},
        {true, true, true, 0.51L, 0.001L,
         "ROVER ROVR A-PRIORI POSITION [1000.0000, 2000.0000, 6300000.0000] LIES 0.510 M BELOW ITS STATIC ESTIMATE "
         "[1000.0000, 2000.0000, 6300000.5100]"},
        {true, true, true, -29.8184L, 0.001L,
         "ROVER ROVR A-PRIORI POSITION [1000.0000, 2000.0000, 6300000.0000] LIES 29.818 M ABOVE ITS STATIC ESTIMATE "
         "[1000.0000, 2000.0000, 6299970.1816]"},
    };
    for (const auto& c : cases) {
        auto qc = std::make_unique<qtest::TestQuorel>();
        std::strcpy(qc->sdh.mname[1], "ROVR");
        qc->isTrpModel = c.model;
        qc->TROP.Resize(2, 2, 0.0L);
        if (c.delays) qc->TROP(1, 1) = 2.4L;
        qc->ixX = 0, qc->ixY = 1, qc->ixZ = 2;
        qc->IsUnkOK.Resize(3, 1, c.solved);
        // Equal cofactors in X, Y, Z: the height's variance whatever the
        // local frame.
        qc->s0apost = 4.0L;
        qc->QxxAll.Resize(3, 3, 0.0L);
        for (int k = 0; k < 3; ++k) qc->QxxAll(k, k) = c.sigma * c.sigma / 4.0L;
        qc->RecPos0_ROVER.Set(1000.0L, 2000.0L, 6300000.0L);
        qc->RecPosCorrG.Set(0.0L, 0.0L, c.up);
        qc->RecPosEst.Set(1000.0L, 2000.0L, 6300000.0L + c.up);  // at the pole, up is Z
        const qtest::RunResult r = qtest::RunChild([&] { WarnAprioriHeight(*qc); });
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.warning.empty() ? "" : qtest::WarningFrame(c.warning + tail)) << c.up << " " << c.sigma;
    }
}

}  // namespace
