#include <gtest/gtest.h>

#include <cmath>

#include "funkcije/PolmeriUkrivljenosti.h"

namespace {

TEST(PolmerN, PrimeVerticalRadius)
{
    const long double a = 6378137.0L;                    // GRS80
    const long double e = std::sqrt(0.00669438002290L);  // GRS80 first eccentricity
    const long double pi = 3.141592653589793;
    EXPECT_EQ(PolmerN(0.0L, a, e), a);
    for (long double phi : {-1.2L, 0.3L, 1.5L}) EXPECT_EQ(PolmerN(phi, a, 0.0L), a);
    // At the pole N is the polar radius of curvature c = a^2/b, published for
    // GRS80 as 6399593.6259 m.
    EXPECT_NEAR(PolmerN(pi / 2, a, e), 6399593.6259L, 1e-4L);
    EXPECT_NEAR(PolmerN(-pi / 2, a, e), 6399593.6259L, 1e-4L);
    // At 45 degrees: a / sqrt(1 - e^2/2).
    EXPECT_NEAR(PolmerN(pi / 4, a, e), a / std::sqrt(1.0L - 0.00669438002290L / 2), 1e-8L);
}

}  // namespace
