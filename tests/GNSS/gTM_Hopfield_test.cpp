#include <gtest/gtest.h>

#include "GNSS/gTM_Hopfield.h"
#include "funkcije/KotnePretvorbe.h"

namespace {

// Height changes the delays only through the layer height Hd and the gravity
// factor; the standard values at h0 are not reduced.
TEST(gTM_Hopfield, DelaysAtTwoHeights) {
    struct Case {
        long double h, Hd, tdry, twet;
    };
    const Case cases[] = {
        {0.0L, 42812.96L, 2.31246016101036L, 0.0824700608719553L},
        {1000.0L, 41846.28L, 2.26087983579546L, 0.0824931589564631L},
    };
    for (const Case& c : cases) {
        gTM_Hopfield m;
        EXPECT_EQ(m.K1, 1.55208L);
        flh pos(deg2rad(45.0L), 0.0L, c.h);
        m.SetAtmParams(pos);
        gTropDelay td;
        m.GetZenithDelay(td, pos);
        EXPECT_NEAR(static_cast<double>(m.Hd), static_cast<double>(c.Hd), 1e-9);
        EXPECT_NEAR(static_cast<double>(td.tdry), static_cast<double>(c.tdry), 1e-12);
        EXPECT_NEAR(static_cast<double>(td.twet), static_cast<double>(c.twet), 1e-12);
    }
}

}  // namespace
