#include "funkcije/sInterpolation.h"

long double SetP(long double x, long double a, long double b)
{
    return (b - x) / (b - a);
}

long double LinearInterpolate(long double p1, long double y1,
                              long double p2, long double y2)
{
    return p1 * y1 + p2 * y2;
}

long double LinearInterpolate(long double x, long double a, long double b,
                              long double y1, long double y2)
{
    const long double p = SetP(x, a, b);
    return p * y1 + (1.0L - p) * y2;
}

long double BiLinearInterpolate(long double x, long double y,
                                long double a, long double b,
                                long double y1, long double y2,
                                long double z11, long double z21,
                                long double z22, long double z12)
{
    const long double p = SetP(x, a, b);
    const long double r1 = p * z11 + (1.0L - p) * z21;   // along x at y1
    const long double r2 = p * z12 + (1.0L - p) * z22;   // along x at y2
    const long double q = SetP(y, y1, y2);
    return q * r1 + (1.0L - q) * r2;
}

long double SetXN(long double x, long double a, long double b)
{
    return (x - a) / (b - a);
}

void SetP(long double a, long double b, long double c, long double d,
          long double y0, long double y1, long double y2, long double y3,
          long double& p0, long double& p1, long double& p2, long double& p3)
{
    const long double m1 = (y2 - y0) / (c - a);   // slope at b
    const long double m2 = (y3 - y1) / (d - b);   // slope at c
    p0 = 2.0L * y1 - 2.0L * y2 + m1 + m2;
    p1 = -3.0L * y1 + 3.0L * y2 - 2.0L * m1 - m2;
    p2 = m1;
    p3 = y1;
}

long double CubicInterpolate(long double t, long double p0, long double p1,
                             long double p2, long double p3)
{
    return p3 + t * t * t * p0 + t * t * p1 + t * p2;
}

long double QuadraticInterpolate(long double x, long double a, long double b,
                                 long double c, long double y0, long double y1,
                                 long double y2)
{
    return y0 * (x - b) * (x - c) / ((a - b) * (a - c))
         + y1 * (x - a) * (x - c) / ((b - a) * (b - c))
         + y2 * (x - a) * (x - b) / ((c - a) * (c - b));
}

long double CubicInterpolate(long double x, long double a, long double b,
                             long double c, long double d, long double y0,
                             long double y1, long double y2, long double y3)
{
    return y0 * (x - b) * (x - c) * (x - d) / ((a - b) * (a - c) * (a - d))
         + y1 * (x - a) * (x - c) * (x - d) / ((b - a) * (b - c) * (b - d))
         + y2 * (x - a) * (x - b) * (x - d) / ((c - a) * (c - b) * (c - d))
         + y3 * (x - a) * (x - b) * (x - c) / ((d - a) * (d - b) * (d - c));
}
