#include <gtest/gtest.h>

#include <cmath>

#include "GNSS/g_lg.h"
#include "GNSS/xyz_flh.h"

namespace {

const long double PI = 3.141592653589793;
const long double D2R = PI / 180;

void ExpectNeu(const neu& w, long double n, long double e, long double u, double tol) {
    EXPECT_NEAR(static_cast<double>(w.n), static_cast<double>(n), tol);
    EXPECT_NEAR(static_cast<double>(w.e), static_cast<double>(e), tol);
    EXPECT_NEAR(static_cast<double>(w.u), static_cast<double>(u), tol);
}

TEST(GLg, LocalComponentsByHand) {
    // At latitude 0, longitude 0: north = z, east = y, up = x.
    ExpectNeu(g2lg(xyz(1, 2, 3), flh(0, 0, 0)), 3, 2, 1, 1e-15);
    // The same from the Cartesian station position on GRS80.
    ExpectNeu(g2lg(xyz(1, 2, 3), xyz(6378137, 0, 0), elipsoid()), 3, 2, 1, 1e-15);
    // At the north pole, longitude 0: north = -x, east = y, up = z.
    ExpectNeu(g2lg(xyz(1, 2, 3), flh(PI / 2, 0, 0)), -1, 2, 3, 1e-15);
    // Latitude 0, longitude 90: north = z, east = -x, up = y.
    ExpectNeu(g2lg(xyz(1, 2, 3), flh(0, PI / 2, 0)), 3, -1, 2, 1e-15);
    // Latitude 45, longitude 0: (1, 0, 1) points straight up with length sqrt 2.
    ExpectNeu(g2lg(xyz(1, 0, 1), flh(PI / 4, 0, 0)), 0, 0, std::sqrt(2.0L), 1e-15);
}

TEST(GLg, InverseRotation) {
    const flh p(46.05 * D2R, 14.5 * D2R, 300);
    const xyz v(123.25, -456.5, 789.75);
    const xyz back = lg2g(g2lg(v, p), p);
    EXPECT_NEAR(static_cast<double>(back.x), 123.25, 1e-12);
    EXPECT_NEAR(static_cast<double>(back.y), -456.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(back.z), 789.75, 1e-12);
    // Local up at latitude 0, longitude 0 is the x axis.
    const xyz up = lg2g(neu(0, 0, 1), xyz(6378137, 0, 0), elipsoid());
    EXPECT_NEAR(static_cast<double>(up.x), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(up.y), 0, 1e-15);
    EXPECT_NEAR(static_cast<double>(up.z), 0, 1e-15);
    // Local north at the north pole, longitude 0, points along -x.
    const xyz north = lg2g(neu(1, 0, 0), flh(PI / 2, 0, 0));
    EXPECT_NEAR(static_cast<double>(north.x), -1, 1e-15);
    EXPECT_NEAR(static_cast<double>(north.z), 0, 1e-15);
}

TEST(GLg, Covariance) {
    // The identity stays the identity at any position.
    matrix<long double> S(3, 3, 0), Syy;
    S(0, 0) = S(1, 1) = S(2, 2) = 1;
    g2lg(S, flh(0.7, -2.1, 50), Syy);
    ASSERT_EQ(Syy.NRow(), 3);
    ASSERT_EQ(Syy.NCol(), 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(static_cast<double>(Syy(i, j)), i == j ? 1.0 : 0.0, 1e-15);

    // At latitude 0, longitude 0 the variances of x, y, z become up, east, north.
    S(0, 0) = 1;
    S(1, 1) = 4;
    S(2, 2) = 9;
    S(0, 1) = S(1, 0) = 0.5;  // x-y covariance becomes up-east
    matrix<long double> L(3, 3, -1);
    g2lg(S, flh(0, 0, 0), L);
    EXPECT_NEAR(static_cast<double>(L(0, 0)), 9, 1e-15);
    EXPECT_NEAR(static_cast<double>(L(1, 1)), 4, 1e-15);
    EXPECT_NEAR(static_cast<double>(L(2, 2)), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(L(1, 2)), 0.5, 1e-15);
    EXPECT_NEAR(static_cast<double>(L(2, 1)), 0.5, 1e-15);
    EXPECT_NEAR(static_cast<double>(L(0, 1)), 0, 1e-15);

    // A block inside a larger matrix: only (0,0) to (2,2) is read.
    matrix<long double> big(5, 5, 7);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) big(i, j) = (i == j) ? 2 : 0;
    g2lg(big, flht(0.3, 0.2, 0, 1), L);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(static_cast<double>(L(i, i)), 2, 1e-15);
}

TEST(GLg, FourMemberFormsCarryDt) {
    const neut w = gt2lgt(xyzt(1, 2, 3, 9), flht(0, 0, 0, 0));
    EXPECT_NEAR(static_cast<double>(w.n), 3, 1e-15);
    EXPECT_NEAR(static_cast<double>(w.u), 1, 1e-15);
    EXPECT_EQ(w.dt, 9);
    const xyzt v = lgt2gt(neut(3, 2, 1, -4), flht(0, 0, 0, 0));
    EXPECT_NEAR(static_cast<double>(v.x), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(v.z), 3, 1e-15);
    EXPECT_EQ(v.dt, -4);
}

}  // namespace
