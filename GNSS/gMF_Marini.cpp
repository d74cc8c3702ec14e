#include "GNSS/gMF_Marini.h"

#include <cmath>

#include "GNSS/gTM_Saastamoinen.h"

void gMF_Marini::SetAtmParams(const flh& pos)
{
    gTM_Saastamoinen atm;
    atm.SetAtmParams(pos);
    P = atm.p;
    T = atm.T;
    e = atm.e;

    // Marini and Murray (1973): the terms A and B of the range correction.
    const long double A = 0.002357L * P + 0.000141L * e;
    K = 1.163L - 0.00968L * std::cos(2.0L * pos.GetF()) - 0.00104L * T + 0.00001435L * P;
    const long double B = 1.084e-8L * P * T * K + 4.734e-8L * (2.0L * P * P) / (T * (3.0L - 1.0L / K));
    ksi = B / A;
}

void gMF_Marini::GetMappFunction(gTropDelay& td, long double E) const
{
    const long double s = std::sin(E);
    const long double m = (1.0L + ksi) / (s + (ksi / (1.0L + ksi)) / (s + 0.01L));
    td.mfdry = m;
    td.mfwet = m;
}
