// Sun and Moon positions and sidereal time (LuniSolarPosition).
//
// Greenwich mean sidereal time: IAU 1982 expression (Aoki et al., 1982,
// Astron. Astrophys. 105, 359), with UTC in place of UT1.
// Sun: low-precision solar series with coefficients per Julian century
// (mean longitude, mean anomaly, equation of centre, obliquity; accuracy
// about 0.01 degree), as given in D. A. Vallado, "Fundamentals of
// Astrodynamics and Applications", algorithm SUN.
// Moon: low-precision lunar formulae of the Astronomical Almanac (section D,
// "Low-precision formulae for geocentric coordinates of the Moon"; a few
// tenths of a degree).
//
// Epochs are on the GPS time scale; every operation subtracts LeapSecond(t)
// and uses that UTC in place of UT1 and of dynamical time. Results are
// Earth-fixed: the celestial vectors are rotated by the Greenwich sidereal
// time about Z (no precession, nutation or polar motion).
#pragma once

#include "GNSS/mjd.h"
#include "GNSS/xyz.h"
#include "GNSS/flh.h"

class LuniSolarPosition {
public:
    LuniSolarPosition();

    // Greenwich mean sidereal time [rad, 0..2pi) at t (GPS time).
    long double GSTime(const mjd& t) const;
    // Local sidereal time [rad, 0..2pi): GSTime(t) + station longitude.
    long double LSTime(const mjd& t, const flh& station) const;
    // uvec: Earth-fixed unit vector towards the Sun; magr: geocentric distance [m].
    void SunPosition(const mjd& t, xyz& uvec, long double& magr) const;
    // uvec: Earth-fixed unit vector towards the Moon; magr: geocentric distance [m].
    void MoonPosition(const mjd& t, xyz& uvec, long double& magr) const;

    long double twopi;  // 2 pi
    long double AU;     // astronomical unit [km]
    long double RE;     // Earth's equatorial radius [km]

private:
    // Julian centuries from J2000.0 of t taken as UTC (t - LeapSecond).
    static long double Centuries(const mjd& t);
};
