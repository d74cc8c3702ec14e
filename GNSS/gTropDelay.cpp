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
    // The shared field check frames the error; a value it would still take
    // (at the very edge of the limits) is refused all the same.
    prgfield::RealField(token, 0, token.size(), lo, hi, at, field);
    prgfield::FieldError(at, field, "OUT OF RANGE [" + token + "]");
}

}  // namespace tropns
