#include <gtest/gtest.h>

#include <sstream>

#include "GNSS/gTM_Saastamoinen.h"
#include "GNSS/gTropDelay.h"
#include "funkcije/KotnePretvorbe.h"

namespace {

TEST(gTropDelay, ZenithModelAloneGivesZenithDelaysAsSlantDelays) {
    gTropDelay td;
    EXPECT_EQ(td.mfdry, 1.0L);
    EXPECT_EQ(td.mfwet, 1.0L);
    gTM_Saastamoinen s;
    flh pos(deg2rad(45.0L), 0.0L, 0.0L);
    s.SetAtmParams(pos);
    s.GetZenithDelay(td);
    EXPECT_GT(td.tdry, 2.0L);
    EXPECT_EQ(td.DelayDry(), td.tdry);
    EXPECT_EQ(td.DelayWet(), td.twet);
    EXPECT_EQ(td.ZenithDelayDry(), td.tdry);

    td.mfdry = 2.0L;
    td.mfwet = 3.0L;
    EXPECT_EQ(td.DelayDry(), 2.0L * td.tdry);
    EXPECT_EQ(td.DelayWet(), 3.0L * td.twet);
    EXPECT_EQ(td.MappFunWet(), 3.0L);
}

TEST(gTropDelay, StreamLayouts) {
    gTropDelay td;
    td.mfdry = 1.5L;
    td.tdry = 2.25L;
    td.mfwet = 1.25L;
    td.twet = 0.125L;
    std::ostringstream a;
    a << td << 0.5;  // fixed notation stays set
    EXPECT_EQ(a.str(), "  1.500000000000 x 2.25000  1.250000000000 x 0.125000.50000");

    TropDelay old;
    old.mfdry = 1.5L;
    old.tdry = 2.25L;
    old.mfwet = 1.25L;
    old.twet = 0.125L;
    std::ostringstream b;
    b << old;
    EXPECT_EQ(b.str(), "    1.500000 x 2.2500      1.250000 x 0.1250");
}

TEST(gTropDelay, StandardAtmosphereAndDefaults) {
    EXPECT_EQ(stdAtm::p0, 1013.25L);
    EXPECT_EQ(stdAtm::T0, 18.0L);
    EXPECT_EQ(stdAtm::H0, 50.0L);
    EXPECT_EQ(stdAtm::e0, 8.5L);
    EXPECT_EQ(gTMns::intType, gTMns::LINEAR);
}

}  // namespace
