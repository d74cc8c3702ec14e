// Header of an IONEX file (global ionosphere maps), with the satellite code
// biases of its auxiliary "DIFFERENTIAL CODE BIASES" block.
//
// Format: Schaer, S., Gurtner, W., Feltens, J. (1998): IONEX: The IONosphere
// Map EXchange Format Version 1. Proceedings of the IGS AC Workshop,
// Darmstadt, Germany.
#pragma once

#include <iosfwd>
#include <string>

#include "GNSS/mjd.h"
#include "matrix/matrix.h"

class IONEXHeader {
public:
    float version;        // format version
    char type[20];        // file type, must contain "IONOSPHERE MAPS"
    char pgm[21];         // program
    char runby[21];       // agency
    char date[21];        // creation date (20 columns and the terminator)
    char MapFun[6];       // mapping function name (4 characters)
    char ObsUsed[80];     // observables used (60 characters)
    mjd firstEph;         // epoch of the first map
    mjd lastEph;          // epoch of the last map
    int interval;         // time between maps [s]
    int nMaps;            // number of TEC maps
    int nStats;           // station lines of the code-bias block (pre-scan)
    int nSat;             // satellite lines of the code-bias block (pre-scan)
    short MapDim;         // map dimension (2 or 3)
    float ElevCutOff;     // elevation cut-off of the data [deg]
    double BaseR;         // mean Earth radius [km]
    double hgt1, hgt2, dhgt;  // first and last height, step [km]
    double lat1, lat2, dlat;  // first (north) and last latitude, step [deg]
    double lon1, lon2, dlon;  // first and last longitude, step [deg]
    int exponent;         // power of ten of the map values (default -1)
    matrix<unsigned short> Sat;  // satellites of the code-bias block (PRN, 100+slot, 200+PRN; 0 unknown system)
    matrix<double> SatDCB;       // per satellite: code bias and its RMS [s]

    // Numbers 0, texts empty, exponent -1.
    IONEXHeader();

    // Code bias [s] of the first entry of Sat equal to sat; 0 when none.
    double GetDCB(unsigned short sat) const;
};

// Reads the header lines up to "END OF HEADER", with the code-bias block.
// nSat and nStats must be set (pre-scan of IONEX::ReadFile) before the call.
// A wrong file type, or a stream that ends before "END OF HEADER", ends the
// run with an error frame.
std::istream& operator>>(std::istream& is, IONEXHeader& h);
