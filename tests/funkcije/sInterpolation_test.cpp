#include <gtest/gtest.h>

#include "funkcije/sInterpolation.h"

namespace {

TEST(LinearInterpolation, WeightsAndEndValues)
{
    EXPECT_EQ(SetP(2.0L, 2.0L, 6.0L), 1.0L);
    EXPECT_EQ(SetP(6.0L, 2.0L, 6.0L), 0.0L);
    EXPECT_EQ(SetP(3.0L, 2.0L, 6.0L), 0.75L);
    EXPECT_EQ(SetXN(3.0L, 2.0L, 6.0L), 0.25L);

    EXPECT_EQ(LinearInterpolate(2.0L, 2.0L, 6.0L, 10.0L, 30.0L), 10.0L);
    EXPECT_EQ(LinearInterpolate(6.0L, 2.0L, 6.0L, 10.0L, 30.0L), 30.0L);
    EXPECT_EQ(LinearInterpolate(3.0L, 2.0L, 6.0L, 10.0L, 30.0L), 15.0L);
    // Weighted form: 0.25*4 + 0.5*8.
    EXPECT_EQ(LinearInterpolate(0.25L, 4.0L, 0.5L, 8.0L), 5.0L);
}

TEST(BiLinearInterpolation, ReproducesBilinearFunction)
{
    // f(x, y) = 1 + x + y + x*y/2 on [0, 2] x [0, 4]; corners in the order
    // z11 (a, y1), z21 (b, y1), z22 (b, y2), z12 (a, y2).
    auto bi = [](long double x, long double y) {
        return BiLinearInterpolate(x, y, 0.0L, 2.0L, 0.0L, 4.0L, 1.0L, 3.0L, 11.0L, 5.0L);
    };
    EXPECT_EQ(bi(0.0L, 0.0L), 1.0L);
    EXPECT_EQ(bi(2.0L, 0.0L), 3.0L);
    EXPECT_EQ(bi(2.0L, 4.0L), 11.0L);
    EXPECT_EQ(bi(0.0L, 4.0L), 5.0L);
    EXPECT_EQ(bi(1.0L, 2.0L), 5.0L);        // centre: mean of the corners
    EXPECT_EQ(bi(0.5L, 1.0L), 2.75L);       // 1 + 0.5 + 1 + 0.25
}

TEST(CubicBetweenNodes, NormalisedHermiteWithUnscaledSlopes)
{
    long double p0, p1, p2, p3;
    // Unit spacing, values x^2 on 0..3: slopes 2 and 4, cubic (1 + t)^2.
    SetP(0.0L, 1.0L, 2.0L, 3.0L, 0.0L, 1.0L, 4.0L, 9.0L, p0, p1, p2, p3);
    EXPECT_EQ(p0, 0.0L);
    EXPECT_EQ(p1, 1.0L);
    EXPECT_EQ(p2, 2.0L);
    EXPECT_EQ(p3, 1.0L);
    EXPECT_EQ(CubicInterpolate(0.5L, p0, p1, p2, p3), 2.25L);

    // Spacing 2, values on the line y = x: slopes 1 per unit of x enter the
    // normalised cubic as they are, so p = (-2, 3, 1, 2) and the curve is not
    // the line between the nodes.
    SetP(0.0L, 2.0L, 4.0L, 6.0L, 0.0L, 2.0L, 4.0L, 6.0L, p0, p1, p2, p3);
    EXPECT_EQ(p0, -2.0L);
    EXPECT_EQ(p1, 3.0L);
    EXPECT_EQ(p2, 1.0L);
    EXPECT_EQ(p3, 2.0L);
    EXPECT_EQ(CubicInterpolate(0.0L, p0, p1, p2, p3), 2.0L);
    EXPECT_EQ(CubicInterpolate(1.0L, p0, p1, p2, p3), 4.0L);
    // 2 - 2/64 + 3/16 + 1/4
    EXPECT_EQ(CubicInterpolate(SetXN(2.5L, 2.0L, 4.0L), p0, p1, p2, p3), 2.40625L);
}

TEST(LagrangeInterpolation, ThroughThreeAndFourPoints)
{
    // 1 + x + x^2 through x = 0, 1, 3.
    EXPECT_NEAR(QuadraticInterpolate(2.0L, 0.0L, 1.0L, 3.0L, 1.0L, 3.0L, 13.0L), 7.0L, 1e-15L);
    EXPECT_NEAR(QuadraticInterpolate(3.0L, 0.0L, 1.0L, 3.0L, 1.0L, 3.0L, 13.0L), 13.0L, 1e-15L);
    // x^3 - 2x + 1 through x = -1, 0, 1, 2 (values 2, 1, 0, 5).
    auto cub = [](long double x) {
        return CubicInterpolate(x, -1.0L, 0.0L, 1.0L, 2.0L, 2.0L, 1.0L, 0.0L, 5.0L);
    };
    EXPECT_NEAR(cub(0.5L), 0.125L, 1e-15L);
    EXPECT_NEAR(cub(3.0L), 22.0L, 1e-14L);
    EXPECT_NEAR(cub(-1.0L), 2.0L, 1e-15L);
}

}  // namespace
