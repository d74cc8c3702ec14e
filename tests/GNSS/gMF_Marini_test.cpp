#include <gtest/gtest.h>

#include <cmath>

#include "GNSS/gMF_Davis.h"
#include "GNSS/gMF_Marini.h"
#include "GNSS/gMF_Niell.h"
#include "funkcije/KotnePretvorbe.h"

namespace {

// Reference values from an independent evaluation (30 significant digits) of
// Marini and Murray (1973) with the standard atmosphere reduced to the
// station: P = 1013.25 (1 - 2.26e-5 h)^5.225, T = 291.16 - 0.0065 h,
// e from 50 exp(-0.0006369 h) % relative humidity.
TEST(gMF_Marini, PublishedFunction) {
    struct Case {
        long double lat, h, elev;  // degrees, m, degrees
        double ksi, m;
    };
    const Case cases[] = {
        {45, 0, 10, 0.0012458422606554687, 5.5494175902410818},
        {45, 0, 90, 0.0012458422606554687, 1.0000138528487731},
        {45, 0, 5, 0.0012458422606554687, 10.016171129610389},
        {0, 0, 10, 0.0012334100893931249, 5.5514264456939624},
        {60, 1500, 15, 0.0012126918083200527, 3.8021972479107326},
        {-30, 3000, 30, 0.0011620381638418487, 1.9932513480603556},
    };
    for (const Case& c : cases) {
        gMF_Marini m;
        flh pos(deg2rad(c.lat), 0.0L, c.h);
        m.SetAtmParams(pos);
        gTropDelay td;
        m.GetMappFunction(td, deg2rad(c.elev));
        const double lat = static_cast<double>(c.lat);
        EXPECT_NEAR(static_cast<double>(m.ksi), c.ksi, 1e-16) << lat;
        EXPECT_NEAR(static_cast<double>(td.mfdry), c.m, 1e-13) << lat;
        EXPECT_EQ(td.mfwet, td.mfdry);
    }
}

// Within 1 % of the Niell hydrostatic and the Davis function from 10 degrees
// elevation to the zenith.
TEST(gMF_Marini, AgreesWithNiellAndDavis) {
    flh pos(deg2rad(45.0L), 0.0L, 0.0L);
    gMF_Marini m;
    gMF_Niell n;
    gMF_Davis d;
    m.SetAtmParams(pos);
    n.SetAtmParams(pos);
    for (int e = 10; e <= 90; e += 5) {
        const long double E = deg2rad(static_cast<long double>(e));
        gTropDelay tm, tn, tdv;
        m.GetMappFunction(tm, E);
        n.GetMappFunction(tn, pos, mjd(58000, 0.0L), E);
        d.GetMappFunction(tdv, E);
        EXPECT_NEAR(static_cast<double>(tm.mfdry / tn.mfdry), 1.0, 0.01) << e;
        EXPECT_NEAR(static_cast<double>(tm.mfdry / tdv.mfdry), 1.0, 0.01) << e;
    }
}

}  // namespace
