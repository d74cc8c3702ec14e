// Residual test of the static solution.
#include "src/Quorel_ResCheck.h"

#include <cmath>

#include "src/Quorel.h"
#include "src/Quorel_Progress.h"

void ResCheck(QuorelC& qc)
{
    if (!qc.isThresBlunder) return;
    PhsDiffHeader& h = qc.sdh;
    PhsDiffData& d = qc.sdd;
    const long E = d.GetNEpoch();

    // 1. Header.
    ProgramSubSubTitle("OUTLIER DETECTION AND ELIMINATION - OBSERVATION CORRECTIONS CHECK:");
    if (qc.verbose) std::cerr << "Quorel" << "::ResCheck(): OUTLIER DETECTION AND ELIMINATION!" << std::endl;
    std::cout << "  Outlier detection parameters        :" << std::endl;
    std::cout << "   Phase/code residual threshold      : " << std::setw(6) << std::setprecision(3) << qc.ThresBlunder
              << " * STD_V" << std::endl
              << std::endl;

    // 2. Counters.
    long cd[3] = {0, 0, 0};  // code outliers G, R, E
    long ph[3] = {0, 0, 0};  // phase outliers G, R, E
    if (qc.verbose) std::cerr << "Quorel" << "::ResCheck():         Process:       ";

    struct TypeTest {
        bool on;
        bool fileHas;
        long double var;
        matrix<long double>& f;
        matrix<bool>& ifO;
        matrix<bool>& ifX;
        bool isCode;
    };
    TypeTest types[8] = {
        {qc.ifC1, h.iC1, qc.s0apost_C1, qc.fc1, qc.ifOc1, qc.ifXc1, true},
        {qc.ifP1, h.iP1, qc.s0apost_P1, qc.fp1, qc.ifOp1, qc.ifXp1, true},
        {qc.ifP2, h.iP2, qc.s0apost_P2, qc.fp2, qc.ifOp2, qc.ifXp2, true},
        {qc.ifPc3, h.iPC3, qc.s0apost_Pc3, qc.fc3, qc.ifOc3, qc.ifXc3, true},
        {qc.ifPp3, h.iPP3, qc.s0apost_Pp3, qc.fp3, qc.ifOp3, qc.ifXp3, true},
        {qc.ifL1, h.iL1, qc.s0apost_L1, qc.fl1, qc.ifOl1, qc.ifXl1, false},
        {qc.ifL2, h.iL2, qc.s0apost_L2, qc.fl2, qc.ifOl2, qc.ifXl2, false},
        {qc.ifL3, h.iL3, qc.s0apost_L3, qc.fl3, qc.ifOl3, qc.ifXl3, false},
    };
    // A variance that is not positive gives no threshold: the type is skipped.
    long double sd[8];
    bool test[8];
    for (int t = 0; t < 8; ++t) {
        const TypeTest& ty = types[t];
        test[t] = ty.on && ty.fileHas && ty.var > 0.0L && std::isfinite(ty.var) && ty.f.Length() > 0;
        sd[t] = test[t] ? std::sqrt(ty.var) : 0.0L;
    }

    // 3, 4. Records epoch by epoch.
    long last = -1;
    long k = 0;
    for (long i = 0; i < E; ++i) {
        ShowProgress(qc.verbose, i, E, last);
        const long nrec = d.nsat(i);
        for (long r = 0; r < nrec; ++r, ++k) {
            const short prn = d.sat(k);
            const int sys = prn <= 99 ? 0 : (prn <= 199 ? 1 : (prn <= 299 ? 2 : -1));
            if (sys < 0) continue;
            const long double el = (qc.ELV(k, 0) + qc.ELV(k, 1)) * 0.5L;
            const long double se = std::sin(el);
            for (int t = 0; t < 8; ++t) {
                if (!test[t]) continue;
                TypeTest& ty = types[t];
                if (!ty.ifO(k)) continue;
                const long double thres = qc.ThresBlunder * sd[t] / se;
                if (std::fabs(ty.f(k)) > thres) {
                    ty.ifX(k) = true;
                    ++(ty.isCode ? cd : ph)[sys];
                }
            }
        }
    }
    if (qc.verbose) std::cerr << "\b\b\b\b\b\b" << std::setw(4) << 100 << " %" << std::endl;

    // 5. Sums.
    qc.NObsOutlGCd = cd[0];
    qc.NObsOutlRCd = cd[1];
    qc.NObsOutlECd = cd[2];
    qc.NObsOutlGPh = ph[0];
    qc.NObsOutlRPh = ph[1];
    qc.NObsOutlEPh = ph[2];
    qc.NObsOutlPh = ph[0] + ph[1] + ph[2];
    qc.NObsOutlCd = cd[0] + cd[1] + cd[2];
    qc.NObsOutl = qc.NObsOutlPh + qc.NObsOutlCd;
    qc.NObsOutlG = ph[0] + cd[0];
    qc.NObsOutlR = ph[1] + cd[1];
    qc.NObsOutlE = ph[2] + cd[2];
    // Without used observations there is nothing to relate the count to: 0 %.
    const long double pct = qc.NObs > 0 ? 100.0L * qc.NObsOutl / qc.NObs : 0.0L;

    // 6. Report.
    auto row = [](const char* text, long all, long g, long r, long e) {
        std::cout << text << std::setw(10) << all << "     G: " << std::setw(6) << g << "     R: " << std::setw(6) << r
                  << "     E: " << std::setw(6) << e << std::endl;
    };
    std::cout << "  Outlier detection results           :" << std::endl;
    row("   # of Code residual outliers        : ", qc.NObsOutlCd, cd[0], cd[1], cd[2]);
    row("   # of Phase residual outliers       : ", qc.NObsOutlPh, ph[0], ph[1], ph[2]);
    row("   # of All residual outliers         : ", qc.NObsOutl, qc.NObsOutlG, qc.NObsOutlR, qc.NObsOutlE);
    std::cout << "  Percentage of detected outliers     : " << std::setw(10) << std::setprecision(2) << pct << " %"
              << std::endl
              << std::endl
              << std::endl;

    // 7. Verbose summary.
    if (qc.verbose)
        std::cerr << "Quorel" << "::ResCheck():         Outliers: code: " << qc.NObsOutlCd << "  /  phase: "
                  << qc.NObsOutlPh << "  /  %: " << std::setprecision(1) << pct << std::endl;
}
