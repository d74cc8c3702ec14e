// Per-observation geometry and model corrections.
#include "src/Quorel_ApplyCorrections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <vector>

#include "GNSS/GNSSconst.h"
#include "GNSS/SatAzimuthZenit.h"
#include "GNSS/WarnText.h"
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

// True when the run's broadcast orbits serve satellite s but its navigation
// file holds no record of it (the satellite is left out, see
// LeaveOutRecordsWithoutOrbit).
bool MissingFromNavigation(QuorelC& qc, short s)
{
    const unsigned short us = static_cast<unsigned short>(s);
    if (s >= 1 && s <= 99) return qc.isGPS && qc.isGPSnav && qc.gpsnav.gdata.RowsOf(us).empty();
    if (s >= 100 && s <= 199)
        return qc.isGLN && qc.isGLNnav && qc.glnnav.rdata.RowsOf(static_cast<unsigned short>(s - 100)).empty();
    if (s >= 200 && s <= 299) return qc.isGAL && qc.isGALnav && qc.galnav.gdata.RowsOf(us).empty();
    return false;
}

// Leaves out the phases of every GLONASS satellite without a wavelength,
// with one warning each unless it was already warned about (warned) or is
// left out for want of an orbit.
void DropPhasesWithoutWavelength(QuorelC& qc, const std::vector<short>& warned)
{
    const PhsDiffData& d = qc.sdd;
    for (long j = 0; j < d.satList.Length(); ++j) {
        const short s = d.satList(j);
        if (s < 100 || s > 199 || HasGlonassWavelength(s)) continue;
        const bool quiet = std::find(warned.begin(), warned.end(), s) != warned.end() || MissingFromNavigation(qc, s);
        if (qc.isGLN && !quiet) {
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

// Channel of the first record of the slot in the GLONASS navigation file
// whose channel the system has (GLNbEphData::ValidChannel).
bool NavigationChannel(const GLNbEph& nav, short slot, long double& k)
{
    const long n = std::min<long>(nav.rdata.nsatall, nav.rdata.sat.Length());
    for (long i = 0; i < n; ++i) {
        if (nav.rdata.sat(i) != slot) continue;
        const long double c = nav.rdata.data(i, GLNbEphData::FRQNUM);
        if (GLNbEphData::ValidChannel(c)) {
            k = c;
            return true;
        }
    }
    return false;
}

// Clears row (slot - 1) of the per-slot tables: the slot has no channel.
void ClearSlot(long row)
{
    if (row < 0 || row >= GLONASSc::freq.NRow()) return;
    for (int c = 0; c < 2; ++c) {
        GLONASSc::freq(row, c) = 0.0L;
        GLONASSc::lamb(row, c) = 0.0L;
        GLONASSc::alphaG(row, c) = 0.0L;
    }
    GLONASSc::lambWL(row, 0) = 0.0L;
    GLONASSc::lambNL(row, 0) = 0.0L;
}

// Report line of a satellite (or slot) num and its channel k.
void ChannelLine(int num, long double k)
{
    std::cout << "    Satellite: " << std::setw(4) << num << "    f. channel: " << std::setw(10) << std::setprecision(1)
              << k << std::endl;
}

// Channel of GLONASS satellite s from the navigation file; false when no
// record of its slot has a valid channel (warned unless the satellite is
// left out for want of an orbit).
bool NavChannel(QuorelC& qc, short s, long double& k)
{
    if (NavigationChannel(qc.glnnav, static_cast<short>(s - 100), k)) return true;
    if (!MissingFromNavigation(qc, s)) {
        char txt[160];
        std::snprintf(txt, sizeof txt,
                      "GLONASS SATELLITE %3d HAS NO VALID FREQ. CHANNEL IN GLONASS BROADCAST EPHEMERIS FILE - NOT "
                      "USING ITS PHASE OBSERVATIONS!",
                      s);
        ProgramWarning("Quorel", txt);
    }
    return false;
}

// Warns when the navigation file gives GLONASS satellite s another channel
// than k, the channel list's: one wrong channel spoils the whole solution.
void WarnChannelContradiction(QuorelC& qc, short s, long double k)
{
    long double nav = 0.0L;
    if (!qc.isGLNnav || !NavigationChannel(qc.glnnav, static_cast<short>(s - 100), nav) || nav == k) return;
    char txt[240];
    std::snprintf(txt, sizeof txt,
                  "GLONASS SATELLITE %3d HAS FREQ. CHANNEL k = %.0Lf IN GLONASS FREQUENCY CHANNEL FILE BUT k = %.0Lf IN "
                  "GLONASS BROADCAST EPHEMERIS FILE - USING k = %.0Lf OF THE CHANNEL FILE!",
                  s, k, nav, k);
    ProgramWarning("Quorel", txt);
}

// Channel of GLONASS satellite s from the channel list at epoch ref (with a
// warning where the navigation file contradicts it), or, when the list
// lacks it, from the navigation file (with a warning); false when neither
// knows it (warned unless the satellite is left out for want of an orbit).
bool ListChannel(QuorelC& qc, short s, const mjd& ref, long double& k)
{
    k = qc.glnfc.GetFreqNum(s, ref);
    if (qc.glnfc.GetIsGLNSat()) {
        WarnChannelContradiction(qc, s, k);
        return true;
    }
    const short slot = static_cast<short>(s - 100);
    char txt[200];
    if (qc.isGLNnav && NavigationChannel(qc.glnnav, slot, k)) {
        std::snprintf(txt, sizeof txt,
                      "GLONASS SATELLITE %3d NOT LISTED IN GLONASS FREQUENCY CHANNEL FILE - USING FREQ. CHANNEL k = "
                      "%.0Lf OF GLONASS BROADCAST EPHEMERIS FILE!",
                      s, k);
        ProgramWarning("Quorel", txt);
        return true;
    }
    if (!MissingFromNavigation(qc, s)) {
        std::snprintf(txt, sizeof txt,
                      "GLONASS SATELLITE %3d NOT LISTED IN GLONASS FREQUENCY CHANNEL FILE%s - NOT USING ITS PHASE "
                      "OBSERVATIONS!",
                      s, qc.isGLNnav ? " NOR IN GLONASS BROADCAST EPHEMERIS FILE" : "");
        ProgramWarning("Quorel", txt);
    }
    return false;
}

// Nulls every stored observation value of record k.
void NullRecord(PhsDiffData& d, long k)
{
    for (matrix<gnssobs>* c : {&d.C1, &d.P1, &d.P2, &d.L1, &d.L2, &d.C5, &d.L5, &d.C2, &d.C7, &d.L7, &d.C8, &d.L8})
        if (c->Length() == d.nobs) (*c)(k) = 0.0L;
    for (matrix<gnssobsshort>* c : {&d.D1, &d.D2})
        if (c->Length() == d.nobs) (*c)(k) = 0.0L;
}

// GPS-layout navigation object whose records serve satellite s in this
// run, null when s is not a processed GPS or Galileo satellite with
// broadcast orbits.
GPSbEph* GpsLayoutOrbit(QuorelC& qc, short s)
{
    if (s >= 1 && s <= 99 && qc.isGPS && qc.isGPSnav) return &qc.gpsnav;
    if (s >= 200 && s <= 299 && qc.isGAL && qc.isGALnav) return &qc.galnav;
    return nullptr;
}

// Epochs served by one unhealthy navigation record.
struct UnhealthySpan {
    short sat;
    long rec;          // row of the record in its navigation file
    long first, last;  // first and last epoch served (file epochs)
    long n;            // epochs served
};

// Warns about satellites missing from their navigation file, in the order
// of the satellite list; returns them.
std::vector<short> WarnMissingSatellites(QuorelC& qc)
{
    std::vector<short> missing;
    const PhsDiffData& d = qc.sdd;
    for (long j = 0; j < d.satList.Length(); ++j) {
        const short s = d.satList(j);
        if (!MissingFromNavigation(qc, s)) continue;
        const char* file = s < 100 ? "GPS" : (s < 200 ? "GLONASS" : "GALILEO");
        ProgramWarning("Quorel", "SATELLITE " + SatelliteText(s) + " NOT LISTED IN " + file +
                                     " NAVIGATION FILE - NOT USING ITS OBSERVATIONS!");
        missing.push_back(s);
    }
    return missing;
}

// One warning per unhealthy record with the epochs it served.
void WarnUnhealthy(QuorelC& qc, const std::vector<UnhealthySpan>& spans)
{
    for (const UnhealthySpan& u : spans) {
        const GPSbEph& nav = u.sat < 100 ? qc.gpsnav : qc.galnav;
        char health[32];
        std::snprintf(health, sizeof health, "%.0Lf", nav.gdata.data(u.rec, GPSbEphData::SVHEALTH));
        ProgramWarning("Quorel", "SATELLITE " + SatelliteText(u.sat) + ": BROADCAST RECORD OF " +
                                     EpochText(nav.gdata.mjdo(u.rec)) + " IS UNHEALTHY (SV HEALTH " + health +
                                     ") - NOT USING ITS OBSERVATIONS FROM " +
                                     EpochText(qc.sdd.epoch(u.first)) + " TO " +
                                     EpochText(qc.sdd.epoch(u.last)) + " [" + std::to_string(u.n) +
                                     " EPOCHS]!");
    }
}

const long double kPiL = 3.141592653589793;  // the double value, widened
const long double kRad2Deg = 180.0L / kPiL;

// Station values of the ionosphere models [deg].
struct IonoStation {
    double lat, lon;      // geodetic latitude and longitude (Klobuchar, double precision)
    long double lonL;     // longitude
    long double latGeoc;  // geocentric latitude
};

IonoStation MakeIonoStation(const flh& g, const elipsoid& ell)
{
    IonoStation st;
    st.lat = static_cast<double>(g.f * 57.29577951308232L);
    st.lonL = g.l * kRad2Deg;
    st.lon = static_cast<double>(st.lonL);
    st.latGeoc = std::atan((1.0L - ell.GetESQR()) * std::tan(g.f)) * kRad2Deg;
    return st;
}

// Station displacements of one epoch; only those switched on are computed.
struct Displacements {
    xyz se;       // solid Earth tide, Earth-fixed [m]
    neu pt, ot;   // pole tide, ocean loading: north, east, up [m]
};

// Satellite states of one record at the two receivers (0 base, 1 rover):
// signal epochs, receiver positions, and what the orbit calls give.
struct RecordOrbits {
    const mjd* t[2];     // signal reception epochs [GPS time]
    const xyz* pos[2];   // receiver positions [m]
    xyzt ps[2], vel[2];  // satellite states [m, s] at transmission, velocities [m/s]
    long double rho[2] = {0, 0};    // geometric ranges [m]
    long double delay[2] = {0, 0};  // travel times of the last light-time pass [s], 0: not for reuse
};

// GPS or Galileo broadcast orbits of satellite s; the record is chosen once,
// by the base's signal epoch, so both receivers use the same record. A
// solution that owes warnings prints them here (the navigation object says
// each once per satellite) and is not kept for the estimation, which then
// computes it anew; what the silent solution can't answer goes through
// CalcSatPosition, which says so.
void BroadcastGpsLayout(GPSbEph& nav, unsigned short s, RecordOrbits& o)
{
    const long rec = nav.FindRecord(s, *o.t[0]);
    long double tgd = 0;
    for (int c = 0; c < 2; ++c) {
        GPSbEph::LightTimeState lt;
        GPSbEph::OrbitNotes notes;
        if (rec < 0 || !nav.LightTime(s, static_cast<unsigned long>(rec), *o.t[c], *o.pos[c], o.ps[c], &tgd, 0, lt,
                                      &notes)) {
            o.rho[c] = nav.CalcSatPosition(s, *o.t[c], *o.t[0], *o.pos[c], o.ps[c], &tgd, 0, 0);
            o.delay[c] = 0.0L;
            continue;
        }
        nav.PrintNotes(s, notes);
        o.rho[c] = lt.rho;
        o.delay[c] = (notes.nFar == 0 && !notes.tooMany) ? lt.delta : 0.0L;
    }
}

// GLONASS broadcast orbits of slot s (record chosen by the base's epoch).
void BroadcastGlonass(GLNbEph& nav, unsigned short slot, RecordOrbits& o)
{
    const long rec = nav.GetDataIndex(slot, *o.t[0]);
    for (int c = 0; c < 2; ++c) {
        o.rho[c] = nav.LightTime(slot, rec, *o.t[c], *o.pos[c], o.ps[c], o.vel[c], 0);
        o.delay[c] = nav.lastTooMany ? 0.0L : nav.lastDelta;
    }
}

// Sizes table to rows x cols zeros when its model is on, else empties it.
void SizeModelTable(matrix<long double>& table, bool on, int rows, int cols)
{
    if (on)
        table.Resize(rows, cols, 0.0L);
    else
        table = matrix<long double>();
}

}  // namespace

long double StationRangeTerm(const xyz& d, const xyz& rec, const xyz& sat, long double rho)
{
    const long double dx = rec.x - sat.x, dy = rec.y - sat.y, dz = rec.z - sat.z;
    // A range of 0 or below (no answer of the orbit) falls back to the
    // distance of the two points; coinciding points give no term.
    if (!(rho > 0.0L)) rho = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(rho > 0.0L)) return 0.0L;
    return (d.x * dx + d.y * dy + d.z * dz) / rho;
}

long double LocalRangeTerm(const neu& d, long double e, long double a)
{
    return -(d.n * std::cos(e) * std::cos(a) + d.e * std::cos(e) * std::sin(a) + d.u * std::sin(e));
}

void GradientFactors(long double e, long double a, long double& north, long double& east)
{
    const long double den = std::sin(e) * std::tan(e) + 0.0032L;
    north = std::cos(a) / den;
    east = std::sin(a) / den;
}

long double FerwinMapping(long double e)
{
    const long double R = 6371.0L, H = 450.0L;  // Earth radius, layer height [km]
    const long double z = std::asin(std::cos(e) * R / (R + H));
    return 1.0L / std::cos(z);
}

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

std::vector<unsigned char> LeaveOutRecordsWithoutOrbit(QuorelC& qc)
{
    PhsDiffData& d = qc.sdd;
    std::vector<unsigned char> out(static_cast<std::size_t>(std::max(0L, d.nobs)), 0);
    const std::vector<short> missing = WarnMissingSatellites(qc);
    for (GPSbEph* g : {&qc.gpsnav, &qc.galnav})
        if (!g->gdata.IsIndexed()) g->gdata.IndexRecords();

    std::vector<UnhealthySpan> spans;
    long k = 0;  // record row, counted as CalculateAE counts it
    for (long i = 0; i < d.neph; ++i) {
        const mjd tB = d.BaseReception(i);
        const long kEnd = std::min<long>(k + d.nsat(i), d.nobs);
        for (; k < kEnd; ++k) {
            const short s = d.sat(k);
            bool leave = std::find(missing.begin(), missing.end(), s) != missing.end();
            const GPSbEph* g = leave ? nullptr : GpsLayoutOrbit(qc, s);
            // The record that CalculateAE would choose, by the base's signal epoch.
            const long rec = g != nullptr ? g->FindRecord(static_cast<unsigned short>(s), tB) : -1;
            if (rec >= 0 && g->gdata.data(rec, GPSbEphData::SVHEALTH) != 0) {
                leave = true;
                auto u = std::find_if(spans.begin(), spans.end(),
                                      [&](const UnhealthySpan& v) { return v.sat == s && v.rec == rec; });
                if (u == spans.end()) {
                    spans.push_back({s, rec, i, i, 1});
                } else if (u->last != i) {
                    u->last = i;
                    ++u->n;
                }
            }
            if (!leave) continue;
            out[static_cast<std::size_t>(k)] = 1;
            NullRecord(d, k);
        }
    }
    WarnUnhealthy(qc, spans);
    return out;
}

void SetGlonassFrequency(QuorelC& qc)
{
    if (!qc.isGLN) return;
    std::vector<short> noChannel;  // satellites left without a channel, already warned about
    if (!qc.isGLNfrch && !qc.isGLNnav) {
        // No channel source: the per-slot tables stay zero.
        DropPhasesWithoutWavelength(qc, noChannel);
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
        const long row = s - 101;
        const bool inTable = row < GLONASSc::lamb.NRow();
        long double k = 0.0L;
        // With a list its line shows the satellite number, with the navigation file the slot.
        const int shown = qc.isGLNfrch ? s : s - 100;
        const bool found = qc.isGLNfrch ? ListChannel(qc, s, ref, k) : NavChannel(qc, s, k);
        if (found) {
            ChannelLine(shown, k);
            if (inTable) GLONASSc::SetFrequency(k, static_cast<short>(row));
        } else {
            // Without a channel the satellite keeps to its codes; one left
            // out for want of an orbit is named by that warning.
            std::cout << "    Satellite: " << std::setw(4) << shown << "    f. channel:  NOT FOUND -> "
                      << (MissingFromNavigation(qc, s) ? "NO ORBIT" : "CODES ONLY") << std::endl;
            ClearSlot(row);
            noChannel.push_back(s);
        }
    }
    std::cout << std::endl << std::endl;
    DropPhasesWithoutWavelength(qc, noChannel);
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
    // A model that is off leaves its table empty (read as 0).
    const bool isIono = qc.isKlob || qc.isIonx || qc.isMyion;
    const bool mfWet = qc.isTrpModel && (qc.ifEstTropo || qc.isOutTropEphFile);
    const bool mfGrad = qc.isTrpModel && qc.ifEstTropo && qc.ifEstTropoGrad;
    SizeModelTable(qc.SETIDE, qc.isSolidTide, n, 2);
    SizeModelTable(qc.PTIDE, qc.isPTide, n, 2);
    SizeModelTable(qc.OTIDE, qc.isOTide, n, 2);
    SizeModelTable(qc.TROP, qc.isTrpModel, n, 2);
    SizeModelTable(qc.MFTROP, mfWet, n, 2);
    SizeModelTable(qc.MFGRAD, mfGrad, n, 4);
    SizeModelTable(qc.ION, isIono, n, 2);
    qc.REL2.Resize(n, 2, 0.0L);
    qc.SAT_DIST.Resize(n, 2, 0.0L);
    qc.SAT_POS.Resize(n, 2, xyzt());
    qc.SAT_DELAY.Resize(n, 2, 0.0L);
    qc.OKSAT.Resize(n, 1, false);
    qc.posSunUnit.Resize(E, 1, xyz());
    qc.SunMag.Resize(E, 1);

    // Station values of the ionosphere models, from the antenna reference points.
    const IonoStation ionSta[2] = {MakeIonoStation(qc.RecPosFCG_BASE, qc.eGPS),
                                   MakeIonoStation(qc.RecPosFCG_ROVER, qc.eGPS)};
    if (qc.isMyion) qc.myion.SetIonoIndex(d.epoch(0));

    // Per-receiver inputs: column 0 base, 1 rover.
    xyz* const recPos[2] = {&qc.RecPosFC_BASE, &qc.RecPosFC_ROVER};
    flh* const recPosG[2] = {&qc.RecPosFCG_BASE, &qc.RecPosFCG_ROVER};
    const char* const marker[2] = {qc.sdh.mname[0], qc.sdh.mname[1]};

    // Records whose broadcast orbit can't serve them get no satellite position.
    const std::vector<unsigned char> leftOut = LeaveOutRecordsWithoutOrbit(qc);
    // The receivers of every record: their geodetic positions and local
    // frames once; the estimation reuses the states computed here while the
    // receivers stay at these positions.
    const StationView view[2] = {StationView(qc.RecPosFC_BASE, qc.eGPS), StationView(qc.RecPosFC_ROVER, qc.eGPS)};
    qc.GeomPos_BASE = qc.RecPosFC_BASE;
    qc.GeomPos_ROVER = qc.RecPosFC_ROVER;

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
        mjd tB = d.BaseReception(i);
        mjd tR = d.RoverReception(i);

        qc.lsp.SunPosition(tB, qc.posSunUnit(i), qc.SunMag(i));

        // Sun and Moon at the base's signal epoch serve both stations; each
        // tide displacement at the station's own signal epoch. Only the solid
        // tide needs the Moon.
        mjd* const tSig[2] = {&tB, &tR};
        Displacements disp[2];
        if (qc.isSolidTide) {
            xyz moonUnit;
            long double moonMag = 0.0L;
            qc.lsp.MoonPosition(tB, moonUnit, moonMag);
            qc.nset.SetSunPosition(qc.posSunUnit(i), qc.SunMag(i));
            qc.nset.SetMoonPosition(moonUnit, moonMag);
            qc.nset.SetStaPosition(qc.RecPosUnit_BASE, qc.RecMag_BASE);
            qc.nset.GetDisplacement(tB, disp[0].se);
            qc.nset.SetStaPosition(qc.RecPosUnit_ROVER, qc.RecMag_ROVER);
            qc.nset.GetDisplacement(tR, disp[1].se);
        }
        if (qc.isPTide) {
            for (int c = 0; c < 2; ++c) {
                qc.ptide.SetCalcEpoch(*tSig[c]);
                qc.ptide.SetMeanPole();
                qc.ptide.GetPoleTide(*tSig[c], *recPosG[c], disp[c].pt);
            }
        }
        if (qc.isOTide) {
            for (int c = 0; c < 2; ++c) {
                qc.otide.SetStation(marker[c]);
                qc.otide.GetDisplacement(*tSig[c], disp[c].ot);
            }
        }
        if (qc.isMyion) qc.myion.SetIonoIndex(d.epoch(i), qc.myion.GetIonoIndex());
        const double sodB = static_cast<double>(tB.GetSecond());

        const long kEnd = std::min<long>(k + d.nsat(i), d.nobs);
        for (; k < kEnd; ++k) {
            qc.SAT_DIST(k, 0) = qc.SAT_DIST(k, 1) = 0.0L;
            const short s = d.sat(k);
            RecordOrbits o;
            o.t[0] = &tB;
            o.t[1] = &tR;
            o.pos[0] = &qc.RecPosFC_BASE;
            o.pos[1] = &qc.RecPosFC_ROVER;
            bool ok = false;

            // Precise orbits: a record has a position only when both calls succeed.
            const auto precise = [&](unsigned short num) {
                bool okc[2];
                for (int c = 0; c < 2; ++c) {
                    o.rho[c] = qc.pephM.CalcSatPosition(num, *o.t[c], *o.pos[c], o.ps[c], o.vel[c]);
                    okc[c] = qc.pephM.PSisOK && o.rho[c] >= 0.0L;
                }
                return okc[0] && okc[1];
            };

            const bool noOrbit = leftOut[static_cast<std::size_t>(k)] != 0;
            if (s >= 1 && s <= 99) {
                if (!qc.isGPS) continue;
                if (noOrbit) {
                    ok = false;
                } else if (qc.isGPSnav) {
                    BroadcastGpsLayout(qc.gpsnav, static_cast<unsigned short>(s), o);
                    ok = true;
                } else if (qc.isPEph) {
                    ok = precise(s);
                }
            } else if (s >= 100 && s <= 199) {
                if (!qc.isGLN) continue;
                if (noOrbit) {
                    ok = false;
                } else if (qc.isGLNnav) {
                    BroadcastGlonass(qc.glnnav, static_cast<unsigned short>(s - 100), o);
                    ok = true;
                } else if (qc.isPEph) {
                    ok = precise(s);
                }
            } else if (s >= 200 && s <= 299) {
                if (!qc.isGAL) continue;
                if (noOrbit) {
                    ok = false;
                } else if (qc.isGALnav) {
                    BroadcastGpsLayout(qc.galnav, static_cast<unsigned short>(s), o);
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

            for (int c = 0; c < 2; ++c) view[c].AzimuthElevation(o.ps[c], &qc.ELV(k, c), &qc.AZM(k, c));
            for (int c = 0; c < 2; ++c) {
                qc.SAT_DIST(k, c) = o.ps[c].GetLength();
                qc.SAT_POS(k, c) = o.ps[c];
                qc.SAT_DELAY(k, c) = o.delay[c];
            }
            qc.REL2(k, 0) = RelativisticRange(qc.SAT_DIST(k, 0), qc.RecMag_BASE, o.rho[0]);
            qc.REL2(k, 1) = RelativisticRange(qc.SAT_DIST(k, 1), qc.RecMag_ROVER, o.rho[1]);

            if (qc.obsP == 1) qc.WGHT(k) = ElevationWeight(qc.ELV(k, 0), qc.ELV(k, 1));

            // Station displacements as range terms: projected on the
            // direction from the satellite to the receiver.
            for (int c = 0; c < 2 && qc.isSolidTide; ++c) {
                const xyz sat(o.ps[c].x, o.ps[c].y, o.ps[c].z);
                qc.SETIDE(k, c) = StationRangeTerm(disp[c].se, *recPos[c], sat, o.rho[c]);
            }
            for (int c = 0; c < 2 && qc.isPTide; ++c)
                qc.PTIDE(k, c) = LocalRangeTerm(disp[c].pt, qc.ELV(k, c), qc.AZM(k, c));
            for (int c = 0; c < 2 && qc.isOTide; ++c)
                qc.OTIDE(k, c) = LocalRangeTerm(disp[c].ot, qc.ELV(k, c), qc.AZM(k, c));

            // Troposphere: slant hydrostatic delay, plus the wet one unless
            // the wet zenith delays are estimated.
            for (int c = 0; c < 2 && qc.isTrpModel; ++c) {
                const long double e = qc.ELV(k, c), a = qc.AZM(k, c);
                qc.trpmodel.SetPoint(marker[c]);
                qc.trpmodel.SetAtmParams(*recPosG[c]);
                qc.trpmodel.GetZenithDelay(qc.trpdelay, *recPosG[c], *tSig[c]);
                qc.trpmodel.GetMappFunction(qc.trpdelay, *recPosG[c], *tSig[c], e);
                qc.TROP(k, c) = qc.trpdelay.DelayDry();
                if (qc.ifEstTropo) {
                    qc.MFTROP(k, c) = qc.trpdelay.MappFunWet();
                    if (qc.ifEstTropoGrad) GradientFactors(e, a, qc.MFGRAD(k, 2 * c), qc.MFGRAD(k, 2 * c + 1));
                } else {
                    qc.TROP(k, c) = qc.trpdelay.DelayDry() + qc.trpdelay.DelayWet();
                }
                if (qc.isOutTropEphFile) qc.MFTROP(k, c) = qc.trpdelay.MappFunWet();
            }

            // Ionosphere: every model at the base's signal epoch.
            for (int c = 0; c < 2 && isIono; ++c) {
                const long double eDeg = qc.ELV(k, c) * kRad2Deg, aDeg = qc.AZM(k, c) * kRad2Deg;
                if (qc.isKlob)
                    qc.ION(k, c) = qc.ionk.CalcIonDelay(ionSta[c].lat, ionSta[c].lon, static_cast<double>(eDeg),
                                                        static_cast<double>(aDeg), sodB);
                if (qc.isIonx) {
                    const long double secd = tB.GetSecond();
                    qc.ION(k, c) = qc.ionx.CalcIonDelay(secd, ionSta[c].latGeoc, ionSta[c].lonL, eDeg, qc.IonexUnit,
                                                        qc.IonexProc, qc.IonexTECV);
                }
                if (qc.isMyion) {
                    long double vertical = 0.0L;
                    qc.myion.GetIonoDelay(tB, vertical);
                    qc.ION(k, c) = vertical * FerwinMapping(qc.ELV(k, c));
                }
            }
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
