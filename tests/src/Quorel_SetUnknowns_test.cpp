// Vector of unknowns: inter-system biases, code-bias unknowns and their
// constraints, troposphere and gradient nodes, ambiguity indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "src/Quorel_SetUnknowns.h"
#include "tests/src/QuorelTestObject.h"
#include "frames.h"
#include "testutil.h"

namespace {

struct Rec {
    short sat;
    long double elv = 0.5L;  // elevation at both receivers [rad]
    bool ok = true;          // satellite position available
    long double c1 = 2.0L;   // C1 value [m] (0: null)
};

// Object with the records of each epoch (30 s apart from 00:00:00); C1 and
// the combination column PC3 carry the same values.
std::unique_ptr<qtest::TestQuorel> Build(const std::vector<std::vector<Rec>>& epochs, long double t0 = 0.0L)
{
    auto qc = std::make_unique<qtest::TestQuorel>();
    qc->isGPS = true;
    PhsDiffHeader& h = qc->sdh;
    h.iC1 = true;
    PhsDiffData& d = qc->sdd;
    long n = 0;
    for (const auto& e : epochs) n += static_cast<long>(e.size());
    d.SetNRecords(static_cast<long>(epochs.size()), n);
    d.epoch.Resize(d.neph);
    d.nsat.Resize(d.neph);
    d.sat.Resize(n);
    d.C1.Resize(n, 1, gnssobs());
    d.PC3.Resize(n, 1, gnssobs());
    qc->OKSAT.Resize(n, 1, false);
    qc->ELV.Resize(n, 2, 0.0L);
    std::vector<short> sats;
    long k = 0;
    for (std::size_t i = 0; i < epochs.size(); ++i) {
        d.epoch(i) = mjd(60374, t0 + 30.0L * i);
        d.nsat(i) = static_cast<short>(epochs[i].size());
        for (const Rec& r : epochs[i]) {
            d.sat(k) = r.sat;
            d.C1(k) = r.c1;
            d.PC3(k) = r.c1;
            qc->ELV(k, 0) = qc->ELV(k, 1) = r.elv;
            qc->OKSAT(k) = r.ok;
            bool seen = false;
            for (short s : sats) seen = seen || s == r.sat;
            if (!seen) sats.push_back(r.sat);
            ++k;
        }
    }
    std::sort(sats.begin(), sats.end());
    d.satList.Resize(static_cast<int>(sats.size()));
    for (std::size_t s = 0; s < sats.size(); ++s) d.satList(s) = sats[s];
    qc->ifC1 = true;
    return qc;
}

// Runs SetUnknowns with the report captured; returns the report.
std::string RunSetUnknowns(QuorelC& qc)
{
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    SetUnknowns(qc);
    std::cout.rdbuf(old);
    return out.str();
}

std::string Sec(const mjd& t, long day)
{
    std::ostringstream s;
    s << (static_cast<long>(t.GetMJDay()) - day) << ":" << static_cast<long>(t.GetSecond() + 0.5L);
    return s.str();
}

TEST(SetTropoIntervals, NodesCoverTheDayWithAndWithoutShift)
{
    mjd eS(60374, 0.0L), eE(60374, 86370.0L);
    matrix<mjd> nodes;
    long n = 0;
    SetTropoIntervals(eS, eE, 7200.0L, 0.0L, nodes, n);
    ASSERT_EQ(n, 13);
    ASSERT_EQ(nodes.Length(), 13);
    EXPECT_EQ(Sec(nodes(0), 60374), "0:0");
    EXPECT_EQ(Sec(nodes(1), 60374), "0:7200");
    EXPECT_EQ(Sec(nodes(12), 60374), "1:0");  // 24:00

    SetTropoIntervals(eS, eE, 7200.0L, 3600.0L, nodes, n);
    ASSERT_EQ(n, 14);
    EXPECT_EQ(Sec(nodes(0), 60374), "-1:82800");  // 23:00 of the previous day
    EXPECT_EQ(Sec(nodes(1), 60374), "0:3600");
    EXPECT_EQ(Sec(nodes(13), 60374), "1:3600");

    // The shift is reduced by one interval only once: a shift of two
    // intervals puts the first node (01:00) after the first epoch (00:10).
    mjd s2(60374, 600.0L), e2(60374, 4000.0L);
    SetTropoIntervals(s2, e2, 3600.0L, 7200.0L, nodes, n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(Sec(nodes(0), 60374), "0:3600");
    EXPECT_EQ(Sec(nodes(1), 60374), "0:7200");
}

TEST(SetTropoIntervals, IntervalOfZeroEndsWithErrorFrame)
{
    const auto r = qtest::RunChild([] {
        mjd eS(60374, 0.0L), eE(60374, 600.0L);
        matrix<mjd> nodes;
        long n = 0;
        SetTropoIntervals(eS, eE, 0.0L, 0.0L, nodes, n);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("TROPOSPHERE ESTIMATION INTERVAL MUST BE GREATER THAN 0 s!"), std::string::npos);
}

TEST(SetTropoIntervals, AbsurdIntervalOrShiftEndsWithErrorFrame)
{
    // One node per minute: 1000 nodes up to 16:38:20 (the last one 16:39:00)
    // are accepted, 1001 are not.
    mjd eS(60374, 0.0L), eE(60374, 59900.0L);
    matrix<mjd> nodes;
    long n = 0;
    SetTropoIntervals(eS, eE, 60.0L, 0.0L, nodes, n);
    EXPECT_EQ(n, 1000);
    const struct {
        long double end, interval, shift;
        const char* text;
    } cases[] = {
        {59960.0L, 60.0L, 0.0L, "TROPOSPHERE ESTIMATION INTERVAL AND SHIFT GIVE MORE THAN 1000 NODES!"},
        {600.0L, 0.001L, 0.0L, "TROPOSPHERE ESTIMATION INTERVAL AND SHIFT GIVE MORE THAN 1000 NODES!"},
        {600.0L, 3600.0L, -99999.0L * 3600.0L, "TROPOSPHERE ESTIMATION INTERVAL AND SHIFT GIVE MORE THAN 1000 NODES!"},
        {600.0L, 9999999.0L * 3600.0L, 0.0L,
         "TROPOSPHERE ESTIMATION INTERVAL AND SHIFT PUT THE NODES OUTSIDE THE VALID EPOCHS!"},
        {600.0L, 3600.0L, 9999999.0L * 3600.0L,
         "TROPOSPHERE ESTIMATION INTERVAL AND SHIFT PUT THE NODES OUTSIDE THE VALID EPOCHS!"},
    };
    for (const auto& c : cases) {
        const auto r = qtest::RunChild([&] {
            mjd s0(60374, 0.0L), e0(60374, c.end);
            matrix<mjd> nd;
            long m = 0;
            SetTropoIntervals(s0, e0, c.interval, c.shift, nd, m);
        });
        EXPECT_EQ(r.exitCode, 1) << c.text;
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(qtest::EndsWith(r.err, qtest::ErrorFrame(c.text))) << r.err;
    }
}

TEST(SetUnknowns, InterSystemBiasesFollowTheProcessedSystems)
{
    struct Case {
        bool g, r, e;
        long ixG, ixR, ixE, n;
    };
    const Case cases[] = {
        {true, false, false, -1, -1, -1, 0},
        {true, true, false, -1, 3, -1, 1},
        {true, false, true, -1, -1, 3, 1},
        {false, true, true, -1, -1, 3, 1},
        {true, true, true, -1, 3, 4, 2},
    };
    for (const Case& c : cases) {
        auto qc = Build({{{5}}});
        qc->isGPS = c.g;
        qc->isGLN = c.r;
        qc->isGAL = c.e;
        const std::string out = RunSetUnknowns(*qc);
        EXPECT_EQ(qc->ixDTsys[0], c.ixG);
        EXPECT_EQ(qc->ixDTsys[1], c.ixR);
        EXPECT_EQ(qc->ixDTsys[2], c.ixE);
        EXPECT_EQ(qc->nDTsys, c.n);
        EXPECT_EQ(qc->NUnk, 3 + c.n);
        std::ostringstream line;
        line << "  GNSS inter-system clock biases      : " << std::setw(6) << c.n << "  [YES]\n";
        EXPECT_NE(out.find(line.str()), std::string::npos) << out;
    }
}

TEST(SetUnknowns, CodeBiasNeedsThreeUsableRecords)
{
    // G05: 3 usable records; G07: 2 usable (one below the mask, one without a
    // position, one null); R03 (103): 3 usable but GLONASS biases are off.
    std::vector<std::vector<Rec>> ep;
    ep.push_back({{5}, {7}, {103}});
    ep.push_back({{5}, {7, 0.5L, false}, {103}});
    ep.push_back({{5}, {7, 0.1L}, {103}});
    ep.push_back({{7, 0.5L, true, 0.0L}, {103}});
    ep.push_back({{7}});
    auto qc = Build(ep);
    qc->isGLN = true;
    qc->isGPSxdcb = true;
    qc->MinElevation = 10.0;  // 0.1 rad is below
    RunSetUnknowns(*qc);
    ASSERT_TRUE(qc->isdcbC1);
    // satList: 5, 7, 103
    EXPECT_EQ(qc->ixdcbC1(0), 4);  // after the coordinates and the GLONASS bias
    EXPECT_EQ(qc->ixdcbC1(1), -1);
    EXPECT_EQ(qc->ixdcbC1(2), -1);
    EXPECT_EQ(qc->ndcbC1, 1);
    EXPECT_EQ(qc->NUnkDCB, 1);
    EXPECT_TRUE(qc->isDCB_Gc);
    EXPECT_FALSE(qc->isDCB_Rc);
    EXPECT_EQ(qc->ndcbConstr, 1);
    ASSERT_EQ(qc->NUnk, 5);
    ASSERT_EQ(qc->NFin.NRow(), 6);
    // Constraint border: row/column 5 holds 1 at the code bias, 0 elsewhere.
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(qc->NFin(5, j), j == 4 ? 1.0L : 0.0L) << j;
        EXPECT_EQ(qc->NFin(j, 5), j == 4 ? 1.0L : 0.0L) << j;
    }
    EXPECT_EQ(qc->dcbC1.Length(), 3);
    EXPECT_EQ(qc->ixdcbP1.Length(), 3);  // sized with -1 though inactive
    EXPECT_EQ(qc->ixdcbP1(0), -1);
}

TEST(SetUnknowns, RawAndCombinedCodesLeaveNoCodeBias)
{
    std::vector<std::vector<Rec>> ep(4, std::vector<Rec>{{5}, {7}});
    auto qc = Build(ep);
    qc->sdh.iP2 = true;
    qc->ifPc3 = true;
    qc->isGPSxdcb = true;
    const auto r = qtest::RunChild([&] {
        SetUnknowns(*qc);
        std::cout << "N=" << qc->NUnkDCB << " C=" << qc->ndcbConstr << " M=" << qc->NFin.NRow();
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("COMBINED OBSERVATION PROCESSING (RAW AND LIN. COMBS) -> DCB VALUES UNKONWNS UNSET!"),
              std::string::npos);
    EXPECT_NE(r.out.find("N=0 C=0 M=3"), std::string::npos) << r.out;
}

TEST(SetUnknowns, TroposphereGradientAndAmbiguityIndicesAreConsecutive)
{
    // Epochs from 00:00 to 01:59:30: interval 3600 s gives nodes 0, 1, 2 h.
    std::vector<std::vector<Rec>> ep(240, std::vector<Rec>{{5}});
    auto qc = Build(ep);
    qc->ifEstTropo = qc->ifEstTropoB = qc->ifEstTropoR = true;
    qc->ifEstTropoGrad = qc->ifEstTropoGradB = qc->ifEstTropoGradR = true;
    qc->nTropoGradInt = 0;
    qc->TropoInterval = 3600.0L;
    qc->ifL1 = qc->ifL3 = true;
    qc->nAmbL1 = 2;
    qc->nAmbL2 = 4;  // L2 is off: no unknowns whatever the count says
    qc->nAmbL3 = 2;
    qc->ifEstKin = true;
    const std::string out = RunSetUnknowns(*qc);

    ASSERT_EQ(qc->nTropoUnkB, 3);
    ASSERT_EQ(qc->nTropoUnkR, 3);
    EXPECT_EQ(qc->nTropoGradInt, 2);  // one gradient interval per zenith interval
    ASSERT_EQ(qc->TropoGradEpoch.Length(), 3);
    EXPECT_EQ(Sec(qc->TropoGradEpoch(1), 60374), "0:3600");
    EXPECT_EQ(qc->nTropoUnkGradEB, 3);
    long expect = 3;
    for (long k = 0; k < 3; ++k) EXPECT_EQ(qc->ixTropoB(k), expect++);
    for (long k = 0; k < 3; ++k) EXPECT_EQ(qc->ixTropoR(k), expect++);
    for (long k = 0; k < 3; ++k) EXPECT_EQ(qc->ixTropoGradEB(k), expect++);
    for (long k = 0; k < 3; ++k) EXPECT_EQ(qc->ixTropoGradNB(k), expect++);
    for (long k = 0; k < 3; ++k) EXPECT_EQ(qc->ixTropoGradER(k), expect++);
    for (long k = 0; k < 3; ++k) EXPECT_EQ(qc->ixTropoGradNR(k), expect++);
    for (long k = 0; k < 2; ++k) EXPECT_EQ(qc->ixAmbL1(k), expect++);
    for (long k = 0; k < 2; ++k) EXPECT_EQ(qc->ixAmbL3(k), expect++);
    EXPECT_EQ(qc->ixAmbL2.Length(), 0);
    EXPECT_EQ(qc->NUnk, expect);
    EXPECT_EQ(qc->NClk, 240);
    EXPECT_NE(out.find("  L2 ambiguity parameters             :      0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  Number of all unknowns (+clock unk) :    265\n"), std::string::npos) << out;
    EXPECT_NE(out.find("                     BASE station E/N :      3 /     3\n"), std::string::npos) << out;
    // Working members sized for the solution.
    EXPECT_EQ(qc->Nc.NRow(), 25);
    EXPECT_EQ(qc->fc1.Length(), 240);
    EXPECT_EQ(qc->fl1.Length(), 240);
    EXPECT_EQ(qc->fp1.Length(), 0);
    EXPECT_EQ(qc->mB.NRow(), 240);
    EXPECT_EQ(qc->mB.NCol(), 3);  // the coordinate coefficients: the rest lives per epoch
}

TEST(SetUnknowns, GradientIntervalsGivingMoreThan1000NodesEndWithErrorFrame)
{
    std::vector<std::vector<Rec>> ep(240, std::vector<Rec>{{5}});
    for (long intervals : {999L, 1000L}) {
        auto qc = Build(ep);
        qc->ifEstTropo = qc->ifEstTropoR = true;
        qc->ifEstTropoGrad = qc->ifEstTropoGradR = true;
        qc->nTropoGradInt = intervals;
        qc->TropoInterval = 3600.0L;
        const auto r = qtest::RunChild([&] { RunSetUnknowns(*qc); });
        if (intervals == 999) {
            EXPECT_EQ(r.exitCode, 0) << r.err;
        } else {
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(qtest::EndsWith(r.err, qtest::ErrorFrame("TROPOSPHERE GRADIENT INTERVALS GIVE MORE THAN 1000 NODES!")))
                << r.err;
        }
    }
}

}  // namespace
