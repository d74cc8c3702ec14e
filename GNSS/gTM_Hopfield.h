// Hopfield zenith-delay model (troposphere model code 1).
//
// Hopfield, H. S. (1969): Two-quartic tropospheric refractivity profile for
// correcting satellite data. J. Geophys. Res. 74(18), 4487-4499.
// Pressure, water-vapour pressure and temperature are the standard values at
// stdAtm::h0; only the height of the hydrostatic layer uses the temperature
// reduced to the station.
#pragma once

#include "GNSS/flh.h"
#include "GNSS/gTropDelay.h"

class gTM_Hopfield {
public:
    long double K1;  // refractivity constant, applied with 1e-5
    long double T;   // temperature reduced to the station height, degrees Celsius
    long double Hd;  // height of the hydrostatic layer, m
    long double g;   // gravity factor

    gTM_Hopfield() : K1(1.55208L), T(0.0L), Hd(0.0L), g(1.0L) {}

    // Station set-up: pos ellipsoidal height [m].
    void SetAtmParams(const flh& pos);
    // Writes tdry and twet [m] of td; pos latitude [rad] and height [m] of
    // the station of the last set-up.
    void GetZenithDelay(gTropDelay& td, const flh& pos);
};
