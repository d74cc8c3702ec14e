// GPT2 zenith-delay model (troposphere model code 3): mean values and annual
// and semi-annual terms of pressure, temperature, specific humidity,
// temperature lapse rate and the VMF1 coefficients ah, aw on a regular
// latitude-longitude grid, interpolated bilinearly to the station; zenith
// delays by the Saastamoinen formulas. ah and aw feed mapping function 6.
//
// Lagler, K., Schindelegger, M., Boehm, J., Krasna, H., Nilsson, T. (2013):
// GPT2: Empirical slant delay model for radio space geodetic techniques.
// Geophys. Res. Lett. 40, 1069-1073.
//
// Grid file (text): one header line, then one line per grid point with at
// least 34 numbers: latitude, longitude [deg], pressure a0 A1 B1 A2 B2 [Pa],
// temperature (5) [K], specific humidity (5) [g/kg], lapse rate (5) [mK/m],
// geoid undulation [m], orographic height [m], ah (5) and aw (5) [x1000].
// Further columns are ignored. Rows of constant latitude, latitudes
// decreasing from row to row; every grid node exactly once. Each number must
// be a whole token, finite and within limits set wide around the ranges of
// the published grids; anything else ends the run with a frame naming the
// file, the line and the field.
//
// Call order: SetFile, ReadFile once; per station and epoch SetAtmParams,
// then GetZenithDelay.
#pragma once

#include <istream>
#include <ostream>

#include "GNSS/flh.h"
#include "GNSS/gTropDelay.h"
#include "GNSS/mjd.h"
#include "matrix/matrix.h"

namespace gpt2_grdns {
extern long double scale;  // factor applied by the stream operators of gpt2_grd (1 at start)
extern int Width;          // 10
extern int NDec;           // 2
}  // namespace gpt2_grdns

// One grid quantity at one grid node: mean, annual and semi-annual terms.
class gpt2_grd {
public:
    long double V[5];  // indexed by gTM_GPT2::A0, A1, B1, A2, B2
    long N;            // 5

    gpt2_grd() : V{0.0L, 0.0L, 0.0L, 0.0L, 0.0L}, N(5) {}

    // Term k (0 <= k < N); another k ends the run.
    long double& operator()(int k);
    long double operator()(int k) const;
    // a0 + A1 cos1 + B1 sin1 + A2 cos2 + B2 sin2.
    long double Value(long double cos1, long double sin1, long double cos2, long double sin2) const;
};

// N numbers, each multiplied by gpt2_grdns::scale.
std::istream& operator>>(std::istream& in, gpt2_grd& g);
// N numbers times gpt2_grdns::scale, width Width, NDec decimals.
std::ostream& operator<<(std::ostream& out, const gpt2_grd& g);

class gTM_GPT2 {
public:
    enum { A0 = 0, A1 = 1, B1 = 2, A2 = 3, B2 = 4 };

    char file[1024];           // path of the grid file
    long nL, nF;               // number of grid longitudes and latitudes
    long nLine;                // number of data lines
    long double minF, maxF, minL, maxL;  // grid extent, degrees
    long double dF, dL;        // grid spacing, degrees
    matrix<gpt2_grd> pG;       // pressure, Pa
    matrix<gpt2_grd> tG;       // temperature, K
    matrix<gpt2_grd> qG;       // specific humidity, kg/kg
    matrix<gpt2_grd> dtG;      // temperature lapse rate, K/m
    matrix<gpt2_grd> aWG;      // wet mapping coefficient aw
    matrix<gpt2_grd> aHG;      // hydrostatic mapping coefficient ah
    matrix<long double> hN;    // geoid undulation, m
    matrix<long double> hH;    // orographic height of the node, m
    long double gMean;         // mean gravity, m/s^2
    long double dMtr;          // molar mass of dry air, kg/mol
    long double Rg;            // universal gas constant, J/(mol K)
    long double gPt;           // gravity factor of the station
    long double F1, F2;        // latitudes of the two grid rows around the station, deg
    long double L1, L2;        // longitudes of the two grid columns around the station, deg
    long double ptF, ptL, pth; // station latitude, longitude [deg] (longitude brought into the grid), height [m]
    long IX[4][2];             // corner nodes (row, column)
    long double aH, aW;        // ah and aw at the station and epoch of the last GetZenithDelay

    gTM_GPT2();

    // Copies the path (at most 1023 characters).
    void SetFile(const char* name);
    // CheckData, sizes the grids, ReadData. A malformed file ends the run.
    void ReadFile();
    // First pass: extent, spacing and size of the grid.
    void CheckData();
    // Second pass: every node's values, placed by its coordinates.
    void ReadData();
    // True once a grid has been read.
    bool IsGridRead() const { return nF > 0 && nL > 0 && pG.Length() > 0; }

    // Station set-up: pos latitude, longitude [rad], ellipsoidal height [m].
    void SetAtmParams(const flh& pos);
    // Writes tdry and twet [m] of td and sets aH, aW; SetAtmParams for the
    // same station first; only the whole day of epoch counts.
    void GetZenithDelay(gTropDelay& td, const flh& pos, const mjd& epoch);

    long double GetCoeffAH() const { return aH; }
    long double GetCoeffAW() const { return aW; }
    // Station values of the last GetZenithDelay: pressure [hPa], temperature
    // [degrees Celsius], water-vapour pressure [hPa].
    long double GetPressure() const { return pS; }
    long double GetTemperature() const { return TS; }
    long double GetWaterVapourPressure() const { return eS; }

private:
    long double pS, TS, eS;
    bool warnedLon;  // the station longitude lay outside a regional grid

    // Bilinear (or, on one row, linear) interpolation of the corner values.
    long double GPT2Interpolate(const long double v[4]) const;
};
