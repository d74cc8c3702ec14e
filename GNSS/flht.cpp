#include "GNSS/flht.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>

namespace flhtns {
unsigned short Unit = flhns::RAD;
unsigned short WidthFL = 12;
unsigned short NDecFL = 8;
unsigned short WidthH = 10;
unsigned short NDecH = 4;
unsigned short WidthT = 12;
unsigned short NDecT = 6;
long double UnitT = 1.0L;
}  // namespace flhtns

namespace flhns {  // flh.cpp
void PrintFLH(std::ostream& out, long double f, long double l, long double h, unsigned short unit,
              unsigned short widthFL, unsigned short ndecFL, unsigned short widthH, unsigned short ndecH);
bool ReadFLH(std::istream& in, unsigned short unit, long double& f, long double& l, long double& h);
}  // namespace flhns

namespace {

[[noreturn]] void FlhtError(const char* msg) {
    std::cout << std::endl;
    std::cout << "**** flht: Error -> " << msg << " ****" << std::endl;
    std::cout << "     Exiting class flht ... " << std::endl;
    std::exit(1);
}

}  // namespace

flht::flht(long double ff, long double ll, long double hh, long double t) : f(ff), l(ll), h(hh), dt(t) { TestPos(); }

flht::flht(const flht& o) : f(o.f), l(o.l), h(o.h), dt(o.dt) { TestPos(); }

flht& flht::operator=(const flht& o) {
    if (this != &o) {
        f = o.f;
        l = o.l;
        h = o.h;
        dt = o.dt;
        TestPos();
    }
    return *this;
}

flht& flht::operator+=(const flht& o) {
    f += o.f;
    l += o.l;
    h += o.h;
    dt += o.dt;
    TestPos();
    return *this;
}

flht& flht::operator-=(const flht& o) {
    f -= o.f;
    l -= o.l;
    h -= o.h;
    dt -= o.dt;
    TestPos();
    return *this;
}

bool flht::operator==(const flht& o) const {
    if (this == &o) return true;
    return std::fabs(f - o.f) < 1e-14 && std::fabs(l - o.l) < 1e-14 && std::fabs(h - o.h) < 1e-14 &&
           std::fabs(dt - o.dt) < 1e-14;
}

void flht::TestPos() const {
    TestFi();
    TestLa();
}

void flht::TestFi() const {
    if (!(f >= -90 && f <= 90)) FlhtError("LATITUDE not valid");
}

void flht::TestLa() const {
    if (!(l >= -180 && l <= 180)) FlhtError("LONGITUDE not valid");
}

flht operator+(const flht& a, const flht& b) { return flht(a.f + b.f, a.l + b.l, a.h + b.h, a.dt + b.dt); }
flht operator-(const flht& a, const flht& b) { return flht(a.f - b.f, a.l - b.l, a.h - b.h, a.dt - b.dt); }

std::ostream& operator<<(std::ostream& out, const flht& p) {
    flhns::PrintFLH(out, p.f, p.l, p.h, flhtns::Unit, flhtns::WidthFL, flhtns::NDecFL, flhtns::WidthH, flhtns::NDecH);
    out << std::setprecision(flhtns::NDecT) << std::setw(flhtns::WidthT) << p.dt * flhtns::UnitT;
    return out;
}

std::istream& operator>>(std::istream& in, flht& p) {
    long double f = 0, l = 0, h = 0;
    double t = 0;
    if (flhns::ReadFLH(in, flhtns::Unit, f, l, h) && (in >> t)) p.Set(f, l, h, t / flhtns::UnitT);
    return in;
}
