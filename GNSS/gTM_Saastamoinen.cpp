#include "GNSS/gTM_Saastamoinen.h"

#include <cmath>

namespace tropns {

long double GravityFactor(long double phi, long double h)
{
    return 1.0L - 0.0026L * std::cos(2.0L * phi) - 0.00028L * h / 1000.0L;
}

long double WaterVapourPressure(long double H, long double T)
{
    return H / 100.0L * std::exp(0.213166L * T - 37.2456L - 0.000256908L * T * T);
}

}  // namespace tropns

void gTM_Saastamoinen::SetAtmParams(const flh& pos)
{
    const long double dh = pos.GetH() - stdAtm::h0;
    p = stdAtm::p0 * std::pow(1.0L - 2.26e-5L * dh, 5.225L);
    T = stdAtm::T0 - 0.0065L * dh + 273.16L;
    H = stdAtm::H0 * std::exp(-0.0006369L * dh);
    e = tropns::WaterVapourPressure(H, T);
    g = tropns::GravityFactor(pos.GetF(), pos.GetH());
}

void gTM_Saastamoinen::GetZenithDelay(gTropDelay& td) const
{
    td.tdry = 0.002277L * p / g;
    td.twet = 0.002277L * (1255.0L / T + 0.05L) * e / g;
}
