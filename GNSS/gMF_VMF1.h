// VMF1 mapping functions with height correction (mapping-function code 5 with
// the coefficients ah and aw of the VMF1 site file; code 6 with those of the
// GPT2 grid model).
//
// Boehm, J., Werl, B., Schuh, H. (2006): Troposphere mapping functions for
// GPS and very long baseline interferometry from European Centre for
// Medium-Range Weather Forecasts operational analysis data. J. Geophys. Res.
// 111, B02406 (eq. 4 continued fraction, hydrostatic c from eq. 7 and table 2).
// Height correction: Niell, A. E. (1996), J. Geophys. Res. 101(B2), eq. 6.
//
// The site file and its tables are those of gTM_VMF1 (gTM_VMF1.h), read by
// the same reader: record lines that begin in the first column, continuation
// lines that begin with a blank, counts that agree with the values, and each
// of the series zh, zw, ah, aw at most once for a point.
//
// Call order: SetFile, ReadFile once; SetPoint before GetMappFunction.
#pragma once

#include <string>

#include "GNSS/flh.h"
#include "GNSS/gTM_VMF1.h"
#include "GNSS/gTropDelay.h"
#include "GNSS/mjd.h"
#include "matrix/matrix.h"

class gMF_VMF1 {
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
    matrix<long double> data;       // coefficients of all records
    long ixH, ixW;                  // selected ah and aw records, -1 none
    WarnOnce warned;                // point warnings said so far

    long double bh;                 // hydrostatic b
    long double c0h;                // hydrostatic c, constant part
    long double c11h, c10h, phh;    // seasonal amplitude, latitude term, phase of c (per call)
    long double adht, bdht, cdht;   // height-correction coefficients
    long double bw, cw;             // wet b and c

    gMF_VMF1();

    // Copies the path (at most 1023 characters).
    void SetFile(const char* name);
    // CheckData, sizes the tables, ReadData.
    void ReadFile();
    // Counting pass (npts, nval).
    void CheckData();
    // Reading pass into the sized tables.
    void ReadData();
    // The tables, bound for the shared reader.
    vmf1ns::Tables TableRefs();
    // Selects the "ah"/"AH" and "aw"/"AW" records of the point; warns for
    // each missing series, once per run for each point (the modelling pass
    // selects the point for every observation).
    void SetPoint(const char* name);
    // Records of the point's "ah"/"AH" and "aw"/"AW" series (h, w), -1
    // where the file lacks one; neither warns nor changes the selection.
    void FindPoint(const char* name, long& h, long& w) const;
    // Value of record iT at epoch t [MJD with fraction]; 0 when iT is -1.
    long double Interpolate(long double t, long iT) const;

    // ah, aw of the selected records at the epoch, then vmf1_ht. pos latitude
    // [rad] and ellipsoidal height [m], E elevation [rad].
    void GetMappFunction(gTropDelay& td, const flh& pos, const mjd& epoch, long double E);
    // vmf1_ht with the given coefficients.
    void GetMappFunction(gTropDelay& td, const flh& pos, const mjd& epoch, long double E,
                         long double ah, long double aw);
    // Writes mfdry (with height correction) and mfwet of td; only the whole
    // day of epoch counts.
    void vmf1_ht(long double ah, long double aw, const mjd& epoch, const flh& pos,
                 long double E, gTropDelay& td);
};
