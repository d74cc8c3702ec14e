// Geodetic position: latitude and longitude in radians, ellipsoidal height in
// metres, with its print settings.
#pragma once

#include <iosfwd>

// Print settings of flh (globals).
namespace flhns {
// Angle styles of flhns::Unit.
constexpr unsigned short RAD = 0;    // radians
constexpr unsigned short DEG = 1;    // degrees
constexpr unsigned short DMS = 2;    // packed number D.MMSS
constexpr unsigned short DMSV = 3;   // text: degrees, minutes, seconds
constexpr unsigned short SINEX = 4;  // longitude, latitude as texts, short height

extern unsigned short Unit;     // angle style (RAD)
extern unsigned short WidthFL;  // width of latitude and longitude (12)
extern unsigned short NDecFL;   // decimals of latitude and longitude (8)
extern unsigned short WidthH;   // width of the height (10)
extern unsigned short NDecH;    // decimals of the height (4)
}  // namespace flhns

class flh {
public:
    long double f;  // latitude [rad]
    long double l;  // longitude [rad]
    long double h;  // ellipsoidal height [m]

    // Store without test.
    flh() : f(0), l(0), h(0) {}
    // Store, then TestPos.
    flh(long double ff, long double ll, long double hh);
    flh(const flh& o);
    flh& operator=(const flh& o);
    flh& operator+=(const flh& o);
    flh& operator-=(const flh& o);

    // Store without test.
    void Set(long double ff, long double ll, long double hh) { f = ff; l = ll; h = hh; }
    void SetF(long double v) { f = v; }
    void SetL(long double v) { l = v; }
    void SetH(long double v) { h = v; }
    long double GetF() const { return f; }
    long double GetL() const { return l; }
    long double GetH() const { return h; }

    // Same object, or every component within 1e-14.
    bool operator==(const flh& o) const;

    // TestFi, then TestLa; a failed test writes the class error frame to the
    // standard output and ends the process with exit code 1. The limits are
    // the numbers 90 and 180 applied to the stored radians; a value that is
    // not a number fails.
    void TestPos() const;
    void TestFi() const;  // -90 <= f <= 90, else "LATITUDE not valid"
    void TestLa() const;  // -180 <= l <= 180, else "LONGITUDE not valid"
};

// Componentwise, tested.
flh operator+(const flh& a, const flh& b);
flh operator-(const flh& a, const flh& b);

// Output by flhns::Unit (fixed notation, left so).
std::ostream& operator<<(std::ostream& out, const flh& p);
// Input by flhns::Unit: RAD radians, DEG degrees, DMS packed D.MMSS, DMSV
// degrees minutes seconds per angle (a leading minus on the degrees makes
// the whole angle negative, also for -0), then the height; SINEX reads nothing.
std::istream& operator>>(std::istream& in, flh& p);
