// Precise satellite clocks (GNSSpClk): reader of the satellite clock records
// (AS) of a RINEX clock file (J. Ray, W. Gurtner, "RINEX Extensions to Handle
// Clock Information", version 3.00 (2010) and 3.04 (2017, 9-character
// name field)), and cubic Lagrange interpolation over four clock epochs.
//
// Clocks in seconds, epochs (mjd) on the time scale of the file, taken as
// GPS time. Satellite numbers: 'G' + n -> n, 'R' -> 100 + n, 'E' -> 200 + n,
// 'C' -> 300 + n, 'J' -> 500 + n; identifiers of any other system are listed
// with number -1 and their records skipped, so they never land on a GPS
// number. Records of satellites missing from the header list are skipped
// (one warning). Epochs must increase strictly and there must be at least
// four of them; otherwise the run ends with an error frame. The biases are
// kept per listed satellite for the epochs that have one, so memory follows
// the records of the file whatever the header's satellite count.
//
// Damaged files: a field that is not one whole finite number, an epoch that
// does not exist, or a satellite number outside 1-99 ends the run with an
// error frame naming the file, the line and the field. A clock bias beyond
// 0.1 s (the broadcast clock terms of every system stay within 0.0625 s)
// is left out like a missing value, with one warning per satellite.
//
// Call order: SetFile, ReadFile, SetEpochIndex (full, then hinted), then
// GetSatelliteClock for that epoch.
#pragma once

#include "matrix/matrix.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"
#include "GNSS/mjd.h"

#include <cstdio>
#include <string>
#include <vector>

class GNSSpClk {
public:
    GNSSpClk();

    // Stores the path (at most 255 characters; longer ends the run).
    void SetFile(const char* path);
    // Reads header and AS records; errors end the run with a ProgramError frame.
    void ReadFile();

    short GetNSatList() const { return nsat; }
    long GetNEpoch() const { return nepoch; }
    long GetEpochIx() const { return EpochIx; }

    // Farthest an epoch may lie outside the file's epochs and still get a
    // clock, extrapolated from the end window [s]; beyond it the cubic is
    // no clock any more.
    static constexpr long double kOutside = 300.0L;
    // True when the file serves epoch t: t lies no more than kOutside before
    // its first or after its last epoch (false before ReadFile).
    bool Serves(const mjd& t) const;

    // EpochIx = index of the clock epoch at or before reph (GPS time), by a
    // full search; reph outside the file uses the end epochs. reph that the
    // file does not serve is kept for GetSatelliteClock, which gives no clock
    // then.
    void SetEpochIndex(const mjd& reph);
    // The same, starting from a previous index EpochIxOld (any value; out of
    // range values are clamped).
    void SetEpochIndex(const mjd& reph, long EpochIxOld);
    // Clock [s] of satellite prn at reph (GPS time) from the window around
    // EpochIx into dt; DTisOK false (dt unchanged) when the satellite is not
    // listed or a window value is missing. When the epoch of the last
    // SetEpochIndex lies more than 300 s outside the file (not Serves), a
    // listed satellite gets no clock and draws the warning "RINEX CLOCK -
    // GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (<-300s)" (or
    // "(>300s)") with the satellite and that epoch appended, once per run
    // for each satellite and side.
    void GetSatelliteClock(const short& prn, const mjd& reph, long double& dt);

    char clkfile[256];          // path
    char type;                  // file type letter, 'C'
    float version;              // format version
    long nepoch;                // clock epochs
    short nsat;                 // satellites of the header list
    matrix<short> satList;      // satellite numbers in header order (-1: other system)
    matrix<short> satIx;        // 700 entries: list position (column of SatClk), -1 when not listed
    matrix<short> sat;          // not used
    matrix<mjd> epoch;          // clock epochs in file order
    // Clock bias [s] of epoch i and list position c; 999.999 where the file
    // gives none.
    long double SatClk(long i, long c) const;
    long double interval;       // smallest epoch spacing [s]
    long double intervalUnit;   // the same [min]
    int nPtsInt;                // 2 points on each side
    long EpochIx;               // selected epoch index
    long double Lfact[4];       // Lagrange denominators (-6, 2, -2, 6) u^3 [min^3]
    long double T[4];           // numerators of the last interpolation [min^3]
    long double DX;             // minutes from the window's first epoch
    long IxI[4];                // epoch indices of the window
    bool DTisOK;                // the last interpolation gave a clock

private:
    // The clock biases of one list position: the epochs that have one, in
    // increasing order, and their values [s]. Memory follows the records of
    // the file, not epochs x listed satellites.
    struct Series {
        std::vector<long> ix;
        std::vector<long double> bias;
    };
    std::vector<Series> clocks;  // nsat entries
    // The biases of list position c at the consecutive epochs w0 .. w0+3
    // into v; false when one of them has none.
    bool Window(long c, long w0, long double v[4]) const;

    int col;      // column shift of the record fields (5 for the 9-character name of 3.04)
    long lineNo;  // number of the line read last
    int outside;       // epoch of the last SetEpochIndex: -1 more than 300 s before the file, 1 after, else 0
    mjd outsideEpoch;  // that epoch when outside is not 0
    WarnOnce warned;   // interval warnings said so far

    bool EndRules(const mjd& reph, long afterLast);

    // Next line of f (cut to 98 characters), its number in lineNo; false at
    // the end of the file. A line beyond prgfield's bound ends the run.
    bool NextLine(std::FILE* f, std::string& s);
    prgfield::FieldAt At() const { return prgfield::FieldAt{"RINEX CLOCK FILE", clkfile, lineNo}; }
    void ReadFileHeader(std::FILE* f);
    void ReadSatelliteList(const std::string& s, long& nread);
    void CheckData(std::FILE* f);
    void ReadFileData(std::FILE* f);
    void ReadEpoch(const std::string& s, long ix);
    void ReadRecord(const std::string& s, long ix, bool& warnedList, std::vector<char>& warnedClock);
};
