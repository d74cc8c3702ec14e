#include "GNSS/GNSSSatBasis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectVec(const xyz& v, double x, double y, double z) {
    EXPECT_NEAR(static_cast<double>(v.x), x, 1e-12);
    EXPECT_NEAR(static_cast<double>(v.y), y, 1e-12);
    EXPECT_NEAR(static_cast<double>(v.z), z, 1e-12);
}

void ExpectOrthonormal(const xyz& X, const xyz& Y, const xyz& Z) {
    for (const xyz* v : {&X, &Y, &Z}) {
        ASSERT_TRUE(std::isfinite(static_cast<double>(v->x + v->y + v->z)));
        EXPECT_NEAR(static_cast<double>(v->GetLength()), 1.0, 1e-12);
    }
    EXPECT_NEAR(static_cast<double>(X * Y), 0.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(Y * Z), 0.0, 1e-12);
    // right-handed: X x Y = Z
    const xyz z = CrossP(X, Y);
    ExpectVec(z, static_cast<double>(Z.x), static_cast<double>(Z.y), static_cast<double>(Z.z));
}

TEST(GNSSSatBasis, NominalFrame) {
    // satellite on the X axis, Sun far along +Y: Z towards the Earth, X towards the Sun side
    xyz X, Y, Z;
    GNSSSatBasis(X, Y, Z, xyzt(26000000, 0, 0, 1e-4), xyz(0, 1.5e11, 0));
    ExpectVec(Z, -1, 0, 0);
    ExpectVec(Y, 0, 0, -1);
    ExpectVec(X, 0, 1, 0);
    ExpectOrthonormal(X, Y, Z);

    // a general case: Y perpendicular to the Sun direction, X on the Sun's side
    const xyzt sat(-12000000, 18000000, 15000000, 0);
    const xyz sun(1.2e11, -6.0e10, 4.0e10);
    GNSSSatBasis(X, Y, Z, sat, sun);
    ExpectOrthonormal(X, Y, Z);
    const xyz s = (sun - sat).GetUnitVector(1);
    EXPECT_NEAR(static_cast<double>(Y * s), 0.0, 1e-12);
    EXPECT_GT(static_cast<double>(X * s), 0.0);
    const xyz zc = xyz(sat.x, sat.y, sat.z).GetUnitVector(-1);
    ExpectVec(Z, static_cast<double>(zc.x), static_cast<double>(zc.y), static_cast<double>(zc.z));
}

TEST(GNSSSatBasis, SunInLineWithSatelliteAndEarthGivesTheFallbackAxis) {
    xyz X, Y, Z;
    // Sun behind the satellite and behind the Earth: Y = Z x (Earth's Z axis)
    for (long double k : {5000.0L, -5000.0L}) {
        GNSSSatBasis(X, Y, Z, xyzt(26000000, 0, 0, 0), xyz(k * 26000000, 0, 0));
        ExpectVec(Z, -1, 0, 0);
        ExpectVec(Y, 0, 1, 0);
        ExpectVec(X, 0, 0, 1);
    }
    // satellite over the pole with the Sun on the pole axis: Y = Z x (Earth's X axis)
    GNSSSatBasis(X, Y, Z, xyzt(0, 0, 26000000, 0), xyz(0, 0, 1.5e11));
    ExpectVec(Z, 0, 0, -1);
    ExpectVec(Y, 0, -1, 0);
    ExpectVec(X, 1, 0, 0);
    // no position: zero vectors, never undefined values
    GNSSSatBasis(X, Y, Z, xyzt(), xyz(1.5e11, 0, 0));
    ExpectVec(X, 0, 0, 0);
    ExpectVec(Y, 0, 0, 0);
    ExpectVec(Z, 0, 0, 0);
}

}  // namespace
