// Per-observation geometry and model corrections.
#include "src/Quorel_ApplyCorrections.h"

#include <cstdio>
#include <vector>

#include "GNSS/GNSSconst.h"
#include "GNSS/SatAzimuthZenit.h"
#include "src/Quorel.h"

namespace {

void Verbose(const QuorelC& qc, const char* text)
{
    if (qc.verbose) std::cerr << "Quorel" << text << std::endl;
}

// Nulls the L1 and L2 phases of every record of satellite sat.
void NullPhases(QuorelC& qc, short sat)
{
    PhsDiffData& d = qc.sdd;
    const bool l1 = qc.sdh.iL1 && d.L1.Length() == d.nobs;
    const bool l2 = qc.sdh.iL2 && d.L2.Length() == d.nobs;
    for (long k = 0; k < d.nobs; ++k) {
        if (d.sat(k) != sat) continue;
        if (l1) d.L1(k) = 0.0L;
        if (l2) d.L2(k) = 0.0L;
    }
}

// True when the per-slot tables hold a wavelength for GLONASS number sat.
bool HasGlonassWavelength(short sat)
{
    const int row = sat - 101;
    return row >= 0 && row < GLONASSc::lamb.NRow() && GLONASSc::lamb(row, 0) != 0.0L &&
           GLONASSc::lamb(row, 1) != 0.0L;
}

// Leaves out the phases of every GLONASS satellite without a wavelength.
void DropPhasesWithoutWavelength(QuorelC& qc)
{
    const PhsDiffData& d = qc.sdd;
    for (long j = 0; j < d.satList.Length(); ++j) {
        const short s = d.satList(j);
        if (s < 100 || s > 199 || HasGlonassWavelength(s)) continue;
        if (qc.isGLN) {
            char txt[160];
            std::snprintf(txt, sizeof txt,
                          "GLONASS SATELLITE %3d HAS NO FREQUENCY CHANNEL (NO CHANNEL SOURCE OR SLOT OUTSIDE 1-32) - "
                          "NOT USING ITS PHASE OBSERVATIONS!",
                          s);
            ProgramWarning("Quorel", txt);
        }
        NullPhases(qc, s);
    }
}

// Channel of the first record of slot s in the GLONASS navigation file.
bool NavigationChannel(const GLNbEph& nav, short slot, long double& k)
{
    const long n = std::min<long>(nav.rdata.nsatall, nav.rdata.sat.Length());
    for (long i = 0; i < n; ++i) {
        if (nav.rdata.sat(i) == slot) {
            k = nav.rdata.data(i, GLNbEphData::FRQNUM);
            return true;
        }
    }
    return false;
}

}  // namespace

long double RelativisticRange(long double rs, long double rr, long double rho)
{
    // 2 GM / c^2 [m] with GM = 3.986004418e14 m^3/s^2, c = 299792458 m/s.
    return 0.008870056078235343L * std::log((rs + rr + rho) / (rs + rr - rho));
}

long double ElevationWeight(long double eB, long double eR)
{
    const long double sB = std::sin(eB) * std::sin(eB);
    const long double sR = std::sin(eR) * std::sin(eR);
    const long double den = sB + sR;
    if (!(den > 0.0L)) return 0.0L;  // both satellites on the horizon
    return 2.0L * sB * sR / den;
}

void SetGlonassFrequency(QuorelC& qc)
{
    if (!qc.isGLN) return;
    if (!qc.isGLNfrch && !qc.isGLNnav) {
        // No channel source: the per-slot tables stay zero.
        DropPhasesWithoutWavelength(qc);
        return;
    }
    const PhsDiffData& d = qc.sdd;
    Verbose(qc, "::ApplyCorrections():         GLONASS frequency channel determination!");
    ProgramSubSubTitle("SETTING GLONASS FREQUENCY CHANNEL:", 0);
    std::cout << "  GLONASS frequency channel source    : ";
    if (qc.isGLNfrch)
        std::cout << "GLONASS frequency channel file [" << qc.glnfreqch << "]" << std::endl;
    else
        std::cout << "GLONASS broadcast navigation file [" << qc.rnavfile << "]" << std::endl;

    if (d.neph <= 0) return;
    const mjd ref = d.epoch(0);
    std::cout << std::fixed;
    for (long j = 0; j < d.satList.Length(); ++j) {
        const short s = d.satList(j);
        if (s < 101 || s > 199) continue;
        const bool inTable = s - 101 < GLONASSc::lamb.NRow();
        if (qc.isGLNfrch) {
            long double k = qc.glnfc.GetFreqNum(s, ref);
            if (!qc.glnfc.GetIsGLNSat()) {
                k = 0.0L;
                char txt[160];
                std::snprintf(txt, sizeof txt,
                              "GLONASS SATELLITE %3d NOT LISTED IN GLONASS FREQUENCY CHANNEL FILE - USING FREQ. "
                              "CHANNEL k = 0!",
                              s);
                ProgramWarning("Quorel", txt);
                std::cout << " NOT FOUND -> SETTING TO 0.0";
            } else {
                std::cout << "    Satellite: " << std::setw(4) << s << "    f. channel: " << std::setw(10)
                          << std::setprecision(1) << k << std::endl;
            }
            if (inTable) GLONASSc::SetFrequency(k, static_cast<short>(s - 101));
        } else {
            const short slot = static_cast<short>(s - 100);
            std::cout << "    Satellite: " << std::setw(4) << slot << "    f. channel: ";
            long double k = 0.0L;
            if (NavigationChannel(qc.glnnav, slot, k)) {
                std::cout << std::setw(10) << std::setprecision(1) << k;
            } else {
                k = 0.0L;
                char txt[160];
                std::snprintf(txt, sizeof txt,
                              "GLONASS SATELLITE %3d NOT LISTED IN GLONASS BROADCAST EPHEMERIS FILE - USING FREQ. "
                              "CHANNEL k = 0!",
                              s);
                ProgramWarning("Quorel", txt);
                std::cout << " NOT FOUND -> SETTING TO 0.0";
            }
            if (inTable) GLONASSc::SetFrequency(k, static_cast<short>(slot - 1));
            std::cout << std::endl;
        }
    }
    std::cout << std::endl << std::endl;
    DropPhasesWithoutWavelength(qc);
}

void CalculateAE(QuorelC& qc)
{
    PhsDiffData& d = qc.sdd;

    ProgramSubSubTitle("MODELING GNSS BIASES:", 0);
    if (qc.isSolidTide) std::cout << "  Solid Earth tide" << std::endl;
    if (qc.isPTide) std::cout << "  Pole tide" << std::endl;
    if (qc.isOTide) std::cout << "  Ocean tide loading" << std::endl;
    std::cout << "  Relativistic path range effect" << std::endl;
    if (qc.isTrpModel || qc.ifEstTropo) std::cout << "  Troposphere modelling/estimation" << std::endl;
    if (qc.isIonx || qc.isKlob || qc.isMyion) std::cout << "  Ionosphere modelling" << std::endl;
    if (qc.obsP == 1) std::cout << "  Elevation dependent observation weighting" << std::endl;

    const int n = static_cast<int>(d.nobs);
    const int E = static_cast<int>(d.neph);
    if (n <= 0 || E <= 0) {
        std::cout << std::endl << std::endl;
        return;
    }
    qc.ELV.Resize(n, 2, 0.0L);
    qc.AZM.Resize(n, 2, 0.0L);
    qc.WGHT.Resize(n, 1, 1.0L);
    qc.SETIDE.Resize(n, 2, 0.0L);
    qc.PTIDE.Resize(n, 2, 0.0L);
    qc.OTIDE.Resize(n, 2, 0.0L);
    qc.TROP.Resize(n, 2, 0.0L);
    qc.MFTROP.Resize(n, 2, 0.0L);
    qc.MFGRAD.Resize(n, 4, 0.0L);
    qc.ION.Resize(n, 2, 0.0L);
    qc.REL2.Resize(n, 2, 0.0L);
    qc.SAT_DIST.Resize(n, 2, 0.0L);
    qc.SAT_POS.Resize(n, 2, xyzt());
    qc.OKSAT.Resize(n, 1, false);
    qc.posSunUnit.Resize(E, 1, xyz());
    qc.SunMag.Resize(E, 1);

    if (qc.verbose) std::cerr << "Quorel" << "::ApplyCorrections():         Process:       ";
    int lastP = -1;
    long k = 0;  // record row
    for (long i = 0; i < E; ++i) {
        if (qc.verbose) {
            const int p = static_cast<int>(static_cast<long double>(i) / E * 100.0L);
            if (p % 5 == 0 && p != lastP) {
                std::cerr << "\b\b\b\b\b\b" << std::setw(4) << p << " %";
                lastP = p;
            }
        }
        mjd tB = d.epoch(i);
        tB += -d.clkErB(i);
        mjd tR = d.epoch(i);
        tR += d.dtR_B(i) - d.clkErR(i);

        qc.lsp.SunPosition(tB, qc.posSunUnit(i), qc.SunMag(i));

        const long kEnd = std::min<long>(k + d.nsat(i), d.nobs);
        for (; k < kEnd; ++k) {
            qc.SAT_DIST(k, 0) = qc.SAT_DIST(k, 1) = 0.0L;
            const short s = d.sat(k);
            xyzt psB, psR, vB, vR;
            long double rhoB = 0, rhoR = 0, tgd = 0;
            bool ok = false;

            // Precise orbits: a record has a position only when both calls succeed.
            const auto precise = [&](unsigned short num) {
                rhoB = qc.pephM.CalcSatPosition(num, tB, qc.RecPosFC_BASE, psB, vB);
                const bool okB = qc.pephM.PSisOK && rhoB >= 0.0L;
                rhoR = qc.pephM.CalcSatPosition(num, tR, qc.RecPosFC_ROVER, psR, vR);
                const bool okR = qc.pephM.PSisOK && rhoR >= 0.0L;
                return okB && okR;
            };

            // The broadcast record is chosen once, by the base's signal epoch,
            // so both receivers use the same record.
            if (s >= 1 && s <= 99) {
                if (!qc.isGPS) continue;
                if (qc.isGPSnav) {
                    rhoB = qc.gpsnav.CalcSatPosition(s, tB, tB, qc.RecPosFC_BASE, psB, &tgd, 0, 0);
                    rhoR = qc.gpsnav.CalcSatPosition(s, tR, tB, qc.RecPosFC_ROVER, psR, &tgd, 0, 0);
                    ok = true;
                } else if (qc.isPEph) {
                    ok = precise(s);
                }
            } else if (s >= 100 && s <= 199) {
                if (!qc.isGLN) continue;
                if (qc.isGLNnav) {
                    const unsigned short slot = static_cast<unsigned short>(s - 100);
                    rhoB = qc.glnnav.CalcSatPosition(slot, tB, tB, qc.RecPosFC_BASE, psB, vB, 0);
                    rhoR = qc.glnnav.CalcSatPosition(slot, tR, tB, qc.RecPosFC_ROVER, psR, vR, 0);
                    ok = true;
                } else if (qc.isPEph) {
                    ok = precise(s);
                }
            } else if (s >= 200 && s <= 299) {
                if (!qc.isGAL) continue;
                if (qc.isGALnav) {
                    rhoB = qc.galnav.CalcSatPosition(s, tB, tB, qc.RecPosFC_BASE, psB, &tgd, 0, 0);
                    rhoR = qc.galnav.CalcSatPosition(s, tR, tB, qc.RecPosFC_ROVER, psR, &tgd, 0, 0);
                    ok = true;
                } else if (qc.isPEph) {
                    ok = precise(s);
                }
            } else {
                continue;  // other systems (and number 0) take part in nothing
            }
            qc.OKSAT(k) = ok;
            if (!ok) {
                qc.ELV(k, 0) = qc.ELV(k, 1) = 0.0L;
                qc.AZM(k, 0) = qc.AZM(k, 1) = 0.0L;
                continue;
            }

            SatelliteAzimuthElevation(qc.RecPosFC_BASE, psB, qc.eGPS, &qc.ELV(k, 0), &qc.AZM(k, 0));
            SatelliteAzimuthElevation(qc.RecPosFC_ROVER, psR, qc.eGPS, &qc.ELV(k, 1), &qc.AZM(k, 1));

            qc.SAT_DIST(k, 0) = psB.GetLength();
            qc.SAT_DIST(k, 1) = psR.GetLength();
            qc.SAT_POS(k, 0) = psB;
            qc.SAT_POS(k, 1) = psR;

            qc.REL2(k, 0) = RelativisticRange(qc.SAT_DIST(k, 0), qc.RecMag_BASE, rhoB);
            qc.REL2(k, 1) = RelativisticRange(qc.SAT_DIST(k, 1), qc.RecMag_ROVER, rhoR);

            if (qc.obsP == 1) qc.WGHT(k) = ElevationWeight(qc.ELV(k, 0), qc.ELV(k, 1));
        }
    }
    if (qc.verbose) std::cerr << "\b\b\b\b\b\b" << std::setw(4) << 100 << " %" << std::endl;
    std::cout << std::endl << std::endl;
}

void ApplyCorrections(QuorelC& qc)
{
    Verbose(qc, "::ApplyCorrections(): OBSERVATIONS AND COORDINATE CORRECTIONS!");
    SetGlonassFrequency(qc);
    Verbose(qc, "::ApplyCorrections():         Azimuths, Elevation angles, Solid Earth Tide, Troposphere, Ionosphere!");
    CalculateAE(qc);
}
