// Marini mapping function (mapping-function code 3), the same value for the
// hydrostatic and the wet delay.
//
// Marini, J. W., Murray, C. W. (1973): Correction of laser range tracking
// data for atmospheric refraction at elevations above 10 degrees. NASA
// Goddard Space Flight Center, X-591-73-351. The range correction
// (A + B) / (sin E + (B / (A + B)) / (sin E + 0.01)) is taken relative to its
// term A, with ksi = B / A; the station pressure, temperature and
// water-vapour pressure are those of the standard atmosphere reduced to the
// station height (the Saastamoinen set-up).
#pragma once

#include "GNSS/flh.h"
#include "GNSS/gTropDelay.h"

class gMF_Marini {
public:
    long double P;    // pressure at the station, hPa
    long double T;    // temperature at the station, K
    long double e;    // water-vapour pressure at the station, hPa
    long double K;    // 1.163 - 0.00968 cos(2 phi) - 0.00104 T + 0.00001435 P
    long double ksi;  // B / A

    gMF_Marini() : P(0.0L), T(0.0L), e(0.0L), K(0.0L), ksi(0.0L) {}

    // Station set-up: pos latitude [rad], ellipsoidal height [m].
    void SetAtmParams(const flh& pos);
    // Writes mfdry = mfwet = (1 + ksi) / (sin E + (ksi / (1 + ksi)) / (sin E + 0.01)),
    // E elevation [rad]; needs the set-up of the station first.
    void GetMappFunction(gTropDelay& td, long double E) const;
};
