// Code-bias result file of the companion ionosphere program Ferwin: the
// reference epoch, the receiver P1-C1 and P2-C1 biases and the satellite
// P1-C1 and P2-C1 biases with their RMS, in the unit of the file.
//
// Lines: "#REFERECNE EPOCH:" (day from column 18, seconds of the day from
// column 24); 'R' receiver line and 'S' satellite lines (system letter in
// column 6, PRN from column 7) with values from columns 10, 21, 32 and 43.
//
// Call order: SetFile, ReadFile, then the lookups.
#pragma once

#include "GNSS/mjd.h"
#include "matrix/matrix.h"

class myDCB {
public:
    char file[256];             // path
    short nsat;                 // number of satellite lines
    long double recP1C1;        // receiver P1-C1 bias
    long double recP2C1;        // receiver P2-C1 bias
    long double recP1C1rms;     // RMS of the receiver P1-C1 bias
    long double recP2C1rms;     // RMS of the receiver P2-C1 bias
    matrix<short> sat;          // satellite numbers (PRN, 100 + slot, 200 + PRN)
    matrix<long double> VAL;    // per satellite: P1-C1 (0), P2-C1 (1)
    matrix<long double> RMS;    // their RMS
    mjd RefEpoch;               // reference epoch of the solution

    myDCB();

    // Copies the path (at most 255 characters, else an error frame).
    void SetFile(const char* name);
    // Reads the file. A file that can't be read, or a reference, receiver or
    // satellite line whose numbers do not fill their fields (the last one of
    // a line reaches to the next blank) or lie outside their limits (a day
    // of 1901-2199, a second of the day, PRN 1-99, biases within +-1000 and
    // RMS 0-1000 in the file's unit, ns), ends the run with an error frame
    // naming the file, line and field.
    void ReadFile();

    // P1-C1 value and RMS, P2-C1 value and RMS of the satellite; 0 and a
    // warning when not listed.
    void GetDCB(short satn, long double& p1c1, long double& p1c1rms, long double& p2c1,
                long double& p2c1rms);
    void GetDCBRMS(short satn, long double& p1c1rms, long double& p2c1rms);
    void GetDCBVAL(short satn, long double& p1c1, long double& p2c1);

private:
    long Find(short satn) const;
};
