// Builds the records of a run directly in a test object: epochs of MJD
// 60374 with their satellites, the stored observation columns with fixed
// values, and the per-record geometry tables sized and zeroed.
#pragma once

#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "tests/src/QuorelTestObject.h"

namespace recfix {

// Fixed start values of the columns: codes [m], phases [cycles].
constexpr long double kC1 = 20000000.0L, kP1 = 20000001.0L, kP2 = 20000002.0L, kC2 = 20000003.0L;
constexpr long double kC5 = 20000004.0L, kC7 = 20000005.0L;
constexpr long double kL1 = 1000.0L, kL2 = 2000.0L, kL5 = 3000.0L, kL7 = 4000.0L;
constexpr long double kL3 = 500.0L, kL4 = 0.5L, kMW = 7.0L;

using Epochs = std::vector<std::pair<double, std::vector<short>>>;  // seconds of day, satellites

inline void Column(matrix<gnssobs>& col, bool& flag, bool on, long n, long double v)
{
    flag = on;
    if (!on) return;
    col.Resize(static_cast<int>(n), 1);
    for (long k = 0; k < n; ++k) col(k) = v;
}

// types: header codes of the stored columns; comb: also L3, L4 and MW.
inline void Fill(qtest::TestQuorel& qc, const Epochs& epochs, const std::set<int>& types, bool comb = false)
{
    using H = PhsDiffHeader;
    PhsDiffHeader& h = qc.sdh;
    PhsDiffData& d = qc.sdd;
    std::snprintf(h.mname[0], sizeof h.mname[0], "BASE");
    std::snprintf(h.mname[1], sizeof h.mname[1], "ROVER");

    long n = 0;
    for (const auto& e : epochs) n += static_cast<long>(e.second.size());
    const long ne = static_cast<long>(epochs.size());
    d.SetNRecords(ne, n);
    d.epoch.Resize(static_cast<int>(ne), 1);
    d.nsat.Resize(static_cast<int>(ne), 1);
    d.sat.Resize(static_cast<int>(n), 1);
    d.dtR_B.Resize(static_cast<int>(ne), 1, 0.0L);
    d.clkErB.Resize(static_cast<int>(ne), 1, 0.0L);
    d.clkErR.Resize(static_cast<int>(ne), 1, 0.0L);
    std::set<short> sats;
    long k = 0;
    for (long i = 0; i < ne; ++i) {
        d.epoch(i) = mjd(60374, epochs[i].first);
        d.nsat(i) = static_cast<short>(epochs[i].second.size());
        for (short s : epochs[i].second) {
            d.sat(k++) = s;
            sats.insert(s);
        }
    }
    d.satList.Resize(static_cast<int>(sats.size()), 1);
    long j = 0;
    for (short s : sats) d.satList(j++) = s;

    auto has = [&](int t) { return types.count(t) > 0; };
    Column(d.C1, h.iC1, has(H::C1), n, kC1);
    Column(d.P1, h.iP1, has(H::P1), n, kP1);
    Column(d.P2, h.iP2, has(H::P2), n, kP2);
    Column(d.C2, h.iC2, has(H::C2), n, kC2);
    Column(d.C5, h.iC5, has(H::C5), n, kC5);
    Column(d.C7, h.iC7, has(H::C7), n, kC7);
    Column(d.L1, h.iL1, has(H::L1), n, kL1);
    Column(d.L2, h.iL2, has(H::L2), n, kL2);
    Column(d.L5, h.iL5, has(H::L5), n, kL5);
    Column(d.L7, h.iL7, has(H::L7), n, kL7);
    Column(d.L3, h.iL3, comb, n, kL3);
    Column(d.L4, h.iL4, comb, n, kL4);
    Column(d.MW, h.iMW, comb, n, kMW);

    qc.ELV.Resize(static_cast<int>(n), 2, 0.0L);
    qc.AZM.Resize(static_cast<int>(n), 2, 0.0L);
    qc.SAT_DIST.Resize(static_cast<int>(n), 2, 0.0L);
    qc.SAT_POS.Resize(static_cast<int>(n), 2, xyzt());
    qc.OKSAT.Resize(static_cast<int>(n), 1, false);
    qc.posSunUnit.Resize(static_cast<int>(ne), 1, xyz(1, 0, 0));
    qc.SunMag.Resize(static_cast<int>(ne), 1, 1.5e11L);
}

}  // namespace recfix
