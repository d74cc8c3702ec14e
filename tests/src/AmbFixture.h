// Synthetic single differences for the combination and ambiguity steps: a
// noise-free model of code and phase per satellite and epoch, optional cycle
// slips, and helpers to run a step in a scratch directory with its console
// output captured.
//
// Model per satellite (metres): range rho = 2.0e7 + 1000*sat + 450*epoch,
// ionosphere I on the first carrier, gamma = (l2/l1)^2 on the second:
//   C1 = P1 = rho + I,  P2 (Galileo C7) = rho + gamma*I,
//   L1 = (rho - I)/l1 + N1,  L2 (Galileo L7) = (rho - gamma*I)/l2 + N2  [cycles].
// So l1*L1 - C1 = l1*N1 - 2I, l2*L2 - C1 = l2*N2 - (1 + gamma)*I, the
// Melbourne-Wuebbena value is lWL*(N1 - N2) and L4 = (gamma - 1)*I + l1*N1 - l2*N2.
#pragma once

#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "QuorelTestObject.h"
#include "testutil.h"

namespace ambfix {

constexpr long double kL1 = 0.19029367279836487L;   // GPS L1 and Galileo E1
constexpr long double kL2 = 0.24421021342456825L;   // GPS L2
constexpr long double kL2E = 0.2483493695843067L;   // Galileo E5b
constexpr long double kWL = 0.86191840032200562L;   // GPS wide lane
constexpr long double kElev = 0.9L;                 // every elevation [rad], above 30 degrees

struct Sat {
    short prn;
    long first, last;        // epochs in which the satellite has records
    long double N1, N2;      // ambiguities [cycles]
    long double I = 2.5L;    // ionosphere on the first carrier [m]
    bool hasC1 = true;
};

// From epoch `epoch` on, the satellite's phases change by d1, d2 cycles.
struct Slip {
    short prn;
    long epoch;
    long double d1, d2;
};

inline long double Lam2(short prn) { return prn >= 200 ? kL2E : kL2; }
inline long double Gamma(short prn) { return (Lam2(prn) / kL1) * (Lam2(prn) / kL1); }
inline long double Rho(short prn, long e) { return 2.0e7L + 1000.0L * prn + 450.0L * e; }
// Model phases without slips [cycles].
inline long double TrueL1(const Sat& s, long e) { return (Rho(s.prn, e) - s.I) / kL1 + s.N1; }
inline long double TrueL2(const Sat& s, long e) {
    return (Rho(s.prn, e) - Gamma(s.prn) * s.I) / Lam2(s.prn) + s.N2;
}

// Fills the containers of q: header types C1, P1, P2, L1, L2 (and C7, L7
// when a Galileo satellite is present), neph epochs spaced by interval
// seconds from MJD 60000, records of each epoch in satellite order, the
// elevation table, the satellite list. Phase types used: L1 and L2.
inline void Build(qtest::TestQuorel& q, long neph, double interval, const std::vector<Sat>& sats,
                  const std::vector<Slip>& slips = {}) {
    PhsDiffHeader& h = q.sdh;
    PhsDiffData& d = q.sdd;
    h.iC1 = h.iP1 = h.iP2 = h.iL1 = h.iL2 = true;
    for (const Sat& s : sats)
        if (s.prn >= 200) h.iC7 = h.iL7 = true;
    h.interval = static_cast<float>(interval);

    long nobs = 0;
    for (long e = 0; e < neph; ++e)
        for (const Sat& s : sats)
            if (e >= s.first && e <= s.last) ++nobs;
    d.SetNRecords(neph, nobs);
    d.SetData();
    q.ELV = matrix<long double>(static_cast<int>(nobs), 2, kElev);

    long k = 0;
    for (long e = 0; e < neph; ++e) {
        d.epoch(e) = mjd(60000, interval * e);
        short n = 0;
        for (const Sat& s : sats) {
            if (e < s.first || e > s.last) continue;
            long double l1 = TrueL1(s, e), l2 = TrueL2(s, e);
            for (const Slip& sl : slips)
                if (sl.prn == s.prn && e >= sl.epoch) {
                    l1 += sl.d1;
                    l2 += sl.d2;
                }
            const long double rho = Rho(s.prn, e);
            d.sat(k) = s.prn;
            if (s.hasC1) d.C1(k) = rho + s.I;
            d.P1(k) = rho + s.I;
            d.L1(k) = l1;
            if (s.prn >= 200) {
                d.C7(k) = rho + Gamma(s.prn) * s.I;
                d.L7(k) = l2;
            } else {
                d.P2(k) = rho + Gamma(s.prn) * s.I;
                d.L2(k) = l2;
            }
            ++n;
            ++k;
        }
        d.nsat(e) = n;
    }
    d.satList = matrix<short>(static_cast<int>(sats.size()), 1);
    for (std::size_t i = 0; i < sats.size(); ++i) d.satList(static_cast<long>(i)) = sats[i].prn;

    q.isGPS = q.isGAL = true;
    q.ifC1 = q.ifL1 = q.ifL2 = true;
}

// Record index of satellite prn in epoch e, -1 when it has none.
inline long RecordOf(qtest::TestQuorel& q, short prn, long e) {
    long k = 0;
    for (long i = 0; i < e; ++i) k += q.sdd.nsat(i);
    for (long j = 0; j < q.sdd.nsat(e); ++j, ++k)
        if (q.sdd.sat(k) == prn) return k;
    return -1;
}

// Runs fn with the working directory set to dir and the standard output
// and error captured into out and err.
template <class F>
void RunIn(const std::string& dir, std::string& out, std::string& err, F fn) {
    char cwd[4096];
    if (getcwd(cwd, sizeof(cwd)) == nullptr) cwd[0] = '\0';
    std::ostringstream so, se;
    std::streambuf* ob = std::cout.rdbuf(so.rdbuf());
    std::streambuf* eb = std::cerr.rdbuf(se.rdbuf());
    const bool moved = chdir(dir.c_str()) == 0;
    fn();
    if (moved && cwd[0] != '\0' && chdir(cwd) != 0) std::perror("chdir");
    std::cout.rdbuf(ob);
    std::cerr.rdbuf(eb);
    out = so.str();
    err = se.str();
}

}  // namespace ambfix
