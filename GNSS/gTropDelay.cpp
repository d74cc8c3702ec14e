#include "GNSS/gTropDelay.h"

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
