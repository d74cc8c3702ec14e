#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>

#include "GNSS/xyz_flh.h"
#include "testutil.h"

namespace {

const long double PI = 3.141592653589793;
const long double D2R = PI / 180;
const double GRS80_B = 6356752.314140356;  // a (1 - f), GRS80 semi-minor axis

TEST(XyzFlh, AxisPositions) {
    const elipsoid e;
    struct Case {
        long double x, y, z;
        long double f, l, h;
        double tol;
    };
    const Case cases[] = {
        {6378137, 0, 0, 0, 0, 0, 1e-9},
        {0, 6378137, 0, 0, PI / 2, 0, 1e-9},
        {-6378137, 1e-3, 0, 0, PI, 0, 1e-9},
        {-6378137, -1e-3, 0, 0, -PI, 0, 1e-9},
        {0, -6378237, 0, 0, -PI / 2, 100, 1e-9},
        // On the z axis: the poles, longitude 0, height above the semi-minor axis.
        {0, 0, GRS80_B, PI / 2, 0, 0, 1e-8},
        {0, 0, -GRS80_B - 100, -PI / 2, 0, 100, 1e-8},
        {0, 0, GRS80_B + 20200e3, PI / 2, 0, 20200e3, 1e-8},
    };
    for (const Case& c : cases) {
        const flh p = xyz2flh(xyz(c.x, c.y, c.z), e);
        EXPECT_NEAR(static_cast<double>(p.f), static_cast<double>(c.f), 1e-15) << c.x << " " << c.y << " " << c.z;
        EXPECT_NEAR(static_cast<double>(p.l), static_cast<double>(c.l), c.tol) << c.x << " " << c.y << " " << c.z;
        EXPECT_NEAR(static_cast<double>(p.h), static_cast<double>(c.h), c.tol) << c.x << " " << c.y << " " << c.z;
    }
}

TEST(XyzFlh, Flh2XyzByHand) {
    const elipsoid e;
    xyz c = flh2xyz(flh(0, 0, 0), e);
    EXPECT_NEAR(static_cast<double>(c.x), 6378137, 1e-9);
    EXPECT_NEAR(static_cast<double>(c.z), 0, 1e-9);
    c = flh2xyz(flh(0, PI / 2, 100), e);
    EXPECT_NEAR(static_cast<double>(c.x), 0, 1e-8);
    EXPECT_NEAR(static_cast<double>(c.y), 6378237, 1e-9);
    c = flh2xyz(flh(PI / 2, 0, 0), e);
    EXPECT_NEAR(static_cast<double>(c.z), GRS80_B, 1e-8);
    // 45 degrees: N = 6388838.290173647, x = N cos 45, z = N (1 - e^2) sin 45.
    c = flh2xyz(flh(PI / 4, 0, 0), e);
    EXPECT_NEAR(static_cast<double>(c.x), 4517590.878886053, 1e-6);
    EXPECT_NEAR(static_cast<double>(c.y), 0, 1e-9);
    EXPECT_NEAR(static_cast<double>(c.z), 4487348.4087547995, 1e-6);
    // On a sphere the position is (R + h) times the direction.
    const elipsoid s(elipsoidns::SPHERE);
    c = flh2xyz(flh(30 * D2R, 40 * D2R, 100), s);
    EXPECT_NEAR(static_cast<double>(c.x), 6371100 * std::cos(30 * D2R) * std::cos(40 * D2R), 1e-8);
    EXPECT_NEAR(static_cast<double>(c.z), 6371100 * 0.5, 1e-8);
}

// From 1 km below the ellipsoid to beyond geostationary height, pole to pole.
TEST(XyzFlh, RoundTrip) {
    const long double heights[] = {-1000, 0, 0.5, 100, 8848, 400e3, 20200e3, 23222e3, 36000e3};
    const long double lons[] = {-180, -123.4, -0.1, 0, 45, 179.9, 180};
    const int codes[] = {elipsoidns::GRS80, elipsoidns::WGS84, elipsoidns::PZ90, elipsoidns::BESSEL, elipsoidns::SPHERE};
    long double worstH = 0, worstF = 0, worstL = 0;
    for (int code : codes) {
        const elipsoid e(code);
        for (long double h : heights)
            for (long double lon : lons)
                for (int i = -182; i <= 182; ++i) {
                    // Half-degree steps, plus 0.01 degrees from each pole.
                    const long double lat = i == -182 ? -89.99L : i == 182 ? 89.99L : i * 0.5L;
                    if (std::fabs(lat) > 90) continue;
                    flh p;
                    p.Set(lat * D2R, lon * D2R, h);
                    const flh q = xyz2flh(flh2xyz(p, e), e);
                    worstF = std::fmax(worstF, std::fabs(q.f - p.f));
                    worstH = std::fmax(worstH, std::fabs(q.h - p.h));
                    if (std::fabs(lat) < 90) worstL = std::fmax(worstL, std::fabs(q.l - p.l));
                    ASSERT_LT(std::fabs(q.h - p.h), 1e-9L) << code << " " << lat << " " << lon << " " << h;
                }
    }
    EXPECT_LT(worstF, 1e-14L);
    EXPECT_LT(worstL, 1e-14L);
    EXPECT_LT(worstH, 1e-9L);
}

TEST(XyzFlh, EarthCentreGivesNotANumber) {
    const flh p = xyz2flh(xyz(0, 0, 0), elipsoid());
    EXPECT_TRUE(std::isnan(p.f));
    EXPECT_TRUE(std::isnan(p.h));
}

// 22 km from the Earth's centre the latitude iteration never settles; the
// number of passes is capped so the conversion returns.
TEST(XyzFlh, IterationIsCapped) {
    const auto r = qtest::RunChild([] {
        alarm(20);
        const flh p = xyz2flh(xyz(18593.094629926331L, 0, 11890.780090435554L), elipsoid());
        if (!(std::fabs(p.f) <= PI / 2)) std::exit(3);
    });
    EXPECT_EQ(r.exitCode, 0);
}

TEST(XyzFlh, FourMemberFormsCarryDt) {
    const elipsoid e;
    const flht g = xyzt2flht(xyzt(6378237, 0, 0, 7.5), e);
    EXPECT_NEAR(static_cast<double>(g.h), 100, 1e-9);
    EXPECT_EQ(g.dt, 7.5);
    const xyzt c = flht2xyzt(flht(0, PI / 2, 100, -2), e);
    EXPECT_NEAR(static_cast<double>(c.y), 6378237, 1e-9);
    EXPECT_EQ(c.dt, -2);
}

}  // namespace
