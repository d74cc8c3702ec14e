// Pole tide displacement of a station from the Earth rotation parameter file
// (IGS ERP format, versions 1 and 2) and the conventional mean pole.
//
// IERS Conventions (2010), Petit, G., Luzum, B. (eds.), IERS Technical Note
// 36: section 7.1.4, eq. 7.24 (displacement with m1 = xp - mean xp,
// m2 = yp - mean yp) and table 7.7 / eq. 7.25 (conventional mean pole,
// cubic model up to 2010.0, linear model after it).
//
// Call order per station and epoch: SetCalcEpoch(t), SetMeanPole(),
// GetPoleTide(t, station, displacement). ReadFile before the first call.
#pragma once

#include "GNSS/flh.h"
#include "GNSS/mjd.h"
#include "GNSS/neu.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"
#include "matrix/matrix.h"

class PoleTide {
public:
    char file[256];            // file name
    long neph;                 // number of epochs read
    short version;             // file version, 1 or 2
    long nPoleTideData;        // values per epoch, 3
    long double PoleM;         // pole coordinate unit of the file [arcsec]
    long double Tm;            // UT1-UTC unit of the file [s]
    mjd CalcEph;               // epoch of the mean pole
    mjd J2000;                 // MJD 51544, 0 s: origin of the mean-pole time argument
    matrix<long double> VAL;   // per epoch: x pole [arcsec], y pole [arcsec], UT1-UTC [s]
    matrix<mjd> eph;           // epochs
    long double xpdata[4];     // mean pole x coefficients [arcsec / year^i]
    long double ypdata[4];     // mean pole y coefficients [arcsec / year^i]
    long double xp, yp;        // mean pole at CalcEph [arcsec]
    long double xi, yi;        // pole interpolated to the last requested epoch [arcsec]
    WarnOnce warned;           // range warnings said so far

    PoleTide();

    // Copies the name (at most 255 characters, else an error frame).
    void SetFile(const char* name);
    // CheckData, sizing, ReadData ('\r' line ends dropped). A file that can't
    // be read, ends before its "MJD" column-header line, holds no data line,
    // or whose epochs do not increase ends the run with an error frame; so
    // does a data line whose first four words are not whole finite numbers
    // or lie outside their limits (MJD of 1901-2199, pole coordinates within
    // 2 arcsec, |UT1-UTC| below 1 s, the pole moving at most 0.1 arcsec a
    // day from the epoch before), with a frame naming file, line and field.
    void ReadFile();
    void CheckData();
    void ReadData();
    long GetNEpoch() const { return neph; }
    // Epoch i after epoch i - 1 and the pole step between them plausible
    // (the words w of line at name the values in the messages).
    void CheckStep(int i, const prgfield::FieldAt& at, const std::string w[4]) const;

    void SetCalcEpoch(const mjd& epoch);
    // Mean pole xp, yp [arcsec] at CalcEph.
    void SetMeanPole();
    // Pole at t (linear interpolation, extrapolation outside the file) and
    // the displacement of the station (geodetic latitude and longitude
    // [rad]) in north, east, up [m]. t more than a day before or after the
    // file warns with the epoch appended, once per run for each side (the
    // modelling pass asks at every epoch for both stations).
    void GetPoleTide(const mjd& t, const flh& station, neu& displacement);

private:
    // The range warning of side "(<1day)" or "(>1day)" at epoch t.
    void WarnOutside(const char* side, const mjd& t);
};
