// The iostream header comes first so that the stream library is initialised
// before the GLONASS tables of this file are constructed (objects of one
// translation unit are constructed in order and destroyed in reverse order).
#include <iostream>

#include "GNSS/GNSSconst.h"

namespace GLONASSc {
matrix<long double> freq(32, 2, 0.0L);
matrix<long double> lamb(32, 2, 0.0L);
matrix<long double> lambWL(32, 1, 0.0L);
matrix<long double> lambNL(32, 1, 0.0L);
matrix<long double> alphaG(32, 2, 0.0L);

void SetFrequency(long double k, short prn) {
    freq(prn, 0) = 1602e6L + k * 562500.0L;
    freq(prn, 1) = 1246e6L + k * 437500.0L;
    lamb(prn, 0) = 299792458.0L / freq(prn, 0);
    lamb(prn, 1) = 299792458.0L / freq(prn, 1);
    // l1*l2/(l2 - l1) = c/(f1 - f2), l1*l2/(l2 + l1) = c/(f1 + f2)
    lambWL(prn) = lamb(prn, 0) * lamb(prn, 1) / (lamb(prn, 1) - lamb(prn, 0));
    lambNL(prn) = lamb(prn, 0) * lamb(prn, 1) / (lamb(prn, 1) + lamb(prn, 0));
    const long double r1 = 1575.42e6L / freq(prn, 0);
    const long double r2 = 1575.42e6L / freq(prn, 1);
    alphaG(prn, 0) = r1 * r1;
    alphaG(prn, 1) = r2 * r2;
}
}  // namespace GLONASSc
