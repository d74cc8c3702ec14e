// Cartesian coordinates or vectors in metres (Earth-fixed positions,
// satellite positions, directions, offsets) with the vector arithmetic the
// geometry needs, and their print settings.
#pragma once

#include <iosfwd>

class xyzt;

// Print settings of xyz (globals; writers set them before printing and leave them set).
namespace xyzns {
// Length units: the output factor of xyzns::Unit.
constexpr long double M = 1.0L;
constexpr long double CM = 100.0L;
constexpr long double MM = 1000.0L;
constexpr long double KM = 1000.0L;
// Time units.
constexpr long double S = 1.0L;
constexpr long double MS = 1000.0L;
constexpr long double MCS = 1000000.0L;
constexpr long double NS = 1000000000.0L;

extern unsigned short Width;   // field width of each of x, y, z (14)
extern unsigned short NDec;    // decimals of each of x, y, z (4)
extern long double Unit;       // output unit factor (1 = metres)
extern unsigned short WidthT;  // width of a time term (12); not read by xyz output
extern unsigned short NDecT;   // decimals of a time term (6); not read by xyz output
extern long double UnitT;      // unit of a time term (1); not read by xyz output
}  // namespace xyzns

class xyz {
public:
    long double x;  // [m]
    long double y;  // [m]
    long double z;  // [m]

    xyz() : x(0), y(0), z(0) {}
    xyz(long double xx, long double yy, long double zz) : x(xx), y(yy), z(zz) {}
    xyz(const xyz& o) = default;
    xyz& operator=(const xyz& o);
    xyz& operator=(const xyzt& o);  // takes x, y, z

    void Set(long double xx, long double yy, long double zz) { x = xx; y = yy; z = zz; }
    long double GetX() const { return x; }
    long double GetY() const { return y; }
    long double GetZ() const { return z; }
    void SetX(long double v) { x = v; }
    void SetY(long double v) { y = v; }
    void SetZ(long double v) { z = v; }

    // sqrt(x^2 + y^2 + z^2)
    long double GetLength() const;
    // Unit vector times sign (+1 same direction, -1 opposite). The components
    // are scaled by 1e-6 before the length is taken. The zero vector gives the
    // zero vector.
    xyz GetUnitVector(int sign) const;
    // Active counter-clockwise rotation by angle a [rad] about the axis; the
    // object itself is unchanged.
    xyz RotateX(long double a) const;
    xyz RotateY(long double a) const;
    xyz RotateZ(long double a) const;

    xyz& operator+=(const xyz& o);
    xyz& operator-=(const xyz& o);
    xyz& operator+=(const xyzt& o);  // x, y, z only
    xyz& operator-=(const xyzt& o);  // x, y, z only
    xyz& operator*=(long double k);
    xyz& operator/=(long double k);
    // Same object, or every component differs by less than 1e-14.
    bool operator==(const xyz& o) const;
};

xyz operator+(const xyz& a, const xyz& b);
xyz operator-(const xyz& a, const xyz& b);
xyz operator+(const xyz& a, const xyzt& b);
xyz operator-(const xyz& a, const xyzt& b);
xyz operator+(const xyzt& a, const xyz& b);
xyz operator-(const xyzt& a, const xyz& b);
xyz operator*(const xyz& a, long double k);
xyz operator*(long double k, const xyz& a);
// Dot products.
long double operator*(const xyz& a, const xyz& b);
long double operator*(const xyz& a, const xyzt& b);
// Cross product a x b.
xyz CrossP(const xyz& a, const xyz& b);
// Componentwise product and componentwise square root.
xyz ElementP(const xyz& a, const xyz& b);
xyz sqrt(const xyz& a);

// Output: fixed notation (left so), x, y, z each in xyzns::Width with
// xyzns::NDec decimals, no separators; values multiplied by xyzns::Unit when
// it is 100 or 1000, divided by it otherwise.
std::ostream& operator<<(std::ostream& out, const xyz& v);
// Input: three blank-separated values; divided by 100 when xyzns::Unit is
// 100, multiplied by the unit otherwise.
std::istream& operator>>(std::istream& in, xyz& v);

// Option value: three numbers separated by single characters, starting at
// character position npos of the argument, e.g. -x4200000.1,1200000.2,4700000.3.
void ParseXYZ(const char* argi, xyz& v, int npos);
