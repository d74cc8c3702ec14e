// VMF1 site file: zenith hydrostatic and wet delays per station (troposphere
// model code 4, printed "VIENNA"), interpolated in time.
//
// Boehm, J., Werl, B., Schuh, H. (2006): Troposphere mapping functions for
// GPS and very long baseline interferometry from European Centre for
// Medium-Range Weather Forecasts operational analysis data. J. Geophys. Res.
// 111, B02406.
//
// Site file (text): a record begins at the start of a line with the point
// name, the label and the number n of values, followed by n triples (modified
// Julian day, seconds of day, value) on the same line or on continuation lines
// that begin with a blank. '#' starts a comment line. The epochs of a record
// must increase.
//
// Every number must be a whole token, finite and plausible: the day 15020 to
// 88068 (years 1900 to 2099), seconds 0 to 86400, and by label zh 0..3 m,
// zw 0..1 m, ah 0.0005..0.003, aw 0.0001..0.003 (labels in either case);
// values of other labels, pressure and temperature among them, only finite.
// Anything else ends the run with a frame naming the file, the line and the
// field.
//
// Call order: SetFile, ReadFile once; then SetPoint before GetZenithDelay.
#pragma once

#include <string>

#include "GNSS/gTropDelay.h"
#include "GNSS/mjd.h"
#include "matrix/matrix.h"
#include "PROGINC/prgutil.h"

// Reading and interpolation shared by the VMF1 zenith-delay and mapping-function
// classes; a malformed file ends the run through ProgramError.
namespace vmf1ns {

// Counting pass: records whose first line converts as name, label, count, and
// the largest count (bounded by the number of triples the file can hold).
// A file that can't be opened counts no records.
void CountRecords(const char* file, long& npts, long& nrec);

// Sizes the tables for npts records of up to nrec values: pt, label, ndata
// npts x 1, ephs and data npts x nrec.
void SizeTables(long npts, long nrec, matrix<std::string>& pt, matrix<std::string>& label,
                matrix<long>& ndata, matrix<long double>& ephs, matrix<long double>& data);

// Reading pass into tables sized npts x 1 (pt, label, ndata) and
// npts x nrec (ephs [modified Julian date with fraction], data).
void ReadRecords(const char* file, long npts, long nrec,
                 matrix<std::string>& pt, matrix<std::string>& label,
                 matrix<long>& ndata, matrix<long double>& ephs,
                 matrix<long double>& data);

// Value of record iT at epoch t [MJD]: 0 when iT < 0, the end values outside
// the series, else linear (or cubic with gTMns::intType == CUBIC away from
// the ends) interpolation.
long double Interpolate(long double t, long iT, const matrix<long>& ndata,
                        const matrix<long double>& ephs, const matrix<long double>& data);

// Records of point name with the hydrostatic and wet labels (each label in
// the two given forms); -1 when absent, the last match wins.
void SelectPoint(const char* name, long npts, const matrix<std::string>& pt,
                 const matrix<std::string>& label, const char* hLower,
                 const char* hUpper, const char* wLower, const char* wUpper,
                 long& ixH, long& ixW);

// ProgramWarning with text, unless warned has said it before.
void WarnOnceOf(WarnOnce& warned, const std::string& text);

}  // namespace vmf1ns

class gTM_VMF1 {
public:
    char file[1024];                // path of the site file
    long npts;                      // records counted in the file
    long nrec;                      // largest number of values of one record
    matrix<std::string> pt;         // point name of each record
    matrix<std::string> label;      // label of each record
    matrix<long> ndata;             // number of values of each record
    matrix<long double> ephs;       // epochs, MJD with fraction of day
    matrix<long double> data;       // values, m
    long ixH, ixW;                  // selected hydrostatic and wet records, -1 none
    WarnOnce warned;                // point warnings said so far

    gTM_VMF1();

    // Copies the path (at most 1023 characters) and clears the selection.
    void SetFile(const char* name);
    // CheckData, sizes the tables, ReadData.
    void ReadFile();
    void CheckData();
    void ReadData();
    // Selects the "zh"/"ZH" and "zw"/"ZW" records of the point; warns for
    // each missing series, once per run for each point (the modelling pass
    // selects the point for every observation).
    void SetPoint(const char* name);
    // Records of the point's "zh"/"ZH" and "zw"/"ZW" series (h, w), -1
    // where the file lacks one; neither warns nor changes the selection.
    void FindPoint(const char* name, long& h, long& w) const;
    // Value of record iT at epoch t [MJD with fraction]; 0 when iT is -1.
    long double Interpolate(long double t, long iT) const;
    // tdry and twet [m] of td at the epoch; SetPoint first.
    void GetZenithDelay(gTropDelay& td, const mjd& epoch) const;
};
