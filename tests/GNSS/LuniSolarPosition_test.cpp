#include "GNSS/LuniSolarPosition.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GNSS/TimeConverse.h"

namespace {

const double kPi = 3.141592653589793;
const double kDeg = kPi / 180.0;
const long double kAU = 149597870000.0L;  // m

// GPS epoch of a UTC calendar time; gpsUtc = GPS - UTC [s] of that date.
mjd Gps(int y, int mo, int d, int h, int mi, long double s, int gpsUtc) {
    mjd t = ymdhms2mjd(ymdhms(y, mo, d, h, mi, s));
    t += static_cast<long double>(gpsUtc);
    return t;
}

// Right ascension and declination [deg] of an Earth-fixed direction at t.
void RaDec(const LuniSolarPosition& lsp, const mjd& t, const xyz& u, double& ra, double& dec) {
    const xyz c = u.RotateZ(lsp.GSTime(t));
    ra = std::atan2(static_cast<double>(c.y), static_cast<double>(c.x)) / kDeg;
    if (ra < 0) ra += 360.0;
    dec = std::asin(static_cast<double>(c.z)) / kDeg;
}

TEST(LuniSolarPosition, ConstantsOfTheSeries) {
    LuniSolarPosition lsp;
    EXPECT_EQ(lsp.twopi, 2.0L * static_cast<long double>(kPi));
    EXPECT_EQ(lsp.AU, 149597870.0L);
    EXPECT_EQ(lsp.RE, 6378.137L);
}

TEST(LuniSolarPosition, GreenwichSiderealTimeAgainstPublishedValues) {
    LuniSolarPosition lsp;
    struct Case {
        mjd t;
        double deg;
    };
    const Case cases[] = {
        // J2000.0 (UTC 12:00:00, 13 leap seconds): 18h41m50.54841s
        {mjd(51544, 43213.0L), 280.46061837},
        // Meeus, Astronomical Algorithms, examples 12.a and 12.b (1987: GPS - UTC = 4 s)
        {Gps(1987, 4, 10, 0, 0, 0, 4), (13 + 10 / 60.0 + 46.3668 / 3600.0) * 15.0},
        {Gps(1987, 4, 10, 19, 21, 0, 4), (8 + 34 / 60.0 + 57.0896 / 3600.0) * 15.0},
    };
    for (const Case& c : cases) {
        const long double g = lsp.GSTime(c.t);
        EXPECT_NEAR(static_cast<double>(g) / kDeg, c.deg, 2e-6);
        EXPECT_GE(g, 0.0L);
        EXPECT_LT(g, lsp.twopi);
    }
    // local sidereal time: the longitude added, reduced to [0, 2pi)
    const flh station(0.8, 3.0, 100.0);
    const long double lst = lsp.LSTime(mjd(51544, 43213.0L), station);
    EXPECT_NEAR(static_cast<double>(lst), 280.46061837 * kDeg + 3.0 - 2 * kPi, 1e-8);
}

TEST(LuniSolarPosition, SunAgainstAlmanacValues) {
    LuniSolarPosition lsp;
    xyz u;
    long double r = 0;
    // Meeus example 25.a: 1992 October 13.0 TD (UTC = TD - 59.184 s, GPS - UTC = 8 s):
    // right ascension 198.38083 deg, declination -7.78507 deg, distance 0.99766 AU
    const mjd t = Gps(1992, 10, 12, 23, 59, 0.816L, 8);
    lsp.SunPosition(t, u, r);
    EXPECT_NEAR(static_cast<double>(u.GetLength()), 1.0, 1e-15);
    double ra = 0, dec = 0;
    RaDec(lsp, t, u, ra, dec);
    EXPECT_NEAR(ra, 198.38083, 0.01);
    EXPECT_NEAR(dec, -7.78507, 0.01);
    EXPECT_NEAR(static_cast<double>(r / kAU), 0.99766, 2e-5);

    // March equinox 2000-03-20 07:35 UTC: in the equator plane, 0.996 AU away
    lsp.SunPosition(Gps(2000, 3, 20, 7, 35, 0, 13), u, r);
    EXPECT_NEAR(static_cast<double>(u.z), 0.0, 5e-4);
    EXPECT_NEAR(static_cast<double>(r / kAU), 0.996, 1e-3);
    // June solstice 2000-06-21 01:48 UTC: z = sin 23.44 deg
    lsp.SunPosition(Gps(2000, 6, 21, 1, 48, 0, 13), u, r);
    EXPECT_NEAR(static_cast<double>(u.z), std::sin(23.4393 * kDeg), 1e-4);
    EXPECT_NEAR(static_cast<double>(r / kAU), 1.0163, 1e-3);
}

TEST(LuniSolarPosition, MoonAgainstAlmanacValues) {
    LuniSolarPosition lsp;
    xyz u;
    long double r = 0;
    // Meeus example 47.a: 1992 April 12.0 TD (UTC = TD - 58.184 s, GPS - UTC = 7 s):
    // longitude 133.162655 deg, latitude -3.229126 deg, distance 368409.7 km; the
    // low-precision series hold a few tenths of a degree.
    const mjd t = Gps(1992, 4, 11, 23, 59, 1.816L, 7);
    lsp.MoonPosition(t, u, r);
    EXPECT_NEAR(static_cast<double>(u.GetLength()), 1.0, 1e-15);
    const xyz c = u.RotateZ(lsp.GSTime(t));
    const double eps = 23.4393 * kDeg;  // obliquity of 1992
    const double ye = static_cast<double>(c.y) * std::cos(eps) + static_cast<double>(c.z) * std::sin(eps);
    const double ze = -static_cast<double>(c.y) * std::sin(eps) + static_cast<double>(c.z) * std::cos(eps);
    double lon = std::atan2(ye, static_cast<double>(c.x)) / kDeg;
    if (lon < 0) lon += 360;
    EXPECT_NEAR(lon, 133.162655, 0.3);
    EXPECT_NEAR(std::asin(ze) / kDeg, -3.229126, 0.2);
    EXPECT_NEAR(static_cast<double>(r) / 1000.0, 368409.7, 1500.0);

    // over a month the distance stays inside the bounds of the parallax series:
    // RE / sin(1.0227 deg) and RE / sin(0.8789 deg)
    double lo = 1e12, hi = 0;
    for (int h = 0; h < 30 * 24; h += 3) {
        mjd s(59000, 0.0L);
        s += static_cast<long double>(h * 3600);
        lsp.MoonPosition(s, u, r);
        lo = std::min(lo, static_cast<double>(r) / 1000);
        hi = std::max(hi, static_cast<double>(r) / 1000);
    }
    EXPECT_GT(lo, 6378.137 / std::sin(1.0227 * kDeg) - 1.0);
    EXPECT_LT(hi, 6378.137 / std::sin(0.8789 * kDeg) + 1.0);
    EXPECT_LT(lo, 365000.0);
    EXPECT_GT(hi, 400000.0);
}

}  // namespace
