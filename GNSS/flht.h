// Geodetic position with a fourth term dt, and its print settings.
#pragma once

#include <iosfwd>

#include "GNSS/flh.h"

// Print settings of flht (globals); angle styles as in flhns.
namespace flhtns {
extern unsigned short Unit;     // angle style (flhns::RAD)
extern unsigned short WidthFL;  // width of latitude and longitude (12)
extern unsigned short NDecFL;   // decimals of latitude and longitude (8)
extern unsigned short WidthH;   // width of the height (10)
extern unsigned short NDecH;    // decimals of the height (4)
extern unsigned short WidthT;   // width of dt (12)
extern unsigned short NDecT;    // decimals of dt (6)
extern long double UnitT;       // factor of dt (1)
}  // namespace flhtns

class flht {
public:
    long double f;   // latitude [rad]
    long double l;   // longitude [rad]
    long double h;   // ellipsoidal height [m]
    long double dt;  // fourth term

    // Store without test.
    flht() : f(0), l(0), h(0), dt(0) {}
    // Store, then TestPos.
    flht(long double ff, long double ll, long double hh, long double t);
    flht(const flht& o);
    flht& operator=(const flht& o);
    flht& operator+=(const flht& o);
    flht& operator-=(const flht& o);

    // Store without test.
    void Set(long double ff, long double ll, long double hh, long double t) { f = ff; l = ll; h = hh; dt = t; }
    void SetF(long double v) { f = v; }
    void SetL(long double v) { l = v; }
    void SetH(long double v) { h = v; }
    void SetDT(long double v) { dt = v; }
    long double GetF() const { return f; }
    long double GetL() const { return l; }
    long double GetH() const { return h; }
    long double GetDT() const { return dt; }

    // Same object, or every member within 1e-14.
    bool operator==(const flht& o) const;

    // As flh, with the frame "**** flht: Error -> ".
    void TestPos() const;
    void TestFi() const;
    void TestLa() const;
};

flht operator+(const flht& a, const flht& b);
flht operator-(const flht& a, const flht& b);

// Output and input as flh by flhtns::Unit; the output adds dt times
// flhtns::UnitT in WidthT with NDecT, the input reads dt after the height and
// divides it by flhtns::UnitT.
std::ostream& operator<<(std::ostream& out, const flht& p);
std::istream& operator>>(std::istream& in, flht& p);
