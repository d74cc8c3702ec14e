#include <gtest/gtest.h>

#include "GNSS/gMF_Davis.h"
#include "funkcije/KotnePretvorbe.h"

namespace {

TEST(gMF_Davis, CoefficientsAndValues) {
    gMF_Davis d;
    EXPECT_NEAR(static_cast<double>(d.alpha), -6.5762, 1e-15);
    EXPECT_EQ(d.c, -0.009L);
    gTropDelay td;
    d.GetMappFunction(td, deg2rad(10.0L));
    EXPECT_NEAR(static_cast<double>(td.mfdry), 5.553610655379126, 1e-12);
    EXPECT_EQ(td.mfwet, td.mfdry);
    d.GetMappFunction(td, 3.141592653589793L / 2);
    EXPECT_NEAR(static_cast<double>(td.mfdry), 1.0, 1e-15);
}

}  // namespace
