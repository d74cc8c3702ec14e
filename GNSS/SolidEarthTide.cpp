#include "GNSS/SolidEarthTide.h"

#include <cmath>

#include "GNSS/TimeConverse.h"

namespace {
const long double kDeg2Rad = 0.017453292519943295L;

// IERS Conventions 2010, Table 7.3a (STEP2DIU).
const long double kDatDiu[31][9] = {
    {-3, 0, 2, 0, 0, -0.01L, 0, 0, 0},
    {-3, 2, 0, 0, 0, -0.01L, 0, 0, 0},
    {-2, 0, 1, -1, 0, -0.02L, 0, 0, 0},
    {-2, 0, 1, 0, 0, -0.08L, 0, -0.01L, 0.01L},
    {-2, 2, -1, 0, 0, -0.02L, 0, 0, 0},
    {-1, 0, 0, -1, 0, -0.10L, 0, 0, 0},
    {-1, 0, 0, 0, 0, -0.51L, 0, -0.02L, 0.03L},
    {-1, 2, 0, 0, 0, 0.01L, 0, 0, 0},
    {0, -2, 1, 0, 0, 0.01L, 0, 0, 0},
    {0, 0, -1, 0, 0, 0.02L, 0, 0, 0},
    {0, 0, 1, 0, 0, 0.06L, 0, 0, 0},
    {0, 0, 1, 1, 0, 0.01L, 0, 0, 0},
    {0, 2, -1, 0, 0, 0.01L, 0, 0, 0},
    {1, -3, 0, 0, 1, -0.06L, 0, 0, 0},
    {1, -2, 0, -1, 0, 0.01L, 0, 0, 0},
    {1, -2, 0, 0, 0, -1.23L, -0.07L, 0.06L, 0.01L},
    {1, -1, 0, 0, -1, 0.02L, 0, 0, 0},
    {1, -1, 0, 0, 1, 0.04L, 0, 0, 0},
    {1, 0, 0, -1, 0, -0.22L, 0.01L, 0.01L, 0},
    {1, 0, 0, 0, 0, 12.00L, -0.80L, -0.67L, -0.03L},
    {1, 0, 0, 1, 0, 1.73L, -0.12L, -0.10L, 0},
    {1, 0, 0, 2, 0, -0.04L, 0, 0, 0},
    {1, 1, 0, 0, -1, -0.50L, -0.01L, 0.03L, 0},
    {1, 1, 0, 0, 1, 0.01L, 0, 0, 0},
    {0, 1, 0, 1, -1, -0.01L, 0, 0, 0},
    {1, 2, -2, 0, 0, -0.01L, 0, 0, 0},
    {1, 2, 0, 0, 0, -0.11L, 0.01L, 0.01L, 0},
    {2, -2, 1, 0, 0, -0.01L, 0, 0, 0},
    {2, 0, -1, 0, 0, -0.02L, 0, 0, 0},
    {3, 0, 0, 0, 0, 0, 0, 0, 0},
    {3, 0, 0, 1, 0, 0, 0, 0, 0},
};

// IERS Conventions 2010, Table 7.3b (STEP2LON).
const long double kDatLon[5][9] = {
    {0, 0, 0, 1, 0, 0.47L, 0.23L, 0.16L, 0.07L},
    {0, 2, 0, 0, 0, -0.20L, -0.12L, -0.11L, -0.05L},
    {1, 0, -1, 0, 0, -0.11L, -0.08L, -0.09L, -0.04L},
    {2, 0, 0, 0, 0, -0.13L, -0.11L, -0.15L, -0.07L},
    {2, 0, 0, 1, 0, -0.05L, -0.05L, -0.06L, -0.03L},
};

// Fundamental arguments of STEP2DIU / STEP2LON [deg], each reduced by 360
// with the floating remainder: s (with the precession term), h, p, N', p_s.
struct Fundamentals {
    long double s, h, p, zns, ps;
    long double sNoPrec;  // s without the precession term, unreduced
};

Fundamentals Arguments(long double t) {
    Fundamentals a;
    a.sNoPrec = 218.31664563L + (481267.88194L + (-0.0014663889L + 0.00000185139L * t) * t) * t;
    const long double pr =
        (1.396971278L + (0.000308889L + (0.000000021L + 0.000000007L * t) * t) * t) * t;
    a.s = std::fmod(a.sNoPrec + pr, 360.0L);
    a.h = std::fmod(
        280.46645L + (36000.7697489L + (0.00030322222L + (0.000000020L - 0.00000000654L * t) * t) * t) * t,
        360.0L);
    a.p = std::fmod(
        83.35324312L +
            (4069.01363525L + (-0.01032172222L + (-0.0000124991L + 0.00000005263L * t) * t) * t) * t,
        360.0L);
    a.zns = std::fmod(
        234.95544499L +
            (1934.13626197L + (-0.00207561111L + (-0.00000213944L + 0.00000001650L * t) * t) * t) * t,
        360.0L);
    a.ps = std::fmod(
        282.93734098L +
            (1.71945766667L + (0.00045688889L + (-0.00000001778L - 0.00000000334L * t) * t) * t) * t,
        360.0L);
    return a;
}
}  // namespace

SolidEarthTide::SolidEarthTide()
    : RSUN(0), RMON(0), RSTA(0),
      H20(0.6078L), L20(0.0847L), H3(0.292L), L3(0.015L),
      MASS_RATIO_SUN(332946.0482L), MASS_RATIO_MOON(0.0123000371L), RE(6378136.6L),
      SINPHI(0), COSPHI(0), SINLA(0), COSLA(0), DHI(0), DLI(0),
      L1D(0.0012L), L1SD(0.0024L),
      FAC2SUN(0), FAC2MON(0), FAC3SUN(0), FAC3MON(0), T(0),
      twopi(6.283185307179586L) {
    for (int i = 0; i < 31; ++i)
        for (int j = 0; j < 9; ++j) DATDIU[i][j] = kDatDiu[i][j];
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 9; ++j) DATLON[i][j] = kDatLon[i][j];
}

void SolidEarthTide::SetSunPosition(xyz& unit, long double& distance) {
    XSUN = unit;
    RSUN = distance;
}

void SolidEarthTide::SetMoonPosition(xyz& unit, long double& distance) {
    XMON = unit;
    RMON = distance;
}

void SolidEarthTide::SetStaPosition(xyz& unit, long double& distance) {
    XSTA = unit;
    RSTA = distance;
    SINPHI = XSTA.z;
    COSPHI = std::sqrt(XSTA.x * XSTA.x + XSTA.y * XSTA.y);
    if (COSPHI > 0) {
        SINLA = XSTA.y / COSPHI;
        COSLA = XSTA.x / COSPHI;
    } else {
        // At a pole the longitude is undefined; every longitude term then
        // carries a factor COSPHI = 0 or is a horizontal direction, so any
        // direction serves.
        SINLA = 0;
        COSLA = 1;
    }
}

xyz SolidEarthTide::LocalToXYZ(long double dr, long double dn, long double de) const {
    return xyz(dr * COSLA * COSPHI - de * SINLA - dn * SINPHI * COSLA,
               dr * SINLA * COSPHI + de * COSLA - dn * SINPHI * SINLA,
               dr * SINPHI + dn * COSPHI);
}

long double SolidEarthTide::TimeArgument(const mjd& epoch) {
    return (epoch.GetMJDDec() - 51544.5L) / 36525.0L +
           (static_cast<long double>(LeapSecond(epoch)) + 19.0L + 32.184L) / 3155760000.0L;
}

xyz SolidEarthTide::ST1IDIU() {
    DHI = -0.0025L;
    DLI = -0.0007L;
    const long double cos2phi = COSPHI * COSPHI - SINPHI * SINPHI;
    // Sums over Sun and Moon of FAC2 Xz (Xx sinL - Xy cosL) and FAC2 Xz (Xx cosL + Xy sinL).
    const long double a = FAC2SUN * XSUN.z * (XSUN.x * SINLA - XSUN.y * COSLA) +
                          FAC2MON * XMON.z * (XMON.x * SINLA - XMON.y * COSLA);
    const long double b = FAC2SUN * XSUN.z * (XSUN.x * COSLA + XSUN.y * SINLA) +
                          FAC2MON * XMON.z * (XMON.x * COSLA + XMON.y * SINLA);
    const long double dr = -3.0L * DHI * SINPHI * COSPHI * a;
    const long double dn = -3.0L * DLI * cos2phi * a;
    const long double de = -3.0L * DLI * SINPHI * b;
    DXCOR = LocalToXYZ(dr, dn, de);
    return DXCOR;
}

xyz SolidEarthTide::ST1ISEM() {
    DHI = -0.0022L;
    DLI = -0.0007L;
    const long double cos2la = COSLA * COSLA - SINLA * SINLA;
    const long double sin2la = 2.0L * COSLA * SINLA;
    const long double a =
        FAC2SUN * ((XSUN.x * XSUN.x - XSUN.y * XSUN.y) * sin2la - 2.0L * XSUN.x * XSUN.y * cos2la) +
        FAC2MON * ((XMON.x * XMON.x - XMON.y * XMON.y) * sin2la - 2.0L * XMON.x * XMON.y * cos2la);
    const long double b =
        FAC2SUN * ((XSUN.x * XSUN.x - XSUN.y * XSUN.y) * cos2la + 2.0L * XSUN.x * XSUN.y * sin2la) +
        FAC2MON * ((XMON.x * XMON.x - XMON.y * XMON.y) * cos2la + 2.0L * XMON.x * XMON.y * sin2la);
    const long double dr = -0.75L * DHI * COSPHI * COSPHI * a;
    const long double dn = 1.5L * DLI * SINPHI * COSPHI * a;
    const long double de = -1.5L * DLI * COSPHI * b;
    DXCOR = LocalToXYZ(dr, dn, de);
    return DXCOR;
}

xyz SolidEarthTide::ST1L1() {
    // Diurnal band.
    long double l1 = L1D;
    const long double a = FAC2SUN * XSUN.z * (XSUN.x * COSLA + XSUN.y * SINLA) +
                          FAC2MON * XMON.z * (XMON.x * COSLA + XMON.y * SINLA);
    const long double b = FAC2SUN * XSUN.z * (XSUN.x * SINLA - XSUN.y * COSLA) +
                          FAC2MON * XMON.z * (XMON.x * SINLA - XMON.y * COSLA);
    long double dn = -3.0L * l1 * SINPHI * SINPHI * a;
    long double de = 3.0L * l1 * SINPHI * (COSPHI * COSPHI - SINPHI * SINPHI) * b;
    // Semi-diurnal band.
    l1 = L1SD;
    const long double cos2la = COSLA * COSLA - SINLA * SINLA;
    const long double sin2la = 2.0L * COSLA * SINLA;
    const long double c =
        FAC2SUN * ((XSUN.x * XSUN.x - XSUN.y * XSUN.y) * cos2la + 2.0L * XSUN.x * XSUN.y * sin2la) +
        FAC2MON * ((XMON.x * XMON.x - XMON.y * XMON.y) * cos2la + 2.0L * XMON.x * XMON.y * sin2la);
    const long double d =
        FAC2SUN * ((XSUN.x * XSUN.x - XSUN.y * XSUN.y) * sin2la - 2.0L * XSUN.x * XSUN.y * cos2la) +
        FAC2MON * ((XMON.x * XMON.x - XMON.y * XMON.y) * sin2la - 2.0L * XMON.x * XMON.y * cos2la);
    dn += -1.5L * l1 * SINPHI * COSPHI * c;
    de += -1.5L * l1 * SINPHI * SINPHI * COSPHI * d;
    DXCOR = LocalToXYZ(0.0L, dn, de);
    return DXCOR;
}

xyz SolidEarthTide::STEP2DIU(mjd& epoch) {
    const Fundamentals a = Arguments(T);
    const long double hours = epoch.GetSecond() / 3600.0L;
    const long double tau = std::fmod(
        15.0L * hours + 280.4606184L + (36000.7700536L + (0.00038793L - 0.0000000258L * T) * T) * T -
            a.sNoPrec,
        360.0L);
    const long double zla = std::atan2(XSTA.y, XSTA.x);
    const long double cos2phi = COSPHI * COSPHI - SINPHI * SINPHI;
    xyz sum;
    for (int j = 0; j < 31; ++j) {
        const long double* r = DATDIU[j];
        const long double theta =
            zla + (tau + r[0] * a.s + r[1] * a.h + r[2] * a.p + r[3] * a.zns + r[4] * a.ps) * kDeg2Rad;
        const long double st = std::sin(theta), ct = std::cos(theta);
        const long double dr = 2.0L * SINPHI * COSPHI * (r[5] * st + r[6] * ct);
        const long double dn = cos2phi * (r[7] * st + r[8] * ct);
        const long double de = SINPHI * (r[7] * ct - r[8] * st);
        sum += LocalToXYZ(dr, dn, de);
    }
    sum /= 1000.0L;  // mm to m
    DXCOR = sum;
    return DXCOR;
}

xyz SolidEarthTide::STEP2LON() {
    const Fundamentals a = Arguments(T);
    xyz sum;
    for (int j = 0; j < 5; ++j) {
        const long double* r = DATLON[j];
        const long double theta =
            (r[0] * a.s + r[1] * a.h + r[2] * a.p + r[3] * a.zns + r[4] * a.ps) * kDeg2Rad;
        const long double st = std::sin(theta), ct = std::cos(theta);
        const long double dr = (3.0L * SINPHI * SINPHI - 1.0L) / 2.0L * (r[5] * ct + r[7] * st);
        const long double dn = 2.0L * COSPHI * SINPHI * (r[6] * ct + r[8] * st);
        sum += LocalToXYZ(dr, dn, 0.0L);
    }
    sum /= 1000.0L;  // mm to m
    DXCOR = sum;
    return DXCOR;
}

void SolidEarthTide::GetDisplacement(mjd& epoch, xyz& displacement) {
    const long double scsun = XSUN * XSTA;
    const long double scmon = XMON * XSTA;

    // Latitude-dependent Love and Shida numbers (eq. 7.2).
    const long double q = 1.0L - 1.5L * COSPHI * COSPHI;
    const long double h2 = H20 - 0.0006L * q;
    const long double l2 = L20 + 0.0002L * q;

    // In-phase degree-2 and degree-3 displacement (eq. 7.5, 7.6).
    const long double p2sun = 3.0L * (h2 / 2.0L - l2) * scsun * scsun - h2 / 2.0L;
    const long double p2mon = 3.0L * (h2 / 2.0L - l2) * scmon * scmon - h2 / 2.0L;
    const long double x2sun = 3.0L * l2 * scsun;
    const long double x2mon = 3.0L * l2 * scmon;
    const long double p3sun =
        2.5L * (H3 - 3.0L * L3) * scsun * scsun * scsun + 1.5L * (L3 - H3) * scsun;
    const long double p3mon =
        2.5L * (H3 - 3.0L * L3) * scmon * scmon * scmon + 1.5L * (L3 - H3) * scmon;
    const long double x3sun = 1.5L * L3 * (5.0L * scsun * scsun - 1.0L);
    const long double x3mon = 1.5L * L3 * (5.0L * scmon * scmon - 1.0L);

    const long double resun = RE / RSUN;
    const long double remon = RE / RMON;
    FAC2SUN = MASS_RATIO_SUN * RE * resun * resun * resun;
    FAC2MON = MASS_RATIO_MOON * RE * remon * remon * remon;
    FAC3SUN = FAC2SUN * resun;
    FAC3MON = FAC2MON * remon;

    xyz d = FAC2SUN * (x2sun * XSUN + p2sun * XSTA) + FAC2MON * (x2mon * XMON + p2mon * XSTA) +
            FAC3SUN * (x3sun * XSUN + p3sun * XSTA) + FAC3MON * (x3mon * XMON + p3mon * XSTA);

    // Out-of-phase and latitude-dependence corrections of step 1.
    d += ST1IDIU();
    d += ST1ISEM();
    d += ST1L1();

    // Step 2: frequency-dependent corrections.
    T = TimeArgument(epoch);
    d += STEP2DIU(epoch);
    d += STEP2LON();

    displacement = d;
}
