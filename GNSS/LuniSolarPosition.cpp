#include "GNSS/LuniSolarPosition.h"

#include <cmath>

namespace {

const long double kPi = 3.141592653589793;
const long double kDeg = kPi / 180.0L;  // degrees to radians

// a modulo m in [0, m).
long double Reduce(long double a, long double m) {
    long double r = std::fmod(a, m);
    if (r < 0.0L) r += m;
    return r;
}

// sin and cos of an argument a + b*T given in degrees.
long double SinD(long double a, long double b, long double T) { return std::sin((a + b * T) * kDeg); }
long double CosD(long double a, long double b, long double T) { return std::cos((a + b * T) * kDeg); }

}  // namespace

LuniSolarPosition::LuniSolarPosition()
    : twopi(6.283185307179586), AU(149597870.0L), RE(6378.137L) {}

long double LuniSolarPosition::Centuries(const mjd& t) {
    // T = (JD(UTC) - 2451545) / 36525, JD = MJD + 2400000.5
    return (static_cast<long double>(t.GetMJDay()) + 2400000.5L - 2451545.0L +
            t.GetSecond() / 86400.0L - LeapSecond(t) / 86400.0L) /
           36525.0L;
}

long double LuniSolarPosition::GSTime(const mjd& t) const {
    const long double T = Centuries(t);
    // IAU 1982: GMST [s of time] = 67310.54841 + (876600 h + 8640184.812866 s) T
    //                              + 0.093104 T^2 - 6.2e-6 T^3
    const long double theta =
        67310.54841L + 3164400184.812866L * T + 0.093104L * T * T - 6.2e-6L * T * T * T;
    // 240 s of time per degree
    return Reduce(theta * kDeg / 240.0L, twopi);
}

long double LuniSolarPosition::LSTime(const mjd& t, const flh& station) const {
    return Reduce(GSTime(t) + station.l, twopi);
}

void LuniSolarPosition::SunPosition(const mjd& t, xyz& uvec, long double& magr) const {
    const long double T = Centuries(t);
    const long double gst = Reduce(GSTime(t), twopi);
    // mean longitude [deg]
    const long double L = Reduce(280.4606184L + 36000.77005361L * T, 360.0L);
    // mean anomaly [rad]
    const long double M = Reduce((357.5277233L + 35999.05034L * T) * kDeg, twopi);
    // ecliptic longitude: equation of centre
    const long double lambda =
        (L + 1.914666471L * std::sin(M) + 0.019994643L * std::sin(2.0L * M)) * kDeg;
    // obliquity of the ecliptic
    const long double eps = (23.439291L - 0.0130042L * T) * kDeg;
    // distance [AU] -> [m]
    magr = (1.000140612L - 0.016708617L * std::cos(M) - 0.000139589L * std::cos(2.0L * M)) * AU *
           1000.0L;
    const xyz cel(std::cos(lambda), std::cos(eps) * std::sin(lambda), std::sin(eps) * std::sin(lambda));
    uvec = cel.RotateZ(-gst);
}

void LuniSolarPosition::MoonPosition(const mjd& t, xyz& uvec, long double& magr) const {
    const long double T = Centuries(t);
    const long double gst = Reduce(GSTime(t), twopi);
    // ecliptic longitude [deg]
    long double lambda = 218.32L + 481267.8813L * T + 6.29L * SinD(134.9L, 477198.85L, T) -
                         1.27L * SinD(259.2L, -413335.38L, T) + 0.66L * SinD(235.7L, 890534.23L, T) +
                         0.21L * SinD(269.9L, 954397.7L, T) - 0.19L * SinD(357.5L, 35999.05L, T) -
                         0.11L * SinD(186.6L, 966404.05L, T);
    // ecliptic latitude [deg]
    long double beta = 5.13L * SinD(93.3L, 483202.03L, T) + 0.28L * SinD(228.2L, 960400.87L, T) -
                       0.28L * SinD(318.3L, 6003.18L, T) - 0.17L * SinD(217.6L, -407332.2L, T);
    // horizontal parallax [deg]
    long double hpar = 0.9508L + 0.0518L * CosD(134.9L, 477198.85L, T) +
                       0.0095L * CosD(259.2L, -413335.38L, T) + 0.0078L * CosD(235.7L, 890534.23L, T) +
                       0.0028L * CosD(269.9L, 954397.7L, T);
    lambda = Reduce(lambda * kDeg, twopi);
    beta = Reduce(beta * kDeg, twopi);
    hpar = Reduce(hpar * kDeg, twopi);
    const long double eps = (23.439291L - 0.0130042L * T) * kDeg;
    // ecliptic to equatorial direction cosines
    const long double cb = std::cos(beta), sb = std::sin(beta);
    const long double cl = std::cos(lambda), sl = std::sin(lambda);
    const long double ce = std::cos(eps), se = std::sin(eps);
    const xyz cel(cb * cl, ce * cb * sl - se * sb, se * cb * sl + ce * sb);
    // distance = RE / sin(parallax) [km] -> [m]
    magr = RE / std::sin(hpar) * 1000.0L;
    uvec = cel.RotateZ(-gst);
}
