// Conversions between Earth-fixed Cartesian and geodetic coordinates.
#pragma once

#include "GNSS/elipsoid.h"
#include "GNSS/flh.h"
#include "GNSS/flht.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"

namespace xyz_flhns {
// Most passes of the latitude iteration of xyz2flh. Positions near the
// Earth's surface and in orbit need a few; the cap only ends the loop for
// positions deep inside the Earth where it does not settle.
constexpr int MaxPasses = 100;
}  // namespace xyz_flhns

// Geodetic position [rad, rad, m] of the Cartesian position q [m] on the
// ellipsoid. The latitude is iterated until it changes by at most 1e-14 rad
// (or xyz_flhns::MaxPasses passes); the height belongs to the final latitude.
// On the z axis the latitude is +-pi/2 and the longitude 0; at the Earth's
// centre latitude and height are not numbers. The result is not tested.
flh xyz2flh(const xyz& q, const elipsoid& ell);
// Cartesian position [m] of the geodetic position p [rad, rad, m].
xyz flh2xyz(const flh& p, const elipsoid& ell);

// The same for the four-member types; dt is carried unchanged.
flht xyzt2flht(const xyzt& q, const elipsoid& ell);
xyzt flht2xyzt(const flht& p, const elipsoid& ell);
