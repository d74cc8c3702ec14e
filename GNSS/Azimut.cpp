#include "GNSS/Azimut.h"

#include <cmath>

namespace {
const long double PI = 3.141592653589793;
}

long double Azimuth(long double x1, long double y1, long double x2, long double y2) {
    long double dx = x2 - x1;
    long double dy = y2 - y1;
    if (std::fabs(dx) < 1e-14) dx = 0;
    if (std::fabs(dy) < 1e-14) dy = 0;

    if (dx > 0) {
        if (dy > 0) return std::atan(dx / dy);
        if (dy == 0) return PI / 2;
        return std::atan(dx / dy) + PI;
    }
    if (dx == 0) {
        if (dy < 0) return PI;
        return 0;
    }
    if (dy > 0) return std::atan(dx / dy) + 2 * PI;
    if (dy == 0) return 3 * PI / 2;
    return std::atan(dx / dy) + PI;
}
