#include "GNSS/xyz_flh.h"

#include <cmath>

#include "funkcije/PolmeriUkrivljenosti.h"

namespace {
const long double PI = 3.141592653589793;
}

flh xyz2flh(const xyz& q, const elipsoid& ell) {
    const long double a = ell.GetA();
    const long double e = ell.GetE();
    const long double p = std::sqrt(q.x * q.x + q.y * q.y);
    flh r;

    // On the z axis the longitude is undefined and the iteration below would
    // divide zero by zero: the pole and its height follow directly.
    if (p == 0 && q.z != 0) {
        const long double N = PolmerN(PI / 2, a, e);
        r.Set(q.z > 0 ? PI / 2 : -PI / 2, 0, std::fabs(q.z) - N * (1 - e * e));
        return r;
    }

    long double l = std::atan(q.y / q.x);
    if (q.x < 0) l = (q.y > 0) ? l + PI : l - PI;

    long double fi = std::atan(q.z / (p * (1 - e) * (1 + e)));
    long double h = 0;
    long double change = 0;
    int pass = 0;
    do {
        const long double N = PolmerN(fi, a, e);
        h = p / std::cos(fi) - N;
        const long double fiNew = std::atan(q.z / (p * (1 - e * e * N / (N + h))));
        change = std::fabs(fiNew - fi);
        fi = fiNew;
        ++pass;
    } while (change > 1e-14 && pass < xyz_flhns::MaxPasses);  // a NaN change ends the loop too

    // The height of the last pass belongs to the latitude before the last
    // update, and p/cos(fi) loses its digits towards the poles: take the height
    // of the final latitude, from z/sin(fi) above 45 degrees.
    const long double N = PolmerN(fi, a, e);
    if (std::fabs(fi) <= PI / 4)
        h = p / std::cos(fi) - N;
    else
        h = q.z / std::sin(fi) - N * (1 - e * e);

    r.Set(fi, l, h);
    return r;
}

xyz flh2xyz(const flh& p, const elipsoid& ell) {
    const long double e = ell.GetE();
    const long double N = PolmerN(p.f, ell.GetA(), e);
    return xyz((N + p.h) * std::cos(p.f) * std::cos(p.l), (N + p.h) * std::cos(p.f) * std::sin(p.l),
               (N * (1 - e * e) + p.h) * std::sin(p.f));
}

flht xyzt2flht(const xyzt& q, const elipsoid& ell) {
    const flh g = xyz2flh(xyz(q.x, q.y, q.z), ell);
    flht r;
    r.Set(g.f, g.l, g.h, q.dt);
    return r;
}

xyzt flht2xyzt(const flht& p, const elipsoid& ell) {
    flh g;
    g.Set(p.f, p.l, p.h);
    const xyz c = flh2xyz(g, ell);
    return xyzt(c.x, c.y, c.z, p.dt);
}
