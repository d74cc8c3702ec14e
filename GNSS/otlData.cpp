#include "GNSS/otlData.h"

#include <cstdio>
#include <ostream>

otlData::otlData() : AMP(otlns::NCONSTITUENTS, 1), PHS(otlns::NCONSTITUENTS, 1) {
    pt[0] = '\0';
}

namespace {
const long double kRad2Deg = 180.0L / 3.141592653589793L;

// "%7.5f" with the leading zero of a value below one blanked: " .00352".
void PutAmplitude(std::ostream& out, long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%7.5f", static_cast<double>(v));
    char* p = buf;
    while (*p == ' ') ++p;
    if (p[0] == '0' && p[1] == '.') p[0] = ' ';
    else if (p[0] == '-' && p[1] == '0' && p[2] == '.') { p[1] = '-'; p[0] = ' '; }
    out << buf;
}

void PutPhase(std::ostream& out, long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%7.1f", v == 0 ? 0.0 : static_cast<double>(v));
    out << buf;
}
}  // namespace

std::ostream& operator<<(std::ostream& out, const otlData& d) {
    char buf[128];
    out << "$$\n";
    out << "  " << d.pt << "\n";
    std::snprintf(buf, sizeof buf, "$$ %-36s RADI TANG  lon/lat:%10.4f%10.4f%10.3f", d.pt,
                  static_cast<double>(d.ptPos.l * kRad2Deg), static_cast<double>(d.ptPos.f * kRad2Deg),
                  static_cast<double>(d.ptPos.h * kRad2Deg));
    out << buf << "\n";
    for (int c = 0; c < 3; ++c) {
        out << " ";
        for (int i = 0; i < otlns::NCONSTITUENTS; ++i) {
            const neu& a = d.AMP(i);
            PutAmplitude(out, c == 0 ? a.u : (c == 1 ? a.e : a.n));
        }
        out << "\n";
    }
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < otlns::NCONSTITUENTS; ++i) {
            const neu& p = d.PHS(i);
            PutPhase(out, -(c == 0 ? p.u : (c == 1 ? p.e : p.n)));
        }
        out << "\n";
    }
    return out;
}
