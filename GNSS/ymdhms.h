// Calendar date and time of day (ymdhms) for reading and printing epochs.
//
// Every constructor that takes values, every copy and assignment, Set and the
// single-field setters test the fields; a failed test writes the class error
// frame to the standard output and ends the process with exit code 1.
// The default date 1980-01-01 00:00:00 is not tested.
#pragma once

#include <iosfwd>

// Print settings of ymdhms; a writer sets them before printing and leaves them.
namespace ymdhmsns {
// Values of PrintType.
enum : unsigned short { RINEXHEADER = 0, RINEXDATA = 1, NORINEX = 2, SP3 = 3, SINEX = 4 };
// Values of PrintFormat (used with NORINEX).
enum : unsigned short { YMDHMS = 0, YDHMS = 1, YDSEC = 2, YMD = 3, YDEC = 4, YD = 5 };

extern unsigned short PrintType;    // initial NORINEX
extern unsigned short PrintFormat;  // initial YMDHMS
extern unsigned short NDecSecond;   // decimals of the seconds, initial 1
}  // namespace ymdhmsns

class ymdhms {
public:
    // 1980-01-01 00:00:00, not tested.
    ymdhms();
    // Year 1901..2199, month 1..12, day 1..length of month, hour 0..59,
    // minute 0..59, second [0, 60). Values outside the unsigned 16-bit range
    // fail their test.
    ymdhms(int y, int m, int d, int h, int mi, long double s);
    ymdhms(const ymdhms& o);
    ymdhms& operator=(const ymdhms& o);

    void Set(int y, int m, int d, int h, int mi, long double s);
    void SetYear(int y);
    void SetMonth(int m);
    void SetDay(int d);
    void SetHour(int h);
    void SetMinute(int mi);
    void SetSecond(long double s);
    // SetHour, SetMinute, SetSecond in that order.
    void SetHMS(int h, int mi, long double s);
    // Hour, minute and second from seconds of day [s] by Sec2HMS, untested.
    void SetDaySecond(long double s);
    // Date from year and day of year (1 .. length of the year), time 00:00:00.
    void SetDayOfYear(int y, int doy);
    // Date and time from a decimal year.
    void SetYDec(long double yd);

    unsigned short GetYear() const { return year; }
    unsigned short GetMonth() const { return month; }
    unsigned short GetDay() const { return day; }
    unsigned short GetHour() const { return hour; }
    unsigned short GetMinute() const { return minute; }
    long double GetSecond() const { return second; }
    // hour*3600 + minute*60 + second [s]
    long double GetDaySecond() const;
    // Days of the year before the month + day (1 = January 1st).
    unsigned short GetDayOfYear() const;
    // year + (day of year - 1 + seconds of day / 86400) / (365 or 366)
    long double GetYearDec() const;

    // Gregorian rule: y not 0, divisible by 4, not by 100 unless by 400.
    static bool LeapYear(unsigned short y);
    // Hour, minute and second of s seconds of day; no day carry (a time
    // within 1e-10 s of 86400 gives hour 24).
    static void Sec2HMS(long double s, unsigned short& h, unsigned short& mi, long double& sec);

    // Reads year, month, day, hour, minute (integers) and second (real)
    // separated by blanks; a year up to 99 becomes 19xx above 79, else 20xx.
    friend std::istream& operator>>(std::istream& is, ymdhms& t);
    // Layout by ymdhmsns::PrintType / PrintFormat / NDecSecond; switches the
    // stream to fixed notation and leaves it so.
    friend std::ostream& operator<<(std::ostream& os, const ymdhms& t);

private:
    unsigned short year;
    unsigned short month;
    unsigned short day;
    unsigned short hour;
    unsigned short minute;
    long double second;

    void TestDatum() const;
    void TestYear() const;
    void TestMonth() const;
    void TestDay() const;
    void TestHour() const;
    void TestMinute() const;
    void TestSecond() const;
    [[noreturn]] static void Error(const char* text);
};
