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
      cd1(0.0L), cd2(0.0L), cw(0.0L), cd(0.0L)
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
    const long double afi = std::fabs(pos.GetF());
    ix = static_cast<int>(std::floor(afi / fiNiell)) - 1;

    // Rows used: one row alone outside the table, else the mean of two.
    int i1 = ix, i2 = ix + 1;
    if (ix < 0) {
        ix = -1;
        i1 = i2 = 0;
    } else if (ix >= 4) {
        ix = 4;
        i1 = i2 = 4;
    }
    auto mean = [i1, i2](const long double* x) { return (x[i1] + x[i2]) / 2.0L; };
    ad1 = mean(adavg);
    ad2 = mean(adamp);
    aw = mean(awpov);
    bd1 = mean(bdavg);
    bd2 = mean(bdamp);
    bw = mean(bwpov);
    cd1 = mean(cdavg);
    cd2 = mean(cdamp);
    cw = mean(cwpov);
}

void gMF_Niell::GetMappFunction(gTropDelay& td, const flh& pos, const mjd& epoch, long double E)
{
    const long double d = static_cast<long double>(epoch.GetMJDay()) - 44239.0L + 1.0L - 28.0L;
    const long double k = std::cos(2.0L * PI * d / 365.25L);
    ad = ad1 + ad2 * k;
    bd = bd1 + bd2 * k;
    cd = cd1 + cd2 * k;

    const long double s = std::sin(E);
    // Eq. 4 with the seasonal coefficients, plus the height correction (eq. 6).
    td.mfdry = tropns::ContinuedFraction(ad, bd, cd, s) +
               (1.0L / s - tropns::ContinuedFraction(adht, bdht, cdht, s)) * pos.GetH() / 1000.0L;
    td.mfwet = tropns::ContinuedFraction(aw, bw, cw, s);
}
