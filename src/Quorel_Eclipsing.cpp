// Phase wind-up and eclipsing satellites.
#include "src/Quorel_Eclipsing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>

#include "GNSS/GNSSSatBasis.h"
#include "GNSS/GNSSconst.h"
#include "GNSS/LinComb.h"
#include "GNSS/g_lg.h"
#include "PROGINC/prgutil.h"
#include "src/Quorel.h"

namespace {

const long double kPi = 3.141592653589793;  // the double value, widened

// -1, 0 or +1 by the sign of x.
long double sign(long double x)
{
    if (x > 0.0L) return 1.0L;
    if (x < 0.0L) return -1.0L;
    return 0.0L;
}

// System letter and the number within the system (satellites 1-299).
char SysLetter(short sat) { return sat < 100 ? 'G' : (sat < 200 ? 'R' : 'E'); }
int SysNumber(short sat) { return sat < 100 ? sat : (sat < 200 ? sat - 100 : sat - 200); }

// The records, epochs and per-record tables that both steps read must agree
// before any value is read.
void CheckTables(const QuorelC& qc, const char* step)
{
    const PhsDiffData& d = qc.sdd;
    const long n = d.GetNObs();
    const long e = d.GetNEpoch();
    long sum = 0;
    const bool counts = d.nsat.Length() >= e && d.epoch.Length() >= e && d.sat.Length() >= n;
    if (counts)
        for (long i = 0; i < e; ++i) sum += d.nsat(i);
    const bool ok = counts && sum <= n && qc.OKSAT.Length() >= n && qc.SAT_POS.NRow() >= n &&
                    qc.SAT_POS.NCol() >= 2 && qc.posSunUnit.Length() >= e && qc.SunMag.Length() >= e;
    if (!ok) {
        char msg[160];
        std::snprintf(msg, sizeof msg, "%s(): OBSERVATION GEOMETRY TABLES DO NOT COVER ALL RECORDS!", step);
        ProgramError("Quorel", msg);
    }
}

// A stored column that the header lists and that covers record k.
bool HasValue(const matrix<gnssobs>& col, bool listed, long k)
{
    return listed && k < col.Length() && !col(k).IsNull();
}

// Unit vector of v, or the zero vector when v has no length.
xyz Unit(const xyz& v)
{
    const long double len = v.GetLength();
    if (!(len > 0.0L)) return xyz();
    return v * (1.0L / len);
}

// ------------------------------------------------------------------------
// Phase wind-up

// Per satellite and receiver: the wind-up of the previous record, the
// extremes of the open arc and its start.
struct WindUpArc {
    bool started = false;
    long double wPrev = 0;
    long double wMin = 0, wMax = 0;
    long lastEpoch = -1;
};

void CloseArcLine(const QuorelC& qc, const WindUpArc& a)
{
    std::cout << "    " << qc.sdd.epoch(a.lastEpoch) << std::fixed << std::setprecision(4)
              << std::setw(12) << a.wMin << std::setw(10) << a.wMax << std::endl;
}

// Loads the factors and wavelengths that GNSS_L3 needs for the satellite.
void LoadL3Set(short sat)
{
    if (sat < 100) {
        GLC::LCion1 = 2.54572778016316;
        GLC::LCion2 = 1.5457277801631601;
        GLC::lamb1 = GPSc::lamb1;
        GLC::lamb2 = GPSc::lamb2;
    } else if (sat < 200) {
        GLC::LCion1 = 2.53125;
        GLC::LCion2 = 1.53125;
        // A slot outside the per-slot table has no known wavelengths.
        const long row = sat - 101;
        const bool inTable = row >= 0 && row < GLONASSc::lamb.NRow();
        GLC::lamb1 = inTable ? GLONASSc::lamb(row, 0) : 0.0L;
        GLC::lamb2 = inTable ? GLONASSc::lamb(row, 1) : 0.0L;
    } else {
        GLC::LCion1 = GALILEOc::LCion1;
        GLC::LCion2 = GALILEOc::LCion2;
        GLC::lamb1 = GALILEOc::lamb1;
        GLC::lamb2 = GALILEOc::lamb2;
    }
}

// Calls fn(i, kk) for every record kk of satellite sat with a usable
// satellite state, epoch i, in record order.
template <class Fn>
void ForSatRecords(const QuorelC& qc, short sat, Fn fn)
{
    const PhsDiffData& d = qc.sdd;
    long k = 0;
    for (long i = 0; i < d.GetNEpoch(); ++i) {
        const long first = k;
        k += d.nsat(i);
        for (long kk = first; kk < k; ++kk)
            if (d.sat(kk) == sat && qc.OKSAT(kk)) fn(i, kk);
    }
}

bool Processed(const QuorelC& qc, short sat)
{
    if (sat >= 1 && sat <= 99) return qc.isGPS;
    if (sat >= 100 && sat <= 199) return qc.isGLN;
    if (sat >= 200 && sat <= 299) return qc.isGAL;
    return false;
}

void WindUpReceiver(QuorelC& qc, int c)
{
    const bool base = (c == 0);
    PhsDiffData& d = qc.sdd;
    PhsDiffHeader& h = qc.sdh;

    char title[160];
    std::snprintf(title, sizeof title,
                  base ? "PHASE WIND-UP BIAS FOR BASE STATION: %s" : "PHASE WIND-UP BIAS FOR ROVER STATION: %s",
                  h.mname[c]);
    ProgramSubSubSubTitle(title, 2);
    std::cout << std::right << std::setw(8) << "ID" << std::setw(6) << "PRN" << std::setw(18) << "START EPOCH"
              << std::setw(18) << "END EPOCH" << std::setw(12) << "MIN[cy]" << std::setw(10) << "MAX[cy]"
              << std::endl;
    std::cout << "   ---------------------------------------------------------------------" << std::endl;

    const xyz& recPos = base ? qc.RecPosFC_BASE : qc.RecPosFC_ROVER;
    const flh& recPosG = base ? qc.RecPosFCG_BASE : qc.RecPosFCG_ROVER;
    // Receiver dipole axes: x to the local north, y to the local west.
    const xyz xr = lg2g(neu(1, 0, 0), recPosG);
    const xyz yr = lg2g(neu(0, -1, 0), recPosG);

    long arcCounter = 0;
    for (long js = 0; js < d.GetNSat(); ++js) {
        const short sat = d.GetSat(js);
        if (!Processed(qc, sat)) continue;

        bool iir = false;
        if (qc.isAtx) {
            qc.atx.SetSatellite(sat, d.epoch(0));
            iir = qc.atx.IsBlockIIR();
        }
        LoadL3Set(sat);
        if (js > 0) std::cout << std::endl;

        WindUpArc arc;
        ForSatRecords(qc, sat, [&](long i, long kk) {
            const xyzt& satPos = qc.SAT_POS(kk, c);
            const xyz kHat = Unit(recPos - satPos);
            const xyz sun = qc.posSunUnit(i) * qc.SunMag(i);
            xyz X, Y, Z;
            GNSSSatBasis(X, Y, Z, satPos, sun);
            if (iir) {
                X *= -1.0L;
                Y *= -1.0L;
            }
            const xyz dSat = Unit(X - kHat * (kHat * X) - CrossP(kHat, Y));
            const xyz dRec = Unit(xr - kHat * (kHat * xr) + CrossP(kHat, yr));
            // Rounding can carry the cosine of two unit vectors just past 1.
            const long double cosW = std::clamp(dSat * dRec, -1.0L, 1.0L);
            long double w = sign(kHat * CrossP(dSat, dRec)) * std::acos(cosW) / 2.0L / kPi;

            if (!arc.started) {
                arc.started = true;
                ++arcCounter;
                std::cout << std::setw(8) << arcCounter << std::setw(4) << SysLetter(sat) << std::setw(2)
                          << SysNumber(sat) << "    " << d.epoch(i);
                arc.wMin = arc.wMax = w;
            } else if (d.epoch(i) - d.epoch(arc.lastEpoch) > 1800.0L) {
                CloseArcLine(qc, arc);
                std::cout << std::string(14, ' ') << "    " << d.epoch(i);
                arc.wMin = arc.wMax = w;
            } else {
                // Continuity: at most half a cycle from the previous record.
                w -= std::round(w - arc.wPrev);
                arc.wMin = std::min(arc.wMin, w);
                arc.wMax = std::max(arc.wMax, w);
            }

            const long double s = base ? 1.0L : -1.0L;
            if (qc.ifL1 && HasValue(d.L1, h.iL1, kk)) d.L1(kk) += s * w;
            if (qc.ifL2) {
                if (sat >= 200) {
                    if (HasValue(d.L7, h.iL7, kk)) d.L7(kk) += s * w;
                } else if (HasValue(d.L2, h.iL2, kk)) {
                    d.L2(kk) += s * w;
                }
            }
            if (qc.ifL3 && HasValue(d.L3, h.iL3, kk)) d.L3(kk) += s * GNSS_L3(w, w);

            arc.wPrev = w;
            arc.lastEpoch = i;
        });
        if (arc.started) CloseArcLine(qc, arc);
    }
    std::cout << "   ---------------------------------------------------------------------" << std::endl
              << std::endl;
}

// ------------------------------------------------------------------------
// Eclipsing satellites

// Stores satellite and count at row r, doubling the tables when they are full.
void StoreEclipsing(QuorelC& qc, long r, short sat, long nobs)
{
    if (r >= qc.EclipsSat.Length() || r >= qc.EclipsNObs.Length()) {
        const long rows = std::max(100L, 2 * std::max(qc.EclipsSat.Length(), qc.EclipsNObs.Length()));
        matrix<short> s(static_cast<int>(rows), 1, short(0));
        matrix<long> nn(static_cast<int>(rows), 1, 0L);
        for (long i = 0; i < r && i < qc.EclipsSat.Length() && i < qc.EclipsNObs.Length(); ++i) {
            s(i) = qc.EclipsSat(i);
            nn(i) = qc.EclipsNObs(i);
        }
        qc.EclipsSat = s;
        qc.EclipsNObs = nn;
    }
    qc.EclipsSat(r) = sat;
    qc.EclipsNObs(r) = nobs;
}

void NullPhase(matrix<gnssobs>& col, bool listed, long k)
{
    if (listed && k < col.Length()) col(k) = 0.0L;
}

}  // namespace

void PhaseWindUp(QuorelC& qc)
{
    if (!(qc.ifL1 || qc.ifL2 || qc.ifL3) || !qc.isPhaseWindUp) return;
    if (qc.verbose) std::cerr << "Quorel" << "::PhaseWindUp(): APPLYING PHASE WIND-UP BIAS!" << std::endl;
    ProgramSubSubTitle("APPLYING PHASE WIND-UP BIAS:", 0);
    CheckTables(qc, "PhaseWindUp");

    WindUpReceiver(qc, 0);
    WindUpReceiver(qc, 1);
}

void GetEclipsing(QuorelC& qc)
{
    if (!(qc.ifL1 || qc.ifL2 || qc.ifL3) || !qc.isEcclipsing) return;
    if (qc.verbose)
        std::cerr << "Quorel" << "::GetEclipsing(): SETTING ECLIPSING SEASONS FOR SATELLITES!" << std::endl;
    CheckTables(qc, "GetEclipsing");

    ProgramSubSubTitle("SETTING ECLIPSING SEASONS FOR SATELLITES:", 0);
    std::cout << "  Minimum Sun-Earth angle at satellite: " << std::fixed << std::setprecision(1) << std::setw(6)
              << qc.satEclipsThres * 180.0L / kPi << std::endl
              << std::endl;
    ProgramSubSubSubTitle("ECLIPSING SATELLITE AND ECLIPSING SEASONS:", 2);

    PhsDiffData& d = qc.sdd;
    PhsDiffHeader& h = qc.sdh;
    long nEclips = 0;
    for (long js = 0; js < d.GetNSat(); ++js) {
        const short sat = d.GetSat(js);
        if (sat < 1 || sat > 299) continue;

        long count = 0;
        long last = -1;
        ForSatRecords(qc, sat, [&](long i, long kk) {
            // Without a Sun position there is no direction to compare:
            // the satellite would look eclipsed at every epoch.
            const xyz sun = qc.posSunUnit(i) * qc.SunMag(i);
            if (!(sun.GetLength() > 0.0L)) return;
            const xyz satPos(qc.SAT_POS(kk, 0).x, qc.SAT_POS(kk, 0).y, qc.SAT_POS(kk, 0).z);
            const xyz s = Unit(sun - satPos);
            const xyz g = Unit(satPos) * -1.0L;
            // Folded into 0..90 degrees: small behind the Earth and
            // between the Sun and the Earth alike.
            const long double angle = std::acos(std::min(std::fabs(s * g), 1.0L));
            if (!(angle < qc.satEclipsThres)) return;

            ++count;
            NullPhase(d.L1, h.iL1, kk);
            if (sat >= 200)
                NullPhase(d.L7, h.iL7, kk);
            else
                NullPhase(d.L2, h.iL2, kk);
            NullPhase(d.L3, h.iL3, kk);
            NullPhase(d.L4, h.iL4, kk);
            NullPhase(d.MW, h.iMW, kk);

            if (count == 1) {
                if (nEclips == 0) {
                    std::cout << std::right << std::setw(8) << "ID" << std::setw(6) << "PRN" << std::setw(18)
                              << "START EPOCH" << std::setw(18) << "END EPOCH" << std::setw(16)
                              << "#ECLIPSING OBS" << std::endl;
                    std::cout << "   ---------------------------------------------------------------"
                              << std::endl;
                }
                std::cout << std::setw(8) << nEclips + 1 << std::setw(4) << SysLetter(sat) << std::setw(2)
                          << SysNumber(sat) << "    " << d.epoch(i);
            } else if (d.epoch(i) - d.epoch(last) > 900.0L) {
                std::cout << "    " << d.epoch(last) << std::endl;
                std::cout << std::string(14, ' ') << "    " << d.epoch(i);
            }
            last = i;
        });
        if (count > 0) {
            std::cout << "    " << d.epoch(last) << std::setw(16) << count << std::endl;
            StoreEclipsing(qc, nEclips, sat, count);
            ++nEclips;
        }
    }
    if (nEclips > 0)
        std::cout << "   ---------------------------------------------------------------" << std::endl
                  << std::endl
                  << std::endl;
    qc.NEclipsSat = nEclips;
    if (qc.verbose)
        std::cerr << "Quorel" << "::GetEclipsing():         #Eclipsing Satellites: " << qc.NEclipsSat << std::endl;
}
