// Cartesian coordinates with a fourth term dt (the orbit objects keep the
// satellite clock correction there), and their print settings.
#pragma once

#include <iosfwd>

#include "GNSS/xyz.h"

// Print settings of xyzt (globals).
namespace xyztns {
extern unsigned short Width;      // width of x, y, z (14)
extern unsigned short NDec;       // decimals of x, y, z (4)
extern unsigned short WidthT;     // width of dt (12)
extern unsigned short NDecT;      // decimals of dt (6)
extern long double Unit;          // unit factor of x, y, z (1)
extern long double UnitT;         // unit factor of dt (1; xyzns::S, MS, MCS, NS)
extern unsigned short PrintTime;  // 1: print dt after x, y, z (1)
}  // namespace xyztns

class xyzt {
public:
    long double x;   // [m]
    long double y;   // [m]
    long double z;   // [m]
    long double dt;  // fourth term (satellite clock correction)

    xyzt() : x(0), y(0), z(0), dt(0) {}
    xyzt(long double xx, long double yy, long double zz, long double t) : x(xx), y(yy), z(zz), dt(t) {}
    xyzt(const xyzt& o) = default;
    xyzt& operator=(const xyzt& o);

    void Set(long double xx, long double yy, long double zz, long double t) { x = xx; y = yy; z = zz; dt = t; }
    long double GetX() const { return x; }
    long double GetY() const { return y; }
    long double GetZ() const { return z; }
    long double GetDT() const { return dt; }
    void SetX(long double v) { x = v; }
    void SetY(long double v) { y = v; }
    void SetZ(long double v) { z = v; }
    void SetDT(long double v) { dt = v; }

    // Length of x, y, z.
    long double GetLength() const;
    // Unit vector of x, y, z times sign, dt = 0 (zero vector -> zero vector).
    xyzt GetUnitVector(int sign) const;
    // Rotations of x, y, z by a [rad]; dt is kept; the object is unchanged.
    xyzt RotateX(long double a) const;
    xyzt RotateY(long double a) const;
    xyzt RotateZ(long double a) const;

    xyzt& operator+=(const xyzt& o);  // all four members
    xyzt& operator-=(const xyzt& o);  // all four members
    xyzt& operator*=(long double k);  // x, y, z only
    xyzt& operator/=(long double k);  // x, y, z only
    // Same object, or all four members within 1e-14.
    bool operator==(const xyzt& o) const;
};

xyzt operator+(const xyzt& a, const xyzt& b);
xyzt operator-(const xyzt& a, const xyzt& b);

// Output: fixed; x, y, z in xyztns::Width with xyztns::NDec decimals
// (multiplied by xyztns::Unit when it is 100, else divided by it), then, with
// xyztns::PrintTime 1, dt times xyztns::UnitT in xyztns::WidthT with NDecT.
std::ostream& operator<<(std::ostream& out, const xyzt& v);
// Input: x, y, z, dt; x, y, z divided by 100 when the unit is 100, else
// multiplied by it; dt divided by xyztns::UnitT.
std::istream& operator>>(std::istream& in, xyzt& v);
