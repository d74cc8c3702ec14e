#include "GNSS/xyz.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <istream>
#include <ostream>

#include "GNSS/xyzt.h"

namespace xyzns {
unsigned short Width = 14;
unsigned short NDec = 4;
long double Unit = 1.0L;
unsigned short WidthT = 12;
unsigned short NDecT = 6;
long double UnitT = 1.0L;
}  // namespace xyzns

xyz& xyz::operator=(const xyz& o) {
    if (this != &o) {
        x = o.x;
        y = o.y;
        z = o.z;
    }
    return *this;
}

xyz& xyz::operator=(const xyzt& o) {
    x = o.x;
    y = o.y;
    z = o.z;
    return *this;
}

long double xyz::GetLength() const { return std::sqrt(x * x + y * y + z * z); }

xyz xyz::GetUnitVector(int sign) const {
    // Scaling by 1e-6 keeps the squares of Earth-sized components small.
    const long double xs = x * 1e-6, ys = y * 1e-6, zs = z * 1e-6;
    const long double len = std::sqrt(xs * xs + ys * ys + zs * zs);
    if (len == 0) return xyz();  // the zero vector has no direction
    return xyz(xs / len * sign, ys / len * sign, zs / len * sign);
}

xyz xyz::RotateX(long double a) const {
    const long double c = std::cos(a), s = std::sin(a);
    return xyz(x, c * y - s * z, s * y + c * z);
}

xyz xyz::RotateY(long double a) const {
    const long double c = std::cos(a), s = std::sin(a);
    return xyz(c * x + s * z, y, -s * x + c * z);
}

xyz xyz::RotateZ(long double a) const {
    const long double c = std::cos(a), s = std::sin(a);
    return xyz(c * x - s * y, s * x + c * y, z);
}

xyz& xyz::operator+=(const xyz& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

xyz& xyz::operator-=(const xyz& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
}

xyz& xyz::operator+=(const xyzt& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

xyz& xyz::operator-=(const xyzt& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
}

xyz& xyz::operator*=(long double k) {
    x *= k;
    y *= k;
    z *= k;
    return *this;
}

xyz& xyz::operator/=(long double k) {
    x /= k;
    y /= k;
    z /= k;
    return *this;
}

bool xyz::operator==(const xyz& o) const {
    if (this == &o) return true;
    return std::fabs(x - o.x) < 1e-14 && std::fabs(y - o.y) < 1e-14 && std::fabs(z - o.z) < 1e-14;
}

xyz operator+(const xyz& a, const xyz& b) { return xyz(a.x + b.x, a.y + b.y, a.z + b.z); }
xyz operator-(const xyz& a, const xyz& b) { return xyz(a.x - b.x, a.y - b.y, a.z - b.z); }
xyz operator+(const xyz& a, const xyzt& b) { return xyz(a.x + b.x, a.y + b.y, a.z + b.z); }
xyz operator-(const xyz& a, const xyzt& b) { return xyz(a.x - b.x, a.y - b.y, a.z - b.z); }
xyz operator+(const xyzt& a, const xyz& b) { return xyz(a.x + b.x, a.y + b.y, a.z + b.z); }
xyz operator-(const xyzt& a, const xyz& b) { return xyz(a.x - b.x, a.y - b.y, a.z - b.z); }
xyz operator*(const xyz& a, long double k) { return xyz(a.x * k, a.y * k, a.z * k); }
xyz operator*(long double k, const xyz& a) { return xyz(a.x * k, a.y * k, a.z * k); }
long double operator*(const xyz& a, const xyz& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
long double operator*(const xyz& a, const xyzt& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

xyz CrossP(const xyz& a, const xyz& b) {
    return xyz(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

xyz ElementP(const xyz& a, const xyz& b) { return xyz(a.x * b.x, a.y * b.y, a.z * b.z); }

xyz sqrt(const xyz& a) { return xyz(std::sqrt(a.x), std::sqrt(a.y), std::sqrt(a.z)); }

std::ostream& operator<<(std::ostream& out, const xyz& v) {
    const long double k = xyzns::Unit;
    const bool mul = (k == 100 || k == 1000);
    out << std::fixed << std::setprecision(xyzns::NDec);
    out << std::setw(xyzns::Width) << (mul ? v.x * k : v.x / k);
    out << std::setw(xyzns::Width) << (mul ? v.y * k : v.y / k);
    out << std::setw(xyzns::Width) << (mul ? v.z * k : v.z / k);
    return out;
}

std::istream& operator>>(std::istream& in, xyz& v) {
    double a = 0, b = 0, c = 0;
    in >> a >> b >> c;
    const long double k = xyzns::Unit;
    if (k == 100)
        v.Set(a / k, b / k, c / k);
    else
        v.Set(a * k, b * k, c * k);
    return in;
}

namespace xyzns {
// Reads three numbers separated by single characters from the value at npos.
// A missing number reads as 0.
void ParseThreeNumbers(const char* argi, int npos, long double out[3]);
}  // namespace xyzns

void xyzns::ParseThreeNumbers(const char* argi, int npos, long double out[3]) {
    out[0] = out[1] = out[2] = 0;
    if (argi == nullptr || npos < 0) return;
    const char* p = argi;
    for (int i = 0; i < npos && *p; ++i) ++p;  // never beyond the terminator
    for (int k = 0; k < 3 && *p; ++k) {
        char* e = nullptr;
        out[k] = std::strtod(p, &e);
        p = e;
        if (*p) ++p;  // one separator character
    }
}

void ParseXYZ(const char* argi, xyz& v, int npos) {
    long double n[3];
    xyzns::ParseThreeNumbers(argi, npos, n);
    v.Set(n[0], n[1], n[2]);
}
