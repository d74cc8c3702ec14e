#include "GNSS/gMF_UNB3.h"

#include <cmath>

#include "GNSS/gMF_Chao.h"

void gMF_UNB3::SetAtmParams(const flh& pos)
{
    const long double h = pos.GetH();
    const long double cf = std::cos(pos.GetF());
    ad = (1.18972L - 2.6855e-5L * h + 0.10664L * cf) / 1000.0L;
    bd = 0.0035716L;
    cd = 0.082456L;
    aw = (0.6112L - 3.5348e-5L * h - 0.01526L * cf) / 1000.0L;
    bw = 0.0018576L;
    cw = 0.062741L;
}

void gMF_UNB3::GetMappFunction(gTropDelay& td, long double E) const
{
    const long double s = std::sin(E);
    td.mfdry = tropns::ContinuedFraction(ad, bd, cd, s);
    td.mfwet = tropns::ContinuedFraction(aw, bw, cw, s);
}
