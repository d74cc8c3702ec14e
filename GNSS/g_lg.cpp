#include "GNSS/g_lg.h"

#include <cmath>

#include "GNSS/xyz_flh.h"

LocalFrame::LocalFrame(long double fi, long double la) {
    const long double sf = std::sin(fi), cf = std::cos(fi), sl = std::sin(la), cl = std::cos(la);
    R[0][0] = -sf * cl;
    R[0][1] = -sf * sl;
    R[0][2] = cf;
    R[1][0] = -sl;
    R[1][1] = cl;
    R[1][2] = 0;
    R[2][0] = cf * cl;
    R[2][1] = cf * sl;
    R[2][2] = sf;
}

neu LocalFrame::ToLocal(const xyz& v) const {
    return neu(R[0][0] * v.x + R[0][1] * v.y + R[0][2] * v.z, R[1][0] * v.x + R[1][1] * v.y + R[1][2] * v.z,
               R[2][0] * v.x + R[2][1] * v.y + R[2][2] * v.z);
}

xyz LocalFrame::ToCartesian(const neu& w) const {
    return xyz(R[0][0] * w.n + R[1][0] * w.e + R[2][0] * w.u, R[0][1] * w.n + R[1][1] * w.e + R[2][1] * w.u,
               R[0][2] * w.n + R[1][2] * w.e + R[2][2] * w.u);
}

void LocalFrame::ToLocal(const matrix<long double>& S, matrix<long double>& Syy) const {
    long double s[3][3], RS[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j) s[i][j] = s[j][i] = S(i, j);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            RS[i][j] = 0;
            for (int k = 0; k < 3; ++k) RS[i][j] += R[i][k] * s[k][j];
        }
    Syy.Resize(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            long double v = 0;
            for (int k = 0; k < 3; ++k) v += RS[i][k] * R[j][k];
            Syy(i, j) = v;
        }
}

neu g2lg(const xyz& v, const flh& p) { return LocalFrame(p).ToLocal(v); }

neu g2lg(const xyz& v, const xyz& p, const elipsoid& ell) { return g2lg(v, xyz2flh(p, ell)); }

void g2lg(const matrix<long double>& S, const flh& p, matrix<long double>& Syy) { LocalFrame(p).ToLocal(S, Syy); }

xyz lg2g(const neu& w, const flh& p) { return LocalFrame(p).ToCartesian(w); }

xyz lg2g(const neu& w, const xyz& p, const elipsoid& ell) { return lg2g(w, xyz2flh(p, ell)); }

neut gt2lgt(const xyzt& v, const flht& p) {
    flh g;
    g.Set(p.f, p.l, p.h);
    const neu w = g2lg(xyz(v.x, v.y, v.z), g);
    return neut(w.n, w.e, w.u, v.dt);
}

xyzt lgt2gt(const neut& w, const flht& p) {
    flh g;
    g.Set(p.f, p.l, p.h);
    const xyz v = lg2g(neu(w.n, w.e, w.u), g);
    return xyzt(v.x, v.y, v.z, w.dt);
}

void g2lg(const matrix<long double>& S, const flht& p, matrix<long double>& Syy) {
    LocalFrame(p.f, p.l).ToLocal(S, Syy);
}
