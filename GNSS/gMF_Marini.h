// Marini mapping function (mapping-function code 3), the same value for the
// hydrostatic and the wet delay.
//
// Marini, J. W. (1972): Correction of satellite tracking data for an
// arbitrary tropospheric profile. Radio Sci. 7(2), 223-231.
#pragma once

#include "GNSS/flh.h"
#include "GNSS/gTropDelay.h"

class gMF_Marini {
public:
    long double g;    // gravity factor 1 - 0.0026 cos(2 phi) - 0.0028 h[km]
    long double ksi;  // 0.02644 exp(-0.14372 h[km]) / g

    gMF_Marini() : g(1.0L), ksi(0.0L) {}

    // Station set-up: pos latitude [rad], ellipsoidal height [m].
    void SetAtmParams(const flh& pos);
    // Writes mfdry = mfwet = (1 + ksi) / (sin E + (ksi / (1 + ksi)) / (sin E + 0.015)),
    // E elevation [rad]; needs the set-up of the station first.
    void GetMappFunction(gTropDelay& td, long double E) const;
};
