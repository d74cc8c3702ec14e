// Connection of ambiguity arcs and cycle-slip repair.
#include "src/Quorel_ConAmbiguities.h"

#include <cmath>
#include <iomanip>
#include <iostream>

#include "GNSS/GNSSconst.h"
#include "GNSS/LinComb.h"
#include "PROGINC/prgutil.h"
#include "src/Quorel.h"
#include "src/Quorel_SetAmbiguities.h"

namespace {

constexpr long double kPi = 3.141592653589793;  // the double value, widened
// Below this elevation observations are weighted by the elevation.
constexpr long double kElevLimit = 30.0L * kPi / 180.0L;

constexpr long double kMaxGap = 300.0L;   // s, end of one arc to start of the next
constexpr long double kMWth = 0.1L;       // cycles, wide-lane jump to its integer
constexpr long double kSMWth = 0.15L;     // cycles, wide-lane jump standard deviation
constexpr long double kL2th = 0.1L;       // cycles, L2 jump to its integer
constexpr long double kSL2th = 0.15L;     // cycles, L2 jump standard deviation
constexpr long kMaxCSObs = 10;            // values per side of the L4 fit

const char* const kRule =
    "   -----------------------------------------------------------------------------------------"
    "------------------------------------------------";

bool HasValue(const matrix<gnssobs>& c, long k) { return k >= 0 && k < c.Length() && !c(k).IsNull(); }

// Calls fn(epoch, record) for every record of arc a's satellite in its
// epochs, from the stored first record of its start epoch on.
template <class F>
void ForArcRecords(QuorelC& qc, long a, F fn)
{
    PhsDiffData& d = qc.sdd;
    const short s = qc.AmbSat(a);
    long k = qc.AmbIndex(a, 1);
    const long end = qc.AmbIndex(a, 2);
    for (long e = qc.AmbIndex(a, 0); e <= end && e < d.neph; ++e) {
        const long ne = d.nsat(e);
        for (long j = 0; j < ne && k < d.nobs; ++j, ++k)
            if (d.sat(k) == s && !fn(e, k)) return;
    }
}

// Valid pair of arcs iamb-1, iamb in the table.
bool IsPair(const QuorelC& qc, long iamb)
{
    return iamb >= 1 && iamb < qc.AmbSat.NRow() && iamb < qc.AmbIndex.NRow() &&
           qc.AmbIndex.NCol() >= 4;
}

void PrintSat(short s)
{
    const char* sys = s <= 99 ? "G" : (s <= 199 ? "R" : "E");
    const int num = s <= 99 ? s : (s <= 199 ? s - 100 : s - 200);
    std::cout << std::setw(4) << sys << std::setw(2) << num;
}

void PrintValue(bool ok, long double v, int w)
{
    if (ok)
        std::cout << std::setw(w) << v;
    else
        std::cout << std::setw(w) << "-.--";
}

}  // namespace

bool GetMWCSlip(QuorelC& gc, long iamb, long double lWL, long double& dMW, long double& sdMW)
{
    dMW = sdMW = 0.0L;
    if (!IsPair(gc, iamb) || !(lWL > 0.0L)) return false;
    PhsDiffData& d = gc.sdd;
    bool haveX0 = false;
    long double x0 = 0.0L;
    long double x[2] = {0.0L, 0.0L}, v[2] = {0.0L, 0.0L};
    for (int side = 0; side < 2; ++side) {
        long double sp = 0.0L, spl = 0.0L, spll = 0.0L;
        long n = 0;
        ForArcRecords(gc, iamb - 1 + side, [&](long, long k) {
            if (!HasValue(d.MW, k)) return true;
            const long double mw = d.MW(k).obs;
            if (!haveX0) {
                x0 = mw;
                haveX0 = true;
            }
            const long double l = mw - x0;
            const long double e = gc.ELV(k, 0);
            const long double p = e < kElevLimit ? 2.0L * std::sin(e) : 1.0L;
            sp += p;
            spl += p * l;
            spll += p * l * l;
            ++n;
            return true;
        });
        // A side needs two values for its scatter.
        if (n < 2 || !(sp > 0.0L)) return false;
        x[side] = spl / sp;
        v[side] = (spll / sp - x[side] * x[side]) / static_cast<long double>(n - 1);
        if (v[side] < 0.0L) v[side] = 0.0L;  // rounding of a constant series
    }
    dMW = (x[1] - x[0]) / lWL;
    sdMW = std::sqrt(v[0] + v[1]) / lWL;
    return true;
}

bool GetL4CSlip(QuorelC& gc, long iamb, long double& dL4, long double& sdL4)
{
    dL4 = sdL4 = 0.0L;
    if (!IsPair(gc, iamb)) return false;
    PhsDiffData& d = gc.sdd;

    // Window of the earlier arc: its last 10 epochs; times in minutes from
    // the window's first epoch.
    long w0 = gc.AmbIndex(iamb - 1, 2) - (kMaxCSObs - 1);
    if (w0 < gc.AmbIndex(iamb - 1, 0)) w0 = gc.AmbIndex(iamb - 1, 0);
    if (w0 < 0 || w0 >= d.neph) return false;
    const mjd t0 = d.epoch(w0);

    matrix<long double> N(4, 4, 0.0L), t(4, 1, 0.0L);
    long double ff = 0.0L, x0 = 0.0L;
    bool haveX0 = false;
    long n = 0, nside[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        ForArcRecords(gc, iamb - 1 + side, [&](long e, long k) {
            if (side == 0 && e < w0) return true;
            if (!HasValue(d.L4, k)) return true;
            const long double l4 = d.L4(k).obs;
            if (!haveX0) {
                x0 = l4;
                haveX0 = true;
            }
            const long double li = l4 - x0;
            const long double eB = gc.ELV(k, 0), eR = gc.ELV(k, 1);
            const long double p =
                (eB < kElevLimit && eR < kElevLimit) ? std::sin(eB) + std::sin(eB) : 1.0L;
            const long double tau = (d.epoch(e) - t0) / 60.0L;
            const long double a[4] = {tau * tau, tau, 1.0L, side == 0 ? 0.0L : 1.0L};
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) N(r, c) += p * a[r] * a[c];
                t(r) += p * a[r] * li;
            }
            ff += p * li * li;
            ++n;
            ++nside[side];
            return side == 0 || nside[1] < kMaxCSObs;
        });
    }
    // A jump needs values on both sides and a redundant fit.
    if (nside[0] == 0 || nside[1] == 0 || n <= 4) return false;

    invns::IsSingular = false;
    const matrix<long double> Q = inv(N);
    if (invns::IsSingular) {
        // The partly reduced matrix is no inverse: the pair stays apart.
        ProgramWarning("Quorel", "PROBLEMS INVERTING MATRIX N - SINGULARITY POSSIBILITY!!!");
        return false;
    }
    long double X[4], xt = 0.0L;
    for (int r = 0; r < 4; ++r) {
        X[r] = 0.0L;
        for (int c = 0; c < 4; ++c) X[r] += Q(r, c) * t(c);
        xt += X[r] * t(r);
    }
    long double s0 = (ff - xt) / static_cast<long double>(n - 4);
    long double q = Q(3, 3) * s0;
    if (!(q > 0.0L)) q = 0.0L;  // an exact fit leaves rounding noise only
    dL4 = X[3];
    sdL4 = std::sqrt(q);
    return true;
}

void RepairAmb(QuorelC& gc, long iamb, long double dL1, long double dL2)
{
    if (!IsPair(gc, iamb)) return;
    PhsDiffData& d = gc.sdd;
    PhsDiffHeader& h = gc.sdh;
    const short s = gc.AmbSat(iamb);

    // Coefficients of the satellite's system.
    if (s >= 1 && s <= 99) {
        GLC::LoadGPS();
    } else if (s >= 100 && s <= 199) {
        long double l1 = 0.0L, l2 = 0.0L, lwl = 0.0L;
        AmbWavelengths(s, l1, l2, lwl);
        if (!(l1 > 0.0L) || !(l2 > 0.0L)) return;  // unknown channel: phases unchanged
        GLC::LoadGLONASS(static_cast<short>(s - 101));
    } else if (s >= 200 && s <= 299) {
        GLC::LoadGALILEO();
    } else {
        return;
    }

    if (gc.ifL1 && gc.xAmbL1.NRow() > iamb) gc.xAmbL1(iamb) = gc.xAmbL1(iamb - 1);
    if (gc.ifL2 && gc.xAmbL2.NRow() > iamb) gc.xAmbL2(iamb) = gc.xAmbL2(iamb - 1);
    if (gc.ifL3 && gc.xAmbL3.NRow() > iamb) gc.xAmbL3(iamb) = gc.xAmbL3(iamb - 1);

    const long double zero = 0.0L;
    const long double dObsL3 = GNSS_L3(dL1, dL2);
    const long double dObsL4 = GNSS_L4(dL1, dL2);
    const long double dObsMW = GNSS_MW(dL1, dL2, zero, zero);

    // Values change, loss-of-lock and signal-strength indicators stay.
    ForArcRecords(gc, iamb, [&](long, long k) {
        if (HasValue(d.L1, k)) d.L1(k).obs -= dL1;
        if (s <= 199) {
            if (HasValue(d.L2, k)) d.L2(k).obs -= dL2;
        } else if (h.iL7 && HasValue(d.L7, k)) {
            d.L7(k).obs -= dL2;
        }
        if (gc.ifL3 && HasValue(d.L3, k)) d.L3(k).obs -= dObsL3;
        if (HasValue(d.L4, k)) d.L4(k).obs -= dObsL4;
        if (HasValue(d.MW, k)) d.MW(k).obs -= dObsMW;
        return true;
    });
}

void ConAmbIntervals(QuorelC& gc, matrix<bool>& isFixAmb)
{
    const int M = gc.AmbSat.NRow();
    auto fixed = [&](long i) { return i > 0 && i < isFixAmb.Length() && isFixAmb(i); };
    int rows = 0;
    for (long i = 0; i < M; ++i)
        if (!fixed(i)) ++rows;

    matrix<short> sat(rows, 1, static_cast<short>(-1));
    matrix<long> idx(rows, 4, 0L);
    matrix<long double> x1(rows, 1, 0.0L), x2(rows, 1, 0.0L), x3(rows, 1, 0.0L);
    auto val = [](const matrix<long double>& x, long i) { return i < x.NRow() ? x(i) : 0.0L; };
    long r = -1;
    for (long i = 0; i < M; ++i) {
        if (fixed(i)) {
            // The open row takes over this arc's end and its observations.
            idx(r, 2) = gc.AmbIndex(i, 2);
            idx(r, 3) += gc.AmbIndex(i, 3);
            continue;
        }
        ++r;
        sat(r) = gc.AmbSat(i);
        for (int c = 0; c < 4; ++c) idx(r, c) = gc.AmbIndex(i, c);
        x1(r) = val(gc.xAmbL1, i);
        x2(r) = val(gc.xAmbL2, i);
        x3(r) = val(gc.xAmbL3, i);
    }
    gc.AmbSat = std::move(sat);
    gc.AmbIndex = std::move(idx);
    gc.xAmbL1 = std::move(x1);
    gc.xAmbL2 = std::move(x2);
    gc.xAmbL3 = std::move(x3);
    gc.nAmbL1 = gc.nAmbL2 = gc.nAmbL3 = rows;
}

void ConAmbiguities(QuorelC& qc)
{
    std::cerr.setf(std::ios::fixed, std::ios::floatfield);
    if (!(qc.ifL3 || qc.ifL1 || qc.ifL2) || !qc.CorrAmbig) return;
    PhsDiffData& d = qc.sdd;

    if (qc.verbose)
        std::cerr << "Quorel" << "::ConAmbiguities(): CONNECTING AMBIGUITIES - DETERMINING CYCLE SLIPS!"
                  << std::endl;
    ProgramSubSubTitle("CONNECTING CONSECUTIVE AMBIGUITIES:", 0);

    std::cout << std::fixed << std::setprecision(1);
    std::cout << "  Maximum time gap between cons. amb  : " << std::setw(6) << kMaxGap << " s" << std::endl;
    std::cout << "  Melbourne-Wuebbena linear comb.     :" << std::endl;
    std::cout << std::setprecision(2);
    std::cout << "   Max float-fixed difference         : " << std::setw(6) << kMWth << " cy" << std::endl;
    std::cout << "   Max float value precision          : " << std::setw(6) << kSMWth << " cy" << std::endl;
    std::cout << "  L4 and MW based L2 ambiguity        :" << std::endl;
    std::cout << "   Max float-fixed difference         : " << std::setw(6) << kL2th << " cy" << std::endl;
    std::cout << "   Max float value precision          : " << std::setw(6) << kSL2th << " cy" << std::endl;
    std::cout << std::endl;

    const int N = qc.AmbSat.NRow();
    matrix<bool> isFixAmb(N, 1, false);
    long npairs = 0, nfixed = 0;
    for (long i = 1; i < N; ++i) {
        const short s = qc.AmbSat(i);
        if (s != qc.AmbSat(i - 1) || s >= 300) continue;
        if (!(d.epoch(qc.AmbIndex(i, 0)) - d.epoch(qc.AmbIndex(i - 1, 2)) < kMaxGap)) continue;

        if (npairs == 0) {
            std::cout << "      ID   PRN       START EPOCH         END EPOCH  #OBS/AMB    MW AMB          "
                         "MW AMB[cy]    L2 AMB          L2 AMB[cy]  L1 AMB[cy]  STATUS"
                      << std::endl;
            std::cout << "                                                                 FIXED       "
                         "VALUE  STDDEV     FIXED       VALUE  STDDEV       VALUE"
                      << std::endl;
            std::cout << kRule << std::endl;
        } else {
            std::cout << std::endl;
        }

        long double l1 = 0.0L, l2 = 0.0L, lwl = 0.0L;
        AmbWavelengths(s, l1, l2, lwl);
        long double dMW = 0.0L, sdMW = 0.0L, dL4 = 0.0L, sdL4 = 0.0L;
        const bool mwOK = GetMWCSlip(qc, i, lwl, dMW, sdMW);
        const bool l4OK = GetL4CSlip(qc, i, dL4, sdL4);

        const long double dMWF = std::round(dMW);
        const bool wlFixed = mwOK && std::fabs(dMW - dMWF) < kMWth && sdMW < kSMWth;
        // Without both jumps (or with equal wavelengths of an unknown
        // GLONASS channel) there is no L2 jump.
        const bool l2OK = mwOK && l4OK && l2 != l1;
        long double dL2 = 0.0L, dL2F = 0.0L, sdL2 = 0.0L;
        if (l2OK) {
            dL2 = (l1 * dMWF - dL4) / (l2 - l1);
            dL2F = std::round(dL2);
            sdL2 = sdL4 / (l2 - l1);
        }
        const bool connected = wlFixed && l2OK && std::fabs(dL2 - dL2F) < kL2th && sdL2 < kSL2th;
        const long double dL1F = dMWF + dL2F;
        if (connected && (std::fabs(dL1F) > 0.5L || std::fabs(dL2F) > 0.5L))
            RepairAmb(qc, i, dL1F, dL2F);

        // Earlier arc: the float jumps.
        std::cout << std::setw(8) << i;
        PrintSat(s);
        std::cout << "    " << d.epoch(qc.AmbIndex(i - 1, 0)) << "    " << d.epoch(qc.AmbIndex(i - 1, 2))
                  << std::setw(10) << qc.AmbIndex(i - 1, 3) << std::fixed << std::setprecision(2);
        PrintValue(mwOK, dMW, 22);
        PrintValue(mwOK, sdMW, 8);
        std::cout << std::setw(10) << " ";
        PrintValue(l2OK, dL2, 12);
        PrintValue(l2OK, sdL2, 8);
        PrintValue(l2OK, dMW + dL2, 12);
        std::cout << std::endl;
        // Later arc: the fixed jumps.
        std::cout << std::setw(8) << i + 1 << std::setw(10) << " " << d.epoch(qc.AmbIndex(i, 0)) << "    "
                  << d.epoch(qc.AmbIndex(i, 2)) << std::setw(10) << qc.AmbIndex(i, 3) << std::fixed
                  << std::setprecision(2);
        if (wlFixed)
            std::cout << std::setw(10) << "YES" << std::setw(12) << dMWF;
        else
            std::cout << std::setw(10) << "NO" << std::setw(12) << "-.--";
        std::cout << std::setw(8) << " ";
        if (connected)
            std::cout << std::setw(10) << "YES" << std::setw(12) << dL2F << std::setw(8) << " "
                      << std::setw(12) << dL1F << "   FIXED";
        else
            std::cout << std::setw(10) << "NO" << std::setw(12) << "-.--" << std::setw(8) << " "
                      << std::setw(12) << "-.--";
        std::cout << std::endl;

        isFixAmb(i) = connected;
        ++npairs;
        if (connected) ++nfixed;
    }

    std::cout << kRule << std::endl << std::endl;
    if (qc.verbose) {
        std::cerr << "Quorel" << "::ConAmbiguities():         # of possible ambiguities to fix: " << npairs
                  << std::endl;
        std::cerr << "Quorel" << "::ConAmbiguities():         # of finally fixed ambiguities: " << nfixed
                  << std::endl;
    }
    std::cout << "  # of possible ambiguities to fix    : " << std::setw(4) << npairs << std::endl;
    std::cout << "  # of fixed/connected ambiguities    : " << std::setw(4) << nfixed << std::endl;
    std::cout << std::endl << std::endl;

    if (npairs > 0) ConAmbIntervals(qc, isFixAmb);

    // A-priori values over the final arcs, repaired phases included; a type
    // without pairs keeps its value.
    const int rows = qc.AmbSat.NRow();
    for (long a = 0; a < rows; ++a) {
        const short s = qc.AmbSat(a);
        if (s >= 300) continue;
        const AmbPairSums p = SumAmbPairs(qc, s, qc.AmbIndex(a, 0), qc.AmbIndex(a, 1), qc.AmbIndex(a, 2));
        matrix<long double>* x[3] = {&qc.xAmbL1, &qc.xAmbL2, &qc.xAmbL3};
        const bool used[3] = {qc.ifL1, qc.ifL2, qc.ifL3};
        for (int t = 0; t < 3; ++t) {
            if (!used[t] || p.count[t] == 0) continue;
            qc.AmbIndex(a, 3) = p.count[t];
            (*x[t])(a) = -p.sum[t] / static_cast<long double>(p.count[t]);
        }
    }
    if (qc.ifL1) qc.nAmbCorrL1 = nfixed;
    if (qc.ifL2) qc.nAmbCorrL2 = nfixed;
    if (qc.ifL3) qc.nAmbCorrL3 = nfixed;

    ProgramSubSubSubTitle("FINAL SET OF AMBIGUITIES", 2);
    PrintAmbTable(qc, true);
    PrintAmbTableRule(qc);
    std::cout << std::endl << std::endl << std::endl;
}
