// Kinematic solution.
#include "src/Quorel_ProcKinematic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "GNSS/g_lg.h"
#include "src/Quorel.h"
#include "src/Quorel_PrintStatic.h"
#include "src/Quorel_Progress.h"

namespace {
const long double kMicroSecPerMetre = 0.0033356409519815205L;  // 1000000 / 299792458
const char* const kGnuplotKin = "GNUPLOT KINEMATIC FILE";
}

void SetNormalSystem(matrix<long double>& N, matrix<long double>& t, long double& bx, long double& by,
                     long double& bz, long double& f, long double& p, long double& ff, int& ixT)
{
    const long double b[3] = {bx, by, bz};
    for (int i = 0; i < 3; ++i) {
        for (int j = i; j < 3; ++j) N(i, j) += b[i] * b[j] * p;
        t(i) += b[i] * f * p;
        N(i, ixT) += -b[i] * p;
    }
    N(ixT, ixT) += p;
    t(ixT) += -f * p;
    ff += f * p * f;
}

namespace {

// Observation types of the kinematic solution: misclosures, flags and the
// a-priori weight per system.
struct KinType {
    bool on;
    matrix<long double>* f;
    matrix<bool>* ifO;
    matrix<bool>* ifX;
    long double p0[3];
};

void KinTypes(QuorelC& qc, KinType* types)
{
    PhsDiffHeader& h = qc.sdh;
    const bool haveRows = qc.mB.NRow() == qc.sdd.GetNObs() && qc.mB.NCol() >= 3;
    const KinType t[8] = {
        {qc.ifC1 && h.iC1, &qc.fc1, &qc.ifOc1, &qc.ifXc1, {qc.p0C, qc.p0C, qc.p0C}},
        {qc.ifP1 && h.iP1, &qc.fp1, &qc.ifOp1, &qc.ifXp1, {qc.p0P, qc.p0P, qc.p0P}},
        {qc.ifP2 && h.iP2, &qc.fp2, &qc.ifOp2, &qc.ifXp2, {qc.p0P, qc.p0P, qc.p0P}},
        {qc.ifPc3 && h.iPC3, &qc.fc3, &qc.ifOc3, &qc.ifXc3, {qc.p0Pc3G, qc.p0Pc3R, qc.p0Pc3E}},
        {qc.ifPp3 && h.iPP3, &qc.fp3, &qc.ifOp3, &qc.ifXp3, {qc.p0Pp3G, qc.p0Pp3R, qc.p0Pp3E}},
        {qc.ifL1 && h.iL1, &qc.fl1, &qc.ifOl1, &qc.ifXl1, {qc.p0L1, qc.p0L1, qc.p0L1}},
        {qc.ifL2 && h.iL2, &qc.fl2, &qc.ifOl2, &qc.ifXl2, {qc.p0L1, qc.p0L1, qc.p0L1}},
        {qc.ifL3 && h.iL3, &qc.fl3, &qc.ifOl3, &qc.ifXl3, {qc.p0L3G, qc.p0L3R, qc.p0L3E}},
    };
    for (int j = 0; j < 8; ++j) {
        types[j] = t[j];
        if (types[j].f->Length() == 0 || !haveRows) types[j].on = false;
    }
}

}  // namespace

KinematicSolver::KinematicSolver(QuorelC& qc_)
    : qc(qc_), frameCrd(qc_.RecPosFCG_ROVER), frameCov(qc_.RecPosEstG) {}

bool KinematicSolver::Solve(long i, long firstRec, KinematicEpoch& r)
{
    PhsDiffData& d = qc.sdd;
    const bool sysOn[3] = {qc.isGPS, qc.isGLN, qc.isGAL};
    long* sysCount[3] = {&qc.NObsG, &qc.NObsR, &qc.NObsE};
    KinType types[8];
    KinTypes(qc, types);

    // 1. Start of the epoch.
    qc.Nc.Resize(6, 6, 0.0L);
    qc.tc.Resize(6, 1, 0.0L);
    qc.NObs = qc.NObsG = qc.NObsR = qc.NObsE = 0;
    long double ff = 0.0L;
    r = KinematicEpoch();

    // 3. Observations of the epoch.
    const long nrec = d.nsat(i);
    for (long k = firstRec; k < firstRec + nrec; ++k) {
        const short prn = d.sat(k);
        const int sys = prn <= 99 ? 0 : (prn <= 199 ? 1 : (prn <= 299 ? 2 : -1));
        if (sys < 0 || !sysOn[sys]) continue;
        int ixT = 3 + sys;
        bool satUsed = false;
        for (int t = 0; t < 8; ++t) {
            KinType& ty = types[t];
            if (!ty.on || !(*ty.ifO)(k) || (*ty.ifX)(k)) continue;
            satUsed = true;
            long double p = qc.WGHT(k) * ty.p0[sys];
            long double f = (*ty.f)(k);
            long double bx = qc.mB(k, 0), by = qc.mB(k, 1), bz = qc.mB(k, 2);
            ++qc.NObs;
            ++*sysCount[sys];
            SetNormalSystem(qc.Nc, qc.tc, bx, by, bz, f, p, ff, ixT);
        }
        if (satUsed) ++r.nsats;
    }
    r.nobs[0] = qc.NObs;
    r.nobs[1] = qc.NObsG;
    r.nobs[2] = qc.NObsR;
    r.nobs[3] = qc.NObsE;

    // 4. Too few observations.
    if (qc.NObs <= 3) return false;

    // 5. Unknowns without observations take the value 0.
    long ndet = 0;
    for (int j = 0; j < 6; ++j) {
        if (std::fabs(qc.Nc(j, j)) < 1e-6L)
            qc.Nc(j, j) = 1.0L;
        else
            ++ndet;
    }
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) qc.Nc(b, a) = qc.Nc(a, b);

    // 6. Solution. A singular matrix (e.g. two satellites with one code and
    // one phase each) or fewer observations than determined unknowns give no
    // solution.
    invns::IsSingular = false;
    matrix<long double> Q = inv(qc.Nc);
    const long red = qc.NObs - ndet;
    if (invns::IsSingular || red < 0) return false;
    qc.QxxAll = Q;
    matrix<long double> x = qc.QxxAll * qc.tc;

    // 7, 8. Corrections, clocks and local values.
    const xyz dX(x(0), x(1), x(2));
    for (int a = 0; a < 3; ++a) r.dt[a] = sysOn[a] ? x(3 + a) : 0.0L;
    r.dL = frameCrd.ToLocal(dX);
    matrix<long double> Q3(3, 3), Qneu(3, 3);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) Q3(a, b) = qc.QxxAll(a, b);
    frameCov.ToLocal(Q3, Qneu);

    // 9. Variance of unit weight (0 without redundancy; a slightly negative
    // sum of noise-free data counts as 0).
    long double xt = 0.0L;
    for (int a = 0; a < 6; ++a) xt += x(a) * qc.tc(a);
    qc.vtPv = ff - xt;
    qc.s0apost = red > 0 ? qc.vtPv / red : 0.0L;
    if (qc.s0apost < 0.0L) {
        r.negativeSum = true;
        qc.s0apost = 0.0L;
    }

    // 10. Baseline and sigmas.
    r.baseline = qc.Delta_RecPosEst + dX;
    for (int a = 0; a < 6; ++a) r.sig[a] = std::sqrt(qc.s0apost * std::fabs(qc.QxxAll(a, a)));
    for (int a = 0; a < 3; ++a) r.sigL[a] = std::sqrt(qc.s0apost * std::fabs(Qneu(a, a)));
    r.s0 = std::sqrt(qc.s0apost);
    for (int a = 0; a < 3; ++a) r.sigClk[a] = sysOn[a] ? r.sig[3 + a] : 0.0L;
    return true;
}

namespace {

// Satellites and systems with usable observations in the busiest epoch, and
// the number of epochs whose satellites were enough for their unknowns.
struct EpochCensus {
    long most = 0, systems = 0, enough = 0;
};

void CountEpoch(const KinematicEpoch& r, EpochCensus& c)
{
    long systems = 0;
    for (int a = 1; a <= 3; ++a) systems += r.nobs[a] > 0 ? 1 : 0;
    if (r.nsats > 0 && r.nsats >= 3 + systems) ++c.enough;
    if (r.nsats > c.most || (r.nsats == c.most && systems < c.systems)) {
        c.most = r.nsats;
        c.systems = systems;
    }
}

// Why no epoch was solved: the observations of one satellite share one
// direction, so an epoch needs a satellite per unknown (3 coordinates and a
// clock per system), however many types each gives; with enough satellites
// only a singular normal matrix leaves an epoch unsolved.
std::string NoEpochCause(const EpochCensus& c)
{
    const std::string most = "MOST SATELLITES IN ONE EPOCH: " + std::to_string(c.most);
    const std::string unknowns = "(3 COORDINATES AND ONE CLOCK PER SYSTEM)";
    if (c.most == 0) return most + ", WHERE AT LEAST 4 ARE NEEDED " + unknowns;
    const std::string of =
        most + " OF " + std::to_string(c.systems) + (c.systems == 1 ? " SYSTEM" : " SYSTEMS");
    if (c.enough > 0)
        return of + "; " + std::to_string(c.enough) + (c.enough == 1 ? " EPOCH HAD" : " EPOCHS HAD") +
               " ONE SATELLITE PER UNKNOWN " + unknowns + " BUT A SINGULAR NORMAL MATRIX";
    return of + ", WHERE " + std::to_string(3 + c.systems) + " ARE NEEDED: ONE SATELLITE PER UNKNOWN " + unknowns;
}

// Ends the run before the kinematic table and file when no epoch has a
// solution, saying why.
void RequireSolvableEpoch(QuorelC& qc)
{
    PhsDiffData& d = qc.sdd;
    const long E = d.GetNEpoch();
    KinematicSolver solver(qc);
    EpochCensus census;
    for (long i = 0, k = 0; i < E; k += d.nsat(i), ++i) {
        KinematicEpoch r;
        if (solver.Solve(i, k, r)) return;
        CountEpoch(r, census);
    }
    ProgramError("Quorel", "KINEMATIC SOLUTION SOLVES NONE OF THE " + std::to_string(E) + " EPOCHS: " +
                               NoEpochCause(census) + "!");
}

}  // namespace

void ProcKinematic(QuorelC& qc)
{
    if (!qc.ifEstKin) return;
    RequireSolvableEpoch(qc);
    PhsDiffHeader& h = qc.sdh;
    PhsDiffData& d = qc.sdd;
    const long E = d.GetNEpoch();

    // Set-up.
    qc.Nc.Resize(6, 6, 0.0L);
    qc.tc.Resize(6, 1, 0.0L);
    if (qc.verbose) {
        std::cerr << "Quorel" << "::ProcKinematic(): PROCESSING OF CODE/PHASE OBSERVATIONS!" << std::endl;
        std::cerr << "Quorel" << "::ProcKinematic():         Process:       ";
    }
    ProgramSubSubTitle("KINEMATIC SOLUTION:");
    std::cout << "     EPOCH[MJD]    NOBS   #GPS   #GLN   #GAL           dX[m]           dY[m]           dZ[m]      "
                 "dTG[mics]      dTR[mics]      dTE[mics]          s0[m]     sX[m]     sY[m]     sZ[m]  sdTG[mics]  "
                 "sdTR[mics]  sdTE[mics]"
              << std::endl;
    std::ofstream& gp = qc.gplotKin;
    if (qc.isGNUPlotKin) {
        OpenResultFile(gp, qc.gnuplotKin, kGnuplotKin);
        gp << std::fixed;
        gp << "#   EPOCH[MJD]   NOBS   #GPS   #GLN   #GAL           dX[m]           dY[m]           dZ[m]      "
              "dTG[mics]      dTR[mics]      dTE[mics]          s0[m]    sdX[m]    sdY[m]    sdZ[m] sdTG[mics] "
              "sdTR[mics] sdTE[mics]     dN[m]     dE[m]     dU[m]    sdN[m]    sdE[m]    sdU[m]"
           << std::endl;
    }
    mjdns::NDecSecond = 1;

    KinematicSolver solver(qc);
    bool negativeSum = false;
    long last = -1;
    long k = 0;
    for (long i = 0; i < E; ++i) {
        // 2. Progress.
        ShowProgress(qc.verbose, i, E, last);
        KinematicEpoch r;
        const bool ok = solver.Solve(i, k, r);
        k += d.nsat(i);
        if (!ok) {
            std::cout << std::endl;
            continue;
        }
        negativeSum = negativeSum || r.negativeSum;

        // 11. Table row.
        std::cout << std::fixed << "  " << d.epoch(i);
        std::cout << std::setw(7) << r.nobs[0] << std::setw(7) << r.nobs[1] << std::setw(7) << r.nobs[2]
                  << std::setw(7) << r.nobs[3] << std::setprecision(4) << std::setw(16) << r.baseline.x
                  << std::setw(16) << r.baseline.y << std::setw(16) << r.baseline.z << std::setprecision(6);
        for (int a = 0; a < 3; ++a) std::cout << std::setw(15) << r.dt[a] * kMicroSecPerMetre;
        std::cout << std::setprecision(4) << std::setw(15) << r.s0;
        for (int a = 0; a < 3; ++a) std::cout << std::setw(10) << r.sig[a];
        std::cout << std::setprecision(6);
        for (int a = 0; a < 3; ++a) std::cout << std::setw(12) << r.sigClk[a] * kMicroSecPerMetre;
        std::cout << std::endl;

        // 12. File row.
        if (qc.isGNUPlotKin) {
            gp << d.epoch(i) << std::setw(7) << r.nobs[0] << std::setw(7) << r.nobs[1] << std::setw(7) << r.nobs[2]
               << std::setw(7) << r.nobs[3] << std::setprecision(4) << std::setw(16) << r.baseline.x << std::setw(16)
               << r.baseline.y << std::setw(16) << r.baseline.z << std::setprecision(6);
            for (int a = 0; a < 3; ++a) gp << std::setw(15) << r.dt[a] * kMicroSecPerMetre;
            gp << std::setw(15) << r.s0;
            for (int a = 0; a < 3; ++a) gp << std::setw(10) << r.sig[a];
            for (int a = 0; a < 3; ++a) gp << std::setw(11) << r.sigClk[a] * kMicroSecPerMetre;
            gp << std::setprecision(4) << std::setw(10) << r.dL.n << std::setw(10) << r.dL.e << std::setw(10)
               << r.dL.u;
            for (int a = 0; a < 3; ++a) gp << std::setw(10) << r.sigL[a];
            gp << "   " << h.mname[0] << "   " << h.mname[1] << std::endl;
            // A failed write (a full device) ends the run at once.
            if (gp.fail()) CloseResultFile(gp, qc.gnuplotKin, kGnuplotKin);
        }
    }

    if (qc.verbose) std::cerr << "\b\b\b\b\b\b" << std::setw(4) << 100 << " %" << std::endl;
    if (negativeSum)
        ProgramWarning("Quorel", "NEGATIVE SUM OF SQUARED RESIDUALS IN KINEMATIC EPOCHS - THEIR VARIANCE SET TO 0!");
    if (gp.is_open()) CloseResultFile(gp, qc.gnuplotKin, kGnuplotKin);
}
