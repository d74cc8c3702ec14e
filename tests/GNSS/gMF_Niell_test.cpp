#include <gtest/gtest.h>

#include <cmath>

#include "GNSS/gMF_Niell.h"
#include "funkcije/KotnePretvorbe.h"

namespace {

const long double PI = 3.141592653589793;

// Niell (1996), table 3, rows 15, 30, 45, 60, 75 degrees.
const double AD_AVG[5] = {1.2769934e-3, 1.2683230e-3, 1.2465397e-3, 1.2196049e-3, 1.2045996e-3};
const double BD_AMP[5] = {0.0, 2.1414979e-5, 3.0160779e-5, 7.2562722e-5, 11.723375e-5};
const double CW[5] = {4.3472961e-2, 4.6729510e-2, 4.3908931e-2, 4.4626982e-2, 5.4736038e-2};

// Coefficients linear in |latitude| between the rows, the edge rows held
// below 15 and above 75 degrees.
TEST(gMF_Niell, CoefficientsInterpolatedInLatitude) {
    struct Case {
        long double lat;
        int r1, r2;
        double w2;  // weight of row r2
        int ix;
    };
    const Case cases[] = {
        {0, 0, 0, 0.0, -1},       {10, 0, 0, 0.0, -1},     {15, 0, 1, 0.0, 0},
        {20, 0, 1, 1.0 / 3, 0},   {25, 0, 1, 2.0 / 3, 0},  {-40, 1, 2, 2.0 / 3, 1},
        {52.5L, 2, 3, 0.5, 2},    {-67.5L, 3, 4, 0.5, 3},  {75, 4, 4, 0.0, 4},
        {-80, 4, 4, 0.0, 4},      {90, 4, 4, 0.0, 4},
    };
    for (const Case& c : cases) {
        gMF_Niell n;
        flh pos(deg2rad(c.lat), 0.3L, 0.0L);
        n.SetAtmParams(pos);
        const double lat = static_cast<double>(c.lat);
        auto at = [&c](const double* v) { return v[c.r1] + (v[c.r2] - v[c.r1]) * c.w2; };
        EXPECT_EQ(n.ix, c.ix) << lat;
        EXPECT_NEAR(static_cast<double>(n.ad1), at(AD_AVG), 1e-17) << lat;
        EXPECT_NEAR(static_cast<double>(n.bd2), at(BD_AMP), 1e-17) << lat;
        EXPECT_NEAR(static_cast<double>(n.cw), at(CW), 1e-16) << lat;
    }
}

// Reference values from an independent evaluation of the published formulas
// (30 significant digits): eq. 4 and 6, a = a_avg - a_amp cos(2 pi (doy - 28)
// / 365.25), doy counted from 1980 January 0 (MJD 59972 is doy 28.25 of that
// count, MJD 60155 doy 211.25) and shifted by 182.625 days in the south.
TEST(gMF_Niell, PublishedFunctionBothHemispheresAndSeasons) {
    struct Case {
        long double lat, h;
        unsigned day;
        long double elev;  // degrees
        double dry, wet;
        const char* what;
    };
    const Case cases[] = {
        {45, 0, 44266, 5, 10.151761744987822, 10.750884210392689, "45 N, doy 28"},
        {20, 0, 59972, 5, 10.106475667305431, 10.75634150336705, "between rows, winter"},
        {25, 0, 59972, 5, 10.112618629713465, 10.761981263447785, "between rows, winter"},
        {20, 0, 60155, 5, 10.099458779724122, 10.75634150336705, "between rows, summer"},
        {52.5L, 500, 59972, 5, 10.177222882754323, 10.742467806531236, "north winter, 500 m"},
        {52.5L, 500, 60155, 5, 10.125781520842006, 10.742467806531236, "north summer, 500 m"},
        {-40, 200, 59972, 5, 10.107396952992597, 10.756463156701885, "south summer"},
        {-40, 200, 60155, 5, 10.145128260083125, 10.756463156701885, "south winter"},
        {40, 200, 60155, 5, 10.107397862569671, 10.756463156701885, "north summer"},
        {-67.5L, 0, 59972, 10, 5.5513722977594968, 5.6530807391532927, "south, between rows"},
        {10, 0, 59972, 10, 5.5467858573097989, 5.6572219326570941, "below 15 degrees"},
        {80, 1000, 59972, 3, 14.884749357415201, 16.323500496255858, "above 75 degrees"},
    };
    for (const Case& c : cases) {
        gMF_Niell n;
        gTropDelay td;
        flh pos(deg2rad(c.lat), 0.1L, c.h);
        mjd t(c.day, 43200.0L);  // the fraction of the day does not count
        n.SetAtmParams(pos);
        n.GetMappFunction(td, pos, t, deg2rad(c.elev));
        EXPECT_NEAR(static_cast<double>(td.mfdry), c.dry, 2e-13) << c.what;
        EXPECT_NEAR(static_cast<double>(td.mfwet), c.wet, 2e-13) << c.what;
    }
}

TEST(gMF_Niell, ZenithAndNoSeasonBelow15Degrees) {
    gMF_Niell n;
    gTropDelay td;
    flh lat10(deg2rad(10.0L), 0.0L, 0.0L);
    n.SetAtmParams(lat10);
    n.GetMappFunction(td, lat10, mjd(44266, 0.0L), PI / 2);
    EXPECT_NEAR(static_cast<double>(td.mfdry), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(td.mfwet), 1.0, 1e-15);
    for (unsigned d : {44266u, 58000u, 58180u}) {  // the 15-degree amplitudes are 0
        n.GetMappFunction(td, lat10, mjd(d, 0.0L), deg2rad(10.0L));
        EXPECT_NEAR(static_cast<double>(td.mfdry), 5.54679, 5e-6);
        EXPECT_NEAR(static_cast<double>(td.mfwet), 5.65722, 5e-6);
    }
}

}  // namespace
