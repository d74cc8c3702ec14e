// Rotations between the Earth-fixed Cartesian frame and the local
// north-east-up frame of a station.
#pragma once

#include "GNSS/elipsoid.h"
#include "GNSS/flh.h"
#include "GNSS/flht.h"
#include "GNSS/neu.h"
#include "GNSS/neut.h"
#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"
#include "matrix/matrix.h"

// The rotation between the Earth-fixed axes and the local frame at one
// geodetic position, computed once for many vectors: the functions below
// give the same numbers through it.
class LocalFrame {
public:
    // Latitude fi and longitude la [rad].
    LocalFrame(long double fi, long double la);
    explicit LocalFrame(const flh& p) : LocalFrame(p.f, p.l) {}
    // Local components [m] of the Cartesian vector v [m].
    neu ToLocal(const xyz& v) const;
    // Cartesian vector [m] of the local components w [m].
    xyz ToCartesian(const neu& w) const;
    // Syy = R S R^T, S read from the upper triangle of its 3 x 3 block; Syy
    // is made 3 x 3.
    void ToLocal(const matrix<long double>& S, matrix<long double>& Syy) const;

private:
    long double R[3][3];  // rows north, east, up
};

// Local components [m] of the Cartesian vector v [m] at the geodetic position p.
neu g2lg(const xyz& v, const flh& p);
// The same at the Cartesian position p [m], through xyz2flh on ell.
neu g2lg(const xyz& v, const xyz& p, const elipsoid& ell);
// Covariance: Syy = R S R^T with the local rotation R at p. S is read as the
// symmetric 3 x 3 block of its elements (0,0) to (2,2) (upper triangle);
// Syy is made 3 x 3 (a 3 x 3 Syy is kept and overwritten).
void g2lg(const matrix<long double>& S, const flh& p, matrix<long double>& Syy);
// Cartesian vector [m] of the local components w [m] at the geodetic position p.
xyz lg2g(const neu& w, const flh& p);
// The same at the Cartesian position p [m], through xyz2flh on ell.
xyz lg2g(const neu& w, const xyz& p, const elipsoid& ell);

// The same for the four-member types; dt is carried unchanged.
neut gt2lgt(const xyzt& v, const flht& p);
xyzt lgt2gt(const neut& w, const flht& p);
void g2lg(const matrix<long double>& S, const flht& p, matrix<long double>& Syy);
