// Azimuth of a direction in a plane.
#pragma once

// Direction from point 1 to point 2 in a plane, radians in [0, 2 pi),
// clockwise from the y axis (north) towards the x axis (east). Coordinate
// differences below 1e-14 in magnitude count as 0; equal points give 0.
long double Azimuth(long double x1, long double y1, long double x2, long double y2);
