#include "GNSS/SatAzimuthZenit.h"

#include <cmath>

#include "GNSS/Azimut.h"
#include "GNSS/g_lg.h"

namespace {
const long double PI = 3.141592653589793;
}

void SatelliteAzimuthElevation(const xyz& sta, const xyzt& sat, const elipsoid& ell, long double* E,
                               long double* A) {
    xyz v = xyz(sat.x, sat.y, sat.z) - sta;
    v /= v.GetLength();
    const neu w = g2lg(v, sta, ell);
    *E = std::asin(w.u / w.GetLength());
    *A = Azimuth(0, 0, w.e, w.n);
}

void SatelliteAzimuthZenith(const xyz& sta, const xyzt& sat, const elipsoid& ell, long double* Z,
                            long double* A) {
    long double E = 0;
    SatelliteAzimuthElevation(sta, sat, ell, &E, A);
    *Z = PI / 2 - E;
}
