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
#include "PROGINC/prgfield.h"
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
    std::string source;   // name of the file read, for error messages (set by IONEX::ReadFile)
    long headLines;       // lines read by operator>>, up to and including "END OF HEADER"

    // Numbers 0, texts empty, exponent -1.
    IONEXHeader();

    // Code bias [s] of the first entry of Sat equal to sat; 0 when none.
    double GetDCB(unsigned short sat) const;
};

// Epoch of a header or map epoch line: year, month, day, hour, minute in the
// 6-column fields from column 0 (a year up to 99 is 19xx above 79, else
// 20xx), the second in columns 30-44; what names the line in the messages.
// A field that is no whole number, or a date or time that does not exist
// (years 1901-2199, hours 0-23), ends the run with an error frame naming the
// file, line and field.
mjd IonexEpoch(const std::string& line, const prgfield::FieldAt& at, const std::string& what);

// Reads the header lines up to "END OF HEADER", with the code-bias block.
// nSat and nStats must be set (pre-scan of IONEX::ReadFile) before the call.
// A wrong file type, a stream that ends before "END OF HEADER", or a value
// that is no number of its field or outside its limits (version 1-9,
// interval 0-86400 s, 0-10000 maps, cut-off 0-90 deg, base radius
// 6000-7000 km, map dimension 2 or 3, heights 0-20000 km, latitudes +-90,
// longitudes +-360 deg, exponent +-9, code-bias PRN 1-99, bias +-1000 ns
// and RMS 0-1000 ns), ends the run with an error frame.
std::istream& operator>>(std::istream& is, IONEXHeader& h);
