#include "GNSS/GPSws.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>

#include "GNSS/TimeConverse.h"

namespace gpswsns {
unsigned short PrintFormat = GPSWS;
unsigned short NDecSecond = 1;
}  // namespace gpswsns

namespace {

const long kMJDWeek0 = 44244;    // 1980-01-06, start of GPS week 0
const long kDays1901ToWeek0 = 28859;  // days from 1901-01-01 to 1980-01-06
const long double kWeekSeconds = 604800.0L;

// A week outside the unsigned 16-bit range is stored as 65535, which fails
// the week test instead of wrapping into a valid week.
unsigned short ToWeek(long long w) {
    return (w < 0 || w > 65535) ? 65535 : static_cast<unsigned short>(w);
}

}  // namespace

GPSws::GPSws() : week(0), second(0.0L) {}

GPSws::GPSws(long long w, long double s) { Set(w, s); }

GPSws::GPSws(const GPSws& o) : week(o.week), second(o.second) { TestDatum(); }

GPSws& GPSws::operator=(const GPSws& o) {
    if (this == &o) return *this;
    week = o.week;
    second = o.second;
    TestDatum();
    return *this;
}

void GPSws::Set(long long w, long double s) {
    week = ToWeek(w);
    second = s;
    TestDatum();
}

unsigned short GPSws::GetWeekDay() const {
    const long double d = std::floor(second / 86400.0L);
    return (d >= 0.0L && d < 65536.0L) ? static_cast<unsigned short>(d) : 65535;
}

long double GPSws::GetDaySecond() const { return second - GetWeekDay() * 86400.0L; }

void GPSws::Sec2HMS(unsigned short& h, unsigned short& mi, long double& s) const {
    const long double ds = GetDaySecond();
    const long double hd = std::floor(ds / 3600.0L);
    const long double md = std::floor((ds - hd * 3600.0L) / 60.0L);
    s = ds - hd * 3600.0L - md * 60.0L;
    h = (hd >= 0.0L && hd < 65536.0L) ? static_cast<unsigned short>(hd) : 65535;
    mi = (md >= 0.0L && md < 65536.0L) ? static_cast<unsigned short>(md) : 65535;
}

GPSws& GPSws::operator+=(long double ds) {
    if (!std::isfinite(ds)) {
        second += ds;  // caught as "SECOND not valid" by the next test
        return *this;
    }
    const bool neg = ds < 0.0L;
    const long double a = std::fabs(ds);
    const long double n = std::floor(a / kWeekSeconds);
    const long double r = a - n * kWeekSeconds;
    // Capped so that a huge shift leaves the valid weeks instead of wrapping.
    const long long nw = n > 100000.0L ? 100000LL : static_cast<long long>(n);
    AddWeeks(neg ? -nw : nw);
    second += neg ? -r : r;
    if (second < 0.0L) {
        AddWeeks(-1);
        second += kWeekSeconds;
    }
    // A second of exactly one week also belongs to the next week.
    if (second >= kWeekSeconds) {
        AddWeeks(1);
        second -= kWeekSeconds;
    }
    return *this;
}

void GPSws::AddWeeks(long long w) { week = ToWeek(static_cast<long long>(week) + w); }

void GPSws::TestDatum() const {
    if (!(week < 12000)) Error("WEEK not valid");
    if (!(second >= 0.0L && second < kWeekSeconds)) Error("SECOND not valid");
}

void GPSws::Error(const char* text) {
    std::cout << "\n**** GPSws: Error -> " << text << " ****\n"
              << "     Exiting class GPSws ... \n";
    std::cout.flush();
    std::exit(1);
}

std::istream& operator>>(std::istream& is, GPSws& w) {
    long long wk;
    long double s;
    if (!(is >> wk >> s)) return is;
    w.week = ToWeek(wk);
    w.second = s;
    w.TestDatum();
    return is;
}

std::ostream& operator<<(std::ostream& os, const GPSws& w) {
    using std::setw;
    const int n = gpswsns::NDecSecond;
    os << std::fixed;
    switch (gpswsns::PrintFormat) {
        case gpswsns::GPSWS:
            os << setw(5) << w.week << setw(n + 8) << std::setprecision(n) << w.second;
            break;
        case gpswsns::GPSWDS:
            os << setw(5) << w.week << setw(2) << w.GetWeekDay() << setw(n + 7)
               << std::setprecision(n) << w.GetDaySecond();
            break;
        case gpswsns::GPSWDHMS: {
            unsigned short h, mi;
            long double s;
            w.Sec2HMS(h, mi, s);
            os << setw(5) << w.week << setw(2) << w.GetWeekDay() << " " << std::setfill('0')
               << setw(2) << h << ":" << setw(2) << mi << ":" << setw(n == 0 ? 2 : n + 3)
               << std::setprecision(n) << s << std::setfill(' ');
            break;
        }
        case gpswsns::GPSWD:
            os << setw(5) << w.week << setw(2) << w.GetWeekDay();
            break;
        case gpswsns::SP3:
            os << setw(5) << w.week << setw(16) << std::setprecision(8) << w.second;
            break;
        default:
            break;
    }
    return os;
}

mjd GPSws2mjd(const GPSws& w) {
    long days = static_cast<long>(std::floor(w.GetSecond() / 86400.0L));
    // Seconds of the day in double precision; the remainder is taken before
    // the rounding, so a time just short of midnight can't lose its day.
    double s = static_cast<double>(w.GetSecond() - days * 86400.0L);
    if (s >= 86400.0) {
        s = 0.0;
        ++days;
    }
    mjd t;
    t.Set(w.GetWeek() * 7L + days + kMJDWeek0, s);
    return t;
}

GPSws mjd2GPSws(const mjd& t) {
    const long days = static_cast<long>(t.GetMJDay()) - kMJDWeek0;
    GPSws w;
    if (days < 0) {
        w.Set(-1, t.GetSecond());  // before week 0: "WEEK not valid"
        return w;
    }
    const long wk = days / 7;
    w.Set(wk, t.GetSecond() + (days - wk * 7) * 86400.0L);
    return w;
}

ymdhms GPSws2ymdhms(const GPSws& w) {
    const long whole = static_cast<long>(std::floor(w.GetSecond() / 86400.0L));
    int year, doy;
    timeconv::DayCount2YearDoy(w.GetWeek() * 7L + whole + kDays1901ToWeek0, year, doy);
    ymdhms date;
    date.SetYear(year);
    int month, day;
    timeconv::Doy2MonthDay(year, doy, month, day);
    const long double ds = w.GetSecond() - whole * 86400.0L;
    int hour = static_cast<int>(ds / 3600.0L);
    int minute = static_cast<int>(ds / 60.0L) - hour * 60;
    long double sec = ds - hour * 3600.0L - minute * 60.0L;
    if (std::fabs(sec - 60.0L) < 1e-5L) {
        sec = 0.0L;
        ++minute;
    }
    if (minute == 60) {
        minute = 0;
        ++hour;
    }
    date.Set(year, month, day, hour, minute, sec);
    return date;
}

GPSws ymdhms2GPSws(const ymdhms& date) {
    const long days = date.GetDayOfYear() + timeconv::DaysBefore1901Year(date.GetYear()) -
                      (kDays1901ToWeek0 + 1);
    GPSws w;
    if (days < 0) {
        w.Set(-1, 0.0L);  // before week 0: "WEEK not valid"
        return w;
    }
    long wk = days / 7;
    long double s =
        (days - wk * 7 +
         ((date.GetSecond() / 60.0L + date.GetMinute()) / 60.0L + date.GetHour()) / 24.0L) *
        86400.0L;
    // A late hour (the hour field admits up to 59) runs into the next week.
    while (s >= kWeekSeconds) {
        s -= kWeekSeconds;
        ++wk;
    }
    w.Set(wk, s);
    return w;
}
