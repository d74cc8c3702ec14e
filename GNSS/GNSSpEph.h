// Precise satellite orbits (GNSSpEph): reader of an SP3 position file
// (SP3-c, S. Hilla, "The Extended Standard Product 3 Orbit Format (SP3-c)",
// NGS 2002; SP3-d, S. Hilla, IGS/RTCM 2016) for all systems, and Lagrange
// interpolation of positions, velocities and clocks with the light-time
// iteration of the signal path.
//
// Positions are Earth-fixed in metres, clocks in seconds, epochs (mjd) on the
// GPS time scale of the file. Satellite numbers: 'G' + n -> n, 'R' -> 100 + n,
// 'E' -> 200 + n, 'C' -> 300 + n, 'J' -> 500 + n, a blank letter -> n (old
// GPS-only files); satellites of any other system are listed with number -1
// and are never returned, so they can't stand in for a GPS satellite.
//
// Records are stored by satellite id (list position j of epoch i at index
// j + i*nsat), every epoch line is checked against first epoch + i*interval,
// and files that can't fill the 14-point window end the run with an error
// frame. Velocity ('V') and correlation ('EP', 'EV') lines are skipped; a
// satellite without a record in an epoch keeps a zero (missing) position.
// Missing values are warned of once per satellite, at the first epoch
// without one: a position (no record, named by the file alone, or a record
// written all zero, named by its line) and a clock (999999.999999 or blank;
// one warning with the clocks out of range below). Epochs at which every
// satellite lacks its position, or every record its clock (a product's last
// epoch often has no clocks), are said in one warning for the file instead.
// Positions left out by the checks below are not warned of again as missing.
// The tables are sized by the header (epochs x listed satellites) only when
// the file holds at least half of those position records: memory follows
// what the file holds.
//
// Damaged files: a field that is not one finite number, an epoch that does
// not exist, an epoch interval outside 0.001 s - 1 day or a satellite number
// outside 1-99 end the run with an error frame naming the file, the line and
// the field. Values no satellite can have are left out with a warning, as
// missing values are: a position whose geocentric radius lies outside
// 6,500 - 100,000 km; two consecutive positions of a satellite that would
// need more than 12 km/s (no bound orbit above 6,500 km moves faster in the
// Earth-fixed frame), three whose second divided difference exceeds twice
// the largest acceleration of an orbit at their radius (gravity,
// centrifugal and Coriolis terms) and five whose fourth divided difference
// exceeds five times the bound of a circular orbit, r (n + omega)^4 (a
// digit flip or two swapped records): all of them; a clock beyond 0.1 s.
//
// Call order: SetFile, ReadFile, then any CalcSatPosition.
#pragma once

#include "matrix/matrix.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"
#include "GNSS/mjd.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"
#include "GNSS/neu.h"
#include "GNSS/gnssobs.h"
#include "GNSS/LuniSolarPosition.h"
#include "GNSS/GNSSSatBasis.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class GNSSpEph {
public:
    GNSSpEph();

    // Stores the path of the SP3 file (at most 255 characters; a longer name
    // ends the run with an error frame).
    void SetFile(const char* path);
    // Reads the whole file: counting, header, records, Lagrange denominators.
    // Every reading or consistency error ends the run with a ProgramError frame.
    void ReadFile();

    short GetNSatList() const { return nsat; }
    long GetNEpoch() const { return nepoch; }

    // Farthest an epoch may lie outside the file's epochs and still get an
    // orbit, extrapolated from the end window [s]. Beyond it the 14-point
    // polynomial leaves the orbit by tens of metres and more with every
    // further interval, so there is no position.
    static constexpr long double kOutside = 900.0L;
    // True when the file serves epoch t: t lies no more than kOutside before
    // its first or after its last epoch (false before ReadFile).
    bool Serves(const mjd& t) const;

    // Travel time [s] at which the light-time computation first
    // interpolates: its first transmission epoch is the reception epoch plus
    // this.
    static constexpr long double kStartDelay = -0.075L;
    // The first transmission epoch of the light-time computation for the
    // signal received at ephCalc (GPS time).
    static mjd FirstTransmission(const mjd& ephCalc);
    // True when the file serves the light-time computation for the signal
    // received at ephCalc: it serves FirstTransmission(ephCalc) (false
    // before ReadFile).
    bool ServesReception(const mjd& ephCalc) const;

    // Light-time computation. sati: full satellite number (GPS 1-99, GLONASS
    // 101-199, Galileo 201-299, ...); ephCalc: reception epoch (GPS time);
    // prec: Earth-fixed receiver position [m].
    // Outputs: psat = satellite position [m] at transmission time in the
    // Earth-fixed frame of that time, psat.dt = interpolated clock [s] reduced
    // by Relativity; vsat = velocity [m/s], vsat.dt = 0; Relativity [s];
    // PSisOK, DTisOK. Returns the geometric range [m], or -1 without a
    // position (PSisOK false; outputs and Relativity then untouched).
    // The file decides once, on the first transmission epoch
    // (ServesReception): not served, there is no position; served, no pass
    // is refused for its epoch (the passes differ from the first by the
    // change of the travel time, hundredths of a second). An epoch left out
    // and a light-time iteration that does not converge in 11 passes draw a
    // warning with the satellite and ephCalc appended, once per run for
    // each satellite.
    long double CalcSatPosition(unsigned short sati, const mjd& ephCalc, const xyz& prec,
                                xyzt& psat, xyzt& vsat);
    // Interpolation at the epoch t itself (no light time): psat [m] with the
    // clock [s] in dt (0 when DTisOK is false), vsat [m/s] with dt 0. Outputs
    // are left unchanged when PSisOK becomes false, as it does for an epoch
    // the file does not serve (with the warning).
    void CalcSatPosition(unsigned short sati, const mjd& t, xyzt& psat, xyzt& vsat);
    // One computation at ephCalc - P/c (P: code observation [m]) with the
    // receiver rotated by the same travel time; outputs and result as the
    // light-time computation, the file deciding on that epoch.
    long double CalcSatPosition(unsigned short sati, const mjd& ephCalc, const xyz& prec,
                                const gnssobs& P, xyzt& psat, xyzt& vsat);

    // Shifts every stored position from the centre of mass to the satellite
    // antenna phase centre: the antenna object's satellite offset (north,
    // east, up = body x, y, z [m]; GPS carrier selector 0, GLONASS 2; other
    // systems unchanged) in the body frame of GNSSSatBasis with the Sun of
    // each epoch. Atx needs SetSatellite(short&, mjd&), GetAtxIndex() and
    // GetAntennaOffset(neu&, short). The offset is selected at the first
    // epoch of the file. print: warn for a satellite without calibration.
    // Call after ReadFile.
    template <class Atx>
    void ApplyAntennaOffset(Atx& atx, bool print);

    char sp3file[256];    // path
    char version;         // SP3 version letter ('c', 'd')
    char flag;            // position/velocity flag ('P', 'V')
    long nepoch;          // epochs announced by the first line
    long nSatListLines;   // satellite-list lines ("+ ")
    long nComments;       // comment lines ("/*")
    short nsat;           // satellites of the header list
    matrix<short> satList;     // satellite numbers in header order (-1: other system)
    matrix<short> satListSig;  // accuracy exponents of the header
    mjd StartEpoch;            // first epoch; one interval after the last epoch once read
    matrix<short> sat;         // satellite of each record (0: no record), j + i*nsat
    matrix<mjd> epoch;         // epoch i = first epoch + i*interval
    matrix<xyzt> sPos;         // x, y, z [m], clock [s] of each record
    matrix<xyzt> sPosSig;      // standard deviations [m], [s]; 0 where none given
    long double interval;      // epoch interval [s]
    long double posBase;       // base of the position accuracy exponents
    long double clkBase;       // base of the clock accuracy exponents
    int nPtsPos;               // 7 points on each side for positions
    int nPtsTime;              // 2 points on each side for clocks
    matrix<long double> Lfact;    // 14 Lagrange denominators [h^13]
    matrix<long double> LfactDT;  // 4 Lagrange denominators [h^3]
    long double OMEGAz;           // Earth rotation [rad/s]
    long double Relativity;       // 2 (r.v)/c^2 of the last light-time computation [s]
    xyzt p0, v0;                  // work: position and velocity of the current pass
    xyz ps;                       // work: rotated receiver of the last pass [m]
    mjd ephr;                     // work: transmission epoch of the current pass
    bool DTisOK;                  // clock of the last interpolation usable
    bool PSisOK;                  // position of the last interpolation usable

private:
    struct Tracks;     // per-satellite state of the record checks while reading
    long nEpochLines;  // epoch lines ('*') found while counting
    long nPosLines;    // position record lines ('P') found while counting
    long lineNo;       // number of the line read last

    // Next line of f, its number in lineNo; false at the end of the file. A
    // line beyond prgfield's bound ends the run.
    bool NextLine(std::FILE* f, std::string& s);
    prgfield::FieldAt At() const { return prgfield::FieldAt{"SP3 FILE", sp3file, lineNo}; }
    void CountSomeLines();
    void ReadFileHeader(std::FILE* f);
    void ReadFirstLines(std::FILE* f);
    // Ends the run at the satellite count's line when the file holds fewer
    // than half of the nepoch x nsat position records that the header
    // announces.
    void CheckRecordCount() const;
    void ReadFileData(std::FILE* f);
    void ReadEpochLine(const std::string& s, long i, mjd& next);
    void ReadRecord(const std::string& s, long i, Tracks& tr);
    // What a record gives of a value: nothing to judge, the value, a
    // missing one, or one out of range.
    enum class Given : char { None, Value, Missing, OutOfRange };
    // Warnings of the positions and clocks that the file lacks, after reading.
    void WarnMissing(const Tracks& tr) const;
    // Those of one value (what: "POSITION", "CLOCK"), given judging record ix.
    void WarnLacking(const char* what, const std::function<Given(long)>& given, const Tracks& tr) const;
    std::vector<char> EpochsWithout(const char* what, const std::function<Given(long)>& given,
                                    const Tracks& tr) const;
    void CheckOrbit(long j, const Tracks& tr);
    void SetLfact();
    // Serves(t); when not, PSisOK and DTisOK are cleared and the warning
    // (once per satellite) names the satellite and the epoch shown. True
    // before ReadFile.
    bool CheckInterval(unsigned short sati, const mjd& t, const mjd& shown);
    // Interpolation at t without the test of the file's span; PSisOK false
    // when nothing is read or the satellite or a window position is missing.
    void Interpolate(unsigned short sati, const mjd& t, xyzt& psat, xyzt& vsat);
    WarnOnce warned;  // interval and iteration warnings said so far
    long SatIndex(unsigned short sati) const;
};

// ---------------------------------------------------------------------------

template <class Atx>
void GNSSpEph::ApplyAntennaOffset(Atx& atx, bool print) {
    if (nepoch <= 0 || nsat <= 0) return;
    std::vector<neu> offset(nsat);
    std::vector<bool> use(nsat, false);
    mjd first = epoch(0);
    for (long s = 0; s < nsat; ++s) {
        short prn = satList(s);
        short carrier;
        if (prn >= 1 && prn <= 99)
            carrier = 0;  // GPS L1
        else if (prn >= 101 && prn <= 199)
            carrier = 2;  // GLONASS L1
        else
            continue;
        atx.SetSatellite(prn, first);
        if (atx.GetAtxIndex() < 0) {
            if (print) {
                char txt[80];
                std::snprintf(txt, sizeof txt,
                              "SATELLITE PHASE CENTER OFFSET NOT FOUND IN ANTEX FILE: PRN: %3d", prn);
                ProgramWarning("Quorel", txt);
            }
            continue;
        }
        atx.GetAntennaOffset(offset[s], carrier);
        use[s] = true;
    }
    LuniSolarPosition lsp;
    for (long i = 0; i < nepoch; ++i) {
        xyz usun;
        long double rsun = 0;
        lsp.SunPosition(epoch(i), usun, rsun);
        const xyz pSun = usun * rsun;
        for (long s = 0; s < nsat; ++s) {
            if (!use[s]) continue;
            xyzt& p = sPos(s + i * nsat);
            // a missing position stays missing
            if (std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z) < 1.0L) continue;
            xyz Xv, Yv, Zv;
            GNSSSatBasis(Xv, Yv, Zv, p, pSun);
            const xyz d = Xv * offset[s].n + Yv * offset[s].e + Zv * offset[s].u;
            p.x += d.x;
            p.y += d.y;
            p.z += d.z;
        }
    }
}
