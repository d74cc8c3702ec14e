#include "GNSS/xyzt.h"

#include <cmath>
#include <iomanip>
#include <istream>
#include <ostream>

namespace xyztns {
unsigned short Width = 14;
unsigned short NDec = 4;
unsigned short WidthT = 12;
unsigned short NDecT = 6;
long double Unit = 1.0L;
long double UnitT = 1.0L;
unsigned short PrintTime = 1;
}  // namespace xyztns

xyzt& xyzt::operator=(const xyzt& o) {
    if (this != &o) {
        x = o.x;
        y = o.y;
        z = o.z;
        dt = o.dt;
    }
    return *this;
}

long double xyzt::GetLength() const { return std::sqrt(x * x + y * y + z * z); }

xyzt xyzt::GetUnitVector(int sign) const {
    const xyz u = xyz(x, y, z).GetUnitVector(sign);
    return xyzt(u.x, u.y, u.z, 0);
}

xyzt xyzt::RotateX(long double a) const {
    const xyz r = xyz(x, y, z).RotateX(a);
    return xyzt(r.x, r.y, r.z, dt);
}

xyzt xyzt::RotateY(long double a) const {
    const xyz r = xyz(x, y, z).RotateY(a);
    return xyzt(r.x, r.y, r.z, dt);
}

xyzt xyzt::RotateZ(long double a) const {
    const xyz r = xyz(x, y, z).RotateZ(a);
    return xyzt(r.x, r.y, r.z, dt);
}

xyzt& xyzt::operator+=(const xyzt& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    dt += o.dt;
    return *this;
}

xyzt& xyzt::operator-=(const xyzt& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    dt -= o.dt;
    return *this;
}

xyzt& xyzt::operator*=(long double k) {
    x *= k;
    y *= k;
    z *= k;
    return *this;
}

xyzt& xyzt::operator/=(long double k) {
    x /= k;
    y /= k;
    z /= k;
    return *this;
}

bool xyzt::operator==(const xyzt& o) const {
    if (this == &o) return true;
    return std::fabs(x - o.x) < 1e-14 && std::fabs(y - o.y) < 1e-14 && std::fabs(z - o.z) < 1e-14 &&
           std::fabs(dt - o.dt) < 1e-14;
}

xyzt operator+(const xyzt& a, const xyzt& b) { return xyzt(a.x + b.x, a.y + b.y, a.z + b.z, a.dt + b.dt); }
xyzt operator-(const xyzt& a, const xyzt& b) { return xyzt(a.x - b.x, a.y - b.y, a.z - b.z, a.dt - b.dt); }

std::ostream& operator<<(std::ostream& out, const xyzt& v) {
    const long double k = xyztns::Unit;
    const bool mul = (k == 100);
    out << std::fixed << std::setprecision(xyztns::NDec);
    out << std::setw(xyztns::Width) << (mul ? v.x * k : v.x / k);
    out << std::setw(xyztns::Width) << (mul ? v.y * k : v.y / k);
    out << std::setw(xyztns::Width) << (mul ? v.z * k : v.z / k);
    if (xyztns::PrintTime == 1)
        out << std::setprecision(xyztns::NDecT) << std::setw(xyztns::WidthT) << v.dt * xyztns::UnitT;
    return out;
}

std::istream& operator>>(std::istream& in, xyzt& v) {
    double a = 0, b = 0, c = 0, t = 0;
    in >> a >> b >> c >> t;
    const long double k = xyztns::Unit;
    if (k == 100)
        v.Set(a / k, b / k, c / k, t / xyztns::UnitT);
    else
        v.Set(a * k, b * k, c * k, t / xyztns::UnitT);
    return in;
}
