// Ocean tide loading: station displacement from the ocean-loading
// coefficients of a BLQ file.
//
// The method of the IERS program HARDISP (IERS Conventions 2010, chapter
// 7.1.2, G. Petit, B. Luzum (eds.), IERS Technical Note 36): the admittance
// given by the 11 constituents of a station is interpolated with cubic
// splines, species by species, across the 342 lines of the equilibrium tide
// (Cartwright-Tayler-Edden amplitudes, HARDISP's routine ADMINT), and the
// displacement is the sum of those 342 harmonics at the epoch.
//
// The astronomical arguments are taken at the epoch as given, without a
// change of time scale: so the published output of HARDISP's test case is
// met to its last printed digit.
//
// Call order: SetFile, ReadFile once; then per station and epoch
// SetStation(name), GetDisplacement(epoch, out).
#pragma once

#include "GNSS/mjd.h"
#include "GNSS/neu.h"
#include "GNSS/otlData.h"
#include "matrix/matrix.h"
#include "PROGINC/prgutil.h"

class OceanTideLoading {
public:
    char file[512];         // BLQ file name
    long nstation;          // stations counted in the file
    long ixOTide;           // index of the selected station, -1 when none
    matrix<otlData> OTL;    // the stations, in file order
    matrix<long> OTLLine;   // line (from 1) of each station's name; 0 for none
    // Doodson multipliers of the 11 constituents in BLQ order M2, S2, N2, K2,
    // K1, O1, P1, Q1, Mf, Mm, Ssa (index: multiplier, then constituent).
    int IDT[6][11];
    matrix<long double> AMP, PHS;  // 11 x 1 work: amplitudes [m], phases [deg]
    // 342 x 1: amplitudes of the harmonics for up, west, south [m].
    matrix<long double> AZ, AW, AS;
    // 342 x 1: frequencies [cycles per day, then rad per hour].
    matrix<long double> F;
    // 342 x 1: phases for up, west, south [deg, then rad].
    matrix<long double> PZ, PW, PS;
    // 342 x 2: cosine and sine coefficients for up, south, west [m].
    matrix<long double> HCZ, HCS, HCW;
    matrix<long double> SCR;        // 342 x 3 scratch of the harmonic sum
    long double TAMP[342];          // equilibrium-tide amplitudes (signed)
    int IDD[6][342];                // Doodson multipliers (multiplier, line)
    // Real and imaginary admittance and frequency of the matched constituents.
    matrix<long double> RL, AIM, RF;
    matrix<long> IXRF;              // order of the matched constituents by frequency
    long double D[6];               // Doodson arguments at the epoch [deg]
    long double DD[6];              // their rates [cycles per day]
    WarnOnce warned;                // station warnings said so far

    OceanTideLoading();

    // name: BLQ file name (at most 511 characters; a longer one ends the run).
    void SetFile(const char* name);
    // Counts and reads the station blocks. After the header (up to "$$ END
    // HEADER") each block is a separator line, the name, any number of "$$"
    // lines and six data lines of eleven 7-column numbers (amplitudes [m] of
    // up, west, south within [0, 1], then their phases [deg] within
    // [-360, 360]); "$$ END TABLE" ends the table. Errors end the run with a
    // frame: a block without its lines as corrupted, a bad number naming the
    // file, line and field.
    void ReadFile();
    long GetNStation() const { return nstation; }
    // Selects the first station whose name equals name exactly; else no
    // station (-1) and a warning. A station whose name stands on a later
    // block too is used from its first block, with a warning naming the
    // file, the station and both name lines. Each warning is said once per
    // run for each name (the modelling pass selects the stations at every
    // epoch).
    void SetStation(const char* name);
    // Displacement of the selected station at epoch (taken as UTC): north,
    // east, up [m]; zero when no station is selected. Leaves the standard
    // output fixed with 14 decimals.
    void GetDisplacement(mjd& epoch, neu& displacement);

    // Doodson arguments D [deg] and rates DD [cycles per day] at epoch (its
    // own time scale, no conversion).
    void SetDoodsonPhasFreq(mjd& epoch);
    // Frequency [cycles per day] and phase [deg, 0..360) of table line
    // `line` (0..341) from D and DD; SetDoodsonPhasFreq must come first.
    void TDFRPH(int line, long double& freq, long double& phase) const;
    // Interpolated admittance: from the 11 amplitudes [m] and phases [deg]
    // of one component (in IDT order), the amplitudes [m], frequencies
    // [cycles per day] and phases [deg] of the 342 lines (342 x 1 each).
    // SetDoodsonPhasFreq(epoch) must come first.
    void ADMINT(mjd& epoch, const matrix<long double>& ampin, const matrix<long double>& phin,
                matrix<long double>& amp, matrix<long double>& f, matrix<long double>& p);
    // HARDISP's recursive harmonic sum: x (n x 1) gets n samples, spaced by
    // one unit of the frequencies om [rad per sample], of the harmonics with
    // cosine / sine coefficients hc (nf x 2); scr is nf x 3 scratch.
    static void RECURS(matrix<long double>& x, int n, const matrix<long double>& hc, int nf,
                       const matrix<long double>& om, matrix<long double>& scr);

private:
    // The warning for station s when a later block bears its name.
    void WarnRepeated(long s);
};
