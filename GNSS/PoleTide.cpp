#include "GNSS/PoleTide.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "PROGINC/prgutil.h"

namespace {

const char* const kProg = "Quorel";
const char* const kCantRead = "EARTH ROTATION PARAMETER FILE CAN NOT BE READ!";

bool HasVersion2(const std::string& line) {
    return line.find("version 2") != std::string::npos || line.find("VERSION 2") != std::string::npos;
}

// A data line: longer than 5 characters once trimmed of blanks.
bool IsDataLine(const std::string& line) {
    const std::size_t a = line.find_first_not_of(" \t\r");
    if (a == std::string::npos) return false;
    const std::size_t b = line.find_last_not_of(" \t\r");
    return b - a + 1 > 5;
}

// Opens the file and reads past the "MJD" line and the units line; returns
// the number of lines read.
long SkipHeader(std::ifstream& in, const char* file, short* version) {
    in.open(file);
    std::string line;
    if (!in || !std::getline(in, line)) ProgramError(kProg, kCantRead);
    long n = 1;
    bool v2 = HasVersion2(line);
    while (line.find("MJD") == std::string::npos) {
        if (!std::getline(in, line)) ProgramError(kProg, kCantRead);
        ++n;
        if (HasVersion2(line)) v2 = true;
    }
    if (version != nullptr) *version = v2 ? 2 : 1;
    if (std::getline(in, line)) ++n;  // units line
    return n;
}

}  // namespace

PoleTide::PoleTide()
    : neph(0), version(1), nPoleTideData(3), PoleM(1e-5L), Tm(1e-6L), J2000(51544, 0.0L),
      xp(0), yp(0), xi(0), yi(0) {
    file[0] = '\0';
    for (int i = 0; i < 4; ++i) xpdata[i] = ypdata[i] = 0;
}

void PoleTide::SetFile(const char* name) { CopyFileName(file, name, sizeof file); }

void PoleTide::ReadFile() {
    CheckData();
    eph.Resize(static_cast<int>(neph), 1);
    VAL.Resize(static_cast<int>(neph), static_cast<int>(nPoleTideData), 0.0L);
    if (version == 2) {
        PoleM = 1e-6L;
        Tm = 1e-7L;
    } else {
        PoleM = 1e-5L;
        Tm = 1e-6L;
    }
    ReadData();
}

void PoleTide::CheckData() {
    std::ifstream in;
    SkipHeader(in, file, &version);
    std::string line;
    neph = 0;
    while (std::getline(in, line))
        if (IsDataLine(line)) ++neph;
    if (neph == 0) ProgramError(kProg, "EARTH ROTATION PARAMETER FILE HOLDS NO DATA LINES!");
}

void PoleTide::ReadData() {
    std::ifstream in;
    long lineNo = SkipHeader(in, file, nullptr);
    std::string line;
    long i = 0;
    while (i < neph && std::getline(in, line)) {
        ++lineNo;
        if (!IsDataLine(line)) continue;  // as the counting pass
        double m = 0, x = 0, y = 0, ut = 0;
        if (std::sscanf(line.c_str(), "%lf %lf %lf %lf", &m, &x, &y, &ut) != 4 || !std::isfinite(m) ||
            !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(ut))
            ProgramError(kProg, "EARTH ROTATION PARAMETER FILE: DATA LINE WITH FEWER THAN FOUR NUMBERS [line " +
                                    std::to_string(lineNo) + "]!");
        const int ii = static_cast<int>(i);
        eph(ii) = static_cast<long double>(m);
        VAL(ii, 0) = x * PoleM;
        VAL(ii, 1) = y * PoleM;
        VAL(ii, 2) = ut * Tm;
        if (i > 0 && !(eph(ii) > eph(ii - 1)))
            ProgramError(kProg, "EARTH ROTATION PARAMETER FILE: EPOCHS NOT INCREASING [line " +
                                    std::to_string(lineNo) + "]!");
        ++i;
    }
    if (i < neph) ProgramError(kProg, kCantRead);
}

void PoleTide::SetCalcEpoch(const mjd& epoch) { CalcEph = epoch; }

void PoleTide::SetMeanPole() {
    // Years since J2000.0.
    const double dy = static_cast<double>((CalcEph.GetMJDDec() - J2000.GetMJDDec()) / 365.25L);
    if (dy > 10.0) {
        // Linear model after 2010.0 (IERS 2010, table 7.7).
        const long double x[4] = {0.023513L, 0.0076141L, 0, 0};
        const long double y[4] = {0.358891L, -0.0006287L, 0, 0};
        for (int i = 0; i < 4; ++i) { xpdata[i] = x[i]; ypdata[i] = y[i]; }
    } else {
        // Cubic model up to 2010.0 (IERS 2010, table 7.7).
        const long double x[4] = {0.055974L, 0.0018243L, 0.00018413L, 0.000007024L};
        const long double y[4] = {0.346346L, 0.0017896L, -0.00010729L, -0.000000908L};
        for (int i = 0; i < 4; ++i) { xpdata[i] = x[i]; ypdata[i] = y[i]; }
    }
    // Eq. 7.25: sum of coefficient_i * dy^i [arcsec].
    xp = yp = 0;
    long double p = 1;
    for (int i = 0; i < 4; ++i) {
        xp += xpdata[i] * p;
        yp += ypdata[i] * p;
        p *= dy;
    }
}

void PoleTide::GetPoleTide(const mjd& t, const flh& station, neu& displacement) {
    if (neph == 1) {
        xi = VAL(0, 0);
        yi = VAL(0, 1);
    } else {
        const int last = static_cast<int>(neph - 1);
        int ix;
        if (t < eph(0)) {
            ix = 0;
            if (eph(0) - t > 86400)
                ProgramWarning(kProg, "ERP FILE - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (<1day)");
        } else if (t > eph(last)) {
            ix = last - 1;
            if (t - eph(last) > 86400)
                ProgramWarning(kProg, "ERP FILE - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL (>1day)");
        } else {
            ix = 0;
            while (ix + 1 < last && eph(ix + 1) <= t) ++ix;
        }
        // Linear interpolation (extrapolation outside the file's span).
        const long double a = t - eph(ix);
        const long double b = eph(ix + 1) - eph(ix);
        xi = VAL(ix, 0) + (a / 86400) * (VAL(ix + 1, 0) - VAL(ix, 0)) / (b / 86400);
        yi = VAL(ix, 1) + (a / 86400) * (VAL(ix + 1, 1) - VAL(ix, 1)) / (b / 86400);
    }
    // Eq. 7.24 with m1 = dx and the y difference taken as it stands.
    const long double dx = xi - xp;
    const long double dy = yi - yp;
    const long double phi = station.f, lam = station.l;
    const long double c = dx * std::cos(lam) + dy * std::sin(lam);
    const long double up = -0.033L * std::sin(2 * phi) * c;
    const long double east = 0.009L * std::sin(phi) * (dx * std::sin(lam) - dy * std::cos(lam));
    const long double north = -0.009L * std::cos(2 * phi) * c;
    displacement.Set(north, east, up);
}
