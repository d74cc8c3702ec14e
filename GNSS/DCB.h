// Monthly satellite differential code-bias file of one kind (P1-P2, P1-C1 or
// P2-C2), as published monthly by CODE: header up to the line with
// "PRN / STATION NAME", then satellite lines "Gnn" / "Rnn" with the bias from
// column 26 and its RMS from column 38, both in nanoseconds.
//
// The validity period (one month) comes from the file name: ...YYMM.DCB, or
// ...YYMM_ALL.DCB.
//
// Call order: SetFile, ReadFile, then the lookups.
#pragma once

#include "GNSS/mjd.h"
#include "matrix/matrix.h"

class DCB {
public:
    char file[256];            // path
    short nsat;                // number of satellite lines
    matrix<short> sat;         // satellite numbers (GPS PRN, 100 + GLONASS slot)
    matrix<long double> VAL;   // bias per satellite [s]
    matrix<long double> RMS;   // RMS of the bias [s]
    mjd StartEpoch;            // first instant of the validity period
    mjd EndEpoch;              // last instant (first of the next month minus 0.001 s)

    DCB();

    // Copies the path (at most 255 characters, else an error frame).
    void SetFile(const char* name);
    // Validity period from the name, then the satellite lines. A file that
    // can't be read, or a satellite line whose PRN is 00 or whose bias and RMS
    // do not fill their fields (the RMS reaches to the next blank) or lie
    // beyond 1000 ns (RMS not negative), ends the run with an error frame
    // naming the file, line and field; a file without "PRN / STATION NAME"
    // has no satellites.
    void ReadFile();
    // Validity period from the name; a name without the year and month
    // digits (also one too short to hold them) gives MJD 44250 to 85000.
    void ParseValidDate();

    // Bias and RMS [s] of the satellite; 0 and a warning when not listed.
    void GetDCB(short satn, long double& val, long double& rms);
    long double GetDCBRMS(short satn);
    long double GetDCBVAL(short satn);

private:
    long Find(short satn) const;
};

// True for a satellite line of the monthly file: 'G' or 'R', two digits and
// a white-space character.
bool IsDCBSatLine(const char* line);
