// Chao mapping functions (mapping-function code 1).
//
// Chao, C. C. (1972): A model for tropospheric calibration from daily surface
// and radiosonde balloon measurements. JPL Technical Memorandum 391-350.
#pragma once

#include "GNSS/gTropDelay.h"

class gMF_Chao {
public:
    // Writes mfdry and mfwet of td for the elevation E [rad]:
    // 1 / (sin E + 0.00143 / (tan E + 0.0445)) and
    // 1 / (sin E + 0.00035 / (tan E + 0.0017)).
    void GetMappFunction(gTropDelay& td, long double E) const;
};

namespace tropns {
// Normalised continued fraction (1 + a/(1 + b/(1 + c))) / (s + a/(s + b/(s + c))),
// s = sin E; 1 at the zenith.
long double ContinuedFraction(long double a, long double b, long double c, long double s);
}  // namespace tropns
