#include <gtest/gtest.h>

#include "GNSS/gMF_Marini.h"
#include "funkcije/KotnePretvorbe.h"

namespace {

TEST(gMF_Marini, ValuesAtLatitude45) {
    gMF_Marini m;
    flh pos(deg2rad(45.0L), 0.0L, 0.0L);
    m.SetAtmParams(pos);
    gTropDelay td;
    m.GetMappFunction(td, deg2rad(10.0L));
    EXPECT_NEAR(static_cast<double>(td.mfdry), 3.309036525293018, 1e-12);
    EXPECT_EQ(td.mfwet, td.mfdry);
    m.GetMappFunction(td, 3.141592653589793L / 2);  // not 1 at the zenith
    EXPECT_NEAR(static_cast<double>(td.mfdry), 1.0010354618869306, 1e-13);

    // Height enters with 0.0028 per km in the gravity factor.
    flh high(deg2rad(45.0L), 0.0L, 2000.0L);
    m.SetAtmParams(high);
    EXPECT_NEAR(static_cast<double>(m.g), 1.0 - 0.0056, 1e-15);
}

}  // namespace
