// Elevation (or zenith distance) and azimuth of a satellite seen from a station.
#pragma once

#include "GNSS/elipsoid.h"
#include "GNSS/g_lg.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"

// A station seen from which many satellites are: its geodetic position on
// the ellipsoid and its local frame, computed once. AzimuthElevation gives
// the numbers of SatelliteAzimuthElevation.
class StationView {
public:
    // Station sta [m] on the ellipsoid ell.
    StationView(const xyz& sta, const elipsoid& ell);
    // Elevation *E and azimuth *A [rad] of the satellite sat (x, y, z in
    // metres; dt is ignored).
    void AzimuthElevation(const xyzt& sat, long double* E, long double* A) const;

private:
    xyz sta;
    LocalFrame frame;
};

// Elevation *E and azimuth *A [rad] of the satellite sat (x, y, z in metres;
// dt is ignored) seen from the station sta [m], with the local frame on ell.
void SatelliteAzimuthElevation(const xyz& sta, const xyzt& sat, const elipsoid& ell, long double* E,
                               long double* A);
// Zenith distance *Z = pi/2 - elevation and azimuth *A [rad].
void SatelliteAzimuthZenith(const xyz& sta, const xyzt& sat, const elipsoid& ell, long double* Z,
                            long double* A);
