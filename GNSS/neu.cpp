#include "GNSS/neu.h"

#include <cmath>
#include <iomanip>
#include <istream>
#include <ostream>

namespace neuns {
unsigned short WidthNE = 12;
unsigned short NDecNE = 4;
unsigned short WidthU = 10;
unsigned short NDecU = 4;
unsigned short Unit = M;
unsigned short PrintType = NORINEX;
}  // namespace neuns

neu& neu::operator=(const neu& o) {
    if (this != &o) {
        n = o.n;
        e = o.e;
        u = o.u;
    }
    return *this;
}

long double neu::GetLength() const { return std::sqrt(n * n + e * e + u * u); }

neu& neu::operator+=(const neu& o) {
    n += o.n;
    e += o.e;
    u += o.u;
    return *this;
}

neu& neu::operator-=(const neu& o) {
    n -= o.n;
    e -= o.e;
    u -= o.u;
    return *this;
}

neu& neu::operator/=(long double k) {
    n /= k;
    e /= k;
    u /= k;
    return *this;
}

bool neu::operator==(const neu& o) const {
    if (this == &o) return true;
    return std::fabs(n - o.n) < 1e-14 && std::fabs(e - o.e) < 1e-14 && std::fabs(u - o.u) < 1e-14;
}

neu operator+(const neu& a, const neu& b) { return neu(a.n + b.n, a.e + b.e, a.u + b.u); }
neu operator-(const neu& a, const neu& b) { return neu(a.n - b.n, a.e - b.e, a.u - b.u); }
neu operator*(const neu& a, long double k) { return neu(a.n * k, a.e * k, a.u * k); }
neu operator*(long double k, const neu& a) { return neu(a.n * k, a.e * k, a.u * k); }
neu ElementP(const neu& a, const neu& b) { return neu(a.n * b.n, a.e * b.e, a.u * b.u); }
neu sqrt(const neu& a) { return neu(std::sqrt(a.n), std::sqrt(a.e), std::sqrt(a.u)); }

std::ostream& operator<<(std::ostream& out, const neu& v) {
    out << std::fixed;
    if (neuns::PrintType == neuns::RINEX) {
        out << std::setprecision(4) << std::setw(14) << v.u << std::setw(14) << v.e << std::setw(14) << v.n;
        return out;
    }
    const long double k = neuns::Unit;
    const bool mul = (neuns::Unit == 100 || neuns::Unit == 1000);
    out << std::setprecision(neuns::NDecNE);
    out << std::setw(neuns::WidthNE) << (mul ? v.n * k : v.n / k);
    out << std::setw(neuns::WidthNE) << (mul ? v.e * k : v.e / k);
    out << std::setprecision(neuns::NDecU) << std::setw(neuns::WidthU) << (mul ? v.u * k : v.u / k);
    return out;
}

std::istream& operator>>(std::istream& in, neu& v) {
    double a = 0, b = 0, c = 0;
    in >> a >> b >> c;
    const long double k = neuns::Unit;
    if (neuns::Unit == 100 || neuns::Unit == 1000)
        v.Set(a / k, b / k, c / k);
    else
        v.Set(a * k, b * k, c * k);
    return in;
}

namespace xyzns {
void ParseThreeNumbers(const char* argi, int npos, long double out[3]);  // xyz.cpp
}

void ParseNEU(const char* argi, neu& v, int npos) {
    long double n[3];
    xyzns::ParseThreeNumbers(argi, npos, n);
    v.Set(n[0], n[1], n[2]);
}
