// Local north, east and up components with a fourth term, and their print settings.
#pragma once

#include <iosfwd>

#include "GNSS/neu.h"

// Print settings of neut (globals).
namespace neutns {
extern unsigned short WidthNE;  // width of n and e (12)
extern unsigned short NDecNE;   // decimals of n and e (4)
extern unsigned short WidthU;   // width of u (10)
extern unsigned short NDecU;    // decimals of u (4)
extern unsigned short WidthT;   // width of dt (10)
extern unsigned short NDecT;    // decimals of dt (6)
extern unsigned short UnitT;    // factor of dt (1)
}  // namespace neutns

class neut {
public:
    long double n;   // north [m]
    long double e;   // east [m]
    long double u;   // up [m]
    long double dt;  // fourth term

    neut() : n(0), e(0), u(0), dt(0) {}
    neut(long double nn, long double ee, long double uu, long double t) : n(nn), e(ee), u(uu), dt(t) {}
    neut(const neut& o) = default;
    neut& operator=(const neut& o);

    void Set(long double nn, long double ee, long double uu, long double t) { n = nn; e = ee; u = uu; dt = t; }
    long double GetN() const { return n; }
    long double GetE() const { return e; }
    long double GetU() const { return u; }
    long double GetDT() const { return dt; }

    neut& operator+=(const neut& o);  // all four members
    neut& operator-=(const neut& o);  // all four members
    // Same object, or all four members within 1e-14.
    bool operator==(const neut& o) const;
};

neut operator+(const neut& a, const neut& b);
neut operator-(const neut& a, const neut& b);

// Output: fixed; n, e in neutns::WidthNE with NDecNE, u in WidthU with NDecU,
// dt times neutns::UnitT in WidthT with NDecT.
std::ostream& operator<<(std::ostream& out, const neut& v);
// Input: n, e, u, dt without unit conversion.
std::istream& operator>>(std::istream& in, neut& v);
