#include "GNSS/SatAzimuthZenit.h"

#include <cmath>

#include "GNSS/Azimut.h"
#include "GNSS/g_lg.h"
#include "GNSS/xyz_flh.h"

namespace {
const long double PI = 3.141592653589793;
}

StationView::StationView(const xyz& s, const elipsoid& ell) : sta(s), frame(xyz2flh(s, ell)) {}

void StationView::AzimuthElevation(const xyzt& sat, long double* E, long double* A) const {
    xyz v = xyz(sat.x, sat.y, sat.z) - sta;
    v /= v.GetLength();
    const neu w = frame.ToLocal(v);
    *E = std::asin(w.u / w.GetLength());
    *A = Azimuth(0, 0, w.e, w.n);
}

void SatelliteAzimuthElevation(const xyz& sta, const xyzt& sat, const elipsoid& ell, long double* E,
                               long double* A) {
    StationView(sta, ell).AzimuthElevation(sat, E, A);
}

void SatelliteAzimuthZenith(const xyz& sta, const xyzt& sat, const elipsoid& ell, long double* Z,
                            long double* A) {
    long double E = 0;
    SatelliteAzimuthElevation(sta, sat, ell, &E, A);
    *Z = PI / 2 - E;
}
