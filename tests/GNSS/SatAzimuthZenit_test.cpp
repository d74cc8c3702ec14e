#include <gtest/gtest.h>

#include <cmath>

#include "GNSS/SatAzimuthZenit.h"
#include "GNSS/g_lg.h"
#include "GNSS/xyz_flh.h"

namespace {

const long double PI = 3.141592653589793;
const long double D2R = PI / 180;

TEST(SatAzimuthZenit, StationOnEquator) {
    const elipsoid e;
    const xyz sta(6378137, 0, 0);
    struct Case {
        xyzt sat;
        long double elv, azm;
    };
    const Case cases[] = {
        {xyzt(6378137 + 20200e3L, 0, 0, 1e5), PI / 2, 0},  // straight above; dt is ignored
        {xyzt(6378137, 20200e3L, 0, 0), 0, PI / 2},         // east on the horizon
        {xyzt(6378137, 0, 20200e3L, 0), 0, 0},              // north on the horizon
        {xyzt(6378137, -1e7, -1e7, 0), 0, 5 * PI / 4},      // south-west on the horizon
        {xyzt(6378137 + 1e7, 0, -1e7, 0), PI / 4, PI},      // south, 45 degrees up
    };
    for (const Case& c : cases) {
        long double E = -9, A = -9, Z = -9, A2 = -9;
        SatelliteAzimuthElevation(sta, c.sat, e, &E, &A);
        SatelliteAzimuthZenith(sta, c.sat, e, &Z, &A2);
        EXPECT_NEAR(static_cast<double>(E), static_cast<double>(c.elv), 1e-9);
        if (c.elv < PI / 2) {
            EXPECT_NEAR(static_cast<double>(A), static_cast<double>(c.azm), 1e-12);
        }
        EXPECT_NEAR(static_cast<double>(Z), static_cast<double>(PI / 2 - c.elv), 1e-9);
        EXPECT_EQ(A2, A);
    }
}

TEST(SatAzimuthZenit, StationAtMidLatitude) {
    const elipsoid e;
    const flh g(46.05 * D2R, 14.5 * D2R, 300);
    const xyz sta = flh2xyz(g, e);

    // Along the ellipsoid normal: straight above.
    const xyz top = flh2xyz(flh(g.f, g.l, 20200e3), e);
    long double E = 0, A = 0;
    SatelliteAzimuthElevation(sta, xyzt(top.x, top.y, top.z, 0), e, &E, &A);
    EXPECT_NEAR(static_cast<double>(E), static_cast<double>(PI / 2), 1e-9);

    // 1e7 m towards north-east and 1e7 tan 30 m up: azimuth 45, elevation 30.
    const long double hor = 1e7;
    const xyz off = lg2g(neu(hor / std::sqrt(2.0L), hor / std::sqrt(2.0L), hor * std::tan(30 * D2R)), g);
    const xyz sat = sta + off;
    SatelliteAzimuthElevation(sta, xyzt(sat.x, sat.y, sat.z, 0), e, &E, &A);
    EXPECT_NEAR(static_cast<double>(E), static_cast<double>(30 * D2R), 1e-12);
    EXPECT_NEAR(static_cast<double>(A), static_cast<double>(45 * D2R), 1e-12);
    long double Z = 0;
    SatelliteAzimuthZenith(sta, xyzt(sat.x, sat.y, sat.z, 0), e, &Z, &A);
    EXPECT_NEAR(static_cast<double>(Z), static_cast<double>(60 * D2R), 1e-12);
}

}  // namespace
