// Reference ellipsoid: semi-major axis and flattening by code.
// Defining constants: GRS80 from Moritz, "Geodetic Reference System 1980",
// Bulletin Geodesique 54 (1980); WGS84 from NIMA TR8350.2 (2000); PZ-90 from
// the GLONASS Interface Control Document (1998); Bessel 1841 ellipsoid.
#pragma once

namespace elipsoidns {
constexpr short GRS80 = 0;   // a 6378137,     f 1/298.257222101
constexpr short WGS84 = 1;   // a 6378137,     f 1/298.257223563
constexpr short PZ90 = 2;    // a 6378136,     f 1/298.257839303
constexpr short BESSEL = 3;  // a 6377397.155, f 1/299.1528128
constexpr short SPHERE = 4;  // a 6371000,     f 0
}  // namespace elipsoidns

class elipsoid {
public:
    long double a;  // semi-major axis [m]
    long double f;  // flattening

    // GRS80.
    elipsoid();
    // Set(code).
    explicit elipsoid(int code);

    // Fills a and f of the code (elipsoidns); any other code ends the run
    // through ProgramError with "Improper ELLIPSOID setting!".
    void Set(int code);

    long double GetA() const { return a; }
    long double GetF() const { return f; }
    // First eccentricity squared 2f - f^2, and its square root.
    long double GetESQR() const;
    long double GetE() const;
};
