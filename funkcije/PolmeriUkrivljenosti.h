// Radii of curvature of the reference ellipsoid.
#pragma once

// Radius of curvature in the prime vertical at geodetic latitude phi
// (radians) of the ellipsoid with semi-major axis a (metres) and first
// eccentricity e (not squared):
//   N = a / sqrt(1 - e^2 sin^2 phi), evaluated as a / sqrt((1 + e sin phi)(1 - e sin phi)).
// Result in the unit of a.
long double PolmerN(long double phi, long double a, long double e);
