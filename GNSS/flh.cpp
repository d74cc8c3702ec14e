#include "GNSS/flh.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>

#include "funkcije/KotnePretvorbe.h"

namespace flhns {
unsigned short Unit = RAD;
unsigned short WidthFL = 12;
unsigned short NDecFL = 8;
unsigned short WidthH = 10;
unsigned short NDecH = 4;
}  // namespace flhns

namespace {

[[noreturn]] void FlhError(const char* msg) {
    std::cout << std::endl;
    std::cout << "**** flh: Error -> " << msg << " ****" << std::endl;
    std::cout << "     Exiting class flh ... " << std::endl;
    std::exit(1);
}

}  // namespace

flh::flh(long double ff, long double ll, long double hh) : f(ff), l(ll), h(hh) { TestPos(); }

flh::flh(const flh& o) : f(o.f), l(o.l), h(o.h) { TestPos(); }

flh& flh::operator=(const flh& o) {
    if (this != &o) {
        f = o.f;
        l = o.l;
        h = o.h;
        TestPos();
    }
    return *this;
}

flh& flh::operator+=(const flh& o) {
    f += o.f;
    l += o.l;
    h += o.h;
    TestPos();
    return *this;
}

flh& flh::operator-=(const flh& o) {
    f -= o.f;
    l -= o.l;
    h -= o.h;
    TestPos();
    return *this;
}

bool flh::operator==(const flh& o) const {
    if (this == &o) return true;
    return std::fabs(f - o.f) < 1e-14 && std::fabs(l - o.l) < 1e-14 && std::fabs(h - o.h) < 1e-14;
}

void flh::TestPos() const {
    TestFi();
    TestLa();
}

void flh::TestFi() const {
    if (!(f >= -90 && f <= 90)) FlhError("LATITUDE not valid");
}

void flh::TestLa() const {
    if (!(l >= -180 && l <= 180)) FlhError("LONGITUDE not valid");
}

flh operator+(const flh& a, const flh& b) { return flh(a.f + b.f, a.l + b.l, a.h + b.h); }
flh operator-(const flh& a, const flh& b) { return flh(a.f - b.f, a.l - b.l, a.h - b.h); }

namespace flhns {

// Text right-aligned in a field of the width, whatever the stream's adjustment.
std::string RightAligned(const std::string& s, unsigned width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// Latitude and longitude by the angle style unit, each in widthFL with
// ndecFL decimals, then the height in widthH with ndecH decimals.
void PrintFLH(std::ostream& out, long double f, long double l, long double h, unsigned short unit,
              unsigned short widthFL, unsigned short ndecFL, unsigned short widthH, unsigned short ndecH) {
    out << std::fixed;
    switch (unit) {
        case SINEX:
            out << RightAligned(dms2dms(rad2dms(l), 1), 11) << ' ' << RightAligned(dms2dms(rad2dms(f), 1), 11) << ' ';
            out << std::setprecision(1) << std::setw(7) << h;
            return;
        case DMSV:
            out << RightAligned(dms2dms(rad2dms(f), ndecFL), widthFL) << RightAligned(dms2dms(rad2dms(l), ndecFL), widthFL);
            break;
        case DMS:
            out << std::setprecision(ndecFL) << std::setw(widthFL) << rad2dms(f) << std::setw(widthFL) << rad2dms(l);
            break;
        case DEG:
            out << std::setprecision(ndecFL) << std::setw(widthFL) << rad2deg(f) << std::setw(widthFL) << rad2deg(l);
            break;
        default:  // RAD
            out << std::setprecision(ndecFL) << std::setw(widthFL) << f << std::setw(widthFL) << l;
            break;
    }
    out << std::setprecision(ndecH) << std::setw(widthH) << h;
}

// One angle as integer degrees, integer minutes and real seconds; a leading
// minus on the degrees makes the angle negative, also when they read as 0.
bool ReadDMSV(std::istream& in, long double& rad) {
    std::string dtext;
    long mnt = 0;
    double sec = 0;
    if (!(in >> dtext >> mnt >> sec)) return false;
    char* end = nullptr;
    const long deg = std::strtol(dtext.c_str(), &end, 10);
    if (end == dtext.c_str() || *end != '\0') {
        in.setstate(std::ios::failbit);
        return false;
    }
    const bool negative = dtext[0] == '-';
    const long double v = std::labs(deg) + mnt / 60.0L + sec / 3600.0L;
    rad = deg2rad(negative ? -v : v);
    return true;
}

// Reads latitude, longitude and height by the angle style unit (SINEX reads nothing).
bool ReadFLH(std::istream& in, unsigned short unit, long double& f, long double& l, long double& h) {
    double a = 0, b = 0, c = 0;
    switch (unit) {
        case SINEX:
            return false;
        case DMSV: {
            long double ff = 0, ll = 0;
            if (!ReadDMSV(in, ff) || !ReadDMSV(in, ll) || !(in >> c)) return false;
            f = ff;
            l = ll;
            h = c;
            return true;
        }
        default:
            if (!(in >> a >> b >> c)) return false;
            break;
    }
    if (unit == DEG) {
        f = deg2rad(static_cast<long double>(a));
        l = deg2rad(static_cast<long double>(b));
    } else if (unit == DMS) {
        f = dms2rad(a);
        l = dms2rad(b);
    } else {
        f = a;
        l = b;
    }
    h = c;
    return true;
}

}  // namespace flhns

std::ostream& operator<<(std::ostream& out, const flh& p) {
    flhns::PrintFLH(out, p.f, p.l, p.h, flhns::Unit, flhns::WidthFL, flhns::NDecFL, flhns::WidthH, flhns::NDecH);
    return out;
}

std::istream& operator>>(std::istream& in, flh& p) {
    long double f = 0, l = 0, h = 0;
    if (flhns::ReadFLH(in, flhns::Unit, f, l, h)) p.Set(f, l, h);
    return in;
}
