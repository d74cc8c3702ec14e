// Antenna phase-centre corrections.
#include "src/Quorel_AntennaPhaseCenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>

#include "GNSS/GNSSSatBasis.h"
#include "GNSS/GNSSconst.h"
#include "GNSS/LinComb.h"
#include "PROGINC/prgutil.h"
#include "src/Quorel.h"

namespace {

const long double kPi = 3.141592653589793;  // the double value, widened
const long double kRad2Deg = 180.0L / kPi;

enum class Sys { NONE, GPS, GLN, GAL };

// System of a satellite number when the run processes it.
Sys ProcessedSystem(const QuorelC& qc, short sat)
{
    if (sat >= 1 && sat <= 99) return qc.isGPS ? Sys::GPS : Sys::NONE;
    if (sat >= 100 && sat <= 199) return qc.isGLN ? Sys::GLN : Sys::NONE;
    if (sat >= 201 && sat <= 299) return qc.isGAL ? Sys::GAL : Sys::NONE;
    return Sys::NONE;
}

// Carrier wavelengths [m] of a satellite. A GLONASS slot outside the per-slot
// table, or one whose frequency channel is unknown, gives 0.
void Wavelengths(Sys s, short sat, long double& l1, long double& l2)
{
    l1 = l2 = 0.0L;
    switch (s) {
        case Sys::GPS: l1 = GPSc::lamb1; l2 = GPSc::lamb2; break;
        case Sys::GAL: l1 = GALILEOc::lamb1; l2 = GALILEOc::lamb2; break;
        case Sys::GLN: {
            const long row = sat - 101;
            if (row >= 0 && row < GLONASSc::lamb.NRow()) {
                l1 = GLONASSc::lamb(row, 0);
                l2 = GLONASSc::lamb(row, 1);
            }
            break;
        }
        case Sys::NONE: break;
    }
}

// Adds a carrier correction [m] to a stored column: cycles for a phase
// (lambda > 0), metres for a code (lambda = 0 means no division). Only a
// column that the header lists, that covers the record and whose value is
// not null is changed.
void AddTo(matrix<gnssobs>& col, bool listed, long k, long double corr)
{
    if (!listed || k >= col.Length()) return;
    if (col(k).IsNull()) return;
    col(k) += corr;
}

void AddPhase(matrix<gnssobs>& col, bool listed, long k, long double corr, long double lambda)
{
    // Without a wavelength the phase can't be corrected in cycles.
    if (!(lambda > 0.0L)) return;
    AddTo(col, listed, k, corr / lambda);
}

// Applies the two carrier corrections c1, c2 [m] to record k.
void ApplyCarriers(QuorelC& qc, Sys s, long k, long double c1, long double c2, long double l1,
                   long double l2)
{
    PhsDiffHeader& h = qc.sdh;
    PhsDiffData& d = qc.sdd;
    AddPhase(d.L1, h.iL1, k, c1, l1);
    AddTo(d.C1, h.iC1, k, c1);
    AddTo(d.P1, h.iP1, k, c1);
    if (s == Sys::GAL) {
        AddPhase(d.L7, h.iL7, k, c2, l2);
        AddTo(d.C7, h.iC7, k, c2);
    } else {
        AddPhase(d.L2, h.iL2, k, c2, l2);
        AddTo(d.P2, h.iP2, k, c2);
    }
}

// Variations [m] of the system's two carriers.
void PickPCV(Sys s, double g1, double g2, double r1, double r2, double e1, double e7, long double& w1,
             long double& w2)
{
    switch (s) {
        case Sys::GPS: w1 = g1; w2 = g2; break;
        case Sys::GLN: w1 = r1; w2 = r2; break;
        case Sys::GAL: w1 = e1; w2 = e7; break;
        case Sys::NONE: w1 = w2 = 0.0L; break;
    }
}

void Verbose(const QuorelC& qc, const char* text)
{
    if (qc.verbose) std::cerr << "Quorel" << "::ApplyATXVal(): " << text << std::endl;
}

// The geometry tables must cover every record (two receiver columns) and
// every epoch before any value is read.
void CheckTables(const QuorelC& qc)
{
    const long n = qc.sdd.GetNObs();
    const long e = qc.sdd.GetNEpoch();
    long sum = 0;
    const bool counts = qc.sdd.sat.Length() >= n && qc.sdd.nsat.Length() >= e && qc.sdd.epoch.Length() >= e;
    if (counts)
        for (long i = 0; i < e; ++i) sum += qc.sdd.nsat(i);
    const bool ok = counts && sum <= n && qc.ELV.NRow() >= n && qc.ELV.NCol() >= 2 && qc.AZM.NRow() >= n &&
                    qc.AZM.NCol() >= 2 && qc.SAT_DIST.NRow() >= n && qc.SAT_DIST.NCol() >= 2 &&
                    qc.SAT_POS.NRow() >= n && qc.SAT_POS.NCol() >= 2 &&
                    qc.posSunUnit.Length() >= e && qc.SunMag.Length() >= e;
    if (!ok)
        ProgramError("Quorel", "ApplyATXVal(): OBSERVATION GEOMETRY TABLES DO NOT COVER ALL RECORDS!");
}

// Receiver antenna offsets and variations of receiver r (0 base, 1 rover).
void ReceiverPass(QuorelC& qc, int r)
{
    const bool base = (r == 0);
    Verbose(qc, base ? "ANTENNA PHASE CENTER PARAMETERS (OFFSET, VARIATIONS) - BASE RECEIVER!!"
                     : "ANTENNA PHASE CENTER PARAMETERS (OFFSET, VARIATIONS) - ROVER RECEIVER!!");
    Verbose(qc, "          Receiver antenna phase offset and variations");

    if (base) ProgramSubSubTitle("ANTENNA PHASE CENTER PARAMETERS (OFFSET, VARIATIONS):", 0);
    char title[160];
    std::snprintf(title, sizeof title,
                  base ? "GNSS ANTENNA ON BASE STATION: %s" : "GNSS ANTENNA ON ROVER STATION: %s",
                  qc.sdh.mname[r]);
    ProgramSubSubSubTitle(title, 2);

    const char* type = qc.sdh.anttype[r];
    const char* serial = qc.sdh.antserial[r];
    const mjd first = qc.sdd.epoch(0);
    qc.atx.SetAntenna(type, serial, first);
    if (qc.atx.GetAtxIndex() < 0) {
        qc.atx.SetAntenna(type);
        std::cout << "  GNSS antenna match criterium: TYPE [and DATE VALIDITY]" << std::endl;
    } else {
        std::cout << "  GNSS antenna match criterium: TYPE and SERIAL and DATE VALIDITY" << std::endl;
    }
    std::cout << "  GNSS antenna phase center offset    : " << type << " [" << serial << "]" << std::endl;

    if (qc.atx.GetAtxIndex() < 0) {
        char warn[160];
        std::snprintf(warn, sizeof warn,
                      "RECEIVER ANTENNA -%s- NOT FOUND IN ANTEX FILE - NO OFFSET AND VARIATIONS APPLED!", type);
        ProgramWarning("Quorel", warn);
        std::cout << "   NOT FOUND IN ANTEX FILE -> SETTING ALL PARAMETERS TO 0.0" << std::endl << std::endl;
        return;
    }

    neu oG1, oG2, oR1, oR2, oE1, oE7;
    qc.atx.GetAntennaOffset(oG1, antexns::FREQ1G);
    qc.atx.GetAntennaOffset(oG2, antexns::FREQ2G);
    qc.atx.GetAntennaOffset(oR1, antexns::FREQ1R);
    qc.atx.GetAntennaOffset(oR2, antexns::FREQ2R);
    qc.atx.GetAntennaOffset(oE1, antexns::FREQ1E);
    qc.atx.GetAntennaOffset(oE7, antexns::FREQ7E);

    neuns::NDecNE = neuns::NDecU = 2;
    neuns::Unit = neuns::MM;
    neuns::WidthU = neuns::WidthNE = 8;
    std::cout << "     GPS carriers [L1/L2]    [NEU][mm]:" << oG1 << " / " << oG2 << std::endl;
    std::cout << "     GLONASS carriers [L1/L2][NEU][mm]:" << oR1 << " / " << oR2 << std::endl;
    std::cout << "     GALILEO carriers [L1/L7][NEU][mm]:" << oE1 << " / " << oE7 << std::endl;
    std::cout << "  Reduction to Antenna Reference Point (ARP)!" << std::endl << std::endl;

    PhsDiffData& d = qc.sdd;
    long k = 0;
    for (long i = 0; i < d.GetNEpoch(); ++i) {
        for (long j = 0; j < d.nsat(i); ++j, ++k) {
            const short sat = d.sat(k);
            const Sys s = ProcessedSystem(qc, sat);
            if (s == Sys::NONE) continue;

            const long double el = qc.ELV(k, r);
            const long double az = qc.AZM(k, r);
            double g1, g2, r1, r2, e1, e7;
            qc.atx.GetAntennaPCV(static_cast<double>(90.0L - el * kRad2Deg), static_cast<double>(az * kRad2Deg),
                                 g1, g2, r1, r2, e1, e7);
            long double w1, w2;
            PickPCV(s, g1, g2, r1, r2, e1, e7, w1, w2);

            const neu& o1 = (s == Sys::GPS) ? oG1 : (s == Sys::GLN) ? oR1 : oE1;
            const neu& o2 = (s == Sys::GPS) ? oG2 : (s == Sys::GLN) ? oR2 : oE7;
            // Line of sight in the local frame: north, east, up.
            const long double eN = std::cos(el) * std::cos(az);
            const long double eE = std::cos(el) * std::sin(az);
            const long double eU = std::sin(el);
            const long double p1 = o1.n * eN + o1.e * eE + o1.u * eU;
            const long double p2 = o2.n * eN + o2.e * eE + o2.u * eU;

            long double l1, l2;
            Wavelengths(s, sat, l1, l2);
            if (base)
                ApplyCarriers(qc, s, k, w1 - p1, w2 - p2, l1, l2);
            else
                ApplyCarriers(qc, s, k, p1 - w1, p2 - w2, l1, l2);
        }
    }
}

// Satellite antenna offsets and variations seen from receiver r.
void SatellitePass(QuorelC& qc, int r)
{
    const bool base = (r == 0);
    Verbose(qc, "          Satellite antenna phase variations");
    std::cout << "  GNSS satellite phase center offset  :";
    long nMissing = 0;

    const xyz& recPos = base ? qc.RecPosFC_BASE : qc.RecPosFC_ROVER;
    const long double recMag = base ? qc.RecMag_BASE : qc.RecMag_ROVER;
    PhsDiffData& d = qc.sdd;
    long k = 0;
    for (long i = 0; i < d.GetNEpoch(); ++i) {
        const xyz sun = qc.posSunUnit(i) * qc.SunMag(i);
        for (long j = 0; j < d.nsat(i); ++j, ++k) {
            const short sat = d.sat(k);
            const Sys s = ProcessedSystem(qc, sat);
            const long double dist = qc.SAT_DIST(k, r);
            if (!(dist >= 1.0L) || s == Sys::NONE) continue;

            switch (s) {
                case Sys::GPS: GLC::LCion1 = 2.54572778016316; GLC::LCion2 = 1.5457277801631601; break;
                case Sys::GLN: GLC::LCion1 = 2.53125; GLC::LCion2 = 1.53125; break;
                default: GLC::LCion1 = GALILEOc::LCion1; GLC::LCion2 = GALILEOc::LCion2; break;
            }
            if (!base) {
                switch (s) {
                    case Sys::GPS: GLC::LCwl1 = 4.529411764705882; GLC::LCwl2 = 3.5294117647058822; break;
                    case Sys::GLN: GLC::LCwl1 = 4.5; GLC::LCwl2 = 3.5; break;
                    default: GLC::LCwl1 = 4.277777777777778; GLC::LCwl2 = 3.2777777777777777; break;
                }
            }

            // Nadir angle at the satellite; the sine is held inside [-1, 1]
            // so that a receiver farther out than the satellite gives 90 deg.
            const long double sinNadir =
                std::clamp(std::cos(qc.ELV(k, r)) * recMag / dist, -1.0L, 1.0L);
            const long double nadir = std::asin(sinNadir) * kRad2Deg;

            const mjd& ep = d.epoch(i);
            qc.atx.SetSatellite(sat, ep);
            if (qc.atx.GetAtxIndex() < 0) {
                std::cout << std::endl
                          << "    Satellite: " << std::setw(4) << sat << "    epoch: " << ep
                          << "     -> NO PCV INFORMATION FOUND";
                ++nMissing;
            }
            double g1, g2, r1, r2, e1, e7;
            qc.atx.GetAntennaPCV(static_cast<double>(nadir), 0.0, g1, g2, r1, r2, e1, e7);
            long double w1, w2;
            PickPCV(s, g1, g2, r1, r2, e1, e7, w1, w2);

            // With broadcast orbits the positions already refer to the
            // antenna phase centre; precise orbits refer to the centre of mass.
            neu o;
            const bool nav = (s == Sys::GPS) ? qc.isGPSnav : (s == Sys::GLN) ? qc.isGLNnav : qc.isGALnav;
            if (!nav)
                qc.atx.GetAntennaOffset(o, (s == Sys::GPS)   ? antexns::FREQ1G
                                           : (s == Sys::GLN) ? antexns::FREQ1R
                                                             : antexns::FREQ1E);

            xyz ex, ey, ez;
            GNSSSatBasis(ex, ey, ez, qc.SAT_POS(k, r), sun);
            const xyz dv = ex * o.n + ey * o.e + ez * o.u;
            const xyz u = (recPos - qc.SAT_POS(k, r)).GetUnitVector(1);
            const long double p = dv * u;

            long double l1, l2;
            Wavelengths(s, sat, l1, l2);
            if (base)
                ApplyCarriers(qc, s, k, w1 - p, w2 - p, l1, l2);
            else
                ApplyCarriers(qc, s, k, p - w1, p - w2, l1, l2);
        }
    }
    if (nMissing == 0) std::cout << " All satellites OK" << std::endl;
    std::cout << std::endl;
    if (!base) std::cout << std::endl;
}

}  // namespace

void ApplyATXVal(QuorelC& qc)
{
    if (!qc.isAtx) return;
    // Nothing to correct in a file without records.
    if (qc.sdd.GetNEpoch() <= 0 || qc.sdd.GetNObs() <= 0) return;
    CheckTables(qc);

    ReceiverPass(qc, 0);
    SatellitePass(qc, 0);
    ReceiverPass(qc, 1);
    SatellitePass(qc, 1);
}
