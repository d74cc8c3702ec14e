#include "GNSSf2/ExcludeProblemSat.h"

#include <iomanip>
#include <iostream>

#include "GNSS/WarnText.h"
#include "PROGINC/prgutil.h"

namespace {

// Counters of one problem record.
struct Removed {
    long obs = 0;
    long phase = 0;
    long code = 0;
};

// Nulls one value that is not yet null and counts it.
void Null(gnssobs& v, bool isPhase, Removed& n) {
    if (v.IsNull()) return;
    v = 0.0L;
    ++n.obs;
    if (isPhase)
        ++n.phase;
    else
        ++n.code;
}

}  // namespace

void ExcludeProblemSat(PhsDiffHeader& sdh, PhsDiffData& sdd, const SatCRX& scrx, bool isSCrx,
                       bool verbose) {
    if (!isSCrx) return;

    if (verbose) {
        std::cerr << "Quorel" << "::ExcludeProblemSat(): EXCLUDING PROBLEMATIC SATELLITES!"
                  << std::endl;
        std::cerr << "Quorel" << "::ExcludeProblemSat():         Excluding: ";
    }
    ProgramSubSubTitle("EXCLUDING PROBLEMATIC SATELLITES:", 0);

    Removed total;
    long nProblemSats = 0;
    WarnOnce warned;  // satellites warned about for an unknown problem
    const long nepoch = sdd.GetNEpoch();
    const long nrec = sdd.GetNObs();

    for (long p = 0; p < scrx.GetNSat(); ++p) {
        const short psat = scrx.GetSat(p);
        const short problem = scrx.GetTypAct(p, SatCRX::PROBLEM);
        const mjd from = scrx.GetEph(p, SatCRX::FROM);
        const mjd to = scrx.GetEph(p, SatCRX::TO);
        const bool phase = problem == scrxns::BAD_PHASE || problem == scrxns::BAD_PHASE_CODE;
        const bool code = problem == scrxns::BAD_CODE || problem == scrxns::BAD_PHASE_CODE;
        // Galileo's second frequency is E5b (C7, L7), which the estimation
        // takes in place of P2 and L2.
        const bool galileo = psat > 200 && psat < 300;
        Removed n;

        long first = 0;  // first record of epoch e
        for (long e = 0; e < nepoch; first += sdd.nsat(e), ++e) {
            if (!(from <= sdd.epoch(e) && sdd.epoch(e) <= to)) continue;
            for (long r = first; r < first + sdd.nsat(e) && r < nrec; ++r) {
                if (sdd.sat(r) != psat) continue;
                if (!phase && !code) {
                    const std::string text = "UNKNOWN PROBLEM FROM SATELLITE PROBLEM FILE - EXPECTED 1|2|3";
                    if (warned.First(SatelliteText(psat)))
                        ProgramWarning("Quorel", text + WarnAt(psat, sdd.epoch(e)));
                    continue;
                }
                if (phase) {
                    if (sdh.iL1) Null(sdd.L1(r), true, n);
                    if (sdh.iL2) Null(sdd.L2(r), true, n);
                    if (galileo && sdh.iL7) Null(sdd.L7(r), true, n);
                }
                if (code) {
                    if (sdh.iC1) Null(sdd.C1(r), false, n);
                    if (sdh.iP1) Null(sdd.P1(r), false, n);
                    if (sdh.iP2) Null(sdd.P2(r), false, n);
                    if (galileo && sdh.iC7) Null(sdd.C7(r), false, n);
                }
            }
        }

        if (n.obs > 0) {
            std::cout << "  SAT: " << std::setw(4) << psat << "    #OBS: " << std::setw(6) << n.obs
                      << "    #PHS: " << n.phase << "    #COD: " << n.code << std::endl;
            total.obs += n.obs;
            total.phase += n.phase;
            total.code += n.code;
            ++nProblemSats;
        }
    }

    if (nProblemSats > 0) std::cout << std::endl;
    std::cout << "  Number of problematic satellites    : " << std::setw(6) << nProblemSats
              << std::endl;
    std::cout << "  Number of problematic observations  : " << std::setw(6) << total.obs
              << std::endl;
    std::cout << "                 PHASE observations   : " << std::setw(6) << total.phase
              << std::endl;
    std::cout << "                 CODE observations    : " << std::setw(6) << total.code
              << std::endl;
    std::cout << std::endl << std::endl;

    if (verbose)
        std::cerr << nProblemSats << " sats  " << total.obs << " obs  ->  " << total.phase
                  << " phase  " << total.code << " code" << std::endl;
}
