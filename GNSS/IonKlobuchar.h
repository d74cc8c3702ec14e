// Broadcast ionosphere model of GPS (Klobuchar model).
//
// Klobuchar, J. A. (1987): Ionospheric time-delay algorithm for single-
// frequency GPS users. IEEE Transactions on Aerospace and Electronic Systems
// AES-23(3), 325-331; the same algorithm as IS-GPS-200, section 20.3.3.5.2.5
// and figure 20-4 ("ionospheric time delay algorithm").
//
// The eight coefficients (ION ALPHA, ION BETA) and the UTC parameters come
// from the header of a RINEX 2 navigation file, read with operator>>.
// The delay is computed in double precision.
#pragma once

#include <iosfwd>
#include <string>

class IonKlobuchar {
public:
    float version;        // format version ("RINEX VERSION / TYPE")
    char type[20];        // file type, trimmed; must begin with 'N'
    char pgm[21];         // program ("PGM / RUN BY / DATE")
    char runby[21];       // agency
    char date[21];        // creation date (20 columns and the terminator)
    long double a0;       // UTC parameter A0 [s]
    long double a1;       // UTC parameter A1 [s/s]
    long T;               // reference time of the UTC parameters [s]
    long W;               // reference week of the UTC parameters
    short leaps;          // leap seconds
    long double alfa[4];  // amplitude coefficients a0..a3 [s, s/sc, s/sc^2, s/sc^3]
    long double beta[4];  // period coefficients b0..b3 [s, s/sc, s/sc^2, s/sc^3]
    std::string source;   // name of the file read, for the messages (set before operator>>)
    long lineNo;          // line read last by operator>>, counted from 1

    // Numbers 0, texts empty.
    IonKlobuchar();

    // Ionospheric delay on L1 [m] (positive).
    // fi, la: geodetic latitude and longitude of the receiver [deg];
    // elev, azimuth: elevation and azimuth of the satellite [deg];
    // sod: GPS seconds of the day of the observation epoch [s].
    double CalcIonDelay(double fi, double la, double elev, double azimuth, double sod) const;

    // Header line parsers (the whole line; columns counted from 0). Every
    // number must fill its field and lie in its range: ION ALPHA / ION BETA
    // within 128 steps (and one for rounding) of their broadcast scale
    // factors, A0 and A1 within their broadcast word lengths, T a second of
    // the week, W 0..9999, leap seconds 0..99, the version RINEX 2 (from 2
    // up to 3, as for the navigation readers). Anything else, and a type
    // that does not begin with 'N', ends the run with the program's error
    // frame naming the file (source), the line (lineNo) and the field.
    void ParseRVersionType(const std::string& line);
    void ParsePgmRunByDate(const std::string& line);
    // Four coefficients: mantissa in the 8 columns from 2 + 12 i, exponent in
    // the 3 columns from 11 + 12 i; value = mantissa * 10^exponent.
    void ParseIon(const std::string& line, long double coef[4]);
    void ParseDeltaUTC(const std::string& line);
    void ParseLeapS(const std::string& line);
    // Warning frame of ProgramWarning with the class name "IonKlobuchar" on
    // the standard error, as the other readers' header warnings.
    void GLNbEphHeaderWarning(const std::string& text) const;
};

// Reads header lines up to "END OF HEADER" (a '\r' ending a line is dropped).
// Set ion.source to the file's name first: the messages name it. A type that
// is not navigation data, a version other than RINEX 2, a header without
// "RINEX VERSION / TYPE", a stream that ends before "END OF HEADER", or a
// value that is no number of its field or out of its range, ends the run
// with the program's error frame naming the file (exit code 1).
std::istream& operator>>(std::istream& is, IonKlobuchar& ion);
