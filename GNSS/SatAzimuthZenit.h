// Elevation (or zenith distance) and azimuth of a satellite seen from a station.
#pragma once

#include "GNSS/elipsoid.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"

// Elevation *E and azimuth *A [rad] of the satellite sat (x, y, z in metres;
// dt is ignored) seen from the station sta [m], with the local frame on ell.
void SatelliteAzimuthElevation(const xyz& sta, const xyzt& sat, const elipsoid& ell, long double* E,
                               long double* A);
// Zenith distance *Z = pi/2 - elevation and azimuth *A [rad].
void SatelliteAzimuthZenith(const xyz& sta, const xyzt& sat, const elipsoid& ell, long double* Z,
                            long double* A);
