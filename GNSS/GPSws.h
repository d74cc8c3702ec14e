// GPS week and seconds of the week (GPSws) with its conversions.
//
// Constructors that take values, copies, assignments, Set and stream input
// test the fields (week < 12000, 0 <= second < 604800); a failed test writes
// the class error frame to the standard output and ends the process with exit
// code 1. Week 0 begins at MJD 44244 (1980-01-06).
#pragma once

#include <iosfwd>
#include <type_traits>

#include "GNSS/ymdhms.h"
#include "GNSS/mjd.h"

// Print settings of GPSws.
namespace gpswsns {
// Values of PrintFormat.
enum : unsigned short { GPSWS = 0, GPSWDS = 1, GPSWDHMS = 2, GPSWD = 3, SP3 = 4 };

extern unsigned short PrintFormat;  // initial GPSWS
extern unsigned short NDecSecond;   // decimals of the seconds, initial 1
}  // namespace gpswsns

class GPSws {
public:
    // Week 0, second 0.
    GPSws();
    // week: 0..11999; second: seconds of the week [0, 604800).
    GPSws(long long week, long double second);
    GPSws(const GPSws& o);
    GPSws& operator=(const GPSws& o);

    void Set(long long week, long double second);

    unsigned short GetWeek() const { return week; }
    long double GetSecond() const { return second; }
    // Day of the week, 0 = Sunday.
    unsigned short GetWeekDay() const;
    // Seconds of the day [s].
    long double GetDaySecond() const;
    // Hour, minute and second of GetDaySecond() (floors, no carry).
    void Sec2HMS(unsigned short& h, unsigned short& mi, long double& s) const;

    // Adds seconds [s] of either sign with week carry; no test afterwards.
    GPSws& operator+=(long double ds);
    GPSws& operator+=(double ds) { return *this += static_cast<long double>(ds); }
    // Adds whole weeks (integer argument).
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    GPSws& operator+=(I weeks) { AddWeeks(static_cast<long long>(weeks)); return *this; }

    // Reads week and second separated by blanks, then tests them.
    friend std::istream& operator>>(std::istream& is, GPSws& w);
    // Layout by gpswsns::PrintFormat / NDecSecond, fixed notation.
    friend std::ostream& operator<<(std::ostream& os, const GPSws& w);

private:
    unsigned short week;
    long double second;

    void AddWeeks(long long weeks);
    void TestDatum() const;
    [[noreturn]] static void Error(const char* text);
};

mjd GPSws2mjd(const GPSws& w);
// Ends with the GPSws frame "WEEK not valid" for an epoch before week 0 or
// from week 12000 on.
GPSws mjd2GPSws(const mjd& t);
ymdhms GPSws2ymdhms(const GPSws& w);
// Ends with the GPSws frame "WEEK not valid" for a date before week 0 or
// from week 12000 on.
GPSws ymdhms2GPSws(const ymdhms& date);
