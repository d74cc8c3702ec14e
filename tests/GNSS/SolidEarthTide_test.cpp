#include "GNSS/SolidEarthTide.h"

#include <cmath>

#include <gtest/gtest.h>

#include "GNSS/TimeConverse.h"
#include "testutil.h"

namespace {

// Sets a Cartesian position [m] as unit vector and distance.
void Split(const xyz& v, xyz& unit, long double& dist) {
    dist = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    unit = xyz(v.x / dist, v.y / dist, v.z / dist);
}

void SetAll(SolidEarthTide& st, const xyz& sun, const xyz& moon, const xyz& sta) {
    xyz u;
    long double r;
    Split(sun, u, r);
    st.SetSunPosition(u, r);
    Split(moon, u, r);
    st.SetMoonPosition(u, r);
    Split(sta, u, r);
    st.SetStaPosition(u, r);
}

// Test case of the IERS Conventions (2010) routine DEHANTTIDEINEL:
// 2009-04-13 0h UTC, published Sun and Moon positions.
TEST(SolidEarthTide, IersTestCase) {
    SolidEarthTide st;
    SetAll(st, xyz(137859926952.015L, 54228127881.4350L, 23509422341.6960L),
           xyz(-179996231.920342L, -312468450.131567L, -169288918.592160L),
           xyz(4075578.385L, 931852.890L, 4801570.154L));
    mjd t(54934, 0.0L);
    xyz d;
    st.GetDisplacement(t, d);
    EXPECT_NEAR(static_cast<double>(d.x), 0.07700420357108126, 1e-12);
    EXPECT_NEAR(static_cast<double>(d.y), 0.06304056321824968, 1e-12);
    EXPECT_NEAR(static_cast<double>(d.z), 0.05516568152597247, 1e-12);
    // The scale factors of the epoch stay readable after the call.
    const long double re = 6378136.6L;
    const long double rsun = std::sqrt(137859926952.015L * 137859926952.015L +
                                       54228127881.4350L * 54228127881.4350L +
                                       23509422341.6960L * 23509422341.6960L);
    EXPECT_NEAR(static_cast<double>(st.FAC2SUN / (332946.0482L * re * std::pow(re / rsun, 3))), 1.0,
                1e-15);
    EXPECT_NEAR(static_cast<double>(st.FAC3MON / (st.FAC2MON * re / st.RMON)), 1.0, 1e-15);
}

TEST(SolidEarthTide, ConstructorConstants) {
    SolidEarthTide st;
    EXPECT_EQ(st.FAC2SUN, 0.0L);
    EXPECT_EQ(st.FAC3MON, 0.0L);
    EXPECT_EQ(st.H20, 0.6078L);
    EXPECT_EQ(st.L20, 0.0847L);
    // K1 row of the diurnal table and the first long-period row.
    EXPECT_EQ(st.DATDIU[19][0], 1.0L);
    EXPECT_EQ(st.DATDIU[19][5], 12.00L);
    EXPECT_EQ(st.DATLON[0][5], 0.47L);
}

// Station on the equator at longitude 90 deg: geocentric sines and cosines.
TEST(SolidEarthTide, StationAngles) {
    SolidEarthTide st;
    xyz u(0, 0.6L, 0.8L);
    long double r = 6.4e6L;
    st.SetStaPosition(u, r);
    EXPECT_NEAR(static_cast<double>(st.SINPHI), 0.8, 1e-18);
    EXPECT_NEAR(static_cast<double>(st.COSPHI), 0.6, 1e-18);
    EXPECT_NEAR(static_cast<double>(st.SINLA), 1.0, 1e-18);
    EXPECT_NEAR(static_cast<double>(st.COSLA), 0.0, 1e-18);
}

// Sun and Moon in the station's meridian plane: the out-of-phase diurnal
// step has no radial and no north part, only an east part, which is
// -3 DLI sinphi sum FAC2 Xz (Xx cosL + Xy sinL) along the east direction.
TEST(SolidEarthTide, DiurnalOutOfPhaseInMeridianIsEastOnly) {
    SolidEarthTide st;
    const long double c30 = std::cos(0.5235987755982988L), s30 = std::sin(0.5235987755982988L);
    // Station at latitude 45, longitude 30 deg; bodies at longitude 30 deg.
    xyz sta(0.7071067811865476L * c30, 0.7071067811865476L * s30, 0.7071067811865476L);
    xyz sun(0.9L * c30, 0.9L * s30, std::sqrt(1 - 0.81L));
    xyz mon(0.8L * c30, 0.8L * s30, -0.6L);
    long double rs = 1.5e11L, rm = 3.8e8L, rsta = 6.37e6L;
    st.SetSunPosition(sun, rs);
    st.SetMoonPosition(mon, rm);
    st.SetStaPosition(sta, rsta);
    st.FAC2SUN = 1.0L;
    st.FAC2MON = 2.0L;
    xyz d = st.ST1IDIU();
    // Up and north unit vectors; the correction has no part along them.
    xyz up = sta;
    xyz north(-0.7071067811865476L * c30, -0.7071067811865476L * s30, 0.7071067811865476L);
    xyz east(-s30, c30, 0);
    EXPECT_NEAR(static_cast<double>(d * up), 0.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(d * north), 0.0, 1e-15);
    const long double sum = 1.0L * sun.z * 0.9L + 2.0L * mon.z * 0.8L;
    const long double de = -3.0L * -0.0007L * 0.7071067811865476L * sum;
    EXPECT_NEAR(static_cast<double>(d * east), static_cast<double>(de), 1e-15);
    EXPECT_NE(static_cast<double>(de), 0.0);
    EXPECT_EQ(st.DHI, -0.0025L);
}

// At J2000 (MJD 51544.5) the time argument is the TT - UTC offset alone.
TEST(SolidEarthTide, TimeArgumentAtJ2000) {
    mjd t(51544, 43200.0L);
    const long double expect = (LeapSecond(t) + 51.184L) / 3155760000.0L;
    EXPECT_NEAR(static_cast<double>(SolidEarthTide::TimeArgument(t)), static_cast<double>(expect),
                1e-22);
    EXPECT_EQ(LeapSecond(t), 13);  // GPS - UTC in 2000
}

}  // namespace
