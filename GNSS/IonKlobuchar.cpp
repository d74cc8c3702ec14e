#include "GNSS/IonKlobuchar.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

using prgfield::CopyTrimmed;
using prgfield::FieldText;

// mantissa * 10^exponent of two fixed-column fields.
long double MantExp(const std::string& line, std::size_t mpos, std::size_t mlen,
                    std::size_t epos, std::size_t elen) {
    const long double m = std::atof(FieldText(line, mpos, mlen).c_str());
    const int e = std::atoi(FieldText(line, epos, elen).c_str());
    return m * std::pow(10.0L, static_cast<long double>(e));
}

}  // namespace

IonKlobuchar::IonKlobuchar()
    : version(0), a0(0), a1(0), T(0), W(0), leaps(0) {
    type[0] = pgm[0] = runby[0] = date[0] = '\0';
    for (int i = 0; i < 4; ++i) alfa[i] = beta[i] = 0;
}

void IonKlobuchar::ParseRVersionType(const std::string& line) {
    version = static_cast<float>(std::atof(FieldText(line, 0, 9).c_str()));
    CopyTrimmed(FieldText(line, 20, 19), type, sizeof type);
    if (type[0] != 'N')
        ProgramError("Klobuchar iono", "FILE VERSION IS NOT \"NAVIGATION DATA\"!!");
}

void IonKlobuchar::ParsePgmRunByDate(const std::string& line) {
    CopyTrimmed(FieldText(line, 0, 20), pgm, sizeof pgm);
    CopyTrimmed(FieldText(line, 20, 20), runby, sizeof runby);
    CopyTrimmed(FieldText(line, 40, 20), date, sizeof date);
}

void IonKlobuchar::ParseIon(const std::string& line, long double coef[4]) {
    for (int i = 0; i < 4; ++i) coef[i] = MantExp(line, 2 + 12 * i, 8, 11 + 12 * i, 3);
}

void IonKlobuchar::ParseDeltaUTC(const std::string& line) {
    a0 = MantExp(line, 3, 15, 19, 3);
    a1 = MantExp(line, 22, 15, 38, 3);
    T = std::atol(FieldText(line, 41, 9).c_str());
    W = std::atol(FieldText(line, 50, 9).c_str());
}

void IonKlobuchar::ParseLeapS(const std::string& line) {
    leaps = static_cast<short>(std::atoi(FieldText(line, 0, 6).c_str()));
}

void IonKlobuchar::GLNbEphHeaderWarning(const std::string& text) const {
    std::cout << "\n#### IonKlobuchar: Warning -> " << text << " ####\n"
              << "     Continuing IonKlobuchar ... \n";
}

std::istream& operator>>(std::istream& is, IonKlobuchar& ion) {
    std::string line;
    while (std::getline(is, line)) {
        if (line.size() > 100) line.resize(100);  // header lines are read up to 100 characters
        if (line.find("END OF HEADER") != std::string::npos) {
            // A header without "RINEX VERSION / TYPE" is no navigation file either.
            if (ion.type[0] != 'N')
                ProgramError("Klobuchar iono", "FILE VERSION IS NOT \"NAVIGATION DATA\"!!");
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
    ProgramError("Quorel", "KLOBUCHAR NAVIGATION FILE ENDS BEFORE \"END OF HEADER\"!!");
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
