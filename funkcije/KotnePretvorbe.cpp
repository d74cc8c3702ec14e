#include "funkcije/KotnePretvorbe.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
// pi as a double, widened where the arithmetic is extended.
constexpr double kPi = 3.141592653589793;

// Window (in seconds) within which the seconds digits of a packed number read
// as 100 mean that its minute digits fell just short of a whole minute. A
// packed number held as a double up to 360 degrees is off by at most about
// 3e-10 s in its seconds digits; genuine seconds stay below 60.
constexpr long double kShortMinute = 1e-6L;

// printf-style formatting into a string of whatever length the text needs.
__attribute__((format(printf, 1, 2)))
std::string Format(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    va_copy(ap2, ap);
    const int len = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string out;
    if (len > 0) {
        out.resize(static_cast<size_t>(len) + 1);
        std::vsnprintf(&out[0], out.size(), fmt, ap2);
        out.resize(static_cast<size_t>(len));
    }
    va_end(ap2);
    return out;
}
}

long double deg2rad(long double d)
{
    return d / 180.0L * static_cast<long double>(kPi);
}

double deg2rad(double d)
{
    return d / 180.0 * kPi;
}

long double rad2deg(long double r)
{
    return r * 180.0L / static_cast<long double>(kPi);
}

long double dms2rad(long double v)
{
    const long double k = std::fabs(v);
    const long double D = std::floor(k);
    const long double a = (k - D) * 100.0L;
    long double M = std::floor(a);
    long double S = (a - M) * 100.0L;
    if (std::fabs(S - 100.0L) < kShortMinute) {
        // The minute digits fell just short (0.3 held as 0.2999...): the
        // seconds digits read as 100 are the next whole minute.
        M += 1.0L;
        S -= 100.0L;
    }
    const long double rad = deg2rad(D + M / 60.0L + S / 3600.0L);
    return v < 0 ? -rad : rad;
}

long double rad2dms(long double r)
{
    const long double c = rad2deg(r);
    const long double k = std::fabs(c);
    long double D = std::floor(k);
    long double M = std::floor((k - D) * 60.0L);
    long double S = ((k - D) * 60.0L - M) * 60.0L;
    if (std::fabs(S - 60.0L) < 1e-13L) {
        M += 1.0L;
        S = 0.0L;
    }
    if (M == 60.0L) {
        M = 0.0L;
        D += 1.0L;
    }
    const long double packed = D + M / 100.0L + S / 10000.0L;
    return c < 0 ? -packed : packed;
}

std::string dms2dms(long double v, int n)
{
    if (n < 0) n = 0;
    if (n > 1000) n = 1000;   // keeps the field width n + 4 far from overflow
    const long double k = std::fabs(v);
    long double D = std::floor(k);
    long double M = std::floor((k - D) * 100.0L);
    long double S = ((k - D) * 100.0L - M) * 100.0L;
    if (std::fabs(S - 100.0L) < kShortMinute) {
        // The minute digits of the packed number fell just short.
        S = 0.0L;
        M += 1.0L;
    } else if (S < 60.0L) {
        // Seconds that print as 60 at n decimals belong to the next minute.
        const long double shown = std::strtold(Format("%.*Lf", n, S).c_str(), nullptr);
        if (shown >= 60.0L) {
            S = 0.0L;
            M += 1.0L;
        }
    }
    if (M == 60.0L) {
        M = 0.0L;
        D += 1.0L;
    }

    // Degrees and minutes are whole numbers; "%.0Lf" prints them like "%d"
    // without an integer conversion that a huge input could overflow.
    std::string head;
    if (v < 0 && k < 1.0L)
        head = Format(" -%1.0Lf%3.0Lf", D, M);
    else
        head = Format("%3.0Lf%3.0Lf", v < 0 ? -D : D, M);
    return head + Format("%*.*Lf", n + 4, n, S);
}

long double dms2deg(long double d, long double m, long double s)
{
    const long double deg = d < 0 ? d - m / 60.0L - s / 3600.0L
                                  : d + m / 60.0L + s / 3600.0L;
    return deg * static_cast<long double>(kPi) / 180.0L;
}
