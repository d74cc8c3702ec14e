#include <gtest/gtest.h>

#include "GNSS/gMF_UNB3.h"
#include "funkcije/KotnePretvorbe.h"

namespace {

TEST(gMF_UNB3, ValuesAtLatitude45) {
    gMF_UNB3 u;
    flh pos(deg2rad(45.0L), 0.0L, 0.0L);
    u.SetAtmParams(pos);
    gTropDelay td;
    u.GetMappFunction(td, deg2rad(10.0L));
    EXPECT_NEAR(static_cast<double>(td.mfdry), 5.550469149617903, 1e-12);
    EXPECT_NEAR(static_cast<double>(td.mfwet), 5.654506104202789, 1e-12);
    u.GetMappFunction(td, 3.141592653589793L / 2);
    EXPECT_NEAR(static_cast<double>(td.mfdry), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(td.mfwet), 1.0, 1e-15);

    // a coefficients: cos(phi), not cos(2 phi); height in metres.
    flh eq(0.0L, 0.0L, 1000.0L);
    u.SetAtmParams(eq);
    EXPECT_NEAR(static_cast<double>(u.ad), (1.18972 - 0.026855 + 0.10664) / 1000.0, 1e-17);
    EXPECT_NEAR(static_cast<double>(u.aw), (0.6112 - 0.035348 - 0.01526) / 1000.0, 1e-17);
}

}  // namespace
