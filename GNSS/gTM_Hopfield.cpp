#include "GNSS/gTM_Hopfield.h"

#include "GNSS/gTM_Saastamoinen.h"

void gTM_Hopfield::SetAtmParams(const flh& pos)
{
    T = stdAtm::T0 - 0.0065L * (pos.GetH() - stdAtm::h0);
}

void gTM_Hopfield::GetZenithDelay(gTropDelay& td, const flh& pos)
{
    const long double TK = stdAtm::T0 + 273.16L;
    Hd = 148.72L * T + 40136.0L;
    g = tropns::GravityFactor(pos.GetF(), pos.GetH());
    td.tdry = K1 * 1e-5L * stdAtm::p0 / TK * Hd / g;
    td.twet = (-0.0282L * stdAtm::e0 / TK + 830.72L * stdAtm::e0 / (TK * TK)) / g;
}
