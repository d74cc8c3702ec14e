#include "GNSS/gTropDelay.h"

#include <cstdlib>
#include <iomanip>

namespace gTMns {
short TropoModel = SAASTAMOINEN;
short MappFunction = NIELL;
short intType = LINEAR;
}  // namespace gTMns

std::ostream& operator<<(std::ostream& out, const gTropDelay& td)
{
    out.setf(std::ios::fixed, std::ios::floatfield);
    out << std::setw(16) << std::setprecision(12) << td.mfdry << " x "
        << std::setw(6) << std::setprecision(5) << td.tdry
        << std::setw(16) << std::setprecision(12) << td.mfwet << " x "
        << std::setw(6) << std::setprecision(5) << td.twet;
    return out;
}

std::ostream& operator<<(std::ostream& out, const TropDelay& td)
{
    out.setf(std::ios::fixed, std::ios::floatfield);
    out << std::setw(12) << std::setprecision(6) << td.mfdry << " x "
        << std::setw(6) << std::setprecision(4) << td.tdry
        << std::setw(14) << std::setprecision(6) << td.mfwet << " x "
        << std::setw(6) << std::setprecision(4) << td.twet;
    return out;
}

namespace tropns {

double CheckedReal(const std::string& token, double lo, double hi, const prgfield::FieldAt& at,
                   const std::string& field)
{
    char* end = nullptr;
    const double v = std::strtod(token.c_str(), &end);
    if (end != token.c_str() && *end == '\0' && v >= lo && v <= hi) return v;
    // A token in decimal notation is refused for its value (strtod reads all
    // of it), anything else as no number.
    long double number = 0;
    const char* problem = prgfield::RealWhole(token, number) ? "OUT OF RANGE [" : "NOT A NUMBER [";
    prgfield::FieldError(at, field, problem + token + "]");
}

}  // namespace tropns
