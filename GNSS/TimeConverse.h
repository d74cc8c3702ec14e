// Conversions between the calendar date (ymdhms) and the epoch (mjd), the
// GPS minus UTC leap-second table and the leap-year rule.
//
// The conversions never change the time scale: an mjd made from a UTC date is
// UTC. Callers add LeapSecond themselves where they go between GPS time and
// UTC. Day counts follow the Gregorian calendar over the whole range that
// ymdhms accepts (1901..2199); modified Julian day 15385 is 1901-01-01.
#pragma once

#include <cstddef>
#include <string>

#include "GNSS/ymdhms.h"
#include "GNSS/mjd.h"
#include "PROGINC/prgfield.h"

// Modified Julian days of the first and the last day that the calendar
// type accepts (1901-01-01 and 2199-12-31).
constexpr long kFirstMJD = 15385, kLastMJD = 124592;

// GPS minus UTC [whole s] for the epoch's day: -9 before MJD 41317 (1972-01-01),
// 18 from MJD 57754 (2017-01-01) on.
int LeapSecond(const mjd& t);

// Gregorian rule: year > 0, divisible by 4, not by 100 unless by 400.
bool LeapYear(int year);

// True when the fields make a calendar date and time that ymdhms accepts
// (years 1901-2199, seconds 0 <= s < 60); a test without an error frame, for
// readers that report a bad date in their own words.
bool ValidCalendarDate(long y, long m, long d, long h, long mi, long double s);

// The calendar date written in the fields [col[k], end[k]) of a line
// (year, month, day, hour, minute, seconds; prgfield::DateFields with years
// yearLo..yearHi), tested as a real date: otherwise the run ends with the
// field error frame naming the file, the line and name ("NOT A VALID DATE").
ymdhms CheckedDate(const std::string& line, const std::size_t col[6], const std::size_t end[6], int yearLo,
                   int yearHi, const prgfield::FieldAt& at, const std::string& name);

// Calendar date to epoch; ends with the mjd frame "SECOND not valid" when the
// time of day reaches 86400 s (more than 1e-10 s past 24:00:00).
mjd ymdhms2mjd(const ymdhms& date);

// Epoch to calendar date; ends with the ymdhms frame "YEAR not valid" for a
// day before 1901-01-01 or after 2199-12-31. A time of day within 1e-10 s of
// 86400 gives hour 24 of the same date.
ymdhms mjd2ymdhms(const mjd& t);

// Hour, minute and second of s seconds of day; no day carry.
void Sec2HMS(long double s, unsigned short& h, unsigned short& mi, long double& sec);
void Sec2HMS(long double s, int& h, int& mi, long double& sec);

// Internal day counts shared with GPSws.
namespace timeconv {
// Days from 1901-01-01 to January 1st of year y (Gregorian).
long DaysBefore1901Year(int y);
// Year and day of year (1-based) of the day count d from 1901-01-01; d may lie
// outside 1901..2199, the year then does too.
void DayCount2YearDoy(long d, int& year, int& doy);
// Month (1..12) and day of month of a day of year (1..length of the year).
void Doy2MonthDay(int year, int doy, int& month, int& day);
}  // namespace timeconv
