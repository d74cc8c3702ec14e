// A-priori receiver clock differences.
#include "src/Quorel_ProcClock.h"

#include <memory>
#include <vector>

#include "GNSS/GNSSconst.h"
#include "GNSS/TimeConverse.h"
#include "src/Quorel.h"

long double FindOutliers(long double* f, bool* fo, long& n, long double ThresBlunder)
{
    long double sum = 0;
    long cnt = 0;
    for (long i = 0; i < n; ++i) {
        fo[i] = false;
        if (!std::isfinite(f[i])) continue;
        sum += f[i];
        ++cnt;
    }
    if (cnt == 0) return 0.0L;
    long double m = sum / cnt;
    for (int pass = 0; pass < FindOutliersMaxPass; ++pass) {
        long double sw = 0, swf = 0;
        for (long i = 0; i < n; ++i) {
            if (!std::isfinite(f[i])) continue;
            const long double r = f[i] - m;
            const long double w = 1.0L / (r * r + 1.0L);
            fo[i] = std::fabs(r) > ThresBlunder;
            sw += w;
            swf += w * f[i];
        }
        const long double m1 = swf / sw;
        if (std::fabs(m - m1) < 0.0001L) return m;
        m = m1;
    }
    return m;
}

void ProcClock(QuorelC& qc)
{
    const PhsDiffData& d = qc.sdd;
    const PhsDiffHeader& h = qc.sdh;
    const long double c = GPSc::c;
    const long double pi = 3.141592653589793;
    const long double mask = static_cast<long double>(qc.MinElevation) * pi / 180.0L;
    const long E = d.neph;

    qc.dtAll.Resize(static_cast<int>(E > 0 ? E : 0), 1, 0.0L);
    if (qc.verbose) std::cerr << "Quorel" << "::ProcClock(): DETERMINING A-PRIORI VALUE OF CLOCK CORRECTION!" << std::endl;
    ProgramSubSubTitle("DETERMINATION OF A-PRIORI CLOCK ERORRS:");
    ProgramSubSubSubTitle("Epoch-by-epoch screening:");

    // Code columns that the file has.
    const matrix<gnssobs>* cols[4] = {nullptr, nullptr, nullptr, nullptr};
    const bool has[4] = {h.iC1, h.iP1, h.iP2, h.iC7};
    const matrix<gnssobs>* all[4] = {&d.C1, &d.P1, &d.P2, &d.C7};
    for (int j = 0; j < 4; ++j)
        if (has[j] && all[j]->Length() == d.nobs) cols[j] = all[j];

    // The buffer holds every code value of the largest epoch.
    long cap = 1;
    for (long i = 0; i < E; ++i) cap = std::max<long>(cap, 4L * d.nsat(i));
    std::vector<long double> buf(cap);
    std::unique_ptr<bool[]> flag(new bool[cap]);

    long nEphG = 0, nEphR = 0, nEphE = 0, nEphOK = 0, nProblem = 0;
    long nExceeded = 0, nOutliers = 0;
    const bool okSat = qc.OKSAT.Length() == d.nobs;
    long k = 0;
    for (long i = 0; i < E; ++i) {
        long nG = 0, nR = 0, nE = 0, nv = 0;
        const long kEnd = std::min<long>(k + d.nsat(i), d.nobs);
        const long double clk = c * (d.clkErR(i) - d.clkErB(i));
        for (; k < kEnd; ++k) {
            if (!okSat || !qc.OKSAT(k)) continue;
            const long double rhoB = (qc.SAT_POS(k, 0) - qc.RecPosFC_BASE).GetLength();
            const long double rhoR = (qc.SAT_POS(k, 1) - qc.RecPosFC_ROVER).GetLength();
            const long double satClk = c * (qc.SAT_POS(k, 1).dt - qc.SAT_POS(k, 0).dt);
            if (!(qc.ELV(k, 0) > mask && qc.ELV(k, 1) > mask)) continue;
            const short s = d.sat(k);
            long* count = nullptr;
            if (s >= 1 && s <= 99 && qc.isGPS)
                count = &nG;
            else if (s >= 100 && s <= 199 && qc.isGLN)
                count = &nR;
            else if (s >= 200 && s <= 299 && qc.isGAL)
                count = &nE;
            if (!count) continue;
            for (int j = 0; j < 4; ++j) {
                if (!cols[j] || (*cols[j])(k).IsNull()) continue;
                const long double v = (*cols[j])(k).obs - (rhoR - rhoB) + satClk - clk;
                if (!std::isfinite(v) || nv >= cap) continue;
                buf[nv++] = v;
                ++*count;
            }
        }
        if (nv > 0) {
            qc.dtAll(i) = FindOutliers(buf.data(), flag.get(), nv, 10.0L * qc.MaxfDiff);
            long nf = 0;
            for (long j = 0; j < nv; ++j) nf += flag[j];
            if (nf > 0) {
                ++nExceeded;
                nOutliers += nf;
            }
            ++nEphOK;
        } else {
            qc.dtAll(i) = 0.0L;
        }
        const struct {
            bool use;
            long n;
            long* epochs;
            const char* text;
        } sys[3] = {{qc.isGPS, nG, &nEphG, "]     NO GPS OBSERVATIONS!"},
                    {qc.isGLN, nR, &nEphR, "]     NO GLONASS OBSERVATIONS!"},
                    {qc.isGAL, nE, &nEphE, "]     NO GALILEO OBSERVATIONS!"}};
        for (const auto& y : sys) {
            if (!y.use) continue;
            if (y.n > 0) {
                ++*y.epochs;
            } else {
                std::cout << "    EPOCH: " << std::setw(7) << i + 1 << " [" << mjd2ymdhms(d.epoch(i)) << y.text
                          << std::endl;
                ++nProblem;
            }
        }
    }
    if (nProblem > 0) std::cout << std::endl << std::endl;
    std::cout << "  # of ALL EPOCHS IN RINEX FILE: " << std::setw(18) << E << std::endl;
    if (qc.isGPS) std::cout << "    # of GPS EPOCHS            : " << std::setw(18) << nEphG << std::endl;
    if (qc.isGLN) std::cout << "    # of GLONASS EPOCHS        : " << std::setw(18) << nEphR << std::endl;
    if (qc.isGAL) std::cout << "    # of GALILEO EPOCHS        : " << std::setw(18) << nEphE << std::endl;
    std::cout << "    # of ALL GNSS OK EPOCHS    : " << std::setw(18) << nEphOK << std::endl;
    std::cout << "  # of EXCEEDED F VALUES : " << std::setw(10) << nExceeded << std::endl;
    std::cout << "  # of ESTIMATED OUTLIERS: " << std::setw(10) << nOutliers << std::endl;
    std::cout << std::endl;
}
