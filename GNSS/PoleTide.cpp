#include "GNSS/PoleTide.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "GNSS/TimeConverse.h"
#include "GNSS/WarnText.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

const char* const kProg = "Quorel";
const char* const kCantRead = "EARTH ROTATION PARAMETER FILE CAN NOT BE READ!";
const char* const kKind = "EARTH ROTATION PARAMETER FILE";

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

// The first four blank-separated words of a data line ("" where missing).
void Words(const std::string& line, std::string w[4]) {
    std::size_t p = 0;
    for (int k = 0; k < 4; ++k) {
        const std::size_t b = line.find_first_not_of(" \t", p);
        if (b == std::string::npos) {
            w[k].clear();
            continue;
        }
        p = line.find_first_of(" \t", b);
        w[k] = line.substr(b, p == std::string::npos ? std::string::npos : p - b);
        if (p == std::string::npos) p = line.size();
    }
}

// A line whose first four words are numbers: a record, not a units line.
bool IsRecord(const std::string& line) {
    std::string w[4];
    Words(line, w);
    long double v = 0;
    for (const std::string& word : w)
        if (!prgfield::RealWhole(word, v)) return false;
    return true;
}

// Opens the file at.file and reads past the "MJD" line and the units line;
// at counts the lines read. A file without its units line has its first
// record there: then true, with that record in line.
bool SkipHeader(std::ifstream& in, prgfield::FieldAt& at, short* version, std::string& line) {
    const char* file = at.file.c_str();
    if (!NotRegularFile(file)) in.open(file);  // never a FIFO
    if (!in.is_open() || !prgfield::ReadTextLine(in, line, at))
        ProgramError(kProg, InputFrameText(kCantRead, file));
    bool v2 = HasVersion2(line);
    while (line.find("MJD") == std::string::npos) {
        if (!prgfield::ReadTextLine(in, line, at)) ProgramError(kProg, FileFrameText(kCantRead, file));
        if (HasVersion2(line)) v2 = true;
    }
    if (version != nullptr) *version = v2 ? 2 : 1;
    return prgfield::ReadTextLine(in, line, at) && IsRecord(line);
}

// Plausible limits of a data line: a modified Julian day of 1901-2199; pole
// coordinates within 2 arcsec (the pole wanders within some 0.6 arcsec, so a
// version 2 file read with the version 1 scale fails too); |UT1-UTC| below
// 1 s (UTC keeps it within 0.9 s); the pole moving less than 0.1 arcsec per
// day between two epochs (its natural speed stays below 0.005 arcsec a day).
const double kMinMJD = kFirstMJD, kMaxMJD = kLastMJD + 0.99999;
const long double kMaxPole = 2, kMaxUT1 = 1, kMaxPoleRate = 0.1L;

// Word w as a whole finite number, read in double precision; scaled by unit
// it must lie within [lo, hi].
double WordValue(const std::string& w, long double unit, long double lo, long double hi, const prgfield::FieldAt& at,
                 const char* field) {
    long double v = 0;
    if (!prgfield::RealWhole(w, v)) prgfield::FieldError(at, field, "NOT A NUMBER [" + w + "]");
    const double d = std::strtod(w.c_str(), nullptr);
    if (!(d * unit >= lo && d * unit <= hi)) prgfield::FieldError(at, field, "OUT OF RANGE [" + w + "]");
    return d;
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
    prgfield::ReadingFile reading(kKind, file);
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
    prgfield::FieldAt at{kKind, file, 0};
    std::string line;
    bool have = SkipHeader(in, at, &version, line);
    neph = 0;
    for (; have || prgfield::ReadTextLine(in, line, at); have = false)
        if (IsDataLine(line)) ++neph;
    if (neph == 0) prgfield::FileError(at, "HOLDS NO DATA LINES!");
}

void PoleTide::ReadData() {
    std::ifstream in;
    prgfield::FieldAt at{kKind, file, 0};
    std::string line;
    bool have = SkipHeader(in, at, nullptr, line);
    long i = 0;
    for (; i < neph && (have || prgfield::ReadTextLine(in, line, at)); have = false) {
        if (!IsDataLine(line)) continue;  // as the counting pass
        std::string w[4];
        Words(line, w);
        const double m = WordValue(w[0], 1, kMinMJD, kMaxMJD, at, "MJD");
        const double x = WordValue(w[1], PoleM, -kMaxPole, kMaxPole, at, "X POLE");
        const double y = WordValue(w[2], PoleM, -kMaxPole, kMaxPole, at, "Y POLE");
        const double ut = WordValue(w[3], Tm, -kMaxUT1, kMaxUT1, at, "UT1-UTC");
        const int ii = static_cast<int>(i);
        eph(ii) = static_cast<long double>(m);
        VAL(ii, 0) = x * PoleM;
        VAL(ii, 1) = y * PoleM;
        VAL(ii, 2) = ut * Tm;
        if (i > 0) CheckStep(ii, at, w);
        ++i;
    }
    if (i < neph) ProgramError(kProg, FileFrameText(kCantRead, file));
}

void PoleTide::CheckStep(int i, const prgfield::FieldAt& at, const std::string w[4]) const {
    if (!(eph(i) > eph(i - 1)))
        prgfield::ReaderError(at, "EPOCHS NOT INCREASING!");
    const long double days = (eph(i) - eph(i - 1)) / 86400;
    const char* const name[2] = {"X POLE", "Y POLE"};
    for (int k = 0; k < 2; ++k)
        if (std::fabs(VAL(i, k) - VAL(i - 1, k)) > kMaxPoleRate * days)
            prgfield::FieldError(at, name[k], "MORE THAN 0.1 ARCSEC PER DAY FROM THE EPOCH BEFORE [" + w[k + 1] + "]");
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

void PoleTide::WarnOutside(const char* side, const mjd& t) {
    const std::string text = std::string("ERP FILE - GETTING INDEX - INPUT EPOCH OUT OF DATA INTERVAL ") + side;
    if (warned.First(text)) ProgramWarning(kProg, text + WarnAt(t));
}

void PoleTide::GetPoleTide(const mjd& t, const flh& station, neu& displacement) {
    if (neph == 1) {
        xi = VAL(0, 0);
        yi = VAL(0, 1);
        // The one epoch serves every epoch; one more than a day from it is
        // warned of, as outside the span of a longer file.
        if (t < eph(0) && eph(0) - t > 86400) WarnOutside("(<1day)", t);
        if (t > eph(0) && t - eph(0) > 86400) WarnOutside("(>1day)", t);
    } else {
        const int last = static_cast<int>(neph - 1);
        int ix;
        if (t < eph(0)) {
            ix = 0;
            if (eph(0) - t > 86400) WarnOutside("(<1day)", t);
        } else if (t > eph(last)) {
            ix = last - 1;
            if (t - eph(last) > 86400) WarnOutside("(>1day)", t);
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
