#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

#include "funkcije/spline.h"
#include "testutil.h"

namespace {

matrix<long double> Col(std::initializer_list<long double> vals)
{
    matrix<long double> m(static_cast<int>(vals.size()), 1);
    int i = 0;
    for (long double v : vals) m(i++) = v;
    return m;
}

TEST(Spline, EndSlopeOfParabola)
{
    // Parabola 3x^2 - 2x through (0,0), (1,1), (2,8): slope -2 at 0.
    EXPECT_EQ(Qfun(1.0L, 1.0L, 8.0L, 2.0L), -2.0L);
    // Through (3,27), (2,8), (1,1) seen from x = 3: slope 25.
    EXPECT_EQ(Qfun(-19.0L, -1.0L, -26.0L, -2.0L), 25.0L);
}

TEST(Spline, FewerThanFourKnotsIsBrokenLine)
{
    const auto X = Col({0.0L, 1.0L, 3.0L});
    const auto U = Col({0.0L, 2.0L, 3.0L});
    matrix<long double> S(5, 2, 7.0L);  // old contents must not survive
    spline(X, U, S);
    ASSERT_EQ(S.NRow(), 3);
    ASSERT_EQ(S.NCol(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(S(i), 0.0L);
    EXPECT_EQ(Evaluate(X, U, 0.5L, S), 1.0L);
    EXPECT_EQ(Evaluate(X, U, 2.0L, S), 2.5L);
}

TEST(Spline, CubicDataOnUniformKnots)
{
    // U = x^3 at 0..3. End slopes -2 and 25 (parabolas), tridiagonal system
    //   2 S0 +   S1             = 18
    //     S0 + 4 S1 +   S2      = 36
    //            S1 + 4 S2 + S3 = 72
    //                   S2 + 2 S3 = 36
    // solved by hand: S = 7.2, 3.6, 14.4, 10.8.
    const auto X = Col({0.0L, 1.0L, 2.0L, 3.0L});
    const auto U = Col({0.0L, 1.0L, 8.0L, 27.0L});
    matrix<long double> S;
    spline(X, U, S);
    ASSERT_EQ(S.NRow(), 4);
    const long double want[] = {7.2L, 3.6L, 14.4L, 10.8L};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(S(i), want[i], 1e-15L) << i;

    // Piecewise cubic from the second derivatives.
    EXPECT_NEAR(Evaluate(X, U, 0.5L, S), -0.175L, 1e-15L);
    EXPECT_NEAR(Evaluate(X, U, 1.5L, S), 3.375L, 1e-15L);
    EXPECT_NEAR(Evaluate(X, U, 2.0L, S), 8.0L, 1e-15L);
}

TEST(Spline, ReproducesQuadraticOnUnevenKnots)
{
    // Parabola end slopes are exact for a quadratic, so the spline is the
    // quadratic itself: second derivative 2 everywhere.
    const auto X = Col({0.0L, 1.0L, 2.5L, 4.0L, 5.0L, 7.5L});
    matrix<long double> U(6, 1);
    for (int i = 0; i < 6; ++i) U(i) = X(i) * X(i);
    matrix<long double> S;
    spline(X, U, S);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(S(i), 2.0L, 1e-14L) << i;
    for (long double y : {0.25L, 1.5L, 3.0L, 4.5L, 6.0L, 7.4L})
        EXPECT_NEAR(Evaluate(X, U, y, S), y * y, 1e-13L) << y;
}

TEST(Spline, StraightLineAndEnds)
{
    const auto X = Col({-3.0L, -1.0L, 0.5L, 2.0L, 6.0L});
    matrix<long double> U(5, 1);
    for (int i = 0; i < 5; ++i) U(i) = 4.0L - 0.5L * X(i);
    matrix<long double> S;
    spline(X, U, S);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(S(i), 0.0L, 1e-15L) << i;
    EXPECT_NEAR(Evaluate(X, U, 1.0L, S), 3.5L, 1e-15L);
    EXPECT_NEAR(Evaluate(X, U, 0.5L, S), U(2), 1e-15L);
    // No extrapolation: the end values at and beyond the ends.
    EXPECT_EQ(Evaluate(X, U, -3.0L, S), U(0));
    EXPECT_EQ(Evaluate(X, U, -100.0L, S), U(0));
    EXPECT_EQ(Evaluate(X, U, 6.0L, S), U(4));
    EXPECT_EQ(Evaluate(X, U, 1e9L, S), U(4));
}

TEST(Spline, UnbracketedPointIsNaN)
{
    const auto X = Col({0.0L, 1.0L, 2.0L, 3.0L});
    const auto U = Col({0.0L, 1.0L, 8.0L, 27.0L});
    matrix<long double> S;
    spline(X, U, S);
    EXPECT_TRUE(std::isnan(Evaluate(X, U, std::numeric_limits<long double>::quiet_NaN(), S)));
}

TEST(Spline, EvaluateWithoutKnotsEndsWithMatrixFrame)
{
    const auto r = qtest::RunChild([] {
        matrix<long double> X, U, S;
        spline(X, U, S);
        Evaluate(X, U, 1.0L, S);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("Matrix is not set"), std::string::npos);
}

}  // namespace
