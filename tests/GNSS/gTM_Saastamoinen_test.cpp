#include <gtest/gtest.h>

#include "GNSS/gTM_Saastamoinen.h"
#include "funkcije/KotnePretvorbe.h"

namespace {

// Expected values by hand from the model's formulas and constants.
TEST(gTM_Saastamoinen, StationValuesAndDelays) {
    struct Case {
        long double h, p, T, e, tdry, twet;
    };
    const Case cases[] = {
        {0.0L, 1013.25L, 291.16L, 10.4594845752635L, 2.30717025L, 0.103847046706286L},
        {1000.0L, 899.17569895895L, 284.66L, 3.62043125977053L, 2.04799650555108L, 0.0367671414866615L},
    };
    for (const Case& c : cases) {
        gTM_Saastamoinen s;
        flh pos(deg2rad(45.0L), deg2rad(15.0L), c.h);
        s.SetAtmParams(pos);
        gTropDelay td;
        td.mfdry = 7.0L;
        s.GetZenithDelay(td);
        EXPECT_NEAR(static_cast<double>(s.p), static_cast<double>(c.p), 1e-9) << static_cast<double>(c.h);
        EXPECT_NEAR(static_cast<double>(s.T), static_cast<double>(c.T), 1e-12);
        EXPECT_NEAR(static_cast<double>(s.e), static_cast<double>(c.e), 1e-11);
        EXPECT_NEAR(static_cast<double>(td.tdry), static_cast<double>(c.tdry), 1e-12);
        EXPECT_NEAR(static_cast<double>(td.twet), static_cast<double>(c.twet), 1e-12);
        EXPECT_EQ(td.mfdry, 7.0L);  // a zenith model leaves the mapping functions alone
    }
}

TEST(gTM_Saastamoinen, GravityFactorAndWaterVapour) {
    EXPECT_NEAR(static_cast<double>(tropns::GravityFactor(0.0L, 0.0L)), 0.9974, 1e-15);
    EXPECT_NEAR(static_cast<double>(tropns::GravityFactor(deg2rad(90.0L), 2000.0L)), 1.0026 - 0.00056, 1e-15);
    // 100 % humidity at 273.16 K: exp(0.213166*273.16 - 37.2456 - 0.000256908*273.16^2).
    EXPECT_NEAR(static_cast<double>(tropns::WaterVapourPressure(100.0L, 273.16L)), 6.13051137567371, 1e-11);
    EXPECT_NEAR(static_cast<double>(tropns::WaterVapourPressure(50.0L, 273.16L)), 3.06525568783686, 1e-11);
}

}  // namespace
