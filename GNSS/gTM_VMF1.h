// VMF1 site file: zenith hydrostatic and wet delays per station (troposphere
// model code 4, printed "VIENNA"), interpolated in time.
//
// Boehm, J., Werl, B., Schuh, H. (2006): Troposphere mapping functions for
// GPS and very long baseline interferometry from European Centre for
// Medium-Range Weather Forecasts operational analysis data. J. Geophys. Res.
// 111, B02406.
//
// Site file (text): a line that begins in the first column with anything
// but '#', and whose second field is no number, begins a record: the point
// name, the label and the number n of values, then n triples (modified
// Julian day, seconds of day, value) on the same line or on continuation
// lines, which begin with a blank or a tab, or are value triples from the
// first column (their second field is a number; a label never is). A
// '#' at the start of a field makes the rest of its line a comment; empty
// lines are skipped. A record must hold exactly its n triples before the next
// record line or the file's end, and its epochs must increase. A series of
// the labels zh, zw, ah, aw ("zh" and "ZH" are one series) is given at most
// once for a point.
//
// Every number must be a whole token, finite and plausible: the day 15020 to
// 88068 (years 1900 to 2099), seconds 0 to 86400, and by label zh 0..3 m,
// zw 0..1 m, ah 0.0005..0.003, aw 0.0001..0.003 (labels in either case);
// values of other labels, pressure and temperature among them, only finite.
// Anything else ends the run with a frame naming the file and the line (and
// the field of a number).
//
// The tables follow what the file holds: record i has ndata(i) values, in
// rows first(i) to first(i) + ndata(i) - 1 of ephs and data.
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

// The tables of a site file, bound to the members of these names of a
// gTM_VMF1 or gMF_VMF1 (see there) for the reader.
struct Tables {
    long& npts;
    long& nval;
    matrix<std::string>& pt;
    matrix<std::string>& label;
    matrix<long>& ndata;
    matrix<long>& first;
    matrix<long>& line;
    matrix<long double>& ephs;
    matrix<long double>& data;
};

// Counting pass: npts, the record lines of the file, and nval, the value
// triples that their fields can hold (a third of each record's fields after
// its header, rounded down): the tables never exceed what the file holds,
// whatever a count says. A file that can't be opened counts no records.
void CountRecords(const char* file, long& npts, long& nval);

// Sizes the tables for t.npts records and t.nval values: pt, label, ndata,
// first, line t.npts x 1, ephs and data t.nval x 1. CountRecords first.
void SizeTables(Tables t);

// Reading pass into the tables that SizeTables sized; ends the run on a
// record that is malformed, holds fewer or more values than its count, or
// repeats a series of its point. Leaves t.npts the records read.
void ReadRecords(const char* file, Tables t);

// Value of record iT at epoch t [MJD]: 0 when iT < 0, the end values outside
// the series, else linear (or cubic with gTMns::intType == CUBIC away from
// the ends) interpolation.
long double Interpolate(long double t, long iT, const matrix<long>& ndata, const matrix<long>& first,
                        const matrix<long double>& ephs, const matrix<long double>& data);

// Records of point name with the hydrostatic and wet labels (each label in
// the two given forms); -1 when absent (the reader admits one of each).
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
    long npts;                      // records of the file
    long nval;                      // rows of ephs and data
    matrix<std::string> pt;         // point name of each record
    matrix<std::string> label;      // label of each record
    matrix<long> ndata;             // number of values of each record
    matrix<long> first;             // row of the first value of each record
    matrix<long> line;              // line of each record in the file (from 1)
    matrix<long double> ephs;       // epochs of all records, MJD with fraction of day
    matrix<long double> data;       // values of all records, m
    long ixH, ixW;                  // selected hydrostatic and wet records, -1 none
    WarnOnce warned;                // point warnings said so far

    gTM_VMF1();

    // Copies the path (at most 1023 characters) and clears the selection.
    void SetFile(const char* name);
    // CheckData, sizes the tables, ReadData.
    void ReadFile();
    // Counting pass (npts, nval).
    void CheckData();
    // Reading pass into the sized tables.
    void ReadData();
    // The tables, bound for the shared reader.
    vmf1ns::Tables TableRefs();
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
