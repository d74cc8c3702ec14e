// Receiver clock-error file: a two-line header ("CLOCK ERROR FILE:" and
// "CLOCK REF. SYS. :" with the reference system character in column 18),
// then one line per epoch with the modified Julian day, the seconds of day
// and the clock error in microseconds, separated by blanks (further words
// are ignored). Empty lines are skipped. Each number fills its word: MJD
// 44244..88068, seconds of day in [0, 86400), clock error within 1e6 us;
// anything else ends the run with a frame naming the file, the line and the
// field.
#pragma once

#include "GNSS/mjd.h"
#include "matrix/matrix.h"

class ClkErr {
public:
    ClkErr();

    // Stores the path (at most 511 characters).
    void SetFile(const char* path);
    // CountClkData, sizes epoch and CErr to nepoch x 1, ReadFileData.
    void ReadFile();
    // Tests the two header lines (error frames when they are missing), takes
    // the reference system and counts the data lines.
    void CountClkData();
    // Reads the data lines; the clock error is stored in seconds. A line that
    // does not hold three words, or a number outside the limits above, ends
    // the run with an error frame naming the line.
    void ReadFileData();

    long GetNEpoch() const { return nepoch; }
    char GetRefSystem() const { return RefSystem; }
    mjd GetEpoch(long i) const { return epoch(i); }
    // Clock error of data line i [s].
    long double GetClkErr(long i) const { return CErr(i); }

private:
    char clkfile[512];
    long nepoch;
    char RefSystem;
    matrix<mjd> epoch;
    matrix<long double> CErr;
};
