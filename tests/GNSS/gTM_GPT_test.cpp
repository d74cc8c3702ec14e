#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "GNSS/gTM_GPT.h"
#include "testutil.h"

namespace {

// Test case of the GPT subroutine of the IERS Conventions (2010).
TEST(gTM_GPT, IersReferenceValues) {
    gTM_GPT g;
    EXPECT_EQ(g.N, 55);
    EXPECT_NEAR(static_cast<double>(g.aG[0]), -0.56195, 1e-15);
    EXPECT_NEAR(static_cast<double>(g.btA[54]), -9.2323e-9, 1e-22);

    flh pos(0.6708665767L, -1.393397187L, 812.546L);
    g.SetAtmParams(pos);
    mjd t(55055, 0.0L);
    long double p, T;
    g.GetPressureTemperature(t, p, T);
    EXPECT_NEAR(static_cast<double>(p), 918.0710638757364, 1e-9);
    EXPECT_NEAR(static_cast<double>(T), 19.31914181012883, 1e-9);
    EXPECT_NEAR(static_cast<double>(g.GetUndulation()), -42.19185643717771, 1e-9);
    EXPECT_NEAR(static_cast<double>(g.H), 812.546 + 42.19185643717771, 1e-9);

    // Saastamoinen formulas on that pressure (gravity factor by hand).
    gTropDelay td;
    g.GetZenithDelay(td, pos, t);
    const double gf = 1.0 - 0.0026 * std::cos(2.0 * 0.6708665767) - 0.00028 * 0.812546;
    EXPECT_NEAR(static_cast<double>(td.tdry), 0.002277 * 918.0710638757364 / gf, 1e-9);
    EXPECT_GT(td.twet, 0.0L);
}

TEST(gTM_GPT, OnlyTheWholeDayCounts) {
    gTM_GPT g;
    flh pos(0.8L, 0.3L, 300.0L);
    g.SetAtmParams(pos);
    gTropDelay a, b, c;
    mjd t0(58000, 0.0L), t1(58000, 86399.0L), t2(58100, 0.0L);
    g.GetZenithDelay(a, pos, t0);
    g.GetZenithDelay(b, pos, t1);
    g.GetZenithDelay(c, pos, t2);
    EXPECT_EQ(a.tdry, b.tdry);
    EXPECT_EQ(a.twet, b.twet);
    EXPECT_NE(a.tdry, c.tdry);
}

TEST(gTM_GPT, SetUpLeavesFixedTwelveDecimalsOnStandardOutput) {
    const auto r = qtest::RunChild([] {
        gTM_GPT g;
        flh pos(0.8L, 0.3L, 300.0L);
        g.SetAtmParams(pos);
        std::cout << 1.5 << "\n";
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "1.500000000000\n");
}

}  // namespace
