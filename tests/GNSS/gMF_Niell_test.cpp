#include <gtest/gtest.h>

#include <cmath>

#include "GNSS/gMF_Niell.h"
#include "funkcije/KotnePretvorbe.h"

namespace {

const long double PI = 3.141592653589793;

// Niell (1996), table 3, rows 15, 30, 45, 60, 75 degrees.
const double AD_AVG[5] = {1.2769934e-3, 1.2683230e-3, 1.2465397e-3, 1.2196049e-3, 1.2045996e-3};
const double BD_AMP[5] = {0.0, 2.1414979e-5, 3.0160779e-5, 7.2562722e-5, 11.723375e-5};
const double CD_AVG[5] = {62.610505e-3, 62.837393e-3, 63.721774e-3, 63.824265e-3, 64.258455e-3};
const double AW[5] = {5.8021897e-4, 5.6794847e-4, 5.8118019e-4, 5.9727542e-4, 6.1641693e-4};
const double CW[5] = {4.3472961e-2, 4.6729510e-2, 4.3908931e-2, 4.4626982e-2, 5.4736038e-2};

TEST(gMF_Niell, LatitudeBandsTakeTheMeanOfTwoRows) {
    struct Case {
        long double lat;
        int r1, r2;
    };
    const Case cases[] = {
        {0, 0, 0},   {10, 0, 0},   {14.999L, 0, 0}, {15, 0, 1},  {20, 0, 1},  {25, 0, 1},
        {29.999L, 0, 1}, {30, 1, 2}, {40, 1, 2},   {-40, 1, 2},  {45, 2, 3},  {59.9L, 2, 3},
        {60, 3, 4},  {-60, 3, 4},  {74.99L, 3, 4}, {75, 4, 4},  {-75, 4, 4}, {80, 4, 4},
        {90, 4, 4},
    };
    for (const Case& c : cases) {
        gMF_Niell n;
        flh pos(deg2rad(c.lat), 0.3L, 0.0L);
        n.SetAtmParams(pos);
        const double lat = static_cast<double>(c.lat);
        EXPECT_NEAR(static_cast<double>(n.ad1), (AD_AVG[c.r1] + AD_AVG[c.r2]) / 2, 1e-18) << lat;
        EXPECT_NEAR(static_cast<double>(n.bd2), (BD_AMP[c.r1] + BD_AMP[c.r2]) / 2, 1e-18) << lat;
        EXPECT_NEAR(static_cast<double>(n.cd1), (CD_AVG[c.r1] + CD_AVG[c.r2]) / 2, 1e-17) << lat;
        EXPECT_NEAR(static_cast<double>(n.aw), (AW[c.r1] + AW[c.r2]) / 2, 1e-18) << lat;
        EXPECT_NEAR(static_cast<double>(n.cw), (CW[c.r1] + CW[c.r2]) / 2, 1e-17) << lat;
        // The same latitude given in double precision falls in the same band.
        gMF_Niell d;
        flh posd(static_cast<long double>(deg2rad(static_cast<double>(c.lat))), 0.3L, 0.0L);
        d.SetAtmParams(posd);
        EXPECT_EQ(d.ad1, n.ad1) << lat;
    }
}

TEST(gMF_Niell, MappingFunctionValues) {
    gMF_Niell n;
    gTropDelay td;
    mjd day(44266, 0.0L);  // seasonal cosine 1
    flh lat10(deg2rad(10.0L), 0.0L, 0.0L);
    n.SetAtmParams(lat10);
    n.GetMappFunction(td, lat10, day, PI / 2);
    EXPECT_NEAR(static_cast<double>(td.mfdry), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(td.mfwet), 1.0, 1e-15);
    for (unsigned d : {44266u, 58000u, 58180u}) {  // no seasonal term at 15 degrees
        mjd t(d, 0.0L);
        n.GetMappFunction(td, lat10, t, deg2rad(10.0L));
        EXPECT_NEAR(static_cast<double>(td.mfdry), 5.54679, 5e-6);
        EXPECT_NEAR(static_cast<double>(td.mfwet), 5.65722, 5e-6);
    }

    // 45 degrees, elevation 5 degrees, full seasonal term; height correction
    // at 1000 m (values by hand from the published coefficients).
    flh lat45(deg2rad(45.0L), 0.0L, 0.0L), lat45h(deg2rad(45.0L), 0.0L, 1000.0L);
    n.SetAtmParams(lat45);
    n.GetMappFunction(td, lat45, day, deg2rad(5.0L));
    EXPECT_NEAR(static_cast<double>(td.mfdry), 10.114794023775199, 1e-10);
    EXPECT_NEAR(static_cast<double>(td.mfwet), 10.742467806531238, 1e-10);
    n.GetMappFunction(td, lat45h, day, deg2rad(5.0L));
    EXPECT_NEAR(static_cast<double>(td.mfdry), 10.136766073573545, 1e-10);
    EXPECT_NEAR(static_cast<double>(td.mfwet), 10.742467806531238, 1e-10);

    // Both hemispheres alike.
    gTropDelay a, b;
    flh north(deg2rad(40.0L), 0.0L, 200.0L), south(deg2rad(-40.0L), 0.0L, 200.0L);
    mjd t(58000, 0.0L);
    n.SetAtmParams(north);
    n.GetMappFunction(a, north, t, 0.2L);
    n.SetAtmParams(south);
    n.GetMappFunction(b, south, t, 0.2L);
    EXPECT_EQ(a.mfdry, b.mfdry);
    EXPECT_EQ(a.mfwet, b.mfwet);
}

}  // namespace
