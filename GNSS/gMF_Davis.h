// Davis mapping function (mapping-function code 2), the same value for the
// hydrostatic and the wet delay, with coefficients from the standard
// atmosphere (stdAtm).
//
// Davis, J. L., Herring, T. A., Shapiro, I. I., Rogers, A. E. E., Elgered, G.
// (1985): Geodesy by radio interferometry: effects of atmospheric modeling
// errors on estimates of baseline length. Radio Sci. 20(6), 1593-1607.
#pragma once

#include "GNSS/gTropDelay.h"

class gMF_Davis {
public:
    long double a;
    long double b;
    long double c;
    long double alpha;  // temperature lapse rate, K/km

    // Computes the coefficients once from stdAtm::p0, T0, e0.
    gMF_Davis();

    // Writes mfdry = mfwet = 1 / (sin E + a / (tan E + b / (sin E + c))),
    // E elevation [rad].
    void GetMappFunction(gTropDelay& td, long double E) const;
};
