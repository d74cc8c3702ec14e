#include "GNSS/gMF_Niell.h"

#include <cmath>

#include "GNSS/gMF_Chao.h"
#include "funkcije/KotnePretvorbe.h"

namespace {

const long double PI = 3.141592653589793;

void Copy5(long double* dst, const long double (&src)[5])
{
    for (int i = 0; i < 5; ++i) dst[i] = src[i];
}

}  // namespace

gMF_Niell::gMF_Niell()
    : fiNiell(deg2rad(15.0)),  // the double conversion keeps the band limits exact
      adht(2.53e-5L), bdht(5.49e-3L), cdht(1.14e-3L), ix(0),
      ad1(0.0L), ad2(0.0L), aw(0.0L), ad(0.0L),
      bd1(0.0L), bd2(0.0L), bw(0.0L), bd(0.0L),
      cd1(0.0L), cd2(0.0L), cw(0.0L), cd(0.0L), doyShift(0.0L)
{
    // Niell (1996), table 3.
    Copy5(adavg, {1.2769934e-3L, 1.2683230e-3L, 1.2465397e-3L, 1.2196049e-3L, 1.2045996e-3L});
    Copy5(bdavg, {2.9153695e-3L, 2.9152299e-3L, 2.9288445e-3L, 2.9022565e-3L, 2.9024912e-3L});
    Copy5(cdavg, {62.610505e-3L, 62.837393e-3L, 63.721774e-3L, 63.824265e-3L, 64.258455e-3L});
    Copy5(adamp, {0.0L, 1.2709626e-5L, 2.6523662e-5L, 3.4000452e-5L, 4.1202191e-5L});
    Copy5(bdamp, {0.0L, 2.1414979e-5L, 3.0160779e-5L, 7.2562722e-5L, 11.723375e-5L});
    Copy5(cdamp, {0.0L, 9.0128400e-5L, 4.3497037e-5L, 84.795348e-5L, 170.37206e-5L});
    Copy5(awpov, {5.8021897e-4L, 5.6794847e-4L, 5.8118019e-4L, 5.9727542e-4L, 6.1641693e-4L});
    Copy5(bwpov, {1.4275268e-3L, 1.5138625e-3L, 1.4572752e-3L, 1.5007428e-3L, 1.7599082e-3L});
    Copy5(cwpov, {4.3472961e-2L, 4.6729510e-2L, 4.3908931e-2L, 4.4626982e-2L, 5.4736038e-2L});
}

void gMF_Niell::SetAtmParams(const flh& pos)
{
    // Position in the table in units of its step: 1 at 15, 5 at 75 degrees.
    const long double x = std::fabs(pos.GetF()) / fiNiell;
    long double frac = 0.0L;
    if (!(x >= 1.0L)) {
        ix = -1;
    } else if (x >= 5.0L) {
        ix = 4;
    } else {
        const long double row = std::floor(x);
        ix = static_cast<int>(row) - 1;
        frac = x - row;
    }

    // Linear in latitude between rows ix and ix + 1; the edge row alone
    // outside the table.
    const int i1 = ix < 0 ? 0 : ix;
    const int i2 = ix < 0 || ix >= 4 ? i1 : ix + 1;
    auto interp = [i1, i2, frac](const long double* v) { return v[i1] + (v[i2] - v[i1]) * frac; };
    ad1 = interp(adavg);
    ad2 = interp(adamp);
    aw = interp(awpov);
    bd1 = interp(bdavg);
    bd2 = interp(bdamp);
    bw = interp(bwpov);
    cd1 = interp(cdavg);
    cd2 = interp(cdamp);
    cw = interp(cwpov);
    // The seasons of the south come half a year later.
    doyShift = pos.GetF() < 0.0L ? 182.625L : 0.0L;
}

void gMF_Niell::GetMappFunction(gTropDelay& td, const flh& pos, const mjd& epoch, long double E)
{
    // Day count from 1980 January 0 (period 365.25 days: the day of the
    // year), less the phase of 28 days (eq. 5).
    const long double doy = static_cast<long double>(epoch.GetMJDay()) - 44239.0L + 1.0L + doyShift;
    const long double k = std::cos(2.0L * PI * (doy - 28.0L) / 365.25L);
    ad = ad1 - ad2 * k;
    bd = bd1 - bd2 * k;
    cd = cd1 - cd2 * k;

    const long double s = std::sin(E);
    // Eq. 4 with the coefficients of the day, plus the height correction (eq. 6).
    td.mfdry = tropns::ContinuedFraction(ad, bd, cd, s) +
               (1.0L / s - tropns::ContinuedFraction(adht, bdht, cdht, s)) * pos.GetH() / 1000.0L;
    td.mfwet = tropns::ContinuedFraction(aw, bw, cw, s);
}
