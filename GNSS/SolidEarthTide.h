// Solid Earth tide: displacement of a station by the solid Earth tide.
//
// The conventional model of the IERS Conventions (2010), chapter 7.1.1
// (G. Petit, B. Luzum (eds.), IERS Technical Note 36), step by step as the
// routine DEHANTTIDEINEL and its steps ST1IDIU, ST1ISEM, ST1L1, STEP2DIU and
// STEP2LON with their published constants and tables (Tables 7.3a, 7.3b).
// The displacement is that of the conventional tide-free system: the
// permanent tide is not removed.
//
// Differences in the inputs: the caller gives the geocentric unit vectors and
// distances of the Sun, the Moon and the station instead of Cartesian
// vectors, and the time argument comes from the program's epoch, which is
// taken as UTC and turned into TT with LeapSecond + 19 s + 32.184 s.
//
// Call order: SetSunPosition, SetMoonPosition, SetStaPosition, then
// GetDisplacement.
#pragma once

#include "GNSS/LuniSolarPosition.h"
#include "GNSS/mjd.h"
#include "GNSS/xyz.h"

class SolidEarthTide {
public:
    LuniSolarPosition lst;  // built with the object; the computation does not use it

    long double RSUN;  // geocentric distance of the Sun [m]
    long double RMON;  // geocentric distance of the Moon [m]
    long double RSTA;  // geocentric distance of the station [m]
    xyz XSUN;          // geocentric unit vector of the Sun, Earth-fixed
    xyz XMON;          // geocentric unit vector of the Moon, Earth-fixed
    xyz XSTA;          // geocentric unit vector of the station, Earth-fixed
    xyz DXCOR;         // result of the correction step last computed [m]

    long double H20, L20;  // nominal degree-2 Love and Shida numbers
    long double H3, L3;    // degree-3 Love and Shida numbers
    long double MASS_RATIO_SUN;   // mass ratio Sun / Earth
    long double MASS_RATIO_MOON;  // mass ratio Moon / Earth
    long double RE;               // equatorial radius of the Earth [m]
    // Sine and cosine of the station's geocentric latitude and longitude.
    long double SINPHI, COSPHI, SINLA, COSLA;
    long double DHI, DLI;    // out-of-phase corrections of h2 and l2 (set by the step using them)
    long double L1D, L1SD;   // l^(1) of the diurnal and the semi-diurnal band
    // Degree-2 and degree-3 scale factors of the current epoch [m].
    long double FAC2SUN, FAC2MON, FAC3SUN, FAC3MON;
    long double T;           // time argument: Julian centuries of TT since J2000
    // Table 7.3a (routine STEP2DIU): multipliers of s, h, p, N', p_s, then
    // radial in phase, radial out of phase, transverse in phase, transverse
    // out of phase [mm].
    long double DATDIU[31][9];
    // Table 7.3b (routine STEP2LON): multipliers of s, h, p, N', p_s, then
    // radial in phase, transverse in phase, radial out of phase, transverse
    // out of phase [mm].
    long double DATLON[5][9];
    long double twopi;

    SolidEarthTide();

    // unit: geocentric unit vector of the Sun (Earth-fixed); distance [m].
    void SetSunPosition(xyz& unit, long double& distance);
    // unit: geocentric unit vector of the Moon (Earth-fixed); distance [m].
    void SetMoonPosition(xyz& unit, long double& distance);
    // unit: geocentric unit vector of the station; distance [m]. Also sets the
    // sine and cosine of the geocentric latitude and longitude.
    void SetStaPosition(xyz& unit, long double& distance);

    // Displacement (Earth-fixed x, y, z [m]) at epoch (taken as UTC) from the
    // positions last set; Sun, Moon and station must be set first.
    void GetDisplacement(mjd& epoch, xyz& displacement);

    // The correction steps; each leaves its result in DXCOR [m] and returns it.
    // Out-of-phase diurnal correction (ST1IDIU, eq. 7.10b/7.11b).
    xyz ST1IDIU();
    // Out-of-phase semi-diurnal correction (ST1ISEM, eq. 7.10b/7.11b).
    xyz ST1ISEM();
    // Latitude dependence of l2 through l^(1) (ST1L1, eq. 7.12).
    xyz ST1L1();
    // Frequency-dependent diurnal correction (STEP2DIU, Table 7.3a); T must be set.
    xyz STEP2DIU(mjd& epoch);
    // Frequency-dependent long-period correction (STEP2LON, Table 7.3b); T must be set.
    xyz STEP2LON();

    // T of the epoch taken as UTC: Julian centuries of TT since J2000.
    static long double TimeArgument(const mjd& epoch);

private:
    // Local up, north, east [m] turned into Earth-fixed components.
    xyz LocalToXYZ(long double dr, long double dn, long double de) const;
};
