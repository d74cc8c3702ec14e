// Static least-squares solution.
//
// The receiver clock difference of every epoch is eliminated from the normal
// equations epoch by epoch. Its cross terms with the other unknowns touch only
// the unknowns that the epoch's observations carry (coordinates, biases, the
// troposphere nodes of the epoch, the ambiguities of the satellites in view),
// so they are kept per epoch as a short list of (unknown, value) pairs: the
// reduction and the back-substitution of the clocks cost time and memory
// linear in the number of observations.
#include "src/Quorel_ProcStatic.h"

#include <cmath>
#include <vector>

#include "GNSS/GNSSconst.h"
#include "GNSS/g_lg.h"
#include "GNSS/xyz_flh.h"
#include "src/Quorel.h"
#include "src/Quorel_Progress.h"
#include "src/Quorel_SetAmbiguities.h"

namespace {

const long double kC = 299792458.0L;        // speed of light [m/s]
const long double kPi = 3.141592653589793;  // the double value, widened

// GPS and Galileo carrier constants of the observation model.
const long double kAlphaGPS2 = 1.6469444444444448L;
const long double kAlphaGAL2 = 1.7032461936225225L;
const long double kLambda1 = 0.19029367279836487L;
const long double kLambdaGPS2 = 0.24421021342456825L;
const long double kLambdaGAL2 = 0.2483493695843067L;

// Observation types in the order of the per-type sums: C1, P1, P2, Pc3, Pp3,
// L1, L2, L3.
enum { tC1 = 0, tP1, tP2, tPc3, tPp3, tL1, tL2, tL3, NTypes };

// System of a satellite number: 0 GPS, 1 GLONASS, 2 Galileo, -1 none.
int SatSystem(short prn)
{
    if (prn <= 99) return 0;
    if (prn <= 199) return 1;
    if (prn <= 299) return 2;
    return -1;
}

// The base's satellite states do not change from iteration to iteration (fixed
// base, fixed epochs): they are computed once per call and kept per record.
struct BaseStates {
    explicit BaseStates(long n) : st(static_cast<std::size_t>(n)), rho(static_cast<std::size_t>(n), 0.0L),
                                  done(static_cast<std::size_t>(n), 0) {}
    std::vector<xyzt> st;
    std::vector<long double> rho;
    std::vector<char> done;  // 0 not yet computed, 1 available, 2 not available
};

void PrintSigma(const char* text, long double s, long double p)
{
    std::cout << text << std::setw(6) << std::setprecision(4) << s << "     W: " << std::setw(8) << p
              << std::endl;
}

// Square root of a variance for the report; a negative variance shows as 0.
long double ReportSigma(long double v)
{
    return (v > 0.0L && std::isfinite(v)) ? std::sqrt(v) * 1000.0L : 0.0L;
}

}  // namespace


EpochClockElimination::EpochClockElimination(long nunk, long neph)
    : N22(static_cast<std::size_t>(neph), 0.0L), t2(static_cast<std::size_t>(neph), 0.0L),
      row(static_cast<std::size_t>(nunk), 0.0L), used(static_cast<std::size_t>(nunk), 0),
      start(static_cast<std::size_t>(neph) + 1, 0)
{
}

void EpochClockElimination::Clear()
{
    idx.clear();
    val.clear();
    for (std::size_t e = 0; e < N22.size(); ++e) N22[e] = t2[e] = 0.0L;
    start[0] = 0;
}

void EpochClockElimination::Add(long double* nc, long double* tc, long nu, const long double* B, const long* iB,
                                long double f, long double p, long e)
{
    N22[e] += p;
    t2[e] += -f * p;
    for (int s = 0; s < NDesignSlots; ++s) {
        const long q = iB[s];
        if (q < 0) continue;
        tc[q] += B[s] * p * f;
        if (!used[q]) {
            used[q] = 1;
            list.push_back(q);
        }
        row[q] += -B[s] * p;
        long double* nq = nc + q * nu;
        for (int s2 = 0; s2 < NDesignSlots; ++s2) {
            const long q2 = iB[s2];
            if (q2 < 0) continue;
            nq[q2] += B[s] * B[s2] * p;
        }
    }
}

void EpochClockElimination::Close(long double* nt, long double* tt, long nu, long e)
{
    const long double n22 = N22[e];
    if (std::fabs(n22) > 1e-12L) {
        for (long a : list) {
            tt[a] += row[a] * t2[e] / n22;
            long double* na = nt + a * nu;
            for (long b : list)
                if (a <= b) na[b] += row[a] * row[b] / n22;
        }
    }
    for (long a : list) {
        idx.push_back(a);
        val.push_back(row[a]);
        row[a] = 0.0L;
        used[a] = 0;
    }
    list.clear();
    start[e + 1] = static_cast<long>(idx.size());
}

long double EpochClockElimination::Dot(long e, const matrix<long double>& x) const
{
    long double s = 0.0L;
    for (long k = start[e]; k < start[e + 1]; ++k) s += val[k] * x(idx[k]);
    return s;
}

bool SatelliteState(QuorelC& qc, short prn, int sys, const mjd& t, const mjd& tB, const xyz& rcv, xyzt& st,
                    long double& rho)
{
    long double tgd = 0.0L;
    xyzt vel;
    const unsigned short us = static_cast<unsigned short>(prn);
    if (sys == 0 && qc.isGPSnav) {
        rho = qc.gpsnav.CalcSatPosition(us, t, tB, rcv, st, &tgd, 0, 0);
        return true;
    }
    if (sys == 1 && qc.isGLNnav) {
        rho = qc.glnnav.CalcSatPosition(static_cast<unsigned short>(prn - 100), t, tB, rcv, st, vel, 0);
        return true;
    }
    if (sys == 2 && qc.isGALnav) {
        rho = qc.galnav.CalcSatPosition(us, t, tB, rcv, st, &tgd, 0, 0);
        return true;
    }
    if (!qc.isPEph) return false;
    rho = qc.pephM.CalcSatPosition(us, t, rcv, st, vel);
    if (!(qc.pephM.PSisOK && rho >= 0.0L)) return false;
    bool clk = qc.pephM.DTisOK;
    const long double rel = qc.pephM.Relativity;
    if (qc.isPclk) {
        long double dt = 0.0L;
        qc.pclkM.GetSatelliteClock(prn, t, dt);
        if (qc.pclkM.DTisOK) {
            st.dt = dt - rel;
            clk = true;
        }
    }
    return clk;
}

void ArcLookup::Build(QuorelC& qc, long namb)
{
    const long n = std::min<long>(namb, std::min<long>(qc.AmbSat.Length(), qc.AmbIndex.NRow()));
    rows.assign(300, std::vector<long>());
    for (long k = 0; k < n; ++k) {
        const short s = qc.AmbSat(k);
        if (s >= 0 && s < 300) rows[s].push_back(k);
    }
    AI.assign(300, matrix<long>());
    AP.assign(300, matrix<short>());
    for (int s = 0; s < 300; ++s) {
        const long m = static_cast<long>(rows[s].size());
        if (m == 0) continue;
        AI[s].Resize(static_cast<int>(m), 4);
        AP[s].Resize(static_cast<int>(m), 1);
        for (long j = 0; j < m; ++j) {
            for (int c = 0; c < 4; ++c) AI[s](j, c) = qc.AmbIndex(rows[s][j], c);
            AP[s](j) = static_cast<short>(s);
        }
    }
}

long ArcLookup::Find(short prn, long ieph)
{
    if (prn < 0 || prn >= static_cast<short>(rows.size()) || rows[prn].empty()) return -1;
    long m = static_cast<long>(rows[prn].size());
    long iamb = -1;
    GetAmbIndex(prn, ieph, AI[prn], AP[prn], m, iamb);
    return iamb < 0 ? -1 : rows[prn][iamb];
}

void UpdateEpochClocks(const EpochClockElimination& clk, const matrix<long double>& x, matrix<long double>& dtAll,
                       long& nclk, long double& vtpv)
{
    nclk = 0;
    const long E = static_cast<long>(clk.N22.size());
    for (long e = 0; e < E && e < dtAll.Length(); ++e) {
        const long double n22 = clk.N22[e];
        if (n22 < 0.00001L) {
            dtAll(e) = 0.0L;
            continue;
        }
        ++nclk;
        dtAll(e) += (clk.t2[e] - clk.Dot(e, x)) / n22;
        vtpv -= clk.t2[e] * clk.t2[e] / n22;
    }
}

void GetTropoIndex(mjd& ieph, matrix<mjd>& TI, long& itro)
{
    itro = -1;
    const long n = TI.Length();
    for (long k = 0; k + 1 < n; ++k) {
        if (TI(k) <= ieph && ieph < TI(k + 1)) {
            itro = k;
            return;
        }
    }
}

void GetIndexSatDCB(short& prn, matrix<short>& prnList, matrix<long>& ixbSAT, long& nsat, long& ixdcb,
                    long& k)
{
    const long n = std::min<long>(nsat, std::min<long>(prnList.Length(), ixbSAT.Length()));
    for (k = 0; k < n; ++k) {
        if (prnList(k) == prn) {
            ixdcb = ixbSAT(k);
            return;
        }
    }
    ixdcb = -1;
    k = nsat;
}

void SetCRDNormalSystem(matrix<long double>& N, matrix<long double>& t, long double* B, long double& f,
                        long double& p, long* iB, matrix<long double>& N21, matrix<long double>& N22,
                        matrix<long double>& t2, long& ieph)
{
    N22(ieph) += p;
    t2(ieph) += -f * p;
    for (int s = 0; s < NDesignSlots; ++s) {
        const long q = iB[s];
        if (q < 0) continue;
        t(q) += B[s] * p * f;
        N21(ieph, q) += -B[s] * p;
        for (int s2 = 0; s2 < NDesignSlots; ++s2) {
            const long q2 = iB[s2];
            if (q2 < 0) continue;
            N(q, q2) += B[s] * B[s2] * p;
        }
    }
}

void SetElimNormalSystem(matrix<long double>& N, matrix<long double>& t, matrix<long double>& N21,
                         matrix<long double>& N22, matrix<long double>& t2, long& ieph, long& nunk)
{
    if (!(std::fabs(N22(ieph)) > 1e-12L)) return;
    for (long i = 0; i < nunk; ++i) {
        t(i) += N21(ieph, i) * t2(ieph) / N22(ieph);
        for (long j = i; j < nunk; ++j) N(i, j) += N21(ieph, i) * N21(ieph, j) / N22(ieph);
    }
}

void N21QxxN22(matrix<long double> N21, matrix<long double> Qxx, matrix<long double> x, long& ieph, long& n,
               long double& nx, long double& nxx)
{
    nx = 0.0L;
    nxx = 0.0L;
    for (long j = 0; j < n; ++j) {
        nxx += N21(ieph, j) * x(j);
        long double s = 0.0L;
        for (long i = 0; i < n; ++i) s += N21(ieph, i) * Qxx(i, j);
        nx += s * N21(ieph, j);
    }
}

void ProcStatic(QuorelC& qc)
{
    PhsDiffHeader& h = qc.sdh;
    PhsDiffData& d = qc.sdd;
    const long E = d.GetNEpoch();
    const long nu = qc.NUnk;
    const long M = nu + qc.ndcbConstr;

    // 1. Local settings.
    int iter = 1;
    const long double mask = static_cast<long double>(qc.MinElevation) * kPi / 180.0L;
    const long double sigT = qc.TropoSigma != 0.0L ? qc.sig0 / qc.TropoSigma : 0.0L;
    const long double tropoWeight = sigT * sigT;
    const bool keepRows = (qc.ifEstKin || qc.isThresBlunder) && qc.mB.NRow() == d.GetNObs() &&
                          qc.mIB.NRow() == d.GetNObs() && d.GetNObs() > 0;
    if (qc.dtAll.Length() != E && E > 0) qc.dtAll.Resize(static_cast<int>(E), 1, 0.0L);
    EpochClockElimination clk(nu, E);
    BaseStates baseStates(d.GetNObs());

    long double B[NDesignSlots];
    long iB[NDesignSlots];
    for (int s = 0; s < NDesignSlots; ++s) {
        B[s] = 0.0L;
        iB[s] = -1;
    }
    for (int s = 3; s <= 7; ++s) B[s] = -1.0L;

    // Satellite list position of every satellite number (first position).
    std::vector<long> listPos(300, -1);
    for (long s = d.satList.Length() - 1; s >= 0; --s) {
        const short prn = d.satList(s);
        if (prn >= 0 && prn < 300) listPos[prn] = s;
    }

    // Arc lookups of the enabled phase types.
    ArcLookup arcsL1, arcsL2, arcsL3;
    if (qc.ifL1) arcsL1.Build(qc, qc.nAmbL1);
    if (qc.ifL2) arcsL2.Build(qc, qc.nAmbL2);
    if (qc.ifL3) arcsL3.Build(qc, qc.nAmbL3);

    // 2. Report header.
    if (qc.verbose) std::cerr << "Quorel" << "::ProcStatic(): PROCESSING OF CODE/PHASE OBSERVATIONS!" << std::endl;
    ProgramSubSubTitle("ESTIMATING GNSS UNKNOWNS WITH SINGLE DIFFERENCES:");
    std::cout << "  Standard deviatons and weights      :" << std::endl;
    PrintSigma("      observation C/A             [m] :  S: ", qc.sigC, qc.p0C);
    PrintSigma("      observation P1/P2           [m] :  S: ", qc.sigP, qc.p0P);
    PrintSigma("      observation P3[C1,P2]-GPS   [m] :  S: ", qc.sigPc3G, qc.p0Pc3G);
    PrintSigma("      observation P3[C1,P2]-GLN   [m] :  S: ", qc.sigPc3R, qc.p0Pc3R);
    PrintSigma("      observation P3[C1,C7]-GAL   [m] :  S: ", qc.sigPc3E, qc.p0Pc3E);
    PrintSigma("      observation P3[P1,P2]-GPS   [m] :  S: ", qc.sigPp3G, qc.p0Pp3G);
    PrintSigma("      observation P3[P1,P2]-GLN   [m] :  S: ", qc.sigPp3R, qc.p0Pp3R);
    PrintSigma("      observation P3[P1,C7]-GAL   [m] :  S: ", qc.sigPp3E, qc.p0Pp3E);
    PrintSigma("      observation L3[L1,L2]-GPS   [m] :  S: ", qc.sigL3G, qc.p0L3G);
    PrintSigma("      observation L3[L1,L2]-GLN   [m] :  S: ", qc.sigL3R, qc.p0L3R);
    PrintSigma("      observation L3[L1,L7]-GAL   [m] :  S: ", qc.sigL3E, qc.p0L3E);
    PrintSigma("      observation L1/L2           [m] :  S: ", qc.sigL1, qc.p0L1);
    std::cout << "      reference std. dev. apriori [m] : " << std::setw(6) << qc.sig0 << std::endl << std::endl;

    const bool sysOn[3] = {qc.isGPS, qc.isGLN, qc.isGAL};
    long* sysCount[3] = {&qc.NObsG, &qc.NObsR, &qc.NObsE};
    const long double p0Pc3[3] = {qc.p0Pc3G, qc.p0Pc3R, qc.p0Pc3E};
    const long double p0Pp3[3] = {qc.p0Pp3G, qc.p0Pp3R, qc.p0Pp3E};
    const long double p0L3[3] = {qc.p0L3G, qc.p0L3R, qc.p0L3E};

    long double d2 = 0.0L;
    bool badRedundancy = false, negativeSum = false;
    for (;;) {
        // 3.1 Zero the accumulations.
        for (long i = 0; i < nu; ++i) {
            qc.tc(i) = qc.tt(i) = 0.0L;
            for (long j = 0; j < nu; ++j) qc.Nc(i, j) = qc.Nt(i, j) = 0.0L;
        }
        clk.Clear();
        long double F = 0.0L;
        long double FT[NTypes] = {0, 0, 0, 0, 0, 0, 0, 0};
        qc.NObs = qc.NObsG = qc.NObsR = qc.NObsE = 0;
        qc.NClk = 0;
        long double* nc = nu > 0 ? &qc.Nc(0, 0) : nullptr;
        long double* nt = nu > 0 ? &qc.Nt(0, 0) : nullptr;
        long double* tc = nu > 0 ? &qc.tc(0) : nullptr;
        long double* tt = nu > 0 ? &qc.tt(0) : nullptr;

        // 3.2 Iteration line.
        if (qc.verbose)
            std::cerr << "Quorel" << "::ProcStatic():         " << std::setw(3) << iter << ":   Process:       ";
        std::cout << "  Processing iteration                : " << std::setw(6) << iter;

        // 3.3 Clock file index to the first epoch.
        if (qc.isPclk && E > 0) qc.pclkM.SetEpochIndex(d.GetMJD(0));

        long lastPct = -1;
        long k = 0;  // record index
        for (long i = 0; i < E; ++i) {
            ShowProgress(qc.verbose, i, E, lastPct);
            const mjd ep = d.epoch(i);
            const long nrec = d.nsat(i);

            // A.1 Clock file index.
            if (qc.isPclk) qc.pclkM.SetEpochIndex(ep, qc.pclkM.GetEpochIx());

            // A.2, A.3 Troposphere of the epoch.
            long double ZB = 0, NB = 0, EB = 0, ZR = 0, NR = 0, ER = 0;
            long double w1 = 0, w2 = 0, wg1 = 0, wg2 = 0;
            for (int s = 8; s < NDesignSlots; ++s) iB[s] = -1;
            long kt = -1, kg = -1;
            mjd epc = ep;
            if (qc.ifEstTropo && qc.TropoEpoch.Length() > 1) {
                GetTropoIndex(epc, qc.TropoEpoch, kt);
                if (kt >= 0) {
                    const mjd& T0 = qc.TropoEpoch(kt);
                    const mjd& T1 = qc.TropoEpoch(kt + 1);
                    const long double dT = (T1 - T0) / 3600.0L;
                    w1 = (T1 - ep) / 3600.0L / dT;
                    w2 = (ep - T0) / 3600.0L / dT;
                    const bool gradOn = qc.ifEstTropoGrad && qc.TropoGradEpoch.Length() > 1;
                    if (gradOn) {
                        GetTropoIndex(epc, qc.TropoGradEpoch, kg);
                        if (kg >= 0) {
                            const mjd& G0 = qc.TropoGradEpoch(kg);
                            const mjd& G1 = qc.TropoGradEpoch(kg + 1);
                            const long double dG = (G1 - G0) / 3600.0L;
                            wg1 = (G1 - ep) / 3600.0L / dG;
                            wg2 = (ep - G0) / 3600.0L / dG;
                        }
                    }
                    if (qc.ifEstTropoB && qc.nTropoUnkB > 0) {
                        ZB = qc.xTropoB(kt) * w1 + qc.xTropoB(kt + 1) * w2;
                        iB[8] = qc.ixTropoB(kt);
                        iB[9] = qc.ixTropoB(kt + 1);
                        if (kg >= 0 && qc.ifEstTropoGradB && qc.nTropoUnkGradNB > 0) {
                            NB = qc.xTropoGradNB(kg) * wg1 + qc.xTropoGradNB(kg + 1) * wg2;
                            EB = qc.xTropoGradEB(kg) * wg1 + qc.xTropoGradEB(kg + 1) * wg2;
                            iB[10] = qc.ixTropoGradNB(kg);
                            iB[11] = qc.ixTropoGradNB(kg + 1);
                            iB[12] = qc.ixTropoGradEB(kg);
                            iB[13] = qc.ixTropoGradEB(kg + 1);
                        }
                    }
                    if (qc.ifEstTropoR && qc.nTropoUnkR > 0) {
                        ZR = qc.xTropoR(kt) * w1 + qc.xTropoR(kt + 1) * w2;
                        iB[14] = qc.ixTropoR(kt);
                        iB[15] = qc.ixTropoR(kt + 1);
                        if (kg >= 0 && qc.ifEstTropoGradR && qc.nTropoUnkGradNR > 0) {
                            NR = qc.xTropoGradNR(kg) * wg1 + qc.xTropoGradNR(kg + 1) * wg2;
                            ER = qc.xTropoGradER(kg) * wg1 + qc.xTropoGradER(kg + 1) * wg2;
                            iB[16] = qc.ixTropoGradNR(kg);
                            iB[17] = qc.ixTropoGradNR(kg + 1);
                            iB[18] = qc.ixTropoGradER(kg);
                            iB[19] = qc.ixTropoGradER(kg + 1);
                        }
                    }
                }
            }

            // A.4 Reception epochs.
            mjd tB = ep;
            tB += -d.clkErB(i);
            mjd tR = ep;
            tR += d.dtR_B(i) - d.clkErR(i);
            const long double rxClock = kC * (d.clkErR(i) - d.clkErB(i)) + qc.dtAll(i);

            for (long r = 0; r < nrec; ++r, ++k) {
                // B.1 Selection.
                short prn = d.sat(k);
                const int sys = SatSystem(prn);
                if (sys < 0 || !sysOn[sys]) continue;
                if (!(qc.ELV(k, 0) > mask && qc.ELV(k, 1) > mask)) continue;

                // B.2 Clock term and the system's constants.
                long double C = rxClock;
                if (qc.ixDTsys[sys] != -1) C += qc.dtGNSS[sys];
                iB[3] = qc.ixDTsys[sys];
                long double a1 = 1.0L, a2 = kAlphaGPS2, l1 = kLambda1, l2 = kLambdaGPS2;
                if (sys == 1) {
                    const long row = prn - 101;
                    if (row < 0 || row >= GLONASSc::alphaG.NRow()) continue;
                    a1 = GLONASSc::alphaG(row, 0);
                    a2 = GLONASSc::alphaG(row, 1);
                    l1 = GLONASSc::lamb(row, 0);
                    l2 = GLONASSc::lamb(row, 1);
                } else if (sys == 2) {
                    a2 = kAlphaGAL2;
                    l2 = kLambdaGAL2;
                }

                // B.3 Satellite states.
                if (!baseStates.done[k]) {
                    const bool ok = SatelliteState(qc, prn, sys, tB, tB, qc.RecPosFC_BASE, baseStates.st[k],
                                                   baseStates.rho[k]);
                    baseStates.done[k] = ok ? 1 : 2;
                }
                if (baseStates.done[k] != 1) continue;
                const xyzt& sB = baseStates.st[k];
                const long double rhoB = baseStates.rho[k];
                xyzt sR;
                long double rhoR = 0.0L;
                if (!SatelliteState(qc, prn, sys, tR, tB, qc.RecPosFC_ROVER, sR, rhoR)) continue;

                // B.4 Coordinate coefficients.
                B[0] = -(qc.RecPosFC_ROVER.x - sR.x) / rhoR;
                B[1] = -(qc.RecPosFC_ROVER.y - sR.y) / rhoR;
                B[2] = -(qc.RecPosFC_ROVER.z - sR.z) / rhoR;
                iB[0] = qc.ixX;
                iB[1] = qc.ixY;
                iB[2] = qc.ixZ;

                // B.5 - B.7 Modelled single difference.
                const long double RO = (rhoR - rhoB) + (qc.SETIDE(k, 1) - qc.SETIDE(k, 0)) +
                                       (qc.PTIDE(k, 1) - qc.PTIDE(k, 0)) + (qc.OTIDE(k, 1) - qc.OTIDE(k, 0)) +
                                       (qc.REL2(k, 1) - qc.REL2(k, 0)) - kC * (sR.dt - sB.dt) + C;
                const long double mfB = qc.MFTROP(k, 0), mfR = qc.MFTROP(k, 1);
                const long double gnB = qc.MFGRAD(k, 0), geB = qc.MFGRAD(k, 1);
                const long double gnR = qc.MFGRAD(k, 2), geR = qc.MFGRAD(k, 3);
                const long double TR = (qc.TROP(k, 1) + mfR * ZR + gnR * NR + geR * ER) -
                                       (qc.TROP(k, 0) + mfB * ZB + gnB * NB + geB * EB);
                const long double dI = qc.ION(k, 1) - qc.ION(k, 0);

                // B.8 Troposphere coefficients.
                B[8] = mfB * w1;
                B[9] = mfB * w2;
                B[10] = gnB * wg1;
                B[11] = gnB * wg2;
                B[12] = geB * wg1;
                B[13] = geB * wg2;
                B[14] = -mfR * w1;
                B[15] = -mfR * w2;
                B[16] = -gnR * wg1;
                B[17] = -gnR * wg2;
                B[18] = -geR * wg1;
                B[19] = -geR * wg2;

                // B.9 Stored design row.
                if (keepRows) {
                    for (int s = 0; s < NDesignSlots; ++s) {
                        qc.mB(k, s) = B[s];
                        qc.mIB(k, s) = (s >= 4 && s <= 7) ? -1 : iB[s];
                    }
                }

                // C. Observation types.
                const long double wk = qc.WGHT(k);
                const long epochNo = i;
                auto process = [&](int T, long double f, long double p, bool isCode, matrix<long double>& fv,
                                    matrix<bool>& ifO, matrix<bool>& ifX, const char* label, bool dcbOn,
                                    matrix<long>* ixdcb, matrix<long double>* dcb) {
                    fv(k) = f;
                    if (qc.isMaxfDiff) {
                        const long double lim = isCode ? qc.MaxfDiff : qc.MaxfDiff / 2.0L;
                        if (!(std::fabs(f) < lim)) {
                            ifX(k) = true;
                            std::cout << "    Outlier detection:  PRN" << std::setw(4) << prn << "   EPOCH: "
                                      << std::setw(5) << epochNo + 1 << " [" << mjd2ymdhms(ep) << label
                                      << std::setw(12) << std::setprecision(3) << f << " m" << std::endl;
                            return;
                        }
                    }
                    ++qc.NObs;
                    ++*sysCount[sys];
                    F += f * p * f;
                    FT[T] += f * wk * f;
                    if (isCode) {
                        iB[4] = iB[5] = iB[6] = iB[7] = -1;
                        if (dcbOn) {
                            const long pos = listPos[prn];
                            const long ix = pos >= 0 ? (*ixdcb)(pos) : -1;
                            iB[4] = ix;
                            if (ix != -1) {
                                f += (*dcb)(pos);
                                fv(k) = f;
                            }
                        }
                    }
                    clk.Add(nc, tc, nu, B, iB, f, p, i);
                    ifO(k) = true;
                };
                auto codeUsable = [&](bool on, bool fileHas, const matrix<gnssobs>& col, const matrix<bool>& ifX) {
                    return on && fileHas && col.Length() > k && !ifX(k) && !col(k).IsNull();
                };

                const bool gal = sys == 2;
                if (codeUsable(qc.ifC1, h.iC1, d.C1, qc.ifXc1)) {
                    iB[4] = iB[5] = iB[6] = iB[7] = -1;
                    process(tC1, RO + TR + a1 * dI - d.C1(k).GetObs(), wk * qc.p0C, true, qc.fc1, qc.ifOc1, qc.ifXc1,
                            "]     f(C1) = ", qc.isdcbC1, &qc.ixdcbC1, &qc.dcbC1);
                }
                if (codeUsable(qc.ifP1, h.iP1, d.P1, qc.ifXp1)) {
                    iB[4] = iB[5] = iB[6] = iB[7] = -1;
                    process(tP1, RO + TR + a1 * dI - d.P1(k).GetObs(), wk * qc.p0P, true, qc.fp1, qc.ifOp1, qc.ifXp1,
                            "]     f(P1) = ", qc.isdcbP1, &qc.ixdcbP1, &qc.dcbP1);
                }
                {
                    const matrix<gnssobs>& col = gal ? d.C7 : d.P2;
                    if (codeUsable(qc.ifP2, gal ? h.iC7 : h.iP2, col, qc.ifXp2)) {
                        iB[4] = iB[5] = iB[6] = iB[7] = -1;
                        process(tP2, RO + TR + a2 * dI - col(k).GetObs(), wk * qc.p0P, true, qc.fp2, qc.ifOp2,
                                qc.ifXp2, gal ? "]     f(C7) = " : "]     f(P2) = ", qc.isdcbP2, &qc.ixdcbP2,
                                &qc.dcbP2);
                    }
                }
                if (codeUsable(qc.ifPc3, h.iPC3, d.PC3, qc.ifXc3)) {
                    iB[4] = iB[5] = iB[6] = iB[7] = -1;
                    process(tPc3, RO + TR - d.PC3(k).GetObs(), wk * p0Pc3[sys], true, qc.fc3, qc.ifOc3, qc.ifXc3,
                            "]     f(Pc3) = ", qc.isdcbPc3, &qc.ixdcbPc3, &qc.dcbPc3);
                }
                if (codeUsable(qc.ifPp3, h.iPP3, d.PP3, qc.ifXp3)) {
                    iB[4] = iB[5] = iB[6] = iB[7] = -1;
                    process(tPp3, RO + TR - d.PP3(k).GetObs(), wk * p0Pp3[sys], true, qc.fp3, qc.ifOp3, qc.ifXp3,
                            "]     f(Pp3) = ", qc.isdcbPp3, &qc.ixdcbPp3, &qc.dcbPp3);
                }
                long ieph = i;
                if (codeUsable(qc.ifL3, h.iL3, d.L3, qc.ifXl3)) {
                    iB[4] = iB[5] = iB[6] = iB[7] = -1;
                    const long a = arcsL3.Find(prn, ieph);
                    if (a >= 0 && a < qc.ixAmbL3.Length()) {
                        iB[7] = qc.ixAmbL3(a);
                        process(tL3, RO + TR - d.L3(k).GetObs() + qc.xAmbL3(a), wk * p0L3[sys], false, qc.fl3,
                                qc.ifOl3, qc.ifXl3, "]     f(L3)  = ", false, nullptr, nullptr);
                    }
                }
                if (codeUsable(qc.ifL1, h.iL1, d.L1, qc.ifXl1)) {
                    iB[4] = iB[5] = iB[6] = iB[7] = -1;
                    const long a = arcsL1.Find(prn, ieph);
                    if (a >= 0 && a < qc.ixAmbL1.Length()) {
                        iB[5] = qc.ixAmbL1(a);
                        process(tL1, RO + TR - a1 * dI - l1 * d.L1(k).GetObs() + qc.xAmbL1(a), wk * qc.p0L1, false,
                                qc.fl1, qc.ifOl1, qc.ifXl1, "]     f(L1)  = ", false, nullptr, nullptr);
                    }
                }
                {
                    const matrix<gnssobs>& col = gal ? d.L7 : d.L2;
                    if (codeUsable(qc.ifL2, gal ? h.iL7 : h.iL2, col, qc.ifXl2)) {
                        iB[4] = iB[5] = iB[6] = iB[7] = -1;
                        const long a = arcsL2.Find(prn, ieph);
                        if (a >= 0 && a < qc.ixAmbL2.Length()) {
                            iB[5] = qc.ixAmbL2(a);
                            process(tL2, RO + TR - a2 * dI - l2 * col(k).GetObs() + qc.xAmbL2(a), wk * qc.p0L1,
                                    false, qc.fl2, qc.ifOl2, qc.ifXl2, gal ? "]     f(L7)  = " : "]     f(L2)  = ",
                                    false, nullptr, nullptr);
                        }
                    }
                }
            }
            clk.Close(nt, tt, nu, i);
        }
        if (qc.verbose) std::cerr << "\b\b\b\b\b\b" << std::setw(4) << 100 << " %";

        // 3.6 Troposphere constraint at the base nodes.
        if (qc.ifEstTropoB && qc.ifTropoSigma)
            for (long j = 0; j < qc.nTropoUnkB; ++j) qc.Nc(qc.ixTropoB(j), qc.ixTropoB(j)) += tropoWeight;

        // 3.7 Reduced system; the constraint border stays as written.
        qc.NUnkUndef = 0;
        for (long i = 0; i < nu; ++i) {
            qc.tall(i) = qc.tc(i) - qc.tt(i);
            for (long j = 0; j <= i; ++j) {
                qc.NFin(j, i) = qc.Nc(j, i) - qc.Nt(j, i);
                qc.NFin(i, j) = qc.NFin(j, i);
            }
            qc.IsUnkOK(i) = true;
            if (std::fabs(qc.NFin(i, i)) < 0.000001L) {
                qc.NFin(i, i) = 1.0L;
                qc.IsUnkOK(i) = false;
                ++qc.NUnkUndef;
            }
        }

        // 3.8, 3.9 Solution.
        if (M > 0) {
            invns::IsSingular = false;
            qc.QxxAll = inv(qc.NFin);
            if (invns::IsSingular)
                ProgramError("Quorel", "PROBLEMS INVERTING MATRIX N - SINGULARITY POSSIBILITY!!!");
            qc.xtemp = qc.QxxAll * qc.tall;
            qc.xAll += qc.xtemp;
            normns::norm = normns::NORM2;
            d2 = nu > 0 ? subnorm(qc.xtemp, nu) : 0.0L;
        } else {
            d2 = 0.0L;
        }

        // 3.10 Finish the iteration line.
        std::cout << std::setw(15) << std::scientific << std::setprecision(2) << d2 << std::endl;
        std::cout << std::fixed << std::setprecision(2);
        if (qc.verbose) {
            std::cerr << std::setw(12) << std::scientific << std::setprecision(2) << d2 << std::endl;
            std::cerr << std::fixed;
        }

        // 3.11 Weighted sums.
        long double tx = 0.0L;
        for (long i = 0; i < nu; ++i)
            if (qc.IsUnkOK(i)) tx += qc.tall(i) * qc.xtemp(i);
        qc.vtPv = F - tx;
        for (long double& ft : FT) ft -= tx;

        // 3.12 Inter-system biases.
        for (int s = 0; s < 3; ++s)
            if (qc.ixDTsys[s] != -1) qc.dtGNSS[s] += qc.xtemp(qc.ixDTsys[s]);

        // 3.13 Epoch clocks.
        UpdateEpochClocks(clk, qc.xtemp, qc.dtAll, qc.NClk, qc.vtPv);

        // 3.14 Variances of unit weight. Without redundancy, or with a
        // negative sum of squares (noise-free data), they are set to 0.
        const long red = qc.NObs - nu - qc.NClk + qc.ndcbConstr + qc.NUnkUndef;
        badRedundancy = red <= 0;
        negativeSum = false;
        long double* sT[NTypes] = {&qc.s0apost_C1, &qc.s0apost_P1, &qc.s0apost_P2, &qc.s0apost_Pc3,
                                   &qc.s0apost_Pp3, &qc.s0apost_L1, &qc.s0apost_L2, &qc.s0apost_L3};
        if (badRedundancy) {
            qc.s0apost = 0.0L;
            for (long double* v : sT) *v = 0.0L;
        } else {
            qc.s0apost = qc.vtPv / red;
            if (qc.s0apost < 0.0L) {
                negativeSum = true;
                qc.s0apost = 0.0L;
            }
            for (int t = 0; t < NTypes; ++t) *sT[t] = FT[t] / red;
        }

        // 3.15 Updates.
        qc.RecPosFC_ROVER.x += qc.xtemp(0);
        qc.RecPosFC_ROVER.y += qc.xtemp(1);
        qc.RecPosFC_ROVER.z += qc.xtemp(2);
        matrix<long>* ixd[5] = {&qc.ixdcbC1, &qc.ixdcbP1, &qc.ixdcbP2, &qc.ixdcbPc3, &qc.ixdcbPp3};
        matrix<long double>* vd[5] = {&qc.dcbC1, &qc.dcbP1, &qc.dcbP2, &qc.dcbPc3, &qc.dcbPp3};
        const bool dOn[5] = {qc.isdcbC1, qc.isdcbP1, qc.isdcbP2, qc.isdcbPc3, qc.isdcbPp3};
        for (int t = 0; t < 5; ++t) {
            if (!dOn[t]) continue;
            const long L = std::min<long>(ixd[t]->Length(), vd[t]->Length());
            for (long s = 0; s < L; ++s)
                if ((*ixd[t])(s) != -1) (*vd[t])(s) += qc.xtemp((*ixd[t])(s));
        }
        if (qc.ifEstTropo) {
            auto upd = [&](long n, matrix<long double>& x, matrix<long>& ixv) {
                for (long j = 0; j < n; ++j) x(j) += qc.xtemp(ixv(j));
            };
            upd(qc.nTropoUnkB, qc.xTropoB, qc.ixTropoB);
            upd(qc.nTropoUnkR, qc.xTropoR, qc.ixTropoR);
            upd(qc.nTropoUnkGradNB, qc.xTropoGradNB, qc.ixTropoGradNB);
            upd(qc.nTropoUnkGradEB, qc.xTropoGradEB, qc.ixTropoGradEB);
            upd(qc.nTropoUnkGradNR, qc.xTropoGradNR, qc.ixTropoGradNR);
            upd(qc.nTropoUnkGradER, qc.xTropoGradER, qc.ixTropoGradER);
        }
        auto updAmb = [&](bool on, matrix<long double>& x, matrix<long>& ixv) {
            if (!on) return;
            const long n = std::min<long>(x.Length(), ixv.Length());
            for (long j = 0; j < n; ++j) x(j) += qc.xtemp(ixv(j));
        };
        updAmb(qc.ifL1, qc.xAmbL1, qc.ixAmbL1);
        updAmb(qc.ifL2, qc.xAmbL2, qc.ixAmbL2);
        updAmb(qc.ifL3, qc.xAmbL3, qc.ixAmbL3);

        // 3.16 End of the iterations.
        ++iter;
        if (d2 < qc.IterThres || iter > qc.MaxIter) break;
    }

    if (badRedundancy)
        ProgramWarning("Quorel", "NO REDUNDANCY IN THE STATIC SOLUTION - A-POSTERIORI VARIANCES SET TO 0!");
    else if (negativeSum)
        ProgramWarning("Quorel", "NEGATIVE SUM OF SQUARED RESIDUALS IN THE STATIC SOLUTION - A-POSTERIORI VARIANCE SET TO 0!");

    // 4. Reference standard deviations.
    struct TypeLine {
        bool on;
        long double var;
        const char* text;
        const char* vtext;
    };
    const TypeLine lines[NTypes] = {
        {qc.ifC1, qc.s0apost_C1, "      A-posteriori C1 : ", "::ProcStatic():         RMS C1: "},
        {qc.ifP1, qc.s0apost_P1, "      A-posteriori P1 : ", "::ProcStatic():         RMS P1: "},
        {qc.ifP2, qc.s0apost_P2, "      A-posteriori P2 : ", "::ProcStatic():         RMS P2: "},
        {qc.ifPc3, qc.s0apost_Pc3, "      A-posteriori Pc3: ", "::ProcStatic():         RMS Pc3: "},
        {qc.ifPp3, qc.s0apost_Pp3, "      A-posteriori Pp3: ", "::ProcStatic():         RMS Pp3: "},
        {qc.ifL1, qc.s0apost_L1, "      A-posteriori L1 : ", "::ProcStatic():         RMS L1: "},
        {qc.ifL2, qc.s0apost_L2, "      A-posteriori L2 : ", "::ProcStatic():         RMS L2: "},
        {qc.ifL3, qc.s0apost_L3, "      A-posteriori L3 : ", "::ProcStatic():         RMS L3: "},
    };
    std::cout << std::endl << "  Estimated reference standard deviations:" << std::endl;
    std::cout << "  A-posteriori        : " << std::setw(15) << std::setprecision(1) << ReportSigma(qc.s0apost)
              << " mm" << std::endl;
    for (const TypeLine& l : lines)
        if (l.on)
            std::cout << l.text << std::setw(15) << std::setprecision(1) << ReportSigma(l.var) << " mm" << std::endl;
    if (qc.verbose) {
        std::cerr << "Quorel" << "::ProcStatic():         RMS   : " << std::setprecision(1)
                  << ReportSigma(qc.s0apost) << " mm" << std::endl;
        for (const TypeLine& l : lines)
            if (l.on)
                std::cerr << "Quorel" << l.vtext << std::setprecision(1) << ReportSigma(l.var) << " mm" << std::endl;
    }

    // 5. Results of the call.
    qc.RecPosFCG_ROVER = xyz2flh(qc.RecPosFC_ROVER, qc.eGPS);
    if (qc.xAll.Length() >= 3) qc.RecPosCorr.Set(qc.xAll(0), qc.xAll(1), qc.xAll(2));
    qc.RecPosCorrG = g2lg(qc.RecPosCorr, qc.RecPosFCG_ROVER);
    qc.RecPosEst = qc.RecPos0_ROVER + qc.RecPosCorr;
    qc.RecPosEstG = xyz2flh(qc.RecPosEst, qc.eGPS);
    qc.Delta_RecPosEst = qc.Delta_RecPos0 + qc.RecPosCorr;

    // 6. Iteration statistics.
    qc.IterDone = iter - 1;
    qc.IterThresFin = static_cast<double>(d2);
    std::cout << std::endl << std::endl;
}
