// Static solution report and result files.
#include "src/Quorel_PrintStatic.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include "GNSS/GNSSconst.h"
#include "GNSS/TimeConverse.h"
#include "GNSS/WarnText.h"
#include "GNSS/g_lg.h"
#include "GNSS/gTropModel.h"
#include "GNSS/mjd.h"
#include "GNSS/xyz.h"
#include "GNSS/ymdhms.h"
#include "funkcije/KotnePretvorbe.h"
#include "src/Quorel.h"
#include "src/Quorel_ProcStatic.h"

void OpenResultFile(std::ofstream& out, const char* name, const char* what, bool binary)
{
    std::ios::openmode mode = std::ios::out | std::ios::trunc;
    if (binary) mode |= std::ios::binary;
    out.open(name, mode);
    if (!out.is_open()) ProgramError("Quorel", std::string("CANNOT OPEN ") + what + ": " + name);
}

void CloseResultFile(std::ofstream& out, const char* name, const char* what)
{
    out.flush();
    const bool ok = out.good();
    out.close();
    if (!ok || out.fail()) ProgramError("Quorel", std::string("CANNOT WRITE ") + what + ": " + name);
}

namespace {

using std::setw;

const char* const UNDETERMINED = " **** UNDETERMINED ****";

// Right-aligned fixed value: width w, d decimals. A value as wide as its
// column or wider keeps one blank before it, so that it never runs into the
// value of the column before.
struct Fx {
    long double v;
    int w;
    int d;
};
std::ostream& operator<<(std::ostream& os, const Fx& f)
{
    std::ostringstream text;
    text.flags(os.flags());
    text << std::setprecision(f.d) << f.v;
    const std::string t = text.str();
    if (t.size() >= static_cast<std::size_t>(f.w)) return os << ' ' << t;
    return os << setw(f.w) << t;
}

// Epoch as modified Julian day (width 6) and seconds of day (width w, d
// decimals); seconds that round to 86400 print as 0 of the next day.
struct DaySec {
    const mjd& t;
    int w;
    int d;
};
std::ostream& operator<<(std::ostream& os, const DaySec& e)
{
    unsigned long day = e.t.GetMJDay();
    long double sec = e.t.GetSecond();
    std::ostringstream r;
    r << std::fixed << std::setprecision(e.d) << sec;
    if (std::strtold(r.str().c_str(), nullptr) >= 86400.0L) {
        ++day;
        sec = 0.0L;
    }
    return os << setw(6) << day << Fx{sec, e.w, e.d};
}

// Two blanks and the title, two blanks and its dashes, an empty line.
void Title2(const char* text) { ProgramSubSubSubTitle(text, 2); }

// Four blanks and n dashes.
void Dash(int n) { std::cout << "    " << std::string(static_cast<std::size_t>(n), '-') << '\n'; }

// Element i of an index table, -1 when the table has no such element.
long IxAt(const matrix<long>& m, long i) { return i >= 0 && i < m.Length() ? m(i) : -1; }

// Square root of a variance; a variance that rounding left at or below 0
// (noise-free data, a type without observations) gives 0, never NaN.
long double RootOr0(long double v) { return v > 0.0L ? std::sqrt(v) : 0.0L; }

// Sigma of unknown k [m].
long double Sigma(const QuorelC& qc, long k) { return RootOr0(qc.s0apost * qc.QxxAll(k, k)); }

// Mean of sum over n values; no values give 0.
long double Mean(long double sum, long n) { return n > 0 ? sum / n : 0.0L; }

// Percentage of part in all; no observations give 0.
long double Percent(long part, long all) { return all < 1 ? 0.0L : 100.0L * part / all; }

// Latitude or longitude [rad] as degree-minute-second text, 5 decimals of the second.
std::string Dms(long double rad) { return dms2dms(rad2dms(rad), 5); }

char SysLetter(short sat) { return sat <= 99 ? 'G' : (sat <= 199 ? 'R' : 'E'); }
int Prn(short sat) { return sat <= 99 ? sat : (sat <= 199 ? sat - 100 : sat - 200); }

// ---------------------------------------------------------------------------
// Report sections.

void PrintCounts(const QuorelC& qc)
{
    std::ostream& o = std::cout;
    o << "  # of ITERATIONS : " << setw(10) << qc.IterDone << "       THRESHOLD: " << std::scientific
      << setw(10) << std::setprecision(2) << qc.IterThresFin << '\n'
      << std::fixed;
    o << "  # of EPOCHS     : " << setw(10) << qc.sdd.neph << '\n';
    o << "  # of OBS        : " << setw(10) << qc.NObs << "    G: " << setw(8) << qc.NObsG << "    R: "
      << setw(8) << qc.NObsR << "    E: " << setw(8) << qc.NObsE << '\n';
    o << "  # of OUTLIERS   : " << setw(10) << qc.NObsOutl << "    G: " << setw(8) << qc.NObsOutlG
      << "    R: " << setw(8) << qc.NObsOutlR << "    E: " << setw(8) << qc.NObsOutlE << '\n';
    o << std::string(20, ' ') << Fx{Percent(qc.NObsOutl, qc.NObs), 10, 2} << "%   G: "
      << setw(8) << Percent(qc.NObsOutlG, qc.NObsG) << "%   R: " << setw(8)
      << Percent(qc.NObsOutlR, qc.NObsR) << "%   E: " << setw(8) << Percent(qc.NObsOutlE, qc.NObsE)
      << '\n'
      << '\n';

    const long redundancy = StaticRedundancy(qc);
    const struct {
        const char* label;
        long n;
    } counts[] = {
        {"  # of UNKNOWNS   : ", qc.NUnk},
        {"  # of CRD        : ", qc.NXcrd},
        {"  # of SYS DT BIAS: ", qc.nDTsys},
        {"  # of DBC BIAS   : ", qc.NUnkDCB},
        {"  # of L1 AMBIG.  : ", qc.nAmbL1 * qc.ifL1},
        {"  # of L2 AMBIG.  : ", qc.nAmbL2 * qc.ifL2},
        {"  # of L3 AMBIG.  : ", qc.nAmbL3 * qc.ifL3},
        {"  # of TRP DELAY B: ", qc.nTropoUnkB},
        {"  # of TRP DELAY R: ", qc.nTropoUnkR},
        {"  # of TRP GRD B E: ", qc.nTropoUnkGradEB},
        {"  # of TRP GRD B N: ", qc.nTropoUnkGradNB},
        {"  # of TRP GRD R E: ", qc.nTropoUnkGradER},
        {"  # of TRP GRD R N: ", qc.nTropoUnkGradNR},
    };
    for (const auto& c : counts) o << c.label << setw(10) << c.n << '\n';
    o << "  # of GNSS C. ERR:[" << setw(10) << qc.NClk << "]\n";
    o << "  # of CONSTRAINTS: " << setw(10) << StaticConstraints(qc) << '\n';
    o << "  # of UNDEF UNKS : " << setw(10) << qc.NUnkUndef << '\n';
    o << "  # of REDUNDANCY : " << setw(10) << redundancy << '\n' << '\n';
}

void PrintSigmas(const QuorelC& qc)
{
    const struct {
        const char* label;
        bool on;
        long double mm;
    } rows[] = {
        {"  REF. STD. APRIORI                              : ", true, qc.sig0 * 1000.0L},
        {"  REF. STD. APOSTERIORI                          : ", true, RootOr0(qc.s0apost) * 1000.0L},
        {"  REF. STD. APOSTERIORI - C1                     : ", qc.ifC1, RootOr0(qc.s0apost_C1) * 1000.0L},
        {"  REF. STD. APOSTERIORI - P1                     : ", qc.ifP1, RootOr0(qc.s0apost_P1) * 1000.0L},
        {"  REF. STD. APOSTERIORI - P2                     : ", qc.ifP2, RootOr0(qc.s0apost_P2) * 1000.0L},
        {"  REF. STD. APOSTERIORI - Pc3                    : ", qc.ifPc3, RootOr0(qc.s0apost_Pc3) * 1000.0L},
        {"  REF. STD. APOSTERIORI - Pp3                    : ", qc.ifPp3, RootOr0(qc.s0apost_Pp3) * 1000.0L},
        {"  REF. STD. APOSTERIORI - L1                     : ", qc.ifL1, RootOr0(qc.s0apost_L1) * 1000.0L},
        {"  REF. STD. APOSTERIORI - L2                     : ", qc.ifL2, RootOr0(qc.s0apost_L2) * 1000.0L},
        {"  REF. STD. APOSTERIORI - L3                     : ", qc.ifL3, RootOr0(qc.s0apost_L3) * 1000.0L},
    };
    for (const auto& r : rows)
        if (r.on) std::cout << r.label << Fx{r.mm, 15, 1} << " mm\n";
    std::cout << "  REFERENCE VARIANCE OF UNIT WEIGHT [GLOBAL TEST]: " << Fx{qc.s0apost / qc.sig0 / qc.sig0, 15, 2}
              << "         [SQRT]" << Fx{std::sqrt(qc.s0apost) / qc.sig0, 10, 2} << '\n'
              << '\n';
}

void PrintBase(const QuorelC& qc)
{
    std::ostream& o = std::cout;
    Title2("ECEF COORDINATES:");
    Title2("BASE RECEIVER COORDINATES:");
    o << "    BASE STATION: " << qc.sdh.mname[0] << '\n';
    Dash(45);
    o << "    X: " << Fx{qc.RecPos0_BASE.x, 16, 4} << "      N: " << setw(17) << Dms(qc.RecPos0G_BASE.f) << '\n';
    o << "    Y: " << Fx{qc.RecPos0_BASE.y, 16, 4} << "      E: " << setw(17) << Dms(qc.RecPos0G_BASE.l) << '\n';
    o << "    Z: " << Fx{qc.RecPos0_BASE.z, 16, 4} << "      U: " << Fx{qc.RecPos0G_BASE.h, 17, 4} << '\n';
    Dash(45);
    o << '\n';
}

// Local cofactors N, E, U of the rover coordinates and the baseline length
// with its sigma [m].
struct BaselinePrecision {
    long double qN, qE, qU;
    long double length, sigLength;
};

BaselinePrecision GetBaselinePrecision(const QuorelC& qc)
{
    const matrix<long double> Qneu = RoverLocalCofactors(qc);
    BaselinePrecision bp{};
    bp.qN = Qneu(0, 0);
    bp.qE = Qneu(1, 1);
    bp.qU = Qneu(2, 2);
    const xyz& b = qc.Delta_RecPosEst;
    bp.length = b.GetLength();
    long double q = 0.0L;  // a zero baseline has no direction: its length cofactor is taken as 0
    if (bp.length > 0.0L) {
        const long double J[3] = {b.x / bp.length, b.y / bp.length, b.z / bp.length};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) q += J[i] * qc.QxxAll(i, j) * J[j];
    }
    bp.sigLength = RootOr0(qc.s0apost * q);
    return bp;
}

// Which rover coordinates (X, Y, Z) the static solution determined; a
// value built from an undetermined one (the baseline length, the local
// components) is undetermined too.
struct RoverCoordinates {
    bool ok[3];
    bool all;
};

RoverCoordinates GetRoverCoordinates(const QuorelC& qc)
{
    return {{UnknownDetermined(qc, qc.ixX), UnknownDetermined(qc, qc.ixY), UnknownDetermined(qc, qc.ixZ)},
            RoverDetermined(qc)};
}

// Correction [mm], estimate (width w, metres) and precision [mm] of rover
// coordinate k, or " **** UNDETERMINED ****" across the three columns.
void EstimateColumns(std::ostream& o, const QuorelC& qc, bool determined, int k, long double estimate, int w)
{
    const long double corr[3] = {qc.RecPosCorr.x, qc.RecPosCorr.y, qc.RecPosCorr.z};
    if (determined)
        o << Fx{corr[k] * 1000.0L, 12, 2} << Fx{estimate, w, 4} << Fx{Sigma(qc, k) * 1000.0L, 12, 2};
    else
        o << setw(24 + w) << UNDETERMINED;
}

void PrintBaseline(const QuorelC& qc, const BaselinePrecision& bp, const RoverCoordinates& rc)
{
    std::ostream& o = std::cout;
    Title2("BASE-ROVER BASELINE COMPONENTS:");
    o << "    Estimated baseline length: ";
    if (rc.all)
        o << Fx{bp.length, 14, 4} << " m  +-  " << Fx{bp.sigLength * 1000.0L, 6, 2} << " mm\n\n";
    else
        o << UNDETERMINED << "\n\n";
    o << setw(20) << "Approximate" << setw(12) << "Correction" << setw(13) << "Estimated" << setw(12) << "Precision"
      << setw(34) << "Correction" << setw(12) << "Precision" << '\n';
    o << setw(20) << "[m]" << setw(12) << "[mm]" << setw(13) << "[m]" << setw(12) << "[mm]" << setw(34) << "[mm]"
      << setw(12) << "[mm]" << '\n';
    Dash(99);
    const neu local = g2lg(qc.Delta_RecPosEst, qc.RecPosFCG_ROVER);
    const char* lx[3] = {"    DX:", "    DY:", "    DZ:"};
    const char* ll[3] = {"    DN: [", "    DE: [", "    DU: ["};
    const long double a[3] = {qc.Delta_RecPos0.x, qc.Delta_RecPos0.y, qc.Delta_RecPos0.z};
    const long double e[3] = {qc.Delta_RecPosEst.x, qc.Delta_RecPosEst.y, qc.Delta_RecPosEst.z};
    const long double l[3] = {local.n, local.e, local.u};
    const long double cg[3] = {qc.RecPosCorrG.n, qc.RecPosCorrG.e, qc.RecPosCorrG.u};
    const long double ql[3] = {bp.qN, bp.qE, bp.qU};
    for (int k = 0; k < 3; ++k) {
        o << lx[k] << Fx{a[k], 13, 4};
        EstimateColumns(o, qc, rc.ok[k], k, e[k], 13);
        if (rc.all)
            o << ll[k] << Fx{l[k], 12, 4} << "]" << Fx{cg[k] * 1000.0L, 12, 2}
              << Fx{RootOr0(qc.s0apost * ql[k]) * 1000.0L, 12, 2};
        else
            o << std::string(ll[k], 7) << setw(39) << UNDETERMINED;
        o << '\n';
    }
    Dash(99);
    o << '\n';
}

void PrintRover(const QuorelC& qc, const BaselinePrecision& bp, const RoverCoordinates& rc)
{
    std::ostream& o = std::cout;
    Title2("ROVER ECEF COORDINATES:");
    o << setw(23) << "Approximate" << setw(12) << "Correction" << setw(16) << "Estimated" << setw(12) << "Precision"
      << '\n';
    o << setw(23) << "[m]" << setw(12) << "[mm]" << setw(16) << "[m]" << setw(12) << "[mm]" << '\n';
    Dash(59);
    const char* lx[3] = {"    X: ", "    Y: ", "    Z: "};
    const long double a[3] = {qc.RecPos0_ROVER.x, qc.RecPos0_ROVER.y, qc.RecPos0_ROVER.z};
    const long double e[3] = {qc.RecPosEst.x, qc.RecPosEst.y, qc.RecPosEst.z};
    for (int k = 0; k < 3; ++k) {
        o << lx[k] << Fx{a[k], 16, 4};
        EstimateColumns(o, qc, rc.ok[k], k, e[k], 16);
        o << '\n';
    }
    Dash(59);
    o << '\n';

    Title2("ROVER GEODETIC COORDINATES:");
    o << setw(24) << "Approximate" << setw(12) << "Correction" << setw(20) << "Estimated" << setw(12) << "Precision"
      << '\n';
    o << setw(24) << "[dms/m]" << setw(12) << "[mm]" << setw(20) << "[dms/m]" << setw(12) << "[mm]" << '\n';
    Dash(64);
    if (rc.all) {
        const long double sN = RootOr0(qc.s0apost * bp.qN) * 1000.0L;
        const long double sE = RootOr0(qc.s0apost * bp.qE) * 1000.0L;
        const long double sU = RootOr0(qc.s0apost * bp.qU) * 1000.0L;
        o << "    N: " << setw(17) << Dms(qc.RecPos0G_ROVER.f) << Fx{qc.RecPosCorrG.n * 1000.0L, 12, 2} << setw(20)
          << Dms(qc.RecPosEstG.f) << Fx{sN, 12, 2} << '\n';
        o << "    E: " << setw(17) << Dms(qc.RecPos0G_ROVER.l) << Fx{qc.RecPosCorrG.e * 1000.0L, 12, 2} << setw(20)
          << Dms(qc.RecPosEstG.l) << Fx{sE, 12, 2} << '\n';
        o << "    U: " << Fx{qc.RecPos0G_ROVER.h, 17, 4} << Fx{qc.RecPosCorrG.u * 1000.0L, 12, 2}
          << Fx{qc.RecPosEstG.h, 20, 4} << Fx{sU, 12, 2} << '\n';
    } else {
        o << "    N: " << setw(17) << Dms(qc.RecPos0G_ROVER.f) << setw(44) << UNDETERMINED << '\n';
        o << "    E: " << setw(17) << Dms(qc.RecPos0G_ROVER.l) << setw(44) << UNDETERMINED << '\n';
        o << "    U: " << Fx{qc.RecPos0G_ROVER.h, 17, 4} << setw(44) << UNDETERMINED << '\n';
    }
    Dash(64);
    o << '\n';
}

void PrintSystemBiases(const QuorelC& qc)
{
    if (qc.nDTsys == 0) return;
    Title2("GNSS INTER-SYSTEM CLOCK BIASES:");
    auto line = [&](const char* label, int s) {
        const long double v = qc.dtGNSS[s];
        const long double sig = Sigma(qc, qc.ixDTsys[s]);
        std::cout << label << Fx{v, 12, 4} << " +- " << Fx{sig, 10, 4} << " m" << "   [" << Fx{v / 299792458.0L * 1000000.0L, 12, 6}
                  << " +- " << Fx{sig / 299792458.0L * 1000000.0L, 10, 6} << " mics]\n";
    };
    if (qc.ixDTsys[1] != -1) line("    GPS-GLN: ", 1);
    if (qc.ixDTsys[2] != -1) line(qc.isGPS ? "    GPS-GAL: " : "    GLN-GAL: ", 2);
    std::cout << '\n';
}

void PrintCodeBiases(QuorelC& qc, bool writeFile)
{
    if (!qc.isGPSxdcb && !qc.isGLNxdcb && !qc.isGALxdcb) return;
    std::ostream& o = std::cout;
    const struct {
        bool on;
        const matrix<long>* ix;
        const matrix<long double>* val;
        long n;
        const char* count;   // label of the count line
        const char* head;    // column title
        const char* file;    // label in the file's first line
        const char* average; // label of the average line
    } types[5] = {
        {qc.isdcbC1, &qc.ixdcbC1, &qc.dcbC1, qc.ndcbC1, "    C1: ", "C1 DCB[m +- m]", "  C1", "        C1"},
        {qc.isdcbP1, &qc.ixdcbP1, &qc.dcbP1, qc.ndcbP1, "    P1: ", "P1 DCB[m +- m]", "  P1", "        P1"},
        {qc.isdcbP2, &qc.ixdcbP2, &qc.dcbP2, qc.ndcbP2, "    P2: ", "P2 DCB[m +- m]", "  P2", "        P2"},
        {qc.isdcbPc3, &qc.ixdcbPc3, &qc.dcbPc3, qc.ndcbPc3, " P3[C]: ", "P3[C] DCB[m +- m]", "  P3[C]", "     P3[C]"},
        {qc.isdcbPp3, &qc.ixdcbPp3, &qc.dcbPp3, qc.ndcbPp3, " P3[P]: ", "P3[P] DCB[m +- m]", "  P3[P]", "     P3[P]"},
    };

    std::ofstream f;
    if (qc.isOutDCBFile && writeFile) {
        OpenResultFile(f, qc.estdcbfile, "CODE BIAS FILE");
        f << std::fixed << "# DCBs: ";
        for (const auto& t : types)
            if (t.on) f << t.file;
        f << '\n' << "##DCBs: " << qc.NUnkDCB << '\n';
    }

    Title2("GNSS SATELLITE/RECEIVER DIFFERENTIAL CODE BIASES:");
    o << "    DCBs: ";
    for (const auto& t : types)
        if (t.on) o << t.count << setw(3) << t.n;
    o << '\n' << "    PRN";
    for (const auto& t : types)
        if (t.on) o << setw(20) << t.head;
    o << '\n';
    std::string dashes = "    ---";
    for (const auto& t : types)
        if (t.on) dashes += std::string(20, '-');
    o << dashes << '\n';

    long double sum[5] = {0, 0, 0, 0, 0};
    long nsum[5] = {0, 0, 0, 0, 0};
    const long L = qc.sdd.satList.Length();
    for (long s = 0; s < L; ++s) {
        bool any = false;
        for (const auto& t : types) any = any || IxAt(*t.ix, s) != -1;
        if (!any) continue;
        const short sat = qc.sdd.satList(s);
        o << "    " << SatelliteText(sat);
        if (f.is_open()) f << qc.sdh.mname[0] << "   " << SatelliteText(sat);
        for (int k = 0; k < 5; ++k) {
            const long ix = IxAt(*types[k].ix, s);
            if (!UnknownDetermined(qc, ix)) continue;
            const long double v = (*types[k].val)(s);
            const long double sig = Sigma(qc, ix);
            o << Fx{v, 10, 4} << " +-" << Fx{sig, 7, 4};
            if (f.is_open()) f << Fx{v, 10, 4} << " +-" << Fx{sig, 7, 4};
            sum[k] += sig;
            ++nsum[k];
        }
        o << '\n';
        if (f.is_open()) f << '\n';
    }
    o << dashes << '\n' << "   ADCB";
    for (int k = 0; k < 5; ++k)
        if (types[k].on) o << types[k].average << Fx{Mean(sum[k], nsum[k]), 10, 4};
    o << '\n' << '\n';

    if (f.is_open()) CloseResultFile(f, qc.estdcbfile, "CODE BIAS FILE");
}

// Wavelength [m] of carrier k (1: L1/E1, 2: L2/E5b) of the satellite.
long double Wavelength(short sat, int k)
{
    if (sat <= 99) return k == 1 ? 0.19029367279836487L : 0.24421021342456825L;
    if (sat <= 199) return GLONASSc::lamb(sat - 100 - 1, k - 1);
    return k == 1 ? 0.19029367279836487L : 0.2483493695843067L;
}

void PrintAmbiguities(const QuorelC& qc)
{
    if (!qc.ifL1 && !qc.ifL2 && !qc.ifL3) return;
    std::ostream& o = std::cout;
    const struct {
        bool on;
        int k;  // 1 L1, 2 L2, 3 L3 (metres)
        long n, ncorr;
        const char* count;
        const char* corrected;
        const char* head;
        const matrix<long>* ix;
        const matrix<long double>* x;
    } types[3] = {
        {qc.ifL1, 1, qc.nAmbL1, qc.nAmbCorrL1, "    L1 ambiguities: ", "      Corrected L1 ambiguities: ",
         "                 L1 AMBIGUITY[c]       #OBS/AMBIG", &qc.ixAmbL1, &qc.xAmbL1},
        {qc.ifL2, 2, qc.nAmbL2, qc.nAmbCorrL2, "    L2 ambiguities: ", "      Corrected L2 ambiguities: ",
         "                 L2 AMBIGUITY[c]       #OBS/AMBIG", &qc.ixAmbL2, &qc.xAmbL2},
        {qc.ifL3, 3, qc.nAmbL3, qc.nAmbCorrL3, "    L3 ambiguities: ", "      Corrected L3 ambiguities: ",
         "                 L3 AMBIGUITY[m]       #OBS/AMBIG", &qc.ixAmbL3, &qc.xAmbL3},
    };

    Title2("PHASE AMBIGUITIES (REAL VALUES):");
    o << "    Number of all ambiguities: " << '\n';
    for (const auto& t : types)
        if (t.on) o << t.count << setw(7) << t.n << t.corrected << setw(7) << t.ncorr << '\n';
    o << '\n';
    o << "    ID     PRN        START_EPOCH              END_EPOCH    ";
    std::string dashes = "   " + std::string(57, '-');
    for (const auto& t : types)
        if (t.on) {
            o << t.head;
            dashes += std::string(49, '-');
        }
    o << '\n' << dashes << '\n';

    ymdhmsns::NDecSecond = 0;
    long double sum[3] = {0, 0, 0};
    long nsum[3] = {0, 0, 0};
    const long N = qc.AmbSat.Length();
    for (long i = 0; i < N; ++i) {
        const short sat = qc.AmbSat(i);
        if (i > 0 && sat != qc.AmbSat(i - 1)) o << '\n';
        o << setw(6) << i << setw(6) << SysLetter(sat) << setw(2) << Prn(sat) << "   "
          << mjd2ymdhms(qc.sdd.epoch(qc.AmbIndex(i, 0))) << "   " << mjd2ymdhms(qc.sdd.epoch(qc.AmbIndex(i, 2)));
        for (int k = 0; k < 3; ++k) {
            const auto& t = types[k];
            if (!t.on) continue;
            const long ix = IxAt(*t.ix, i);
            if (UnknownDetermined(qc, ix)) {
                const long double lambda = t.k == 3 ? 1.0L : Wavelength(sat, t.k);
                const long double sig = Sigma(qc, ix) / lambda;
                o << Fx{(*t.x)(i) / lambda, 20, 4} << " +- " << Fx{sig, 10, 4} << setw(15) << qc.AmbIndex(i, 3);
                sum[k] += sig;
                ++nsum[k];
            } else {
                o << setw(34) << UNDETERMINED << setw(15) << 0;
            }
        }
        o << '\n';
    }
    o << dashes << '\n' << "                                AVERAGE AMBIGUITY PRECISION:";
    bool first = true;
    for (int k = 0; k < 3; ++k) {
        if (!types[k].on) continue;
        o << Fx{Mean(sum[k], nsum[k]), first ? 34 : 49, 4};
        first = false;
    }
    o << '\n' << '\n';
}

// ---------------------------------------------------------------------------
// Result files written after the report.

void WriteGNUPlotStatic(QuorelC& qc)
{
    xyzns::Width = 16;
    xyzns::NDec = 4;
    if (!qc.isGNUPlotStat) return;
    if (qc.verbose) std::cerr << "Quorel" << "::PrintStatic():         Printing STATIC COORDINATES!" << std::endl;

    std::ofstream& g = qc.gplotStat;
    OpenResultFile(g, qc.gnuplotStat, "GNUPLOT STATIC FILE");
    g << std::fixed;
    g << "#   EPOCH[MJD]      NEPH      NOBS    #GPS    #GLN    #GAL NOUTLIERS   #OGPS   #OGLN   #OGAL        S0     "
         "GTEST               X               Y               Z";
    for (const char* q : {"Q11", "Q22", "Q33", "Q12", "Q13", "Q23"}) g << setw(22) << q;
    g << "   MARKER NAME" << '\n';

    // Middle epoch of the file (day 0 when the file has no epoch).
    mjd mid;
    if (qc.sdd.neph > 0) {
        mid = qc.sdd.epoch(0);
        mid += (qc.sdd.epoch(qc.sdd.neph - 1) - qc.sdd.epoch(0)) / 2.0L;
    }
    if (qc.s0apost < 1e-10L) g << "#";
    g << DaySec{mid, 8, 1} << setw(10) << qc.sdd.neph << setw(10) << qc.NObs
      << setw(8) << qc.NObsG << setw(8) << qc.NObsR << setw(8) << qc.NObsE << setw(10) << qc.NObsOutl << setw(8)
      << qc.NObsOutlG << setw(8) << qc.NObsOutlR << setw(8) << qc.NObsOutlE << Fx{std::sqrt(qc.s0apost), 10, 6}
      << Fx{qc.s0apost / qc.sig0 / qc.sig0, 10, 4} << qc.Delta_RecPosEst;
    const int qi[6][2] = {{0, 0}, {1, 1}, {2, 2}, {1, 0}, {2, 0}, {2, 1}};
    for (const auto& q : qi) g << Fx{qc.QxxAll(q[0], q[1]), 22, 15};
    g << "   " << qc.sdh.mname[0] << "   " << qc.sdh.mname[1] << '\n';
    CloseResultFile(g, qc.gnuplotStat, "GNUPLOT STATIC FILE");
}

void WriteClockFile(QuorelC& qc)
{
    if (!qc.isClkFile) return;
    if (qc.verbose)
        std::cerr << "Quorel" << "::ProcStatic(): WRITING DIFFERENCE OF RECEIVER STATIC CLOCK CORRECTIONS -> ";
    mjdns::NDecSecond = 3;
    std::ofstream f;
    OpenResultFile(f, qc.clkfile, "CLOCK FILE");
    f << std::fixed;
    f << "CLOCK ERROR FILE:   BASE: " << qc.sdh.mname[0] << " / " << qc.sdh.mnumber[0] << "   ROVER: "
      << qc.sdh.mname[1] << " / " << qc.sdh.mnumber[1] << '\n';
    f << "CLOCK REF. SYS. : " << (qc.isGPS ? "G" : (qc.isGLN ? "R" : "E")) << '\n';
    for (long i = 0; i < qc.sdd.neph; ++i) {
        const mjd& t = qc.sdd.epoch(i);
        f << DaySec{t, 10, 3} << "  "
          << Fx{qc.dtAll(i) * 0.0033356409519815205L, 10, 6} << '\n';
    }
    CloseResultFile(f, qc.clkfile, "CLOCK FILE");
    if (qc.verbose) std::cerr << qc.sdd.neph << " EPOCHS!" << std::endl;
}

}  // namespace

void PrintStaticTroposphere(QuorelC& qc, gTropModel& trp, gTropDelay& td, bool writeFile)
{
    if (!qc.ifEstTropo) return;
    std::ostream& o = std::cout;
    o << std::fixed << std::right;
    ymdhmsns::NDecSecond = 0;

    std::ofstream f;
    if (qc.isOutTropFile && writeFile) {
        OpenResultFile(f, qc.esttropfile, "TROPOSPHERE FILE");
        f << std::fixed;
        f << "# GNSS-STATION         TROPOSPHERE_EPOCH       DRY[MOD]  WET[EST]     TOTAL   PRECISION\n";
        f << "#" << std::string(86, '-') << '\n';
    }

    const struct {
        bool on, onGrad;
        const char* title;
        const char* name;
        const flh* pos;
        long n, nGrad;
        const matrix<long double>*x, *xE, *xN;
        const matrix<long>*ix, *ixE, *ixN;
    } stations[2] = {
        {qc.ifEstTropoB, qc.ifEstTropoGradB, "SITE SPECIEFIC TROPOSPHERE PARAMETERS - BASE STATION:", qc.sdh.mname[0],
         &qc.RecPosFCG_BASE, qc.nTropoUnkB, qc.nTropoUnkGradEB, &qc.xTropoB, &qc.xTropoGradEB, &qc.xTropoGradNB,
         &qc.ixTropoB, &qc.ixTropoGradEB, &qc.ixTropoGradNB},
        {qc.ifEstTropoR, qc.ifEstTropoGradR, "SITE SPECIEFIC TROPOSPHERE PARAMETERS - ROVER STATION:", qc.sdh.mname[1],
         &qc.RecPosFCG_ROVER, qc.nTropoUnkR, qc.nTropoUnkGradER, &qc.xTropoR, &qc.xTropoGradER, &qc.xTropoGradNR,
         &qc.ixTropoR, &qc.ixTropoGradER, &qc.ixTropoGradNR},
    };
    const std::string dash72 = "   " + std::string(72, '-');
    const std::string dash85 = "   " + std::string(85, '-');

    for (const auto& s : stations) {
        if (!s.on) continue;
        Title2(s.title);
        o << "  ZENITH TROPOSPHERE DELAYS - STATION " << s.name << '\n'
          << "    Parameter type: continuous piece-wise linear function\n"
          << "    Units: meters\n\n"
          << "    ID              TROPO_EPOCH    DRY[MOD]  WET[EST]     TOTAL   PRECISION\n"
          << dash72 << '\n';
        trp.SetPoint(s.name);
        trp.SetAtmParams(*s.pos);
        for (long i = 0; i < s.n; ++i) {
            const mjd& t = qc.TropoEpoch(i);
            const ymdhms tt = mjd2ymdhms(t);
            o << setw(6) << i << "     " << tt;
            const long ix = IxAt(*s.ix, i);
            if (UnknownDetermined(qc, ix)) {
                trp.GetZenithDelay(td, *s.pos, t);
                const long double dry = td.ZenithDelayDry();
                const long double wet = (*s.x)(i);
                const long double sig = Sigma(qc, ix);
                o << Fx{dry, 12, 4} << Fx{wet, 10, 4} << Fx{dry + wet, 10, 4} << " +- " << Fx{sig, 8, 4};
                if (f.is_open())
                    f << std::left << setw(20) << s.name << std::right << tt << Fx{dry, 15, 4} << Fx{wet, 10, 4}
                      << Fx{dry + wet, 10, 4} << " +- " << Fx{sig, 8, 4} << '\n';
            } else {
                o << setw(34) << UNDETERMINED;
            }
            o << '\n';
        }
        o << dash72 << '\n' << '\n';

        if (s.onGrad) {
            o << "  TROPOSPHERE EAST AND NORTH GRADIENTS - STATION " << s.name << '\n'
              << "    Parameter type: continuous piece-wise linear function\n"
              << "    Units: meters\n\n"
              << "    ID         TROPO_GRAD_EPOCH          E-W GRAD   PRECISION       S-N GRAD   PRECISION\n"
              << dash85 << '\n';
            for (long i = 0; i < s.nGrad; ++i) {
                o << setw(6) << i << "     " << mjd2ymdhms(qc.TropoGradEpoch(i));
                const long ixE = IxAt(*s.ixE, i);
                if (UnknownDetermined(qc, ixE))
                    o << Fx{(*s.xE)(i), 18, 4} << " +- " << Fx{Sigma(qc, ixE), 8, 4};
                else
                    o << setw(27) << UNDETERMINED;
                const long ixN = IxAt(*s.ixN, i);
                if (UnknownDetermined(qc, ixN))
                    o << Fx{(*s.xN)(i), 15, 4} << " +- " << Fx{Sigma(qc, ixN), 8, 4};
                else
                    o << setw(27) << UNDETERMINED;
                o << '\n';
            }
            o << dash85 << '\n' << '\n' << '\n';
        }
    }
    o << '\n';
    if (f.is_open()) CloseResultFile(f, qc.esttropfile, "TROPOSPHERE FILE");
}

void PrintStatic(QuorelC& qc)
{
    if (!qc.ifEstSta) return;
    if (qc.verbose) std::cerr << "Quorel" << "::PrintStatic(): PRINTING STATIC SOLUTION!" << std::endl;

    // Fixed notation and right-aligned fields for the whole report.
    std::cout << std::fixed << std::right;
    ProgramSubSubTitle("STATIC SOLUTION:", 0);
    mjdns::NDecSecond = 1;

    PrintCounts(qc);
    PrintSigmas(qc);
    PrintBase(qc);
    const BaselinePrecision bp = GetBaselinePrecision(qc);
    const RoverCoordinates rc = GetRoverCoordinates(qc);
    PrintBaseline(qc, bp, rc);
    PrintRover(qc, bp, rc);
    PrintSystemBiases(qc);
    // Without all three rover coordinates the run has no solution to write
    // (RequireRoverSolution then ends it): the report shows what it has, and
    // no result file is created.
    PrintCodeBiases(qc, rc.all);
    PrintStaticTroposphere(qc, qc.trpmodel, qc.trpdelay, rc.all);
    PrintAmbiguities(qc);
    std::cout << std::flush;

    if (!rc.all) return;
    WriteGNUPlotStatic(qc);
    WriteClockFile(qc);
}
