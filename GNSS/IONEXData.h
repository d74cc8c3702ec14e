// TEC and RMS maps of an IONEX file and the ionospheric delay computed from
// them.
//
// Format and interpolation: Schaer, S., Gurtner, W., Feltens, J. (1998):
// IONEX: The IONosphere Map EXchange Format Version 1 (section 2.3:
// bilinear interpolation in space, eq. 2 linear interpolation in time,
// eq. 3 interpolation between rotated maps); single-layer mapping function
// 1 / cos z' with sin z' = R / (R + H) sin z.
#pragma once

#include <iosfwd>

#include "GNSS/IONEXHeader.h"
#include "GNSS/TEC.h"
#include "GNSS/mjd.h"
#include "matrix/matrix.h"

// Settings of IONEXData::CalcIonDelay.
namespace ionexns {
enum : int { DIST = 0, TEC = 1 };              // unit: metres of L1 delay, TEC units
enum : int { PROC1 = 0, PROC2 = 1, PROC3 = 2 };  // nearest value, bilinear+linear, rotated maps
}  // namespace ionexns

class IONEXData {
public:
    long neph;  // number of maps
    long nhgt;  // number of heights
    long nlat;  // number of latitude rows
    long nlon;  // number of longitudes
    IONEXHeader& ihead;  // header of the file
    matrix<mjd> EPH;     // epoch of each map
    TEC TECVAL;          // TEC maps [TECU]; latitude index 0 = southern edge lat2
    TEC TECRMS;          // RMS maps [TECU]
    // A map value of 9999 (not available) is stored as a NaN and never
    // interpolated; without RMS maps in the file every RMS value is NaN.

    explicit IONEXData(IONEXHeader& head);

    // CheckDimensions, then SizeGrids.
    void SetDimensions();
    // Dimensions from the header (neph, nhgt, nlat, nlon), nothing sized. A
    // header that gives no usable grid (fewer than two maps, interval or
    // steps of 0, fewer than two rows or longitudes, first latitude south of
    // the last, more than 2e7 values) ends the run with an error frame.
    void CheckDimensions();
    // Sizes EPH, TECVAL and TECRMS to the dimensions (values unset).
    void SizeGrids();

    // Slant ionospheric delay.
    // secd: seconds of the day of the observation epoch [s];
    // beta, la: latitude and longitude of the evaluation point [deg];
    // elev: satellite elevation [deg];
    // Unit: ionexns::DIST (metres on L1) or ionexns::TEC (TEC units);
    // Type: ionexns::PROC1, PROC2 or PROC3 (an invalid value is set to PROC3
    //       with a warning);
    // tecv: 0 TEC maps, otherwise RMS maps.
    // Errors (epoch, position outside the maps, also west of the first
    // longitude by a step or more, value not available) end the run with a
    // ProgramError frame.
    long double CalcIonDelay(const long double& secd, const long double& beta,
                             const long double& la, const long double& elev, const int& Unit,
                             int& Type, const int& tecv);

    // Bilinear value of map e between rows iB1, iB2 and longitudes iL1, iL2
    // (height index 0); terms of weight 0 are left out.
    long double InterpolateTECGrid(const TEC& t, long e, long iB1, long iB2, long iL1, long iL2,
                                   long double dbeta, long double dla) const;
    // (1 - dsec) v1 + dsec v2.
    static long double InterpolateTECTime(long double v1, long double v2, long double dsec);

private:
    void LonIndex(long double la, long& iL1, long& iL2, long double& dla) const;
    long double Node(const TEC& t, long e, long b, long l) const;
};

// Reads the TEC maps and then the RMS maps (the stream positioned after
// "END OF HEADER"; line numbers go on from ihead.headLines). The maps are
// read twice: checked first, and stored once the file has shown that it
// fills the header's grid, so the grids are sized only by what the file
// holds (the stream must be seekable). A missing or
// wrong label line, a row with a wrong number of values, a TEC map beyond
// the announced count, map epochs that are not spaced by the interval or
// are no valid dates, a row latitude that is no number, a map value outside
// -100..1000 TECU (RMS 0..1000; 9999 stays "not available"), or a file that
// ends before the announced maps end the run with an error frame.
std::istream& operator>>(std::istream& is, IONEXData& d);
