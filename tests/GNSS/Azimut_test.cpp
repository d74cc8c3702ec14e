#include <gtest/gtest.h>

#include "GNSS/Azimut.h"

namespace {

const long double PI = 3.141592653589793;

TEST(Azimut, EveryDirection) {
    struct Case {
        long double dx, dy, az;
    };
    const Case cases[] = {
        {1, 1, PI / 4},       {1, 0, PI / 2},      {1, -1, 3 * PI / 4},
        {0, 1, 0},            {0, 0, 0},           {0, -1, PI},
        {-1, 1, 7 * PI / 4},  {-1, 0, 3 * PI / 2}, {-1, -1, 5 * PI / 4},
        {1, -1e-15L, PI / 2},          // a tiny dy counts as 0
        {-1e-15L, 1, 0},               // a tiny dx counts as 0, not 2 pi
        {1e-15L, -1e-15L, 0},          // both tiny: the same point
        {-1, 2, 2 * PI - 0.4636476090008061L},  // atan(1/2) by hand
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(static_cast<double>(Azimuth(0, 0, c.dx, c.dy)), static_cast<double>(c.az), 1e-15)
            << static_cast<double>(c.dx) << " " << static_cast<double>(c.dy);
        // Only the differences count.
        EXPECT_NEAR(static_cast<double>(Azimuth(10, -20, 10 + c.dx, -20 + c.dy)), static_cast<double>(c.az), 1e-12);
    }
}

}  // namespace
