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

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GNSS/GNSSconst.h"
#include "GNSS/g_lg.h"
#include "GNSS/xyz_flh.h"
#include "src/Quorel.h"
#include "src/Quorel_ApplyCorrections.h"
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
// base, fixed epochs): those the geometry does not hold (GeometryState) are
// computed once per call and kept per record (sized on first need).
struct BaseStates {
    void Size(long n)
    {
        if (!done.empty()) return;
        st.resize(static_cast<std::size_t>(n));
        rho.assign(static_cast<std::size_t>(n), 0.0L);
        done.assign(static_cast<std::size_t>(n), 0);
    }
    std::vector<xyzt> st;
    std::vector<long double> rho;
    std::vector<char> done;  // 0 not yet computed, 1 available, 2 not available
};

// Bit for bit the same position.
bool SamePosition(const xyz& a, const xyz& b)
{
    const std::size_t n = 10;  // bytes of the x87 extended value
    return std::memcmp(&a.x, &b.x, n) == 0 && std::memcmp(&a.y, &b.y, n) == 0 && std::memcmp(&a.z, &b.z, n) == 0;
}

// The broadcast state of the a-priori geometry (ApplyCorrections) of
// station c (0 base, 1 rover) for record k of system sys, while the station
// is where the geometry had it: the position and clock of SAT_POS and the
// range from the travel time of the state's last light-time pass - the
// numbers SatelliteState gives, without the orbit computation. False when
// the geometry holds no such state.
bool GeometryState(QuorelC& qc, int sys, long k, int c, const xyz& rcv, xyzt& st, long double& rho)
{
    if (k >= qc.SAT_DELAY.NRow()) return false;
    const long double delay = qc.SAT_DELAY(k, c);
    if (delay == 0.0L || !SamePosition(rcv, c == 0 ? qc.GeomPos_BASE : qc.GeomPos_ROVER)) return false;
    st = qc.SAT_POS(k, c);
    if (sys == 1)
        rho = qc.glnnav.RangeAt(rcv, delay, st);
    else
        rho = (sys == 0 ? qc.gpsnav : qc.galnav).RangeAt(rcv, delay, st);
    return true;
}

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
    // The slots that carry an unknown, in slot order.
    int on[NDesignSlots];
    int n = 0;
    for (int s = 0; s < NDesignSlots; ++s)
        if (iB[s] >= 0) on[n++] = s;
    for (int a = 0; a < n; ++a) {
        const int s = on[a];
        const long q = iB[s];
        tc[q] += B[s] * p * f;
        if (!used[q]) {
            used[q] = 1;
            list.push_back(q);
        }
        row[q] += -B[s] * p;
        long double* nq = nc + q * nu;
        for (int b = 0; b < n; ++b) nq[iB[on[b]]] += B[s] * B[on[b]] * p;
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

void EpochClockElimination::Terms(long e, std::vector<long>& ix, std::vector<long double>& v) const
{
    ix.clear();
    v.clear();
    for (long k = start[e]; k < start[e + 1]; ++k) {
        ix.push_back(idx[k]);
        v.push_back(val[k]);
    }
}

EpochRedundancy::EpochRedundancy(const long double* Q, long ld, long nu)
    : Q_(Q), ld_(ld), h_(static_cast<std::size_t>(nu), 0.0L)
{
}

void EpochRedundancy::SetEpoch(const EpochClockElimination& clk, long e)
{
    for (long q : ix_) h_[q] = 0.0L;
    clk.Terms(e, ix_, g_);
    gQg_ = 0.0L;
    const long double n22 = clk.N22[e];
    if (!(std::fabs(n22) > 1e-12L)) {  // not eliminated: no clock terms
        ix_.clear();
        g_.clear();
        return;
    }
    for (long double& g : g_) g /= n22;
    const std::size_t n = ix_.size();
    for (std::size_t a = 0; a < n; ++a) {
        const long double* qa = Q_ + ix_[a] * ld_;
        long double s = 0.0L;
        for (std::size_t b = 0; b < n; ++b) s += qa[ix_[b]] * g_[b];
        h_[ix_[a]] = s;
        gQg_ += g_[a] * s;
    }
    gQg_ += 1.0L / n22;
}

long double EpochRedundancy::Number(const long double* B, const long* iB, long double p) const
{
    int on[NDesignSlots];
    int n = 0;
    for (int s = 0; s < NDesignSlots; ++s)
        if (iB[s] >= 0) on[n++] = s;
    // a_x'Qxx a_x + 2 a_x'Qxx g + g'Qxx g + 1/N22
    long double aQa = gQg_;
    for (int a = 0; a < n; ++a) {
        const long double* qa = Q_ + iB[on[a]] * ld_;
        long double s = 2.0L * h_[iB[on[a]]];
        for (int b = 0; b < n; ++b) s += qa[iB[on[b]]] * B[on[b]];
        aQa += B[on[a]] * s;
    }
    return 1.0L - p * aQa;
}

long StaticConstraints(const QuorelC& qc)
{
    const long tropo = qc.ifEstTropoB && qc.ifTropoSigma ? qc.nTropoUnkB : 0;
    return qc.ndcbConstr + tropo;
}

long StaticRedundancy(const QuorelC& qc)
{
    return qc.NObs - qc.NUnk - qc.NClk + StaticConstraints(qc) + qc.NUnkUndef;
}

bool UnknownDetermined(const QuorelC& qc, long ix)
{
    return ix >= 0 && ix < qc.IsUnkOK.Length() && qc.IsUnkOK(ix);
}

bool RoverDetermined(const QuorelC& qc)
{
    return UnknownDetermined(qc, qc.ixX) && UnknownDetermined(qc, qc.ixY) && UnknownDetermined(qc, qc.ixZ);
}

namespace {

// Use of the observations by the last static iteration: epochs with at least
// one observation used and not excluded, and the most satellites with one in
// an epoch.
struct ObservationUse {
    long epochs = 0;
    long maxSatellites = 0;
};

ObservationUse UsedEpochs(const QuorelC& qc)
{
    const matrix<bool>* used[NTypes] = {&qc.ifOc1, &qc.ifOp1, &qc.ifOp2, &qc.ifOc3,
                                        &qc.ifOp3, &qc.ifOl1, &qc.ifOl2, &qc.ifOl3};
    const matrix<bool>* excluded[NTypes] = {&qc.ifXc1, &qc.ifXp1, &qc.ifXp2, &qc.ifXc3,
                                            &qc.ifXp3, &qc.ifXl1, &qc.ifXl2, &qc.ifXl3};
    auto recordUsed = [&](long k) {
        for (int t = 0; t < NTypes; ++t)
            if (k < used[t]->Length() && k < excluded[t]->Length() && (*used[t])(k) && !(*excluded[t])(k))
                return true;
        return false;
    };
    ObservationUse u;
    const PhsDiffData& d = qc.sdd;
    long k = 0;
    for (long i = 0; i < d.GetNEpoch() && i < d.nsat.Length(); ++i) {
        long n = 0;
        for (long j = 0; j < d.nsat(i); ++j, ++k) n += recordUsed(k) ? 1 : 0;
        if (n > 0) ++u.epochs;
        u.maxSatellites = std::max(u.maxSatellites, n);
    }
    return u;
}

}  // namespace

void RequireRoverSolution(const QuorelC& qc)
{
    if (RoverDetermined(qc)) return;
    const long ix[3] = {qc.ixX, qc.ixY, qc.ixZ};
    const char* names[3] = {"X", "Y", "Z"};
    std::string which;
    for (int c = 0; c < 3; ++c) {
        if (UnknownDetermined(qc, ix[c])) continue;
        which += (which.empty() ? "" : ", ") + std::string(names[c]);
    }
    const ObservationUse u = UsedEpochs(qc);
    ProgramError("Quorel", "STATIC SOLUTION LEAVES THE ROVER COORDINATES [" + which + "] UNDETERMINED: " +
                               std::to_string(qc.NObs) + " OBSERVATIONS USED IN " + std::to_string(u.epochs) +
                               " OF " + std::to_string(qc.sdd.GetNEpoch()) + " EPOCHS, MOST SATELLITES IN ONE EPOCH: " +
                               std::to_string(u.maxSatellites) + " - NO BASELINE ESTIMATED!");
}

namespace {

std::string PositionText(const xyz& p)
{
    std::ostringstream o;
    o << std::fixed << std::setprecision(4) << '[' << p.GetX() << ", " << p.GetY() << ", " << p.GetZ() << ']';
    return o.str();
}

}  // namespace

matrix<long double> RoverLocalCofactors(const QuorelC& qc)
{
    matrix<long double> Q(3, 3, 0.0L);
    for (int i = 0; i < 3 && i < qc.QxxAll.NRow(); ++i)
        for (int j = 0; j < 3 && j < qc.QxxAll.NCol(); ++j) Q(i, j) = qc.QxxAll(i, j);
    matrix<long double> Qneu;
    g2lg(Q, qc.RecPosFCG_ROVER, Qneu);
    return Qneu;
}

bool TroposphereModelGaveDelays(const QuorelC& qc)
{
    if (!qc.isTrpModel) return false;
    for (long k = 0; k < qc.TROP.Length(); ++k)
        if (qc.TROP(k) != 0.0L) return true;
    return false;
}

void WarnAprioriHeight(const QuorelC& qc)
{
    if (!TroposphereModelGaveDelays(qc) || !RoverDetermined(qc)) return;
    const long double up = qc.RecPosCorrG.u;  // estimate minus a-priori
    const long double qU = RoverLocalCofactors(qc)(2, 2);
    const long double sigmaU = qc.s0apost * qU > 0.0L ? std::sqrt(qc.s0apost * qU) : 0.0L;
    if (!(std::fabs(up) > AprioriHeightLimit && std::fabs(up) > AprioriHeightSigmas * sigmaU)) return;
    std::ostringstream d;
    d << std::fixed << std::setprecision(3) << std::fabs(up);
    const std::string name = qc.sdh.mname[1];
    ProgramWarning("Quorel", "ROVER " + (name.empty() ? std::string() : name + " ") + "A-PRIORI POSITION " +
                                 PositionText(qc.RecPos0_ROVER) + " LIES " + d.str() + " M " +
                                 (up < 0.0L ? "ABOVE" : "BELOW") + " ITS STATIC ESTIMATE " +
                                 PositionText(qc.RecPosEst) +
                                 " IN HEIGHT - THE TROPOSPHERE MODEL [-tm option] WAS COMPUTED AT THE A-PRIORI "
                                 "POSITION: RUN AGAIN WITH THE ESTIMATE IN AN A-PRIORI COORDINATE FILE [-ac option]!");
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

namespace {

// Geocentric distances [m] between which a station counts as near the Earth
// (about 370 km below to 620 km above the surface).
const long double kNearEarthMin = 6.0e6L;
const long double kNearEarthMax = 7.0e6L;
// Largest total correction of the rover position [m]. The model terms are
// computed once at the a-priori position, so a solution that moves the rover
// farther has diverged.
const long double kMaxRoverCorrection = 100000.0L;

// Troposphere of one epoch: node weights, the interpolated current
// values and the node indices of design slots 8 to 19.
struct EpochTropo {
    long double ZB = 0, NB = 0, EB = 0, ZR = 0, NR = 0, ER = 0;  // [m]
    long double w1 = 0, w2 = 0, wg1 = 0, wg2 = 0;
    long iB[NDesignSlots];  // slots 8 to 19 only
};

// One epoch of an iteration.
struct EpochState {
    long i = 0;  // epoch number, 0-based
    mjd ep, tB, tR;  // file epoch, base and rover reception epochs
    long double rxClock = 0;  // receiver clock term of the epoch [m]
    EpochTropo tro;
};

// One record of an iteration: its modelled single difference without
// the observation and its design row.
struct RecordModel {
    short prn = 0;
    int sys = 0;
    long double RO = 0, TR = 0, dI = 0;  // range and clocks, troposphere, ionosphere difference [m]
    long double a1 = 0, a2 = 0, l1 = 0, l2 = 0;  // ionosphere factors and wavelengths [m]
    long double B[NDesignSlots];
    long iB[NDesignSlots];
};

// What one call of ProcStatic keeps from iteration to iteration.
struct StaticRun {
    explicit StaticRun(QuorelC& q);
    StaticRun(const StaticRun&) = delete;
    StaticRun& operator=(const StaticRun&) = delete;

    QuorelC& qc;
    PhsDiffHeader& h;
    PhsDiffData& d;
    const long E, nu, M;
    long double mask;         // elevation mask [rad]
    long double tropoWeight;  // weight of the troposphere constraint
    std::vector<long> held;   // unknowns held at their a-priori value (-ts0)
    bool sysOn[3];
    long* sysCount[3];
    long double p0Pc3[3], p0Pp3[3], p0L3[3];
    EpochClockElimination clk;
    BaseStates baseStates;
    std::vector<long> listPos;  // satellite list position of every number, -1 none
    ArcLookup arcs[3];          // L1, L2, L3
    // Values used in the current iteration, for their final residuals: a bit
    // per type (1 << tC1 ... 1 << tL3); the coordinate coefficients of every
    // record are in qc.mB.
    std::vector<unsigned char> usedTypes;
    long double F = 0.0L;  // sum f p f of the iteration, constraint included
    int iter = 1;
};

StaticRun::StaticRun(QuorelC& q)
    : qc(q), h(q.sdh), d(q.sdd), E(q.sdd.GetNEpoch()), nu(q.NUnk), M(q.NUnk + q.ndcbConstr),
      clk(q.NUnk, q.sdd.GetNEpoch()), listPos(300, -1),
      usedTypes(static_cast<std::size_t>(q.sdd.GetNObs()), 0)
{
    mask = static_cast<long double>(qc.MinElevation) * kPi / 180.0L;
    const long double sigT = qc.TropoSigma != 0.0L ? qc.sig0 / qc.TropoSigma : 0.0L;
    tropoWeight = sigT * sigT;
    // A constraint of sigma 0 holds each base node at its a-priori value:
    // the limit of an ever tighter constraint, which no finite weight gives.
    if (qc.ifEstTropoB && qc.ifTropoSigma && qc.TropoSigma == 0.0L)
        for (long j = 0; j < qc.nTropoUnkB; ++j) held.push_back(qc.ixTropoB(j));
    if (qc.mB.NRow() != d.GetNObs() || qc.mB.NCol() != 3) qc.mB.Resize(static_cast<int>(d.GetNObs()), 3, 0.0L);
    if (qc.dtAll.Length() != E && E > 0) qc.dtAll.Resize(static_cast<int>(E), 1, 0.0L);
    const bool on[3] = {qc.isGPS, qc.isGLN, qc.isGAL};
    long* count[3] = {&qc.NObsG, &qc.NObsR, &qc.NObsE};
    const long double pc3[3] = {qc.p0Pc3G, qc.p0Pc3R, qc.p0Pc3E};
    const long double pp3[3] = {qc.p0Pp3G, qc.p0Pp3R, qc.p0Pp3E};
    const long double l3[3] = {qc.p0L3G, qc.p0L3R, qc.p0L3E};
    for (int s = 0; s < 3; ++s) {
        sysOn[s] = on[s];
        sysCount[s] = count[s];
        p0Pc3[s] = pc3[s];
        p0Pp3[s] = pp3[s];
        p0L3[s] = l3[s];
    }
    for (long s = d.satList.Length() - 1; s >= 0; --s) {
        const short prn = d.satList(s);
        if (prn >= 0 && prn < 300) listPos[prn] = s;
    }
    if (qc.ifL1) arcs[0].Build(qc, qc.nAmbL1);
    if (qc.ifL2) arcs[1].Build(qc, qc.nAmbL2);
    if (qc.ifL3) arcs[2].Build(qc, qc.nAmbL3);
}

// Epoch as "EPOCH n [date]" for messages (n 1-based).
std::string EpochText(long i, const mjd& ep)
{
    std::ostringstream t;
    t << mjd2ymdhms(ep);
    const std::string date = t.str();
    const std::size_t b = date.find_first_not_of(' ');
    return "EPOCH " + std::to_string(i + 1) + " [" + (b == std::string::npos ? date : date.substr(b)) + "]";
}

std::string StationText(const QuorelC& qc, int c)
{
    return std::string(c == 0 ? "BASE STATION " : "ROVER STATION ") + qc.sdh.mname[c];
}

// Ends the run: the value what of station c (0 base, 1 rover, 2 both: the
// baseline) for satellite prn at the epoch of es is not a finite number.
[[noreturn]] void NotFinite(const QuorelC& qc, const char* what, int c, short prn, const EpochState& es)
{
    const std::string where =
        c == 2 ? std::string("BASELINE ") + qc.sdh.mname[0] + "-" + qc.sdh.mname[1] : StationText(qc, c);
    std::ostringstream s;
    s << "NOT A FINITE NUMBER: " << what << " OF " << where << ", PRN " << prn << ", " << EpochText(es.i, es.ep)
      << " - CHECK THE A-PRIORI COORDINATES AND THE MODEL INPUTS!";
    ProgramError("Quorel", s.str());
}

void RequireFinite(long double v, const QuorelC& qc, const char* what, int c, short prn, const EpochState& es)
{
    if (!std::isfinite(v)) NotFinite(qc, what, c, prn, es);
}

// Model terms and weight of record k; they stay as they are for the whole
// run, so one check per call suffices.
void CheckModelTerms(const QuorelC& qc, long k, short prn, const EpochState& es)
{
    struct Term {
        const char* name;
        const matrix<long double>& t;
        int cols;  // columns per station
    };
    const Term terms[] = {{"SOLID EARTH TIDE", qc.SETIDE, 1}, {"POLE TIDE", qc.PTIDE, 1},
                          {"OCEAN LOADING", qc.OTIDE, 1},     {"RELATIVISTIC RANGE TERM", qc.REL2, 1},
                          {"TROPOSPHERE DELAY", qc.TROP, 1},  {"WET MAPPING FUNCTION", qc.MFTROP, 1},
                          {"GRADIENT MAPPING FUNCTION", qc.MFGRAD, 2}, {"IONOSPHERE DELAY", qc.ION, 1}};
    for (int c = 0; c < 2; ++c)
        for (const Term& t : terms)
            for (int j = 0; j < t.cols; ++j) RequireFinite(ModelTable(t.t, k, t.cols * c + j), qc, t.name, c, prn, es);
    RequireFinite(qc.WGHT(k), qc, "WEIGHT", 2, prn, es);
}

// Satellite state (position, clock, range) seen from station c.
void CheckSatelliteState(const QuorelC& qc, int c, const xyzt& st, long double rho, short prn, const EpochState& es)
{
    RequireFinite(rho, qc, "SATELLITE RANGE", c, prn, es);
    RequireFinite(st.x + st.y + st.z, qc, "SATELLITE POSITION", c, prn, es);
    RequireFinite(st.dt, qc, "SATELLITE CLOCK", c, prn, es);
}

// Ends the run when the start position p of station c (0 base, 1 rover) is
// not near the Earth.
void RequireNearEarth(const QuorelC& qc, int c, const xyz& p)
{
    const long double r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (r >= kNearEarthMin && r <= kNearEarthMax) return;
    std::ostringstream s;
    s << std::scientific << std::setprecision(3) << "POSITION OF THE " << StationText(qc, c) << " IS "
      << static_cast<double>(r) << " M FROM THE EARTH'S CENTRE (NOT WITHIN 6000-7000 KM) - CHECK THE A-PRIORI "
      << "COORDINATES!";
    ProgramError("Quorel", s.str());
}

// Ends the run when the corrections of all iterations so far (xAll) move the
// rover more than kMaxRoverCorrection from its a-priori position.
void RequireBoundedRover(const QuorelC& qc, int iter)
{
    const long double d = std::sqrt(qc.xAll(0) * qc.xAll(0) + qc.xAll(1) * qc.xAll(1) + qc.xAll(2) * qc.xAll(2));
    if (d <= kMaxRoverCorrection) return;
    std::ostringstream s;
    s << std::scientific << std::setprecision(3) << "STATIC SOLUTION DIVERGED IN ITERATION " << iter << ": THE "
      << StationText(qc, 1) << " MOVED " << static_cast<double>(d)
      << " M FROM ITS A-PRIORI POSITION (MORE THAN 100 KM)!";
    ProgramError("Quorel", s.str());
}

// Name of unknown q for messages.
std::string UnknownName(const QuorelC& qc, long q)
{
    static const char* const crd[3] = {"ROVER X COORDINATE", "ROVER Y COORDINATE", "ROVER Z COORDINATE"};
    if (q < 3) return crd[q];
    const struct {
        long n;
        const char* name;
    } groups[] = {{qc.nDTsys, "INTER-SYSTEM CLOCK BIAS"},
                  {qc.NUnkDCB, "CODE BIAS"},
                  {qc.nTropoUnkB, "BASE ZENITH DELAY"},
                  {qc.nTropoUnkR, "ROVER ZENITH DELAY"},
                  {qc.nTropoUnkGradEB + qc.nTropoUnkGradNB, "BASE TROPOSPHERE GRADIENT"},
                  {qc.nTropoUnkGradER + qc.nTropoUnkGradNR, "ROVER TROPOSPHERE GRADIENT"},
                  {qc.nAmbL1 * qc.ifL1, "L1 AMBIGUITY"},
                  {qc.nAmbL2 * qc.ifL2, "L2 AMBIGUITY"},
                  {qc.nAmbL3 * qc.ifL3, "L3 AMBIGUITY"}};
    long first = 3;
    for (const auto& g : groups) {
        if (q < first + g.n) return g.name;
        first += g.n;
    }
    return "CODE-BIAS CONSTRAINT";
}

// Ends the run when a correction of the iteration is not a finite number.
void RequireFiniteCorrections(const QuorelC& qc, long M, int iter)
{
    for (long q = 0; q < M; ++q) {
        if (std::isfinite(qc.xtemp(q))) continue;
        std::ostringstream s;
        s << "STATIC SOLUTION DIVERGED IN ITERATION " << iter << ": THE CORRECTION OF THE " << UnknownName(qc, q)
          << " (UNKNOWN " << q << ") IS NOT A FINITE NUMBER!";
        ProgramError("Quorel", s.str());
    }
}

// The report header with the sigmas and weights.
void PrintWeights(const QuorelC& qc)
{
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
}

// Node k of the epoch t in the nodes T with the weights of t between them.
long NodeWeights(const mjd& t, matrix<mjd>& T, long double& w1, long double& w2)
{
    long k = -1;
    mjd tc = t;
    GetTropoIndex(tc, T, k);
    if (k < 0) return k;
    const mjd& T0 = T(k);
    const mjd& T1 = T(k + 1);
    const long double dT = (T1 - T0) / 3600.0L;
    w1 = (T1 - t) / 3600.0L / dT;
    w2 = (t - T0) / 3600.0L / dT;
    return k;
}

// The troposphere of epoch ep (node weights, interpolated values,
// slot indices).
void SetEpochTropo(QuorelC& qc, const mjd& ep, EpochTropo& t)
{
    t = EpochTropo();
    for (int s = 8; s < NDesignSlots; ++s) t.iB[s] = -1;
    if (!(qc.ifEstTropo && qc.TropoEpoch.Length() > 1)) return;
    const long kt = NodeWeights(ep, qc.TropoEpoch, t.w1, t.w2);
    if (kt < 0) return;
    long kg = -1;
    if (qc.ifEstTropoGrad && qc.TropoGradEpoch.Length() > 1) kg = NodeWeights(ep, qc.TropoGradEpoch, t.wg1, t.wg2);
    auto node = [&](const matrix<long double>& x, long j, long double a, long double b) {
        return x(j) * a + x(j + 1) * b;
    };
    auto slots = [&](const matrix<long>& ix, long j, int s) {
        t.iB[s] = ix(j);
        t.iB[s + 1] = ix(j + 1);
    };
    if (qc.ifEstTropoB && qc.nTropoUnkB > 0) {
        t.ZB = node(qc.xTropoB, kt, t.w1, t.w2);
        slots(qc.ixTropoB, kt, 8);
        if (kg >= 0 && qc.ifEstTropoGradB && qc.nTropoUnkGradNB > 0) {
            t.NB = node(qc.xTropoGradNB, kg, t.wg1, t.wg2);
            t.EB = node(qc.xTropoGradEB, kg, t.wg1, t.wg2);
            slots(qc.ixTropoGradNB, kg, 10);
            slots(qc.ixTropoGradEB, kg, 12);
        }
    }
    if (qc.ifEstTropoR && qc.nTropoUnkR > 0) {
        t.ZR = node(qc.xTropoR, kt, t.w1, t.w2);
        slots(qc.ixTropoR, kt, 14);
        if (kg >= 0 && qc.ifEstTropoGradR && qc.nTropoUnkGradNR > 0) {
            t.NR = node(qc.xTropoGradNR, kg, t.wg1, t.wg2);
            t.ER = node(qc.xTropoGradER, kg, t.wg1, t.wg2);
            slots(qc.ixTropoGradNR, kg, 16);
            slots(qc.ixTropoGradER, kg, 18);
        }
    }
}

// Clock file index, troposphere and reception epochs of epoch i.
void SetEpoch(StaticRun& r, long i, EpochState& es)
{
    es.i = i;
    es.ep = r.d.epoch(i);
    if (r.qc.isPclk) r.qc.pclkM.SetEpochIndex(es.ep, r.qc.pclkM.GetEpochIx());
    SetEpochTropo(r.qc, es.ep, es.tro);
    es.tB = r.d.BaseReception(i);
    es.tR = r.d.RoverReception(i);
    es.rxClock = kC * (r.d.clkErR(i) - r.d.clkErB(i)) + r.qc.dtAll(i);
}

// Design slots 8 to 19 of record k, the wet and gradient mapping
// values times the node weights of its epoch.
void TropoRow(const QuorelC& qc, long k, const EpochTropo& t, long double* B)
{
    const long double mfB = ModelTable(qc.MFTROP, k, 0), mfR = ModelTable(qc.MFTROP, k, 1);
    const long double gnB = ModelTable(qc.MFGRAD, k, 0), geB = ModelTable(qc.MFGRAD, k, 1);
    const long double gnR = ModelTable(qc.MFGRAD, k, 2), geR = ModelTable(qc.MFGRAD, k, 3);
    B[8] = mfB * t.w1;
    B[9] = mfB * t.w2;
    B[10] = gnB * t.wg1;
    B[11] = gnB * t.wg2;
    B[12] = geB * t.wg1;
    B[13] = geB * t.wg2;
    B[14] = -mfR * t.w1;
    B[15] = -mfR * t.w2;
    B[16] = -gnR * t.wg1;
    B[17] = -gnR * t.wg2;
    B[18] = -geR * t.wg1;
    B[19] = -geR * t.wg2;
}

// Ionosphere factors and wavelengths of the satellite's system;
// false for a GLONASS slot outside the per-slot tables.
bool SystemConstants(RecordModel& m)
{
    m.a1 = 1.0L;
    m.a2 = kAlphaGPS2;
    m.l1 = kLambda1;
    m.l2 = kLambdaGPS2;
    if (m.sys == 1) {
        const long row = m.prn - 101;
        if (row < 0 || row >= GLONASSc::alphaG.NRow()) return false;
        m.a1 = GLONASSc::alphaG(row, 0);
        m.a2 = GLONASSc::alphaG(row, 1);
        m.l1 = GLONASSc::lamb(row, 0);
        m.l2 = GLONASSc::lamb(row, 1);
    } else if (m.sys == 2) {
        m.a2 = kAlphaGAL2;
        m.l2 = kLambdaGAL2;
    }
    return true;
}

// The base's satellite state of record k; the model terms of the record and
// the state are checked the first time the call uses the record. False when
// the state is not available.
bool BaseState(StaticRun& r, const EpochState& es, long k, const RecordModel& m, xyzt& st, long double& rho)
{
    QuorelC& qc = r.qc;
    if (GeometryState(qc, m.sys, k, 0, qc.RecPosFC_BASE, st, rho)) {
        if (r.iter == 1) {
            CheckModelTerms(qc, k, m.prn, es);
            CheckSatelliteState(qc, 0, st, rho, m.prn, es);
        }
        return true;
    }
    BaseStates& b = r.baseStates;
    b.Size(r.d.GetNObs());
    if (!b.done[k]) {
        const bool ok = SatelliteState(qc, m.prn, m.sys, es.tB, es.tB, qc.RecPosFC_BASE, b.st[k], b.rho[k]);
        b.done[k] = ok ? 1 : 2;
        if (ok) {
            CheckModelTerms(qc, k, m.prn, es);
            CheckSatelliteState(qc, 0, b.st[k], b.rho[k], m.prn, es);
        }
    }
    if (b.done[k] != 1) return false;
    st = b.st[k];
    rho = b.rho[k];
    return true;
}

// Selection, satellite states, modelled single difference and design
// row of record k; false when the record is not used.
bool ModelRecord(StaticRun& r, const EpochState& es, long k, RecordModel& m)
{
    QuorelC& qc = r.qc;
    m.prn = r.d.sat(k);
    m.sys = SatSystem(m.prn);
    if (m.sys < 0 || !r.sysOn[m.sys]) return false;
    if (!(qc.ELV(k, 0) > r.mask && qc.ELV(k, 1) > r.mask)) return false;
    if (!qc.OKSAT(k)) return false;  // left out before: no satellite position (also below a negative mask)

    // Clock term and the system's constants.
    long double C = es.rxClock;
    if (qc.ixDTsys[m.sys] != -1) C += qc.dtGNSS[m.sys];
    if (!SystemConstants(m)) return false;

    // Satellite states (the base's are kept for the whole call).
    xyzt st[2];
    long double rho[2] = {0.0L, 0.0L};
    if (!BaseState(r, es, k, m, st[0], rho[0])) return false;
    if (!GeometryState(qc, m.sys, k, 1, qc.RecPosFC_ROVER, st[1], rho[1]) &&
        !SatelliteState(qc, m.prn, m.sys, es.tR, es.tB, qc.RecPosFC_ROVER, st[1], rho[1]))
        return false;
    CheckSatelliteState(qc, 1, st[1], rho[1], m.prn, es);

    // Coordinate coefficients; slots 3 to 7 and the epoch's 8 to 19.
    m.B[0] = -(qc.RecPosFC_ROVER.x - st[1].x) / rho[1];
    m.B[1] = -(qc.RecPosFC_ROVER.y - st[1].y) / rho[1];
    m.B[2] = -(qc.RecPosFC_ROVER.z - st[1].z) / rho[1];
    m.iB[0] = qc.ixX;
    m.iB[1] = qc.ixY;
    m.iB[2] = qc.ixZ;
    for (int s = 3; s <= 7; ++s) {
        m.B[s] = -1.0L;
        m.iB[s] = -1;
    }
    m.iB[3] = qc.ixDTsys[m.sys];
    for (int s = 8; s < NDesignSlots; ++s) m.iB[s] = es.tro.iB[s];

    // Modelled single difference.
    const EpochTropo& t = es.tro;
    const auto term = [k](const matrix<long double>& table, int c) { return ModelTable(table, k, c); };
    m.RO = (rho[1] - rho[0]) + (term(qc.SETIDE, 1) - term(qc.SETIDE, 0)) + (term(qc.PTIDE, 1) - term(qc.PTIDE, 0)) +
           (term(qc.OTIDE, 1) - term(qc.OTIDE, 0)) + (qc.REL2(k, 1) - qc.REL2(k, 0)) - kC * (st[1].dt - st[0].dt) + C;
    m.TR = (term(qc.TROP, 1) + term(qc.MFTROP, 1) * t.ZR + term(qc.MFGRAD, 2) * t.NR + term(qc.MFGRAD, 3) * t.ER) -
           (term(qc.TROP, 0) + term(qc.MFTROP, 0) * t.ZB + term(qc.MFGRAD, 0) * t.NB + term(qc.MFGRAD, 1) * t.EB);
    m.dI = term(qc.ION, 1) - term(qc.ION, 0);

    // Troposphere coefficients; the stored coordinate coefficients.
    TropoRow(qc, k, t, m.B);
    for (int s = 0; s < 3; ++s) qc.mB(k, s) = m.B[s];
    return true;
}

// Observation types in their processing order, with the type's
// number in the per-type sums and its own design slot (4 code bias, 5 L1/L2
// ambiguity, 7 L3 ambiguity).
struct ObsType {
    int T;
    int slot;
    bool on;
    const matrix<gnssobs>* col[2];  // GPS and GLONASS, Galileo
    bool fileHas[2];
    matrix<long double>* f;
    matrix<bool>* ifO;
    matrix<bool>* ifX;
    const char* label[2];
    const char* misclosure[2];  // its name in messages
    // The type's own unknowns, their indices and current values: the code
    // biases per satellite list position (when dcbOn), the ambiguities per
    // arc, found through arcs (null for the codes).
    bool dcbOn;
    const matrix<long>* ownIx;
    const matrix<long double>* own;
    ArcLookup* arcs;
};

void ObsTypes(StaticRun& r, ObsType* ty)
{
    QuorelC& qc = r.qc;
    PhsDiffHeader& h = qc.sdh;
    PhsDiffData& d = qc.sdd;
    const ObsType t[NTypes] = {
        {tC1, 4, qc.ifC1, {&d.C1, &d.C1}, {h.iC1, h.iC1}, &qc.fc1, &qc.ifOc1, &qc.ifXc1,
         {"]     f(C1) = ", "]     f(C1) = "}, {"MISCLOSURE OF C1", "MISCLOSURE OF C1"},
         qc.isdcbC1, &qc.ixdcbC1, &qc.dcbC1, nullptr},
        {tP1, 4, qc.ifP1, {&d.P1, &d.P1}, {h.iP1, h.iP1}, &qc.fp1, &qc.ifOp1, &qc.ifXp1,
         {"]     f(P1) = ", "]     f(P1) = "}, {"MISCLOSURE OF P1", "MISCLOSURE OF P1"},
         qc.isdcbP1, &qc.ixdcbP1, &qc.dcbP1, nullptr},
        {tP2, 4, qc.ifP2, {&d.P2, &d.C7}, {h.iP2, h.iC7}, &qc.fp2, &qc.ifOp2, &qc.ifXp2,
         {"]     f(P2) = ", "]     f(C7) = "}, {"MISCLOSURE OF P2", "MISCLOSURE OF C7"},
         qc.isdcbP2, &qc.ixdcbP2, &qc.dcbP2, nullptr},
        {tPc3, 4, qc.ifPc3, {&d.PC3, &d.PC3}, {h.iPC3, h.iPC3}, &qc.fc3, &qc.ifOc3, &qc.ifXc3,
         {"]     f(Pc3) = ", "]     f(Pc3) = "}, {"MISCLOSURE OF Pc3", "MISCLOSURE OF Pc3"},
         qc.isdcbPc3, &qc.ixdcbPc3, &qc.dcbPc3, nullptr},
        {tPp3, 4, qc.ifPp3, {&d.PP3, &d.PP3}, {h.iPP3, h.iPP3}, &qc.fp3, &qc.ifOp3, &qc.ifXp3,
         {"]     f(Pp3) = ", "]     f(Pp3) = "}, {"MISCLOSURE OF Pp3", "MISCLOSURE OF Pp3"},
         qc.isdcbPp3, &qc.ixdcbPp3, &qc.dcbPp3, nullptr},
        {tL3, 7, qc.ifL3, {&d.L3, &d.L3}, {h.iL3, h.iL3}, &qc.fl3, &qc.ifOl3, &qc.ifXl3,
         {"]     f(L3)  = ", "]     f(L3)  = "}, {"MISCLOSURE OF L3", "MISCLOSURE OF L3"},
         false, &qc.ixAmbL3, &qc.xAmbL3, &r.arcs[2]},
        {tL1, 5, qc.ifL1, {&d.L1, &d.L1}, {h.iL1, h.iL1}, &qc.fl1, &qc.ifOl1, &qc.ifXl1,
         {"]     f(L1)  = ", "]     f(L1)  = "}, {"MISCLOSURE OF L1", "MISCLOSURE OF L1"},
         false, &qc.ixAmbL1, &qc.xAmbL1, &r.arcs[0]},
        {tL2, 5, qc.ifL2, {&d.L2, &d.L7}, {h.iL2, h.iL7}, &qc.fl2, &qc.ifOl2, &qc.ifXl2,
         {"]     f(L2)  = ", "]     f(L7)  = "}, {"MISCLOSURE OF L2", "MISCLOSURE OF L7"},
         false, &qc.ixAmbL2, &qc.xAmbL2, &r.arcs[1]},
    };
    for (int j = 0; j < NTypes; ++j) ty[j] = t[j];
}

// The type's own unknown for satellite prn at epoch i (code bias of the
// satellite or ambiguity of the arc), -1 for none; pos: its row in ty.ownIx
// and ty.own (satellite list position or arc), -1 for none.
long TypeUnknown(const StaticRun& r, const ObsType& ty, short prn, long i, long& pos)
{
    pos = -1;
    if (ty.T <= tPp3) {
        if (!ty.dcbOn) return -1;
        pos = r.listPos[prn];
        return pos >= 0 ? (*ty.ownIx)(pos) : -1;
    }
    long ieph = i;
    pos = ty.arcs->Find(prn, ieph);
    if (!(pos >= 0 && pos < ty.ownIx->Length())) {
        pos = -1;
        return -1;
    }
    return (*ty.ownIx)(pos);
}

// Misclosure (computed minus observed, m) of type T with the observation obs
// and, for phases, the arc's ambiguity amb [m].
long double Misclosure(int T, const RecordModel& m, long double obs, long double amb)
{
    switch (T) {
        case tC1:
        case tP1: return m.RO + m.TR + m.a1 * m.dI - obs;
        case tP2: return m.RO + m.TR + m.a2 * m.dI - obs;
        case tPc3:
        case tPp3: return m.RO + m.TR - obs;
        case tL3: return m.RO + m.TR - obs + amb;
        case tL1: return m.RO + m.TR - m.a1 * m.dI - m.l1 * obs + amb;
        default: return m.RO + m.TR - m.a2 * m.dI - m.l2 * obs + amb;
    }
}

// A-priori weight of type T for system sys.
long double TypeWeight(const StaticRun& r, int T, int sys)
{
    switch (T) {
        case tC1: return r.qc.p0C;
        case tP1:
        case tP2: return r.qc.p0P;
        case tPc3: return r.p0Pc3[sys];
        case tPp3: return r.p0Pp3[sys];
        case tL3: return r.p0L3[sys];
        default: return r.qc.p0L1;
    }
}

// One value of a record: misclosure and weight, limit test, the satellite's
// current code bias, accumulation with the epoch clock.
void ProcessValue(StaticRun& r, const EpochState& es, long k, RecordModel& m, const ObsType& ty,
                  long double* nc, long double* tc)
{
    QuorelC& qc = r.qc;
    const int g = m.sys == 2 ? 1 : 0;
    const matrix<gnssobs>& col = *ty.col[g];
    if (!(ty.on && ty.fileHas[g] && col.Length() > k && !(*ty.ifX)(k) && !col(k).IsNull())) return;
    m.iB[4] = m.iB[5] = m.iB[6] = m.iB[7] = -1;
    long pos = -1;
    const long q = TypeUnknown(r, ty, m.prn, es.i, pos);
    const bool isCode = ty.T <= tPp3;
    if (!isCode && pos < 0) return;  // a phase without an arc
    const long double a = isCode ? 0.0L : (*ty.own)(pos);
    long double f = Misclosure(ty.T, m, col(k).GetObs(), a);
    const long double p = qc.WGHT(k) * TypeWeight(r, ty.T, m.sys);
    RequireFinite(f, qc, ty.misclosure[g], 2, m.prn, es);
    RequireFinite(p, qc, "WEIGHT", 2, m.prn, es);

    (*ty.f)(k) = f;
    if (qc.isMaxfDiff && !(std::fabs(f) < (isCode ? qc.MaxfDiff : qc.MaxfDiff / 2.0L))) {
        (*ty.ifX)(k) = true;
        std::cout << "    Outlier detection:  PRN" << std::setw(4) << m.prn << "   EPOCH: " << std::setw(5) << es.i + 1
                  << " [" << mjd2ymdhms(es.ep) << ty.label[g] << std::setw(12) << std::setprecision(3) << f << " m"
                  << std::endl;
        return;
    }
    m.iB[ty.slot] = q;
    if (isCode && q != -1) {
        // The stored misclosure, the sums of squares and the normal equations
        // all take the satellite's current code bias.
        f += (*ty.own)(pos);
        (*ty.f)(k) = f;
    }
    ++qc.NObs;
    ++*r.sysCount[m.sys];
    r.F += f * p * f;
    r.clk.Add(nc, tc, r.nu, m.B, m.iB, f, p, es.i);
    (*ty.ifO)(k) = true;
    r.usedTypes[k] |= static_cast<unsigned char>(1u << ty.T);
}

// Accumulation of every epoch with its clock eliminated.
void Accumulate(StaticRun& r)
{
    QuorelC& qc = r.qc;
    const long nu = r.nu;
    for (long i = 0; i < nu; ++i) {
        qc.tc(i) = qc.tt(i) = 0.0L;
        for (long j = 0; j < nu; ++j) qc.Nc(i, j) = qc.Nt(i, j) = 0.0L;
    }
    r.clk.Clear();
    r.F = 0.0L;
    std::fill(r.usedTypes.begin(), r.usedTypes.end(), 0);
    qc.NObs = qc.NObsG = qc.NObsR = qc.NObsE = 0;
    qc.NClk = 0;
    long double* nc = nu > 0 ? &qc.Nc(0, 0) : nullptr;
    long double* nt = nu > 0 ? &qc.Nt(0, 0) : nullptr;
    long double* tc = nu > 0 ? &qc.tc(0) : nullptr;
    long double* tt = nu > 0 ? &qc.tt(0) : nullptr;

    if (qc.verbose)
        std::cerr << "Quorel" << "::ProcStatic():         " << std::setw(3) << r.iter << ":   Process:       ";
    std::cout << "  Processing iteration                : " << std::setw(6) << r.iter;
    if (qc.isPclk && r.E > 0) qc.pclkM.SetEpochIndex(r.d.GetMJD(0));

    ObsType types[NTypes];
    ObsTypes(r, types);
    long lastPct = -1;
    long k = 0;
    for (long i = 0; i < r.E; ++i) {
        ShowProgress(qc.verbose, i, r.E, lastPct);
        EpochState es;
        SetEpoch(r, i, es);
        const long nrec = r.d.nsat(i);
        for (long j = 0; j < nrec; ++j, ++k) {
            RecordModel m;
            if (!ModelRecord(r, es, k, m)) continue;
            for (const ObsType& ty : types) ProcessValue(r, es, k, m, ty, nc, tc);
        }
        r.clk.Close(nt, tt, nu, i);
    }
    if (qc.verbose) std::cerr << "\b\b\b\b\b\b" << std::setw(4) << 100 << " %";
}

// The troposphere constraint of the base nodes, in every iteration
// a pseudo-observation of each node's wet zenith delay: a-priori value 0 (the
// start value of every node), misclosure = current value - a-priori value,
// design coefficient -1, weight (sig0 / TropoSigma)^2. Its square enters the
// weighted sum F, so that F - t'x stays the sum of squared residuals.
void AddTropoConstraint(StaticRun& r)
{
    QuorelC& qc = r.qc;
    if (!(qc.ifEstTropoB && qc.ifTropoSigma) || !r.held.empty()) return;
    const long double apriori = 0.0L;
    const long double w = r.tropoWeight;
    for (long j = 0; j < qc.nTropoUnkB; ++j) {
        const long q = qc.ixTropoB(j);
        const long double f = qc.xTropoB(j) - apriori;
        qc.Nc(q, q) += w;
        qc.tc(q) += -w * f;
        r.F += f * w * f;
    }
}

// A held unknown leaves the reduced system: its row and column are cleared
// and its diagonal is 1, so that its correction is 0 and the others are
// those of a solution without it. It is determined, with cofactor 0 (set
// after the inversion).
void HoldUnknowns(StaticRun& r)
{
    QuorelC& qc = r.qc;
    for (const long q : r.held) {
        for (long j = 0; j < r.M; ++j) qc.NFin(q, j) = qc.NFin(j, q) = 0.0L;
        qc.NFin(q, q) = 1.0L;
        qc.tall(q) = 0.0L;
        if (!qc.IsUnkOK(q)) --qc.NUnkUndef;
        qc.IsUnkOK(q) = true;
    }
}

// Reduced system, inversion, corrections and their norm,
// the end of the iteration line.
long double Solve(StaticRun& r)
{
    QuorelC& qc = r.qc;
    const long nu = r.nu;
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
    HoldUnknowns(r);
    long double d2 = 0.0L;
    if (r.M > 0) {
        invns::IsSingular = false;
        qc.QxxAll = inv(qc.NFin);
        if (invns::IsSingular) ProgramError("Quorel", "PROBLEMS INVERTING MATRIX N - SINGULARITY POSSIBILITY!!!");
        for (const long q : r.held) qc.QxxAll(q, q) = 0.0L;
        qc.xtemp = qc.QxxAll * qc.tall;
        RequireFiniteCorrections(qc, r.M, r.iter);
        qc.xAll += qc.xtemp;
        normns::norm = normns::NORM2;
        d2 = nu > 0 ? subnorm(qc.xtemp, nu) : 0.0L;
    }
    std::cout << std::setw(15) << std::scientific << std::setprecision(2) << d2 << std::endl;
    std::cout << std::fixed << std::setprecision(2);
    if (qc.verbose) {
        std::cerr << std::setw(12) << std::scientific << std::setprecision(2) << d2 << std::endl;
        std::cerr << std::fixed;
    }
    return d2;
}

// Residuals of the final estimates of every value used in the iteration:
// each stored misclosure less its design row times the corrections, the
// epoch clock's change dclk (coefficient -1) included, as the later steps
// (residual test, residual file, kinematic solution) need them; they satisfy
// each epoch clock's normal equation (sum of p v over the epoch is 0).
// Per type T: FT[T] = sum v WGHT v and, when red is given, rT[T] = the sum of
// the values' redundancy numbers.
void FinalResiduals(StaticRun& r, const std::vector<long double>& dclk, long double* FT, EpochRedundancy* red,
                    long double* rT)
{
    QuorelC& qc = r.qc;
    const matrix<long double>& x = qc.xtemp;
    ObsType types[NTypes];
    ObsTypes(r, types);
    for (int T = 0; T < NTypes; ++T) FT[T] = rT[T] = 0.0L;
    long k = 0;
    for (long i = 0; i < r.E; ++i) {
        const long nrec = r.d.nsat(i);
        EpochTropo t;
        bool epochSet = false;
        for (long j = 0; j < nrec; ++j, ++k) {
            if (!r.usedTypes[k]) continue;
            if (!epochSet) {
                SetEpochTropo(qc, r.d.epoch(i), t);
                if (red) red->SetEpoch(r.clk, i);
                epochSet = true;
            }
            const short prn = r.d.sat(k);
            const int sys = SatSystem(prn);
            long double B[NDesignSlots];
            long iB[NDesignSlots];
            TropoRow(qc, k, t, B);
            const long ixc[3] = {qc.ixX, qc.ixY, qc.ixZ};
            for (int s = 0; s < 8; ++s) {
                B[s] = s < 3 ? qc.mB(k, s) : -1.0L;
                iB[s] = s < 3 ? ixc[s] : -1;
            }
            for (int s = 8; s < NDesignSlots; ++s) iB[s] = t.iB[s];
            long double c = 0.0L;  // design row times corrections, without the type's own slot
            for (int s = 0; s < 3; ++s) c += B[s] * x(ixc[s]);
            const long sb = qc.ixDTsys[sys];
            iB[3] = sb;
            if (sb >= 0) c += -x(sb);
            for (int s = 8; s < NDesignSlots; ++s)
                if (t.iB[s] >= 0) c += B[s] * x(t.iB[s]);
            for (const ObsType& ty : types) {
                if (!(r.usedTypes[k] & (1u << ty.T))) continue;
                long pos = -1;
                const long q = TypeUnknown(r, ty, prn, i, pos);
                long double& f = (*ty.f)(k);
                f -= c + (q >= 0 ? -x(q) : 0.0L);
                f += dclk[i];
                FT[ty.T] += f * qc.WGHT(k) * f;
                if (!red) continue;
                iB[ty.slot] = q;
                rT[ty.T] += red->Number(B, iB, qc.WGHT(k) * TypeWeight(r, ty.T, sys));
                iB[ty.slot] = -1;
            }
        }
    }
}

// Weighted square sum, inter-system biases, epoch clocks,
// final residuals and the variances of unit weight. The variance of a type
// is its sum of squared residuals over its own redundancy, the sum of its
// values' redundancy numbers: only the last iteration's are reported, so
// they are computed only when last is set. badRedundancy and negativeSum
// tell how the variances were set.
void Statistics(StaticRun& r, bool last, bool& badRedundancy, bool& negativeSum)
{
    QuorelC& qc = r.qc;
    long double tx = 0.0L;
    for (long i = 0; i < r.nu; ++i)
        if (qc.IsUnkOK(i)) tx += qc.tall(i) * qc.xtemp(i);
    qc.vtPv = r.F - tx;
    for (int s = 0; s < 3; ++s)
        if (qc.ixDTsys[s] != -1) qc.dtGNSS[s] += qc.xtemp(qc.ixDTsys[s]);

    std::vector<long double> dclk(static_cast<std::size_t>(r.E), 0.0L);
    for (long e = 0; e < r.E; ++e) dclk[e] = qc.dtAll(e);
    UpdateEpochClocks(r.clk, qc.xtemp, qc.dtAll, qc.NClk, qc.vtPv);
    for (long e = 0; e < r.E; ++e) dclk[e] = qc.dtAll(e) - dclk[e];
    long double FT[NTypes], rT[NTypes];
    std::unique_ptr<EpochRedundancy> red;
    if (last && r.nu > 0) red.reset(new EpochRedundancy(&qc.QxxAll(0, 0), r.M, r.nu));
    FinalResiduals(r, dclk, FT, red.get(), rT);

    // Without redundancy, or with a negative sum of squares (noise-free
    // data), the variances are set to 0.
    const long redundancy = StaticRedundancy(qc);
    badRedundancy = redundancy <= 0;
    negativeSum = false;
    long double* sT[NTypes] = {&qc.s0apost_C1, &qc.s0apost_P1, &qc.s0apost_P2, &qc.s0apost_Pc3,
                               &qc.s0apost_Pp3, &qc.s0apost_L1, &qc.s0apost_L2, &qc.s0apost_L3};
    if (badRedundancy) {
        qc.s0apost = 0.0L;
        for (long double* v : sT) *v = 0.0L;
        return;
    }
    qc.s0apost = qc.vtPv / redundancy;
    if (qc.s0apost < 0.0L) {
        negativeSum = true;
        qc.s0apost = 0.0L;
    }
    if (!red) return;
    // A type without redundancy of its own (below a millionth of a value)
    // has no variance estimate: 0.
    for (int t = 0; t < NTypes; ++t) *sT[t] = rT[t] > 1e-6L ? FT[t] / rT[t] : 0.0L;
}

// Every estimate takes its correction.
void UpdateEstimates(QuorelC& qc)
{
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
    auto add = [&](long n, matrix<long double>& x, matrix<long>& ixv) {
        n = std::min<long>(n, std::min<long>(x.Length(), ixv.Length()));
        for (long j = 0; j < n; ++j) x(j) += qc.xtemp(ixv(j));
    };
    if (qc.ifEstTropo) {
        add(qc.nTropoUnkB, qc.xTropoB, qc.ixTropoB);
        add(qc.nTropoUnkR, qc.xTropoR, qc.ixTropoR);
        add(qc.nTropoUnkGradNB, qc.xTropoGradNB, qc.ixTropoGradNB);
        add(qc.nTropoUnkGradEB, qc.xTropoGradEB, qc.ixTropoGradEB);
        add(qc.nTropoUnkGradNR, qc.xTropoGradNR, qc.ixTropoGradNR);
        add(qc.nTropoUnkGradER, qc.xTropoGradER, qc.ixTropoGradER);
    }
    if (qc.ifL1) add(qc.xAmbL1.Length(), qc.xAmbL1, qc.ixAmbL1);
    if (qc.ifL2) add(qc.xAmbL2.Length(), qc.xAmbL2, qc.ixAmbL2);
    if (qc.ifL3) add(qc.xAmbL3.Length(), qc.xAmbL3, qc.ixAmbL3);
}

// The reference standard deviations of the last iteration.
void PrintVariances(const QuorelC& qc)
{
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
}

// The positions and corrections of the call.
void SetResults(QuorelC& qc)
{
    qc.RecPosFCG_ROVER = xyz2flh(qc.RecPosFC_ROVER, qc.eGPS);
    if (qc.xAll.Length() >= 3) qc.RecPosCorr.Set(qc.xAll(0), qc.xAll(1), qc.xAll(2));
    qc.RecPosCorrG = g2lg(qc.RecPosCorr, qc.RecPosFCG_ROVER);
    qc.RecPosEst = qc.RecPos0_ROVER + qc.RecPosCorr;
    qc.RecPosEstG = xyz2flh(qc.RecPosEst, qc.eGPS);
    qc.Delta_RecPosEst = qc.Delta_RecPos0 + qc.RecPosCorr;
}

}  // namespace

void ProcStatic(QuorelC& qc)
{
    StaticRun r(qc);
    PrintWeights(qc);
    RequireNearEarth(qc, 0, qc.RecPosFC_BASE);
    RequireNearEarth(qc, 1, qc.RecPosFC_ROVER);

    long double d2 = 0.0L;
    bool badRedundancy = false, negativeSum = false;
    for (;;) {
        Accumulate(r);
        AddTropoConstraint(r);
        d2 = Solve(r);
        const bool last = d2 < qc.IterThres || r.iter + 1 > qc.MaxIter;
        Statistics(r, last, badRedundancy, negativeSum);
        UpdateEstimates(qc);
        if (r.M >= 3) RequireBoundedRover(qc, r.iter);
        ++r.iter;
        if (d2 < qc.IterThres || r.iter > qc.MaxIter) break;
    }

    if (badRedundancy)
        ProgramWarning("Quorel", "NO REDUNDANCY IN THE STATIC SOLUTION - A-POSTERIORI VARIANCES SET TO 0!");
    else if (negativeSum)
        ProgramWarning("Quorel", "NEGATIVE SUM OF SQUARED RESIDUALS IN THE STATIC SOLUTION - A-POSTERIORI VARIANCE SET TO 0!");
    PrintVariances(qc);
    SetResults(qc);
    qc.IterDone = r.iter - 1;
    qc.IterThresFin = static_cast<double>(d2);
    std::cout << std::endl << std::endl;
}
