#include "GNSS/TimeConverse.h"

#include <cmath>

namespace {

// GPS minus UTC [s] and the first modified Julian day from which it holds.
struct LeapRow {
    int value;
    unsigned int from;
};

const LeapRow kLeap[28] = {
    {-9, 41317}, {-8, 41499}, {-7, 41683}, {-6, 42048}, {-5, 42413}, {-4, 42778},
    {-3, 43144}, {-2, 43509}, {-1, 43874}, {0, 44239},  {1, 44786},  {2, 45151},
    {3, 45516},  {4, 46247},  {5, 47161},  {6, 47892},  {7, 48257},  {8, 48804},
    {9, 49169},  {10, 49534}, {11, 50083}, {12, 50630}, {13, 51179}, {14, 53736},
    {15, 54832}, {16, 56109}, {17, 57204}, {18, 57754}};

// Days before each month; the thirteenth entry is the year's length.
const int kDaysBefore[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

// Modified Julian day of 1901-01-01, the origin of the day counts.
const long kMJD1901 = kFirstMJD;

long FloorDiv(long a, long b) {
    long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Gregorian leap years in 1..n.
long LeapsUpTo(long n) { return FloorDiv(n, 4) - FloorDiv(n, 100) + FloorDiv(n, 400); }

}  // namespace

int LeapSecond(const mjd& t) {
    const unsigned int d = t.GetMJDay();
    if (d < kLeap[0].from) return kLeap[0].value;
    if (d >= kLeap[27].from) return kLeap[27].value;
    for (int k = 0; k < 26; ++k)
        if (d >= kLeap[k].from && d < kLeap[k + 1].from) return kLeap[k].value;
    return kLeap[26].value;
}

bool LeapYear(int year) {
    return year > 0 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool ValidCalendarDate(long y, long m, long d, long h, long mi, long double s) {
    if (y < 1901 || y > 2199 || m < 1 || m > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
        !(s >= 0.0L && s < 60.0L))
        return false;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int dim = kDays[m - 1] + ((m == 2 && LeapYear(static_cast<int>(y))) ? 1 : 0);
    return d <= dim;
}

namespace timeconv {

long DaysBefore1901Year(int y) {
    return 365L * (y - 1901) + LeapsUpTo(y - 1) - LeapsUpTo(1900);
}

void DayCount2YearDoy(long d, int& year, int& doy) {
    // Estimate by the mean Gregorian year, then settle on the exact year.
    long y = 1901 + static_cast<long>(std::floor(d / 365.2425));
    while (DaysBefore1901Year(static_cast<int>(y)) > d) --y;
    while (DaysBefore1901Year(static_cast<int>(y + 1)) <= d) ++y;
    year = static_cast<int>(y);
    doy = static_cast<int>(d - DaysBefore1901Year(year) + 1);
}

void Doy2MonthDay(int year, int doy, int& month, int& day) {
    const int* before = kDaysBefore[LeapYear(year) ? 1 : 0];
    if (doy < 1 || doy > before[12]) {
        // Outside the year: month 13 fails the month test of the caller.
        month = 13;
        day = 0;
        return;
    }
    // doy * 0.032 is the month index or one below it.
    const int m0 = static_cast<int>(doy * 0.032);
    const int ix = doy > before[m0 + 1] ? m0 + 1 : m0;
    month = ix + 1;
    day = doy - before[ix];
}

}  // namespace timeconv

mjd ymdhms2mjd(const ymdhms& date) {
    const long day = date.GetDayOfYear() + timeconv::DaysBefore1901Year(date.GetYear()) +
                     kMJD1901 - 1;
    long double seconds = date.GetSecond() + date.GetMinute() * 60.0L + date.GetHour() * 3600.0L;
    long d = day;
    if (std::fabs(seconds - 86400.0L) < 1e-10L) {
        seconds = 0.0L;
        ++d;
    }
    mjd t;
    t.Set(d, seconds);
    return t;
}

ymdhms mjd2ymdhms(const mjd& t) {
    int year, doy;
    timeconv::DayCount2YearDoy(static_cast<long>(t.GetMJDay()) - kMJD1901, year, doy);
    // The year is tested before the month search reads the table.
    ymdhms date;
    date.SetYear(year);
    int month, day;
    timeconv::Doy2MonthDay(year, doy, month, day);
    unsigned short h, mi;
    long double s;
    Sec2HMS(t.GetSecond(), h, mi, s);
    date.Set(year, month, day, h, mi, s);
    return date;
}

void Sec2HMS(long double s, unsigned short& h, unsigned short& mi, long double& sec) {
    ymdhms::Sec2HMS(s, h, mi, sec);
}

void Sec2HMS(long double s, int& h, int& mi, long double& sec) {
    long double hd = std::floor(s / 3600.0L);
    long double md = std::floor((s / 3600.0L - hd) * 60.0L);
    sec = ((s / 3600.0L - hd) * 60.0L - md) * 60.0L;
    if (std::fabs(sec - 60.0L) < 1e-10L) {
        sec = 0.0L;
        md += 1.0L;
    }
    if (md == 60.0L) {
        md = 0.0L;
        hd += 1.0L;
    }
    // Hours beyond the int range are held at its limits; not a number gives 0.
    if (std::isnan(hd) || std::isnan(md)) {
        h = 0;
        mi = 0;
        return;
    }
    if (hd > 2147483647.0L) hd = 2147483647.0L;
    if (hd < -2147483647.0L) hd = -2147483647.0L;
    h = static_cast<int>(hd);
    mi = static_cast<int>(md);
}

ymdhms CheckedDate(const std::string& line, const std::size_t col[6], const std::size_t end[6], int yearLo,
                   int yearHi, const prgfield::FieldAt& at, const std::string& name)
{
    int f[5];
    double s = 0;
    prgfield::DateFields(line, col, end, yearLo, yearHi, at, name, f, s);
    if (!ValidCalendarDate(f[0], f[1], f[2], f[3], f[4], s))
        prgfield::FieldError(at, name, "NOT A VALID DATE [" + prgfield::FieldText(line, col[0], end[5] - col[0]) + "]");
    return ymdhms(f[0], f[1], f[2], f[3], f[4], s);
}
