// UNB3 mapping functions (mapping-function code 4): continued fractions with
// latitude- and height-dependent a coefficients, no height correction.
//
// Leandro, R., Santos, M., Langley, R. B. (2006): UNB neutral atmosphere
// models: development and performance. Proc. ION NTM 2006, 564-573.
#pragma once

#include "GNSS/flh.h"
#include "GNSS/gTropDelay.h"

class gMF_UNB3 {
public:
    long double ad, bd, cd;  // hydrostatic coefficients
    long double aw, bw, cw;  // wet coefficients

    gMF_UNB3() : ad(0.0L), bd(0.0L), cd(0.0L), aw(0.0L), bw(0.0L), cw(0.0L) {}

    // Station set-up: pos latitude [rad], ellipsoidal height [m].
    void SetAtmParams(const flh& pos);
    // Writes mfdry and mfwet of td for the elevation E [rad]; needs the
    // set-up of the station first.
    void GetMappFunction(gTropDelay& td, long double E) const;
};
