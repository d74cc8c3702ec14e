// Scalar interpolation between tabulated values: linear, bilinear, cubic on
// normalised abscissa (Hermite form with finite-difference slopes) and the
// Lagrange polynomials through three and four points. All in extended
// precision; the abscissae may be in any unit as long as x, a, b, ... share it.
#pragma once

// Weight of the value at a for linear interpolation at x between a and b:
// (b - x) / (b - a). 1 at x = a, 0 at x = b. Requires a != b.
long double SetP(long double x, long double a, long double b);

// p1*y1 + p2*y2 (p1, p2 are weights, typically from SetP and its complement).
long double LinearInterpolate(long double p1, long double y1,
                              long double p2, long double y2);

// Linear interpolation at x between (a, y1) and (b, y2).
long double LinearInterpolate(long double x, long double a, long double b,
                              long double y1, long double y2);

// Bilinear interpolation at (x, y) in the rectangle [a, b] x [y1, y2] with
// corner values z11 at (a, y1), z21 at (b, y1), z22 at (b, y2), z12 at (a, y2).
long double BiLinearInterpolate(long double x, long double y,
                                long double a, long double b,
                                long double y1, long double y2,
                                long double z11, long double z21,
                                long double z22, long double z12);

// Normalised abscissa (x - a) / (b - a): 0 at a, 1 at b.
long double SetXN(long double x, long double a, long double b);

// Coefficients of the cubic between the middle nodes b and c of the nodes
// a < b < c < d with values y0..y3. The slopes at b and c are the central
// differences m1 = (y2 - y0)/(c - a) and m2 = (y3 - y1)/(d - b), used per unit
// of x without scaling by (c - b):
//   p0 = 2 y1 - 2 y2 + m1 + m2,  p1 = -3 y1 + 3 y2 - 2 m1 - m2,  p2 = m1,  p3 = y1.
// Evaluate with CubicInterpolate(SetXN(x, b, c), p0, p1, p2, p3).
void SetP(long double a, long double b, long double c, long double d,
          long double y0, long double y1, long double y2, long double y3,
          long double& p0, long double& p1, long double& p2, long double& p3);

// p3 + t^3 p0 + t^2 p1 + t p2, t the normalised abscissa (SetXN).
long double CubicInterpolate(long double t, long double p0, long double p1,
                             long double p2, long double p3);

// Lagrange polynomial through (a, y0), (b, y1), (c, y2) evaluated at x.
// The nodes must be distinct.
long double QuadraticInterpolate(long double x, long double a, long double b,
                                 long double c, long double y0, long double y1,
                                 long double y2);

// Lagrange polynomial through (a, y0), (b, y1), (c, y2), (d, y3) evaluated
// at x. The nodes must be distinct.
long double CubicInterpolate(long double x, long double a, long double b,
                             long double c, long double d, long double y0,
                             long double y1, long double y2, long double y3);
