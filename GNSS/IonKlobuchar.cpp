#include "GNSS/IonKlobuchar.h"

#include <cmath>
#include <iostream>

#include "GNSS/GPSbEph.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

using prgfield::CopyTrimmed;
using prgfield::FieldAt;
using prgfield::FieldText;

const char* const kKind = "KLOBUCHAR NAVIGATION FILE";

// Largest magnitude of each broadcast coefficient: 128 steps of its scale
// factor (8-bit two's complement; IS-GPS-200, table 20-X: alpha 2^-30,
// 2^-27, 2^-24, 2^-24 s/sc^n, beta 2^11, 2^14, 2^16, 2^16 s/sc^n), and one
// step more for the rounding of the printed value.
const long double kAlfaMax[4] = {129.0L / 1073741824.0L, 129.0L / 134217728.0L, 129.0L / 16777216.0L,
                                 129.0L / 16777216.0L};
const long double kBetaMax[4] = {129.0L * 2048.0L, 129.0L * 16384.0L, 129.0L * 65536.0L, 129.0L * 65536.0L};
// UTC parameters: A0 32 bits of 2^-30 s, A1 24 bits of 2^-50 s/s.
const long double kA0Max = (2147483648.0L + 1) / 1073741824.0L;
const long double kA1Max = (8388608.0L + 1) / 1125899906842624.0L;

// mantissa * 10^exponent of two fixed-column fields with the exponent
// letter (D or E) between them: the mantissa a whole finite number, the
// exponent a whole number, the value within +-lim.
long double MantExp(const std::string& line, std::size_t mpos, std::size_t mlen, std::size_t elen,
                    long double lim, const FieldAt& at, const std::string& field) {
    const std::size_t epos = mpos + mlen + 1;
    const std::string shown = "[" + FieldText(line, mpos, mlen + 1 + elen) + "]";
    const double m = prgfield::DoubleField(line, mpos, mpos + mlen, -1e300, 1e300, at, field);
    const char letter = mpos + mlen < line.size() ? line[mpos + mlen] : ' ';
    if (letter != 'D' && letter != 'E' && letter != 'd' && letter != 'e')
        prgfield::FieldError(at, field, "NOT A NUMBER " + shown);
    const long e = prgfield::IntField(line, epos, epos + elen, -99, 99, at, field);
    const long double v = m * std::pow(10.0L, static_cast<long double>(e));
    if (!(std::fabs(v) <= lim)) prgfield::FieldError(at, field, "OUT OF RANGE " + shown);
    return v;
}

// Where the reader stands: kind, file name and line number.
FieldAt At(const IonKlobuchar& ion, long lineNo) {
    return FieldAt{kKind, ion.source.empty() ? std::string("[stream]") : ion.source, lineNo};
}

}  // namespace

IonKlobuchar::IonKlobuchar()
    : version(0), a0(0), a1(0), T(0), W(0), leaps(0), lineNo(0) {
    type[0] = pgm[0] = runby[0] = date[0] = '\0';
    for (int i = 0; i < 4; ++i) alfa[i] = beta[i] = 0;
}

void IonKlobuchar::ParseRVersionType(const std::string& line) {
    const FieldAt at = At(*this, lineNo);
    CopyTrimmed(FieldText(line, 20, 19), type, sizeof type);
    if (type[0] != 'N')
        prgfield::FieldError(at, "FILE TYPE (COLUMNS 21-39)", "FILE VERSION IS NOT \"NAVIGATION DATA\"", line, 20, 39);
    // The coefficients are read from the RINEX 2 labels, as by the navigation readers.
    version = bEphRead::Rinex2Version(line, at);
}

void IonKlobuchar::ParsePgmRunByDate(const std::string& line) {
    CopyTrimmed(FieldText(line, 0, 20), pgm, sizeof pgm);
    CopyTrimmed(FieldText(line, 20, 20), runby, sizeof runby);
    CopyTrimmed(FieldText(line, 40, 20), date, sizeof date);
}

void IonKlobuchar::ParseIon(const std::string& line, long double coef[4]) {
    const bool isAlfa = coef == alfa;
    const FieldAt at = At(*this, lineNo);
    for (int i = 0; i < 4; ++i) {
        const std::string field = std::string(isAlfa ? "ION ALPHA " : "ION BETA ") + std::to_string(i);
        coef[i] = MantExp(line, 2 + 12 * i, 8, 3, isAlfa ? kAlfaMax[i] : kBetaMax[i], at, field);
    }
}

void IonKlobuchar::ParseDeltaUTC(const std::string& line) {
    const FieldAt at = At(*this, lineNo);
    a0 = MantExp(line, 3, 15, 3, kA0Max, at, "DELTA-UTC A0");
    a1 = MantExp(line, 22, 15, 3, kA1Max, at, "DELTA-UTC A1");
    T = prgfield::IntField(line, 41, 50, 0, 604800, at, "DELTA-UTC T");
    W = prgfield::IntField(line, 50, 59, 0, 9999, at, "DELTA-UTC W");
}

void IonKlobuchar::ParseLeapS(const std::string& line) {
    leaps = static_cast<short>(prgfield::IntField(line, 0, 6, 0, 99, At(*this, lineNo), "LEAP SECONDS"));
}

void IonKlobuchar::GLNbEphHeaderWarning(const std::string& text) const {
    ProgramWarning("IonKlobuchar", text);
}

std::istream& operator>>(std::istream& is, IonKlobuchar& ion) {
    prgfield::ReadingFile reading(kKind, ion.source.c_str());
    std::string line;
    ion.lineNo = 0;
    ion.version = 0;  // set by the version line: RINEX 2 only
    FieldAt src = At(ion, 0);
    while (prgfield::ReadTextLine(is, line, src)) {
        ion.lineNo = src.line;
        if (line.size() > 100) line.resize(100);  // header lines are read up to 100 characters
        if (line.find("END OF HEADER") != std::string::npos) {
            // A header without "RINEX VERSION / TYPE" is no navigation file either.
            if (ion.version == 0.0f) bEphRead::NoVersionError(At(ion, ion.lineNo));
            return is;
        }
        if (line.find("RINEX VERSION / TYPE") != std::string::npos) ion.ParseRVersionType(line);
        else if (line.find("PGM / RUN BY / DATE") != std::string::npos) ion.ParsePgmRunByDate(line);
        else if (line.find("ION ALPHA") != std::string::npos) ion.ParseIon(line, ion.alfa);
        else if (line.find("ION BETA") != std::string::npos) ion.ParseIon(line, ion.beta);
        else if (line.find("DELTA-UTC: A0,A1,T,W") != std::string::npos) ion.ParseDeltaUTC(line);
        else if (line.find("LEAP SECONDS") != std::string::npos) ion.ParseLeapS(line);
        else if (line.find("COMMENT") != std::string::npos) continue;
        else ion.GLNbEphHeaderWarning(FieldText(line, 60, std::string::npos) + " -> UNKNOWN HEADER LABEL");
    }
    prgfield::FileError(At(ion, 0), "ENDS BEFORE \"END OF HEADER\"!!");
}

double IonKlobuchar::CalcIonDelay(double fi, double la, double elev, double azimuth,
                                  double sod) const {
    const double pi = 3.141592653589793;
    const double twopi = 6.283185307179586;
    // Angles in semicircles, the azimuth in radians.
    const double E = elev / 180.0;
    const double phiu = fi / 180.0;
    const double lamu = la / 180.0;
    const double A = azimuth / 180.0 * pi;
    // Earth-centred angle between user and ionospheric point [sc].
    const double psi = 0.0137 / (E + 0.11) - 0.022;
    // Latitude of the ionospheric point [sc], limited to +-0.416.
    double phii = phiu + psi * std::cos(A);
    if (phii > 0.416) phii = 0.416;
    else if (phii < -0.416) phii = -0.416;
    // Longitude of the ionospheric point [sc].
    const double lami = lamu + psi * std::sin(A) / std::cos(phii * pi);
    // Geomagnetic latitude of the ionospheric point [sc].
    const double phim = phii + 0.064 * std::cos((lami - 1.617) * pi);
    // Local time at the ionospheric point [s].
    double t = 43200.0 * lami + sod;
    if (t > 86400.0) t -= 86400.0;
    else if (t < 0.0) t += 86400.0;
    // Slant (obliquity) factor.
    const double F = 1.0 + 16.0 * std::pow(0.53 - E, 3);
    // Period [s], at least 72000 s.
    const double b0 = static_cast<double>(beta[0]), b1 = static_cast<double>(beta[1]);
    const double b2 = static_cast<double>(beta[2]), b3 = static_cast<double>(beta[3]);
    double P = b0 + b1 * phim + b2 * phim * phim + b3 * phim * phim * phim;
    if (P < 72000.0) P = 72000.0;
    // Amplitude [s], not negative.
    const double c0 = static_cast<double>(alfa[0]), c1 = static_cast<double>(alfa[1]);
    const double c2 = static_cast<double>(alfa[2]), c3 = static_cast<double>(alfa[3]);
    double AMP = c0 + c1 * phim + c2 * phim * phim + c3 * phim * phim * phim;
    if (AMP < 0.0) AMP = 0.0;
    // Phase [rad].
    const double x = twopi * (t - 50400.0) / P;
    // Delay [s]: night value outside |x| <= 1.57, cosine approximation inside.
    double Tion;
    if (std::fabs(x) > 1.57) Tion = F * 5e-9;
    else Tion = F * (5e-9 + AMP * (1.0 - x * x / 2.0 + x * x * x * x / 24.0));
    return Tion * 299792458.0;
}
