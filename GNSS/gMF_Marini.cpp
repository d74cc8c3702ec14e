#include "GNSS/gMF_Marini.h"

#include <cmath>

void gMF_Marini::SetAtmParams(const flh& pos)
{
    const long double h = pos.GetH();
    g = 1.0L - 0.0026L * std::cos(2.0L * pos.GetF()) - 0.0028L * h / 1000.0L;
    ksi = 0.02644L * std::exp(-0.14372L * h / 1000.0L) / g;
}

void gMF_Marini::GetMappFunction(gTropDelay& td, long double E) const
{
    const long double s = std::sin(E);
    const long double m = (1.0L + ksi) / (s + (ksi / (1.0L + ksi)) / (s + 0.015L));
    td.mfdry = m;
    td.mfwet = m;
}
