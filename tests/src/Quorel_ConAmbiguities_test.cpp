// Connection of ambiguity arcs: wide-lane and L4 jumps, repair of the
// phases, merging of the arc table and the degenerate fits.
#include <gtest/gtest.h>

#include <cmath>

#include "AmbFixture.h"
#include "GNSS/GNSSconst.h"
#include "src/Quorel_ConAmbiguities.h"
#include "src/Quorel_SetAmbiguities.h"
#include "src/Quorel_SetLinCombinations.h"

namespace {

using ambfix::Build;
using ambfix::kL1;
using ambfix::kL2;
using ambfix::kWL;
using ambfix::Sat;
using ambfix::Slip;

double D(long double v) { return static_cast<double>(v); }

struct Arc {
    short sat;
    long start, end, count;
    long double x1 = 0, x2 = 0, x3 = 0;
};

// Arc table by hand; the first record of each start epoch from the data.
void SetArcs(qtest::TestQuorel& q, const std::vector<Arc>& arcs) {
    const int n = static_cast<int>(arcs.size());
    q.AmbSat = matrix<short>(n, 1);
    q.AmbIndex = matrix<long>(n, 4, 0L);
    q.xAmbL1 = matrix<long double>(n, 1, 0.0L);
    q.xAmbL2 = matrix<long double>(n, 1, 0.0L);
    q.xAmbL3 = matrix<long double>(n, 1, 0.0L);
    for (int a = 0; a < n; ++a) {
        long first = 0;
        for (long e = 0; e < arcs[a].start; ++e) first += q.sdd.nsat(e);
        q.AmbSat(a) = arcs[a].sat;
        q.AmbIndex(a, 0) = arcs[a].start;
        q.AmbIndex(a, 1) = first;
        q.AmbIndex(a, 2) = arcs[a].end;
        q.AmbIndex(a, 3) = arcs[a].count;
        q.xAmbL1(a) = arcs[a].x1;
        q.xAmbL2(a) = arcs[a].x2;
        q.xAmbL3(a) = arcs[a].x3;
    }
    q.nAmbL1 = q.nAmbL2 = q.nAmbL3 = n;
}

// One GPS satellite over 40 epochs with its combination columns formed.
void BuildOne(qtest::TestQuorel& q, short prn = 5) {
    Build(q, 40, 30.0, {Sat{prn, 0, 39, 1000, 990}});
    std::string out, err;
    qtest::TempDir dir;
    ambfix::RunIn(dir.path(), out, err, [&] { SetLinearCombinations(q); });
}

// Shifts the MW and L4 values of epochs from..to by the given amounts [m].
void Shift(qtest::TestQuorel& q, short prn, long from, long to, long double dMW, long double dL4) {
    for (long e = from; e <= to; ++e) {
        const long k = ambfix::RecordOf(q, prn, e);
        q.sdd.MW(k).obs += dMW;
        q.sdd.L4(k).obs += dL4;
    }
}

std::string Connect(qtest::TestQuorel& q, std::string* err = nullptr) {
    std::string out, e;
    qtest::TempDir dir;
    ambfix::RunIn(dir.path(), out, e, [&] { ConAmbiguities(q); });
    if (err) *err = e;
    return out;
}

TEST(ConAmbiguities, IntegerJumpsAreRepairedAndArcsMerged) {
    qtest::TestQuorel q;
    BuildOne(q);
    // Wide-lane jump 2.04 cycles, L2 jump -3.07 cycles:
    // dL4 = l1 * 2 - (l2 - l1) * (-3.07).
    Shift(q, 5, 20, 39, 2.04L * kWL, kL1 * 2 + (kL2 - kL1) * 3.07L);
    SetArcs(q, {{5, 0, 19, 20, 1, 2}, {5, 20, 39, 20, 3, 4}});
    std::vector<long double> l1, l2, l4, mw;
    for (long e = 20; e < 40; ++e) {
        const long k = ambfix::RecordOf(q, 5, e);
        l1.push_back(q.sdd.L1(k).obs);
        l2.push_back(q.sdd.L2(k).obs);
        l4.push_back(q.sdd.L4(k).obs);
        mw.push_back(q.sdd.MW(k).obs);
    }
    const long k0 = ambfix::RecordOf(q, 5, 0);
    const long double l1first = q.sdd.L1(k0).obs;

    const std::string out = Connect(q);

    // dMWF = 2, dL2F = -3, dL1F = -1: L1 grows by 1, L2 by 3 cycles.
    for (long e = 20; e < 40; ++e) {
        const long k = ambfix::RecordOf(q, 5, e);
        const std::size_t i = static_cast<std::size_t>(e - 20);
        EXPECT_EQ(q.sdd.L1(k).obs, l1[i] + 1) << e;
        EXPECT_EQ(q.sdd.L2(k).obs, l2[i] + 3) << e;
        EXPECT_NEAR(D(q.sdd.L4(k).obs - l4[i]), D(kL1 - 3 * kL2), 1e-9) << e;
        EXPECT_NEAR(D(q.sdd.MW(k).obs - mw[i]), D(-2 * kWL), 1e-9) << e;
    }
    EXPECT_EQ(q.sdd.L1(k0).obs, l1first);

    ASSERT_EQ(q.AmbSat.NRow(), 1);
    EXPECT_EQ(q.AmbIndex(0, 0), 0);
    EXPECT_EQ(q.AmbIndex(0, 2), 39);
    EXPECT_EQ(q.AmbIndex(0, 3), 40);
    EXPECT_EQ(q.nAmbL1, 1);
    EXPECT_EQ(q.nAmbCorrL1, 1);
    EXPECT_EQ(q.nAmbCorrL2, 1);
    EXPECT_EQ(q.nAmbCorrL3, 0);
    // Mean over all 40 records, the repaired ones included:
    // l1 L1 - C1 = l1 * 1000 - 2I before, l1 * 1001 - 2I after the slip.
    EXPECT_NEAR(D(q.xAmbL1(0)), D(kL1 * 1000.5L - 5), 1e-7);

    EXPECT_NE(out.find("       YES        2.00               YES       -3.00               -1.00   FIXED\n"),
              std::string::npos);
    EXPECT_NE(out.find("                  2.04    0.00                 -3.07    0.00       -1.03\n"),
              std::string::npos);
    EXPECT_NE(out.find("  # of possible ambiguities to fix    :    1\n"
                       "  # of fixed/connected ambiguities    :    1\n\n\n"),
              std::string::npos);
    EXPECT_NE(out.find("  FINAL SET OF AMBIGUITIES\n"), std::string::npos);
}

TEST(ConAmbiguities, WideLaneOffItsIntegerIsNotConnected) {
    qtest::TestQuorel q;
    BuildOne(q);
    Shift(q, 5, 20, 39, 1.12L * kWL, kL1 * 1 + (kL2 - kL1) * 3);
    SetArcs(q, {{5, 0, 19, 20, 1, 2}, {5, 20, 39, 20, 3, 4}});
    const long k = ambfix::RecordOf(q, 5, 30);
    const long double l1 = q.sdd.L1(k).obs, mw = q.sdd.MW(k).obs;

    const std::string out = Connect(q);

    EXPECT_EQ(q.sdd.L1(k).obs, l1);
    EXPECT_EQ(q.sdd.MW(k).obs, mw);
    ASSERT_EQ(q.AmbSat.NRow(), 2);
    EXPECT_EQ(q.AmbIndex(1, 0), 20);
    EXPECT_EQ(q.nAmbCorrL1, 0);
    // L2 is not fixed either, whatever its own jump.
    EXPECT_NE(out.find("        NO        -.--                NO        -.--                -.--\n"),
              std::string::npos);
    EXPECT_NE(out.find("  # of fixed/connected ambiguities    :    0\n"), std::string::npos);
}

TEST(ConAmbiguities, PairsOnlyBelow300Seconds) {
    for (const long gap : {299L, 300L}) {
        qtest::TestQuorel q;
        BuildOne(q);
        for (long e = 10; e < 40; ++e) q.sdd.epoch(e) = mjd(60000, 30.0L * e + (gap - 30));
        SetArcs(q, {{5, 0, 9, 10}, {5, 10, 39, 30}});
        const std::string out = Connect(q);
        const std::string pairs = gap < 300 ? "1" : "0";
        EXPECT_NE(out.find("  # of possible ambiguities to fix    :    " + pairs + "\n"), std::string::npos)
            << gap;
        // Without slips the pair is connected and nothing is repaired.
        EXPECT_EQ(q.AmbSat.NRow(), gap < 300 ? 1 : 2) << gap;
    }
}

TEST(ConAmbiguities, NothingWithoutPhaseOrConnection) {
    for (const bool phase : {false, true}) {
        qtest::TestQuorel q;
        BuildOne(q);
        SetArcs(q, {{5, 0, 19, 20}, {5, 20, 39, 20}});
        q.ifL1 = q.ifL2 = phase;
        q.CorrAmbig = false;
        EXPECT_EQ(Connect(q), "");
        EXPECT_EQ(q.AmbSat.NRow(), 2);
    }
}

TEST(ConAmbIntervals, ConnectedArcsJoinTheirPredecessor) {
    qtest::TestQuorel q;
    Build(q, 60, 30.0, {Sat{5, 0, 59, 1000, 990}, Sat{12, 0, 59, 2000, 2100}});
    SetArcs(q, {{5, 0, 15, 16, 1.5L}, {5, 16, 35, 20, 2.5L}, {5, 36, 59, 24, 3.5L},
                {12, 0, 29, 30, 4.5L}, {12, 30, 59, 30, 5.5L}});
    matrix<bool> fix(5, 1, false);
    fix(1) = fix(2) = fix(4) = true;
    ConAmbIntervals(q, fix);

    ASSERT_EQ(q.AmbSat.NRow(), 2);
    EXPECT_EQ(q.nAmbL1, 2);
    EXPECT_EQ(q.nAmbL2, 2);
    EXPECT_EQ(q.nAmbL3, 2);
    const long expect[2][4] = {{0, 0, 59, 60}, {0, 0, 59, 60}};
    const short sats[2] = {5, 12};
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(q.AmbSat(r), sats[r]);
        for (int c = 0; c < 4; ++c) EXPECT_EQ(q.AmbIndex(r, c), expect[r][c]) << r << "," << c;
    }
    EXPECT_EQ(q.xAmbL1(0), 1.5L);
    EXPECT_EQ(q.xAmbL1(1), 4.5L);

    // Nothing connected: every row is copied whole.
    SetArcs(q, {{5, 0, 15, 16, 1.5L}, {5, 16, 35, 20, 2.5L}});
    matrix<bool> none(2, 1, false);
    ConAmbIntervals(q, none);
    ASSERT_EQ(q.AmbSat.NRow(), 2);
    EXPECT_EQ(q.AmbIndex(1, 1), 32);
    EXPECT_EQ(q.xAmbL1(1), 2.5L);
}

TEST(ConAmbiguities, SlipsOfAPassRepairedExactly) {
    qtest::TestQuorel q;
    const Sat g5{5, 0, 59, 1000, 990}, e11{211, 0, 59, 500, 480};
    // Three arcs of GPS 5, two of Galileo 11.
    Build(q, 60, 30.0, {g5, e11}, {Slip{5, 20, -1, -3}, Slip{5, 40, 2, 1}, Slip{211, 25, 2, 1}});
    qtest::TempDir dir;
    std::string out, err;
    ambfix::RunIn(dir.path(), out, err, [&] {
        SetLinearCombinations(q);
        SetAmbiguities(q);
        ASSERT_EQ(q.AmbSat.NRow(), 5);
        ConAmbiguities(q);
    });
    ASSERT_EQ(q.AmbSat.NRow(), 2);
    EXPECT_EQ(q.AmbIndex(0, 2), 59);
    EXPECT_EQ(q.AmbIndex(0, 3), 60);
    EXPECT_EQ(q.AmbIndex(1, 3), 60);
    for (long e = 0; e < 60; ++e) {
        const long k5 = ambfix::RecordOf(q, 5, e), k11 = ambfix::RecordOf(q, 211, e);
        EXPECT_EQ(q.sdd.L1(k5).obs, ambfix::TrueL1(g5, e)) << e;
        EXPECT_EQ(q.sdd.L2(k5).obs, ambfix::TrueL2(g5, e)) << e;
        EXPECT_EQ(q.sdd.L1(k11).obs, ambfix::TrueL1(e11, e)) << e;
        EXPECT_EQ(q.sdd.L7(k11).obs, ambfix::TrueL2(e11, e)) << e;
    }
    EXPECT_NEAR(D(q.xAmbL1(0)), D(kL1 * 1000 - 5), 1e-7);
    EXPECT_NEAR(D(q.xAmbL2(1)), D(ambfix::kL2E * 480 - (1 + ambfix::Gamma(211)) * 2.5L), 1e-7);
    EXPECT_EQ(q.nAmbCorrL1, 3);
}

TEST(ConAmbiguities, TooFewValuesLeaveThePairApart) {
    qtest::TestQuorel q;
    BuildOne(q);
    Shift(q, 5, 20, 39, 2 * kWL, kL1 * 2 + (kL2 - kL1) * 3);
    SetArcs(q, {{5, 0, 19, 20}, {5, 20, 39, 20}});
    long double d = 1, s = 1;
    // One MW value on the later side: no scatter.
    for (long e = 21; e < 40; ++e) q.sdd.MW(ambfix::RecordOf(q, 5, e)).obs = 0;
    EXPECT_FALSE(GetMWCSlip(q, 1, kWL, d, s));
    EXPECT_EQ(d, 0.0L);
    EXPECT_EQ(s, 0.0L);
    // Two L4 values per side: four values fit four unknowns.
    for (long e = 0; e < 18; ++e) q.sdd.L4(ambfix::RecordOf(q, 5, e)).obs = 0;
    for (long e = 22; e < 40; ++e) q.sdd.L4(ambfix::RecordOf(q, 5, e)).obs = 0;
    EXPECT_FALSE(GetL4CSlip(q, 1, d, s));
    EXPECT_EQ(d, 0.0L);
    const long k = ambfix::RecordOf(q, 5, 20);
    const long double l1 = q.sdd.L1(k).obs;
    const std::string out = Connect(q);
    EXPECT_EQ(q.sdd.L1(k).obs, l1);
    EXPECT_EQ(q.AmbSat.NRow(), 2);
    EXPECT_EQ(out.find("nan"), std::string::npos);
    EXPECT_EQ(out.find("inf"), std::string::npos);
}

TEST(ConAmbiguities, SingularFitWarnsAndRepairsNothing) {
    qtest::TestQuorel q;
    BuildOne(q);
    // Every epoch at one instant: the time columns of the fit vanish.
    for (long e = 0; e < 40; ++e) q.sdd.epoch(e) = mjd(60000, 0.0L);
    Shift(q, 5, 20, 39, 2 * kWL, kL1 * 2 + (kL2 - kL1) * 3);
    SetArcs(q, {{5, 0, 19, 20}, {5, 20, 39, 20}});
    long double d = 1, s = 1;
    EXPECT_TRUE(GetMWCSlip(q, 1, kWL, d, s));
    EXPECT_NEAR(D(d), 2.0, 1e-9);
    const long k = ambfix::RecordOf(q, 5, 25);
    const long double l1 = q.sdd.L1(k).obs;
    std::string err;
    const std::string out = Connect(q, &err);
    EXPECT_NE(err.find("PROBLEMS INVERTING MATRIX N - SINGULARITY POSSIBILITY!!!"), std::string::npos);
    EXPECT_EQ(q.sdd.L1(k).obs, l1);
    EXPECT_EQ(q.AmbSat.NRow(), 2);
    EXPECT_NE(out.find("  # of fixed/connected ambiguities    :    0\n"), std::string::npos);
}

TEST(RepairAmb, GlonassWithoutKnownChannelIsLeftAlone) {
    for (const short prn : {short(150), short(103), short(100)}) {
        qtest::TestQuorel q;
        q.isGLN = true;
        BuildOne(q, prn);
        Shift(q, prn, 20, 39, 2 * kWL, kL1 * 2 + (kL2 - kL1) * 3);
        SetArcs(q, {{prn, 0, 19, 20}, {prn, 20, 39, 20}});
        const long k = ambfix::RecordOf(q, prn, 30);
        const long double l1 = q.sdd.L1(k).obs, l4 = q.sdd.L4(k).obs;
        RepairAmb(q, 1, -1, -3);
        EXPECT_EQ(q.sdd.L1(k).obs, l1) << prn;
        EXPECT_EQ(q.sdd.L4(k).obs, l4) << prn;
        const std::string out = Connect(q);
        EXPECT_EQ(q.sdd.L1(k).obs, l1) << prn;
        EXPECT_EQ(q.AmbSat.NRow(), 2) << prn;
        EXPECT_EQ(out.find("nan"), std::string::npos) << prn;
    }
}

TEST(RepairAmb, GlonassSlotWavelengths) {
    qtest::TestQuorel q;
    BuildOne(q, 103);
    GLONASSc::SetFrequency(1, 2);  // slot 3, channel +1
    SetArcs(q, {{103, 0, 19, 20}, {103, 20, 39, 20}});
    const long k = ambfix::RecordOf(q, 103, 30);
    // Without a channel at combination time the slot got no L4 and MW values.
    q.sdd.L4(k) = 1.25L;
    q.sdd.MW(k) = 3.5L;
    const long double l1 = q.sdd.L1(k).obs, l4 = q.sdd.L4(k).obs, mw = q.sdd.MW(k).obs;
    RepairAmb(q, 1, -1, -3);
    const long double c = 299792458.0L;
    const long double g1 = c / (1602e6L + 562500.0L), g2 = c / (1246e6L + 437500.0L);
    EXPECT_EQ(q.sdd.L1(k).obs, l1 + 1);
    EXPECT_NEAR(D(q.sdd.L4(k).obs - l4), D(g1 - 3 * g2), 1e-9);
    // The GLONASS wide lane: c / (f1 - f2).
    EXPECT_NEAR(D(q.sdd.MW(k).obs - mw), D(-2 * c / (1602e6L + 562500.0L - 1246e6L - 437500.0L)), 1e-9);
    GLONASSc::freq.Resize(32, 2, 0.0L);
    GLONASSc::lamb.Resize(32, 2, 0.0L);
    GLONASSc::lambWL.Resize(32, 1, 0.0L);
    GLONASSc::lambNL.Resize(32, 1, 0.0L);
    GLONASSc::alphaG.Resize(32, 2, 0.0L);
}

}  // namespace
