// Working epoch (mjd): integer modified Julian day plus seconds of that day,
// on the time scale of whatever it was built from (GPS time for observation
// epochs). Differences are in seconds; comparisons use small tolerances that
// differ by operator on purpose.
//
// Constructors that take values, copies, assignments, Set and stream input
// test the fields (day < 200000, 0 <= second < 86400); a failed test writes
// the class error frame to the standard output and ends the process with exit
// code 1. The default epoch (day 0, second 0), operator+= and the day
// additions do not test.
#pragma once

#include <iosfwd>
#include <type_traits>

#include "GNSS/ymdhms.h"

// Print settings of mjd; a writer sets them before printing and leaves them.
namespace mjdns {
// Values of PrintFormat.
enum : unsigned short { MJDSEC = 0, MJDDEC = 1, MJDHMS = 2, MJD = 3, SP3 = 4 };

extern unsigned short PrintFormat;  // initial MJDSEC
extern unsigned short NDecSecond;   // decimals of the seconds, initial 1
}  // namespace mjdns

class mjd {
public:
    // Day 0, second 0, not tested.
    mjd();
    // day: modified Julian day (0..199999); second: seconds of day [0, 86400).
    mjd(long long day, long double second);
    mjd(const mjd& o);
    mjd& operator=(const mjd& o);
    // From a decimal modified Julian day [d]: day = integer part,
    // second = fraction * 86400; then tested.
    mjd& operator=(long double decday);
    mjd& operator=(double decday) { return *this = static_cast<long double>(decday); }
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    mjd& operator=(I decday) { return *this = static_cast<long double>(decday); }

    void Set(long long day, long double second);

    // Adds seconds [s] of either sign with day carry; no test afterwards.
    mjd& operator+=(long double ds);
    mjd& operator+=(double ds) { return *this += static_cast<long double>(ds); }
    // Adds or subtracts whole days (integer argument); no test afterwards.
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    mjd& operator+=(I days) { AddDays(static_cast<long long>(days)); return *this; }
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    mjd& operator-=(I days) { AddDays(-static_cast<long long>(days)); return *this; }

    // Same object, or same day and |second difference| < 1e-13 s.
    bool operator==(const mjd& o) const;
    bool operator!=(const mjd& o) const { return !(*this == o); }
    // Later day, or same day and strictly greater second.
    bool operator>(const mjd& o) const;
    // Earlier day, or same day and strictly smaller second.
    bool operator<(const mjd& o) const;
    // Later day, or same day and (this - o) > -1e-14 s.
    bool operator>=(const mjd& o) const;
    // Earlier day, or same day and (this - o) < 1e-14 s.
    bool operator<=(const mjd& o) const;

    unsigned int GetMJDay() const { return mjday; }
    long double GetSecond() const { return second; }
    // day + second / 86400 [d]
    long double GetMJDDec() const;
    // Hour, minute and second of the stored seconds of day (no day carry).
    void Sec2HMS(unsigned short& h, unsigned short& mi, long double& s) const;

    // Reads day and second separated by blanks, then tests them. On a read
    // failure the epoch is left unchanged and the stream's fail bit is set.
    friend std::istream& operator>>(std::istream& is, mjd& t);
    // Layout by mjdns::PrintFormat / NDecSecond; every layout except MJDDEC
    // switches the stream to fixed notation and leaves it so.
    friend std::ostream& operator<<(std::ostream& os, const mjd& t);

private:
    unsigned int mjday;
    long double second;

    void AddDays(long long days);
    void TestDatum() const;
    void TestMJDay() const;
    void TestSecond() const;
    [[noreturn]] static void Error(const char* text);
};

// a - b in seconds; the day difference is widened before it is scaled, so no
// span of valid days overflows.
long double operator-(const mjd& a, const mjd& b);

// The calendar conversions and LeapSecond come with the epoch type.
#include "GNSS/TimeConverse.h"
