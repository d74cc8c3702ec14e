#include "GNSS/neut.h"

#include <cmath>
#include <iomanip>
#include <istream>
#include <ostream>

namespace neutns {
unsigned short WidthNE = 12;
unsigned short NDecNE = 4;
unsigned short WidthU = 10;
unsigned short NDecU = 4;
unsigned short WidthT = 10;
unsigned short NDecT = 6;
unsigned short UnitT = 1;
}  // namespace neutns

neut& neut::operator=(const neut& o) {
    if (this != &o) {
        n = o.n;
        e = o.e;
        u = o.u;
        dt = o.dt;
    }
    return *this;
}

neut& neut::operator+=(const neut& o) {
    n += o.n;
    e += o.e;
    u += o.u;
    dt += o.dt;
    return *this;
}

neut& neut::operator-=(const neut& o) {
    n -= o.n;
    e -= o.e;
    u -= o.u;
    dt -= o.dt;
    return *this;
}

bool neut::operator==(const neut& o) const {
    if (this == &o) return true;
    return std::fabs(n - o.n) < 1e-14 && std::fabs(e - o.e) < 1e-14 && std::fabs(u - o.u) < 1e-14 &&
           std::fabs(dt - o.dt) < 1e-14;
}

neut operator+(const neut& a, const neut& b) { return neut(a.n + b.n, a.e + b.e, a.u + b.u, a.dt + b.dt); }
neut operator-(const neut& a, const neut& b) { return neut(a.n - b.n, a.e - b.e, a.u - b.u, a.dt - b.dt); }

std::ostream& operator<<(std::ostream& out, const neut& v) {
    out << std::fixed << std::setprecision(neutns::NDecNE);
    out << std::setw(neutns::WidthNE) << v.n << std::setw(neutns::WidthNE) << v.e;
    out << std::setprecision(neutns::NDecU) << std::setw(neutns::WidthU) << v.u;
    out << std::setprecision(neutns::NDecT) << std::setw(neutns::WidthT) << v.dt * neutns::UnitT;
    return out;
}

std::istream& operator>>(std::istream& in, neut& v) {
    double a = 0, b = 0, c = 0, t = 0;
    in >> a >> b >> c >> t;
    v.Set(a, b, c, t);
    return in;
}
