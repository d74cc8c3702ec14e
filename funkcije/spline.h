// Interpolating cubic spline with end slopes taken from parabolas through the
// first and the last three knots, as used for the ocean-loading admittance
// (the SPLINE/EVAL routines of the IERS program HARDISP, IERS Conventions 2010,
// chapter 7).
//
// Call order: spline() once for a set of knots, then Evaluate() with the same
// X and U and the S it filled.
#pragma once

#include "matrix/matrix.h"

// Second derivatives of the cubic spline through the knots X (strictly
// ascending, any unit) with values U (U has at least as many elements as X).
// S becomes an n x 1 column, n = number of elements of X. With fewer than four
// knots S stays all zero: the spline is then the broken line through the knots.
void spline(const matrix<long double>& X, const matrix<long double>& U,
            matrix<long double>& S);

// Value of the spline at y (unit of X). At or below the first knot it is U(0),
// at or above the last knot U(n-1): no extrapolation. X must have at least one
// element. A y that no knot interval brackets (NaN, or knots out of order)
// gives NaN.
long double Evaluate(const matrix<long double>& X, const matrix<long double>& U,
                     long double y, const matrix<long double>& S);

// Slope at a node of the parabola through it and two other nodes at offsets
// x1 and x2 with value differences u1 and u2:
// (u1/x1^2 - u2/x2^2) / (1/x1 - 1/x2).
long double Qfun(long double u1, long double x1, long double u2, long double x2);
