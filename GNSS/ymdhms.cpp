#include "GNSS/ymdhms.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace ymdhmsns {
unsigned short PrintType = NORINEX;
unsigned short PrintFormat = YMDHMS;
unsigned short NDecSecond = 1;
}  // namespace ymdhmsns

namespace {

// Days before each month; the thirteenth entry is the year's length.
const unsigned short kDaysBefore[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

// A field value outside the unsigned 16-bit range is stored as 65535, which
// fails every field test, so it can't wrap into a valid value.
unsigned short ToField(long long v) {
    return (v < 0 || v > 65535) ? 65535 : static_cast<unsigned short>(v);
}

unsigned short ToField(long double v) {
    return (!(v >= 0.0L) || v > 65535.0L) ? 65535 : static_cast<unsigned short>(v);
}

// Whether a second prints as a full minute (60) with n decimals.
bool PrintsAsFullMinute(long double sec, int n) {
    if (!(sec >= 59.0L)) return false;
    std::ostringstream ss;
    ss << std::fixed << std::setprecision(n) << sec;
    return std::strtold(ss.str().c_str(), nullptr) >= 60.0L;
}

}  // namespace

ymdhms::ymdhms() : year(1980), month(1), day(1), hour(0), minute(0), second(0.0L) {}

ymdhms::ymdhms(int y, int m, int d, int h, int mi, long double s) {
    Set(y, m, d, h, mi, s);
}

ymdhms::ymdhms(const ymdhms& o)
    : year(o.year), month(o.month), day(o.day), hour(o.hour), minute(o.minute), second(o.second) {
    TestDatum();
}

ymdhms& ymdhms::operator=(const ymdhms& o) {
    if (this == &o) return *this;
    year = o.year;
    month = o.month;
    day = o.day;
    hour = o.hour;
    minute = o.minute;
    second = o.second;
    TestDatum();
    return *this;
}

void ymdhms::Set(int y, int m, int d, int h, int mi, long double s) {
    year = ToField(static_cast<long long>(y));
    month = ToField(static_cast<long long>(m));
    day = ToField(static_cast<long long>(d));
    hour = ToField(static_cast<long long>(h));
    minute = ToField(static_cast<long long>(mi));
    second = s;
    TestDatum();
}

void ymdhms::SetYear(int y) { year = ToField(static_cast<long long>(y)); TestYear(); }
void ymdhms::SetMonth(int m) { month = ToField(static_cast<long long>(m)); TestMonth(); }
void ymdhms::SetDay(int d) { day = ToField(static_cast<long long>(d)); TestDay(); }
void ymdhms::SetHour(int h) { hour = ToField(static_cast<long long>(h)); TestHour(); }
void ymdhms::SetMinute(int mi) { minute = ToField(static_cast<long long>(mi)); TestMinute(); }
void ymdhms::SetSecond(long double s) { second = s; TestSecond(); }

void ymdhms::SetHMS(int h, int mi, long double s) {
    SetHour(h);
    SetMinute(mi);
    SetSecond(s);
}

void ymdhms::SetDaySecond(long double s) { Sec2HMS(s, hour, minute, second); }

void ymdhms::SetDayOfYear(int y, int doy) {
    SetYear(y);
    hour = 0;
    minute = 0;
    second = 0.0L;
    const unsigned short* before = kDaysBefore[LeapYear(year) ? 1 : 0];
    // First month whose days-before reach doy, then one back. The search
    // stops at the year's length: a day of year beyond it leaves month 13.
    int m = 1;
    while (m <= 13 && before[m - 1] < doy) ++m;
    --m;
    if (m < 1) m = 1;  // day of year 0 or less: January, then the day test fails
    month = ToField(static_cast<long long>(m));
    TestMonth();
    day = ToField(static_cast<long long>(doy) - before[month - 1]);
    TestDay();
}

void ymdhms::SetYDec(long double yd) {
    if (!(yd >= 0.0L) || yd >= 65536.0L) Error("YEAR not valid");
    const int y = static_cast<int>(yd);
    const int ylen = LeapYear(ToField(static_cast<long long>(y))) ? 366 : 365;
    const double fd = static_cast<double>((yd - y) * ylen + 1.0L);
    const int doy = static_cast<int>(fd);
    SetDayOfYear(y, doy);
    Sec2HMS((static_cast<long double>(fd) - doy) * 86400.0L, hour, minute, second);
}

long double ymdhms::GetDaySecond() const {
    return hour * 3600.0L + minute * 60.0L + second;
}

unsigned short ymdhms::GetDayOfYear() const {
    TestMonth();  // never index the table outside January..December
    return static_cast<unsigned short>(kDaysBefore[LeapYear(year) ? 1 : 0][month - 1] + day);
}

long double ymdhms::GetYearDec() const {
    const long double ylen = LeapYear(year) ? 366.0L : 365.0L;
    return year + (GetDayOfYear() - 1 + GetDaySecond() / 86400.0L) / ylen;
}

bool ymdhms::LeapYear(unsigned short y) {
    return y != 0 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

void ymdhms::Sec2HMS(long double s, unsigned short& h, unsigned short& mi, long double& sec) {
    const long double hd = std::floor(s / 3600.0L);
    long double md = std::floor((s / 3600.0L - hd) * 60.0L);
    sec = ((s / 3600.0L - hd) * 60.0L - md) * 60.0L;
    long double hh = hd;
    if (std::fabs(sec - 60.0L) < 1e-10L) {
        sec = 0.0L;
        md += 1.0L;
    }
    if (md == 60.0L) {
        md = 0.0L;
        hh += 1.0L;
    }
    h = ToField(hh);
    mi = ToField(md);
}

void ymdhms::TestDatum() const {
    TestYear();
    TestMonth();
    TestDay();
    TestHour();
    TestMinute();
    TestSecond();
}

void ymdhms::TestYear() const {
    if (!(year > 1900 && year < 2200)) Error("YEAR not valid");
}

// Month 0 is refused: every day-of-year computation indexes by month - 1.
void ymdhms::TestMonth() const {
    if (!(month >= 1 && month <= 12)) Error("MONTH not valid");
}

void ymdhms::TestDay() const {
    unsigned short last;
    switch (month) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12: last = 31; break;
        case 4: case 6: case 9: case 11: last = 30; break;
        default: last = LeapYear(year) ? 29 : 28; break;
    }
    if (!(day >= 1 && day <= last)) Error("DAY not valid");
}

// The hour admits up to 59 (a time of 24:00:00 comes from the conversions).
void ymdhms::TestHour() const {
    if (!(hour <= 59)) Error("HOUR not valid");
}

void ymdhms::TestMinute() const {
    if (!(minute <= 59)) Error("MINUTE not valid");
}

void ymdhms::TestSecond() const {
    if (!(second >= 0.0L && second < 60.0L)) Error("SECOND not valid");
}

void ymdhms::Error(const char* text) {
    std::cout << "\n**** ymdhms: Error -> " << text << " ****\n"
              << "     Exiting class ymdhms ... \n";
    std::cout.flush();
    std::exit(1);
}

std::istream& operator>>(std::istream& is, ymdhms& t) {
    long long y, m, d, h, mi;
    long double s;
    if (!(is >> y >> m >> d >> h >> mi >> s)) return is;
    if (y >= 0 && y <= 99) y += (y > 79) ? 1900 : 2000;
    t.year = ToField(y);
    t.month = ToField(m);
    t.day = ToField(d);
    t.hour = ToField(h);
    t.minute = ToField(mi);
    t.second = s;
    t.TestDatum();
    return is;
}

std::ostream& operator<<(std::ostream& os, const ymdhms& tin) {
    using std::setw;
    os << std::fixed;
    const int n = ymdhmsns::NDecSecond;
    // A second that rounds to 60 at the printed decimals is carried into the
    // minute (and on to hour, day, month and year), so 59.6 s with 0 decimals
    // prints as the next full minute, never as "60".
    ymdhms t;
    t.year = tin.year;
    t.month = tin.month;
    t.day = tin.day;
    t.hour = tin.hour;
    t.minute = tin.minute;
    t.second = tin.second;
    int nsec = -1;  // decimals of the printed second; -1: no second printed
    switch (ymdhmsns::PrintType) {
        case ymdhmsns::RINEXHEADER:
        case ymdhmsns::RINEXDATA:
            nsec = 7;
            break;
        case ymdhmsns::SP3:
            nsec = 8;
            break;
        case ymdhmsns::SINEX:
            nsec = 0;
            break;
        default:
            if (ymdhmsns::PrintFormat == ymdhmsns::YMDHMS || ymdhmsns::PrintFormat == ymdhmsns::YDHMS ||
                ymdhmsns::PrintFormat == ymdhmsns::YDSEC)
                nsec = n;
            break;
    }
    if (nsec >= 0 && PrintsAsFullMinute(t.second, nsec) && t.month >= 1 && t.month <= 12) {
        t.second = 0.0L;
        if (++t.minute >= 60) {
            t.minute = 0;
            if (++t.hour >= 24) {
                t.hour = 0;
                const int leap = ymdhms::LeapYear(t.year) ? 1 : 0;
                const int mdays = kDaysBefore[leap][t.month] - kDaysBefore[leap][t.month - 1];
                if (++t.day > mdays) {
                    t.day = 1;
                    if (++t.month > 12) {
                        t.month = 1;
                        ++t.year;
                    }
                }
            }
        }
    }
    const int yy = t.year >= 2000 ? t.year - 2000 : t.year - 1900;
    switch (ymdhmsns::PrintType) {
        case ymdhmsns::RINEXHEADER:
            os << setw(6) << t.year << setw(6) << t.month << setw(6) << t.day << setw(6) << t.hour
               << setw(6) << t.minute << setw(13) << std::setprecision(7) << t.second;
            return os;
        case ymdhmsns::RINEXDATA:
            os << setw(3) << yy << setw(3) << t.month << setw(3) << t.day << setw(3) << t.hour
               << setw(3) << t.minute << setw(11) << std::setprecision(7) << t.second;
            return os;
        case ymdhmsns::SP3:
            os << setw(4) << t.year << setw(3) << t.month << setw(3) << t.day << setw(3) << t.hour
               << setw(3) << t.minute << setw(12) << std::setprecision(8) << t.second;
            return os;
        case ymdhmsns::SINEX:
            os << std::setfill('0') << setw(2) << yy << ":" << setw(3) << t.GetDayOfYear() << ":"
               << setw(5) << std::setprecision(0) << t.GetDaySecond() << std::setfill(' ');
            return os;
        default:
            break;
    }
    switch (ymdhmsns::PrintFormat) {
        case ymdhmsns::YMDHMS:
            os << setw(5) << t.year << std::setfill('0') << "-" << setw(2) << t.month << "-"
               << setw(2) << t.day << " " << setw(2) << t.hour << ":" << setw(2) << t.minute
               << ":" << setw(n == 0 ? 2 : n + 3) << std::setprecision(n) << t.second
               << std::setfill(' ');
            break;
        case ymdhmsns::YDHMS:
            os << setw(5) << t.year << std::setfill('0') << "-" << setw(3) << t.GetDayOfYear()
               << " " << setw(2) << t.hour << ":" << setw(2) << t.minute << ":" << setw(n + 3)
               << std::setprecision(n) << t.second << std::setfill(' ');
            break;
        case ymdhmsns::YDSEC:
            os << setw(5) << t.year << std::setfill('0') << "-" << setw(3) << t.GetDayOfYear()
               << std::setfill(' ') << " " << setw(n + 7) << std::setprecision(n)
               << t.GetDaySecond();
            break;
        case ymdhmsns::YMD:
            os << setw(5) << t.year << std::setfill('0') << "-" << setw(2) << t.month << "-"
               << setw(2) << t.day << std::setfill(' ');
            break;
        case ymdhmsns::YDEC:
            os << setw(n + 12) << std::setprecision(n + 6) << t.GetYearDec();
            break;
        case ymdhmsns::YD:
            os << setw(5) << t.year << std::setfill('0') << "-" << setw(3) << t.GetDayOfYear()
               << std::setfill(' ');
            break;
        default:
            break;
    }
    return os;
}
