#include <gtest/gtest.h>

#include "GNSS/gMF_Chao.h"
#include "funkcije/KotnePretvorbe.h"

namespace {

const long double PI = 3.141592653589793;

TEST(gMF_Chao, ValuesAtTenDegreesAndZenith) {
    gMF_Chao c;
    gTropDelay td;
    td.tdry = 2.0L;
    c.GetMappFunction(td, deg2rad(10.0L));
    EXPECT_NEAR(static_cast<double>(td.mfdry), 5.5517360953590105, 1e-12);
    EXPECT_NEAR(static_cast<double>(td.mfwet), 5.69430126132472, 1e-12);
    EXPECT_EQ(td.tdry, 2.0L);  // a mapping function leaves the delays alone
    c.GetMappFunction(td, PI / 2);
    EXPECT_NEAR(static_cast<double>(td.mfdry), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(td.mfwet), 1.0, 1e-15);
}

TEST(gMF_Chao, ContinuedFraction) {
    EXPECT_EQ(tropns::ContinuedFraction(0.0L, 0.5L, 0.5L, 0.25L), 4.0L);
    EXPECT_NEAR(static_cast<double>(tropns::ContinuedFraction(0.1L, 0.2L, 0.3L, 1.0L)), 1.0, 1e-18);
    // (1 + 1/(1 + 1/2)) / (0.5 + 1/(0.5 + 1/1.5)) by hand: (5/3) / (0.5 + 6/7).
    EXPECT_NEAR(static_cast<double>(tropns::ContinuedFraction(1.0L, 1.0L, 1.0L, 0.5L)),
                (5.0 / 3.0) / (0.5 + 6.0 / 7.0), 1e-15);
}

}  // namespace
