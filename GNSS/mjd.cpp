#include "GNSS/mjd.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace mjdns {
unsigned short PrintFormat = MJDSEC;
unsigned short NDecSecond = 1;
}  // namespace mjdns

namespace {

// Whether v prints as at least limit in fixed notation with n decimals.
bool RoundsTo(long double v, int n, long double limit) {
    if (!(v >= limit - 1.0L)) return false;
    std::ostringstream ss;
    ss << std::fixed << std::setprecision(n) << v;
    return std::strtold(ss.str().c_str(), nullptr) >= limit;
}

// A day outside the unsigned 32-bit range is stored as its largest value,
// which fails the day test instead of wrapping into a valid day.
unsigned int ToDay(long long d) {
    return (d < 0 || d > 0xFFFFFFFFLL) ? 0xFFFFFFFFu : static_cast<unsigned int>(d);
}

}  // namespace

mjd::mjd() : mjday(0), second(0.0L) {}

mjd::mjd(long long day, long double sec) { Set(day, sec); }

mjd::mjd(const mjd& o) : mjday(o.mjday), second(o.second) { TestDatum(); }

mjd& mjd::operator=(const mjd& o) {
    if (this == &o) return *this;
    mjday = o.mjday;
    second = o.second;
    TestDatum();
    return *this;
}

mjd& mjd::operator=(long double decday) {
    if (!(decday >= 0.0L) || decday >= 4294967296.0L) {
        mjday = 0xFFFFFFFFu;  // negative, huge or not a number: fails the day test
        second = 0.0L;
    } else {
        const long double whole = std::floor(decday);
        mjday = static_cast<unsigned int>(whole);
        second = (decday - whole) * 86400.0L;
    }
    TestDatum();
    return *this;
}

void mjd::Set(long long day, long double sec) {
    mjday = ToDay(day);
    second = sec;
    TestDatum();
}

mjd& mjd::operator+=(long double ds) {
    if (!std::isfinite(ds)) {
        second += ds;  // caught as "SECOND not valid" by the next test
        return *this;
    }
    const long double sign = ds < 0.0L ? -1.0L : 1.0L;
    const long double a = std::fabs(ds);
    const long double n = std::floor(a / 86400.0L);
    const long double r = a - n * 86400.0L;
    // A result outside the valid days is caught by the next test. Shifts
    // beyond 400000 days are capped there: from any valid day they still
    // leave the valid range but can't wrap round into it.
    const long long nd = n > 400000.0L ? 400000LL : static_cast<long long>(n);
    AddDays(sign < 0.0L ? -nd : nd);
    second += sign * r;
    if (second < 0.0L) {
        AddDays(-1);
        second += 86400.0L;
    }
    if (second > 86400.0L) {
        AddDays(1);
        second -= 86400.0L;
    }
    if (std::fabs(second - 86400.0L) < 1e-12L) {
        AddDays(1);
        second = 0.0L;
    }
    return *this;
}

void mjd::AddDays(long long days) {
    mjday = static_cast<unsigned int>(static_cast<unsigned long long>(mjday) +
                                      static_cast<unsigned long long>(days));
}

bool mjd::operator==(const mjd& o) const {
    if (this == &o) return true;
    return mjday == o.mjday && std::fabs(second - o.second) < 1e-13L;
}

bool mjd::operator>(const mjd& o) const {
    if (this == &o) return false;
    return mjday > o.mjday || (mjday == o.mjday && second > o.second);
}

bool mjd::operator<(const mjd& o) const {
    if (this == &o) return false;
    return mjday < o.mjday || (mjday == o.mjday && second < o.second);
}

bool mjd::operator>=(const mjd& o) const {
    if (this == &o) return true;
    return mjday > o.mjday || (mjday == o.mjday && second - o.second > -1e-14L);
}

bool mjd::operator<=(const mjd& o) const {
    if (this == &o) return true;
    return mjday < o.mjday || (mjday == o.mjday && second - o.second < 1e-14L);
}

long double mjd::GetMJDDec() const { return mjday + second / 86400.0L; }

void mjd::Sec2HMS(unsigned short& h, unsigned short& mi, long double& s) const {
    ymdhms::Sec2HMS(second, h, mi, s);
}

void mjd::TestDatum() const {
    TestMJDay();
    TestSecond();
}

void mjd::TestMJDay() const {
    if (!(mjday < 200000u)) Error("MJDAY not valid");
}

void mjd::TestSecond() const {
    if (!(second >= 0.0L && second < 86400.0L)) Error("SECOND not valid");
}

void mjd::Error(const char* text) {
    std::cout << "\n**** mjd: Error -> " << text << " ****\n"
              << "     Exiting class mjd ... \n";
    std::cout.flush();
    std::exit(1);
}

long double operator-(const mjd& a, const mjd& b) {
    const unsigned int da = a.GetMJDay();
    const unsigned int db = b.GetMJDay();
    if (da >= db)
        return static_cast<long double>(da - db) * 86400.0L + (a.GetSecond() - b.GetSecond());
    return (a.GetSecond() - b.GetSecond()) - static_cast<long double>(db - da) * 86400.0L;
}

std::istream& operator>>(std::istream& is, mjd& t) {
    long long d;
    long double s;
    if (!(is >> d >> s)) return is;
    t.mjday = ToDay(d);
    t.second = s;
    t.TestDatum();
    return is;
}

std::ostream& operator<<(std::ostream& os, const mjd& t) {
    using std::setw;
    const int n = mjdns::NDecSecond;
    switch (mjdns::PrintFormat) {
        case mjdns::MJDSEC: {
            // A second of day that rounds to 86400 at the printed decimals
            // prints as the start of the next day.
            unsigned int day = t.mjday;
            long double sec = t.second;
            if (RoundsTo(sec, n, 86400.0L)) {
                ++day;
                sec = 0.0L;
            }
            os << std::fixed << setw(6) << day << setw(n + 7) << std::setprecision(n) << sec;
            break;
        }
        case mjdns::MJDDEC:
            os << setw(n + 7) << std::setprecision(n) << t.GetMJDDec();
            break;
        case mjdns::MJDHMS: {
            unsigned short h, mi;
            long double s;
            t.Sec2HMS(h, mi, s);
            // Carry a second that prints as 60 into minute, hour and day.
            unsigned int day = t.mjday;
            if (RoundsTo(s, n, 60.0L)) {
                s = 0.0L;
                if (++mi >= 60) {
                    mi = 0;
                    ++h;
                }
            }
            if (h >= 24) {
                h = static_cast<unsigned short>(h - 24);
                ++day;
            }
            os << std::fixed << setw(6) << day << " " << std::setfill('0') << setw(2) << h
               << ":" << setw(2) << mi << ":" << setw(n + 3) << std::setprecision(n) << s
               << std::setfill(' ');
            break;
        }
        case mjdns::MJD:
            os << std::fixed << setw(6) << t.mjday;
            break;
        case mjdns::SP3:
            os << std::fixed << setw(6) << t.mjday << setw(16) << std::setprecision(13)
               << t.second / 86400.0L;
            break;
        default:
            break;
    }
    return os;
}
