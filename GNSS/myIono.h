// Ionosphere result file of the companion ionosphere program Ferwin: vertical
// ionospheric delays per record, either a value with a linear rate
// ("LINEAR") or one value per epoch ("EPOCH BY EPOCH").
//
// File: first line the type; then one record per line (lines beginning with
// '#' are comments, blank lines are skipped), numbers starting at columns
// 0 (modified Julian day), 8 (seconds of the day), 16 (value), 30 (RMS of the
// value), 39 (rate per hour, LINEAR) and 55 (RMS of the rate, LINEAR).
// Epochs must increase from record to record.
//
// Call order: SetFile, ReadFile; SetIonoIndex (full search) once, then
// SetIonoIndex(t, GetIonoIndex()) and GetIonoDelay per epoch.
#pragma once

#include "GNSS/mjd.h"
#include "matrix/matrix.h"
#include "PROGINC/prgutil.h"

namespace myIonons {
enum : short { LINEAR = 0, EPOCH = 1 };
}  // namespace myIonons

class myIono {
public:
    char file[256];          // path
    long neph;               // number of records
    short myIonoType;        // myIonons::LINEAR, myIonons::EPOCH, -1 unknown
    long IonoIx;             // selected record, -1 before the first selection
    long double interval;    // smallest time between consecutive records [s]; 0 with one record
    long double DeltaT;      // selected record to the epoch of the last LINEAR delay [h]
    matrix<long double> VAL; // value (0) and, LINEAR, its rate per hour (1), in the file's unit
    matrix<long double> RMS; // RMS of the value (0) and, LINEAR, of the rate (1)
    matrix<mjd> eph;         // epoch of each record
    WarnOnce warned;         // range warnings said so far

    myIono();

    // Copies the path (at most 255 characters, else an error frame).
    void SetFile(const char* name);
    // Reads the whole file ('\r' line ends dropped). A file that can't be
    // read, an unknown type, no records, epochs that do not increase, or a
    // record whose numbers do not fill their fields or lie outside their
    // limits (day of 1901-2199, second of the day, |value| and RMS up to
    // 100 m, |rate| and its RMS up to 100 m/h) end the run with an error
    // frame; the field errors name the file, the line and the field.
    void ReadFile();

    // Full search for the record of epoch t (LINEAR: at or before t; EPOCH:
    // nearest, the later on a tie); sets IonoIx. An epoch beyond the
    // records' span (LINEAR: 900 s before the first or the interval plus
    // 900 s after the last; EPOCH: three intervals) warns with the epoch
    // appended, once per run for each side.
    void SetIonoIndex(const mjd& t);
    // The same, searching from the previous index ix (a full search when ix
    // is not a record index).
    void SetIonoIndex(const mjd& t, long ix);
    long GetIonoIndex() const { return IonoIx; }
    // Vertical delay at t from the selected record (file unit; the run uses
    // metres on L1). LINEAR: value + rate * hours from the record's epoch.
    // Unknown type: delay is left unchanged.
    void GetIonoDelay(const mjd& t, long double& delay);

    void SetIonoIxLINEAR(const mjd& t);
    void SetIonoIxLINEAR(const mjd& t, long ix);
    void SetIonoIxEPOCH(const mjd& t);
    void SetIonoIxEPOCH(const mjd& t, long ix);
    void GetIonoDelayLINEAR(const mjd& t, long double& delay);
    void GetIonoDelayEPOCH(const mjd& t, long double& delay);

private:
    // Range warning text with the epoch t appended, once per text.
    void Warn(const char* text, const mjd& t);
};
