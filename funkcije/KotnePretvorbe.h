// Angle conversions between radians, degrees and packed degrees-minutes-seconds
// numbers, and the text form of a packed angle.
//
// A packed number holds degrees + minutes/100 + seconds/10000 (12.3456 is
// 12 degrees, 34 minutes, 56 seconds); its sign is the sign of the angle.
// pi is the double 3.141592653589793, widened in extended arithmetic.
#pragma once

#include <string>

// Degrees to radians: d / 180 * pi.
long double deg2rad(long double d);
double deg2rad(double d);

// Radians to degrees: r * 180 / pi.
long double rad2deg(long double r);

// Packed D.MMSS number to radians. When the minute digits fell just short of
// a whole minute (0.3 held as 0.2999..., its seconds digits reading 99.99...)
// the value counts as that whole minute.
long double dms2rad(long double v);

// Radians to a packed D.MMSS number. Seconds within 1e-13 of 60 are carried
// into the minutes (and 60 minutes into the degrees).
long double rad2dms(long double r);

// Text of a packed D.MMSS number: degrees "%3d", minutes "%3d" and seconds in
// fixed notation with n decimals in width n + 4 (n is limited to 0..1000).
// A negative angle below one degree starts with " -0" so the sign shows.
// Minute digits that fell just short of a whole minute (seconds digits
// reading 99.99...), and seconds that round up to 60 at n decimals, are
// carried into the minutes and degrees.
std::string dms2dms(long double v, int n);

// Degrees, minutes and seconds to radians (the name notwithstanding):
// (d + m/60 + s/3600) * pi / 180, the minutes and seconds subtracted when d < 0.
long double dms2deg(long double d, long double m, long double s);
