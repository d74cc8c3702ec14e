// Body frame of a GNSS satellite (nominal yaw attitude): Z towards the
// Earth's centre, Y = Z x (unit vector to the Sun), X = Y x Z, so that X lies
// in the plane of the Sun, the satellite and the Earth's centre (J. Kouba,
// "A Guide to Using International GNSS Service (IGS) Products", satellite
// antenna offsets).
#pragma once

#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"

// Xv, Yv, Zv: the body-frame unit vectors (Earth-fixed components).
// pSat: satellite position [m] (dt not used); pSun: Sun position [m], both in
// the same Earth-fixed frame. When the Sun, the satellite and the Earth's
// centre are in line (sine of the angle below 1e-12) the frame is taken with
// Y = Z x (Earth's Z axis), or Y = Z x (Earth's X axis) for a satellite on
// the Z axis; it never contains undefined values. A zero satellite position
// gives three zero vectors.
void GNSSSatBasis(xyz& Xv, xyz& Yv, xyz& Zv, const xyzt& pSat, const xyz& pSun);
