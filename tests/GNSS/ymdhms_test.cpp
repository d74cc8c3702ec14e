#include "GNSS/ymdhms.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frames.h"
#include "testutil.h"
#include "tests/GNSS/TimeChecks.h"

namespace {

void ExpectFrame(const std::function<void()>& fn, const std::string& msg) {
    qtest::ExpectClassFrame(fn, "ymdhms", msg);
}

using qtest::ExpectDate;

struct FieldCase {
    int y, m, d, h, mi;
    long double s;
    const char* msg;  // "" = valid
};

// The field tests run in the order year, month, day, hour, minute, second.
const FieldCase kFieldCases[] = {
    {2019, 2, 29, 0, 0, 0, "DAY not valid"},
    {2020, 2, 29, 0, 0, 0, ""},
    {2000, 2, 29, 0, 0, 0, ""},
    {2100, 2, 29, 0, 0, 0, "DAY not valid"},
    {1900, 1, 1, 0, 0, 0, "YEAR not valid"},
    {1901, 1, 1, 0, 0, 0, ""},
    {2199, 12, 31, 0, 0, 0, ""},
    {2200, 1, 1, 0, 0, 0, "YEAR not valid"},
    {2020, 0, 29, 0, 0, 0, "MONTH not valid"},
    {2020, 13, 1, 0, 0, 0, "MONTH not valid"},
    {2020, 4, 31, 0, 0, 0, "DAY not valid"},
    {2020, 4, 30, 0, 0, 0, ""},
    {2020, 12, 31, 0, 0, 0, ""},
    {2020, 1, 0, 0, 0, 0, "DAY not valid"},
    {2020, 1, 5, 24, 0, 0, ""},
    {2020, 1, 5, 59, 59, 59.999L, ""},
    {2020, 1, 5, 60, 0, 0, "HOUR not valid"},
    {2020, 1, 5, 0, 60, 0, "MINUTE not valid"},
    {2020, 1, 5, 0, 0, 60.0L, "SECOND not valid"},
    {2020, 1, 5, 0, 0, -1e-9L, "SECOND not valid"},
    {1900, 13, 40, 60, 60, 60.0L, "YEAR not valid"},
    {2020, 13, 40, 60, 60, 60.0L, "MONTH not valid"},
    // Out of the 16-bit range: must not wrap into a valid value.
    {67536, 1, 1, 0, 0, 0, "YEAR not valid"},
    {2020, 1, -1, 0, 0, 0, "DAY not valid"},
    {2020, 65537, 1, 0, 0, 0, "MONTH not valid"},
};

}  // namespace

// Runs first, before any test changes the print settings.
TEST(Ymdhms, InitialPrintSettings) {
    EXPECT_EQ(ymdhmsns::PrintType, ymdhmsns::NORINEX);
    EXPECT_EQ(ymdhmsns::PrintFormat, ymdhmsns::YMDHMS);
    EXPECT_EQ(ymdhmsns::NDecSecond, 1);
}

TEST(Ymdhms, FieldTestsInConstructorAndSet) {
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d) +
                     " " + std::to_string(c.h) + ":" + std::to_string(c.mi));
        if (*c.msg == '\0') {
            ymdhms t(c.y, c.m, c.d, c.h, c.mi, c.s);
            ExpectDate(t, c.y, c.m, c.d, c.h, c.mi, c.s);
            ymdhms u;
            u.Set(c.y, c.m, c.d, c.h, c.mi, c.s);
            ExpectDate(u, c.y, c.m, c.d, c.h, c.mi, c.s);
        } else {
            ExpectFrame([&] { ymdhms t(c.y, c.m, c.d, c.h, c.mi, c.s); }, c.msg);
            ExpectFrame([&] { ymdhms t; t.Set(c.y, c.m, c.d, c.h, c.mi, c.s); }, c.msg);
        }
    }
}

TEST(Ymdhms, DefaultAndSingleFieldSetters) {
    ymdhms t;
    ExpectDate(t, 1980, 1, 1, 0, 0, 0);
    t.SetHMS(23, 59, 59.5L);
    ExpectDate(t, 1980, 1, 1, 23, 59, 59.5L);
    ExpectFrame([] { ymdhms t; t.SetYear(2200); }, "YEAR not valid");
    ExpectFrame([] { ymdhms t; t.SetMonth(0); }, "MONTH not valid");
    ExpectFrame([] { ymdhms t; t.SetDay(32); }, "DAY not valid");
    ExpectFrame([] { ymdhms t; t.SetHour(60); }, "HOUR not valid");
    ExpectFrame([] { ymdhms t; t.SetMinute(60); }, "MINUTE not valid");
    ExpectFrame([] { ymdhms t; t.SetSecond(60.0L); }, "SECOND not valid");
    // SetHMS stops at the first failing field.
    ExpectFrame([] { ymdhms t; t.SetHMS(10, 61, 99.0L); }, "MINUTE not valid");
}

TEST(Ymdhms, CopyAndAssignmentTestTheFields) {
    // SetDaySecond does not test: three days of seconds give hour 72, which
    // the next copy or assignment refuses.
    ExpectFrame([] { ymdhms t; t.SetDaySecond(3 * 86400.0L); ymdhms u(t); }, "HOUR not valid");
    ExpectFrame([] { ymdhms t, u; t.SetDaySecond(3 * 86400.0L); u = t; }, "HOUR not valid");
    const qtest::RunResult self = qtest::RunChild([] {
        ymdhms t;
        t.SetDaySecond(3 * 86400.0L);
        ymdhms& r = t;
        t = r;  // assignment to itself does nothing
    });
    EXPECT_EQ(self.exitCode, 0);
    EXPECT_EQ(self.out, "");

    ymdhms a(2020, 2, 29, 1, 2, 3.25L);
    ymdhms b(a);
    ymdhms c;
    c = a;
    ExpectDate(b, 2020, 2, 29, 1, 2, 3.25L);
    ExpectDate(c, 2020, 2, 29, 1, 2, 3.25L);
}

TEST(Ymdhms, Sec2HMSHasNoDayCarry) {
    unsigned short h, mi;
    long double s;
    ymdhms::Sec2HMS(3723.5L, h, mi, s);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(mi, 2);
    EXPECT_NEAR(static_cast<double>(s), 3.5, 1e-9);
    ymdhms::Sec2HMS(86400.0L - 1e-11L, h, mi, s);
    EXPECT_EQ(h, 24);
    EXPECT_EQ(mi, 0);
    EXPECT_EQ(s, 0.0L);
    ymdhms::Sec2HMS(3599.99999999999L, h, mi, s);  // second carry into a new hour
    EXPECT_EQ(h, 1);
    EXPECT_EQ(mi, 0);
    EXPECT_EQ(s, 0.0L);

    ymdhms t(2020, 1, 5, 0, 0, 0);
    t.SetDaySecond(45296.75L);
    ExpectDate(t, 2020, 1, 5, 12, 34, 56.75L);
}

TEST(Ymdhms, DayOfYearAndDecimalYear) {
    EXPECT_EQ(ymdhms(2020, 3, 1, 0, 0, 0).GetDayOfYear(), 61);
    EXPECT_EQ(ymdhms(2019, 3, 1, 0, 0, 0).GetDayOfYear(), 60);
    EXPECT_EQ(ymdhms(2020, 12, 31, 0, 0, 0).GetDayOfYear(), 366);
    EXPECT_EQ(ymdhms(2019, 12, 31, 0, 0, 0).GetDayOfYear(), 365);
    EXPECT_EQ(ymdhms(2020, 1, 1, 0, 0, 0).GetDayOfYear(), 1);
    EXPECT_NEAR(static_cast<double>(ymdhms(2020, 7, 2, 12, 0, 0).GetYearDec()),
                2020.0 + 183.5 / 366.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(ymdhms(2019, 1, 1, 0, 0, 0).GetYearDec()), 2019.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(ymdhms(2020, 1, 5, 3, 4, 5.125L).GetDaySecond()), 11045.125,
                1e-12);

    EXPECT_TRUE(ymdhms::LeapYear(2000));
    EXPECT_TRUE(ymdhms::LeapYear(2020));
    EXPECT_FALSE(ymdhms::LeapYear(2100));
    EXPECT_FALSE(ymdhms::LeapYear(2019));
    EXPECT_FALSE(ymdhms::LeapYear(0));
}

TEST(Ymdhms, SetDayOfYear) {
    ymdhms t(2020, 5, 5, 5, 5, 5);
    t.SetDayOfYear(2020, 366);
    ExpectDate(t, 2020, 12, 31, 0, 0, 0);
    t.SetDayOfYear(2020, 60);
    ExpectDate(t, 2020, 2, 29, 0, 0, 0);
    t.SetDayOfYear(2019, 60);
    ExpectDate(t, 2019, 3, 1, 0, 0, 0);
    t.SetDayOfYear(2019, 1);
    ExpectDate(t, 2019, 1, 1, 0, 0, 0);
    t.SetDayOfYear(2019, 32);
    ExpectDate(t, 2019, 2, 1, 0, 0, 0);

    ExpectFrame([] { ymdhms t; t.SetDayOfYear(2019, 366); }, "MONTH not valid");
    ExpectFrame([] { ymdhms t; t.SetDayOfYear(2020, 367); }, "MONTH not valid");
    ExpectFrame([] { ymdhms t; t.SetDayOfYear(2019, 5000); }, "MONTH not valid");
    ExpectFrame([] { ymdhms t; t.SetDayOfYear(2019, 0); }, "DAY not valid");
    ExpectFrame([] { ymdhms t; t.SetDayOfYear(2019, -3); }, "DAY not valid");
    ExpectFrame([] { ymdhms t; t.SetDayOfYear(1900, 10); }, "YEAR not valid");
}

TEST(Ymdhms, SetYDec) {
    ymdhms t;
    // 2019: 0.5 * 365 + 1 = 183.5 -> day 183 (July 2nd) at 12:00.
    t.SetYDec(2019.5L);
    ExpectDate(t, 2019, 7, 2, 12, 0, 0);
    // 2020: 0.5 * 366 + 1 = 184 -> day 184 (July 2nd) at 00:00.
    t.SetYDec(2020.5L);
    ExpectDate(t, 2020, 7, 2, 0, 0, 0);
    t.SetYDec(2021.0L);
    ExpectDate(t, 2021, 1, 1, 0, 0, 0);
    ExpectFrame([] { ymdhms t; t.SetYDec(1900.5L); }, "YEAR not valid");
    ExpectFrame([] { ymdhms t; t.SetYDec(-3.0L); }, "YEAR not valid");
}

TEST(Ymdhms, StreamInput) {
    struct {
        const char* text;
        int year;
    } cases[] = {{"79 1 1 0 0 0", 2079}, {"80 1 1 0 0 0", 1980}, {"0 1 1 0 0 0", 2000},
                 {"99 1 1 0 0 0", 1999}, {"2020 1 1 0 0 0", 2020}};
    for (const auto& c : cases) {
        std::istringstream is(c.text);
        ymdhms t;
        is >> t;
        EXPECT_TRUE(static_cast<bool>(is)) << c.text;
        EXPECT_EQ(t.GetYear(), c.year) << c.text;
    }
    std::istringstream full("2020 2 29 23 59 59.25");
    ymdhms t;
    full >> t;
    ExpectDate(t, 2020, 2, 29, 23, 59, 59.25L);

    ExpectFrame([] { std::istringstream is("100 1 1 0 0 0"); ymdhms t; is >> t; }, "YEAR not valid");
    ExpectFrame([] { std::istringstream is("2020 0 1 0 0 0"); ymdhms t; is >> t; }, "MONTH not valid");
    ExpectFrame([] { std::istringstream is("-5 1 1 0 0 0"); ymdhms t; is >> t; }, "YEAR not valid");

    std::istringstream bad("2020 1 x");
    ymdhms u(2021, 3, 4, 5, 6, 7);
    bad >> u;
    EXPECT_TRUE(bad.fail());
    ExpectDate(u, 2021, 3, 4, 5, 6, 7);
}

TEST(Ymdhms, Output) {
    struct {
        unsigned short type, format, ndec;
        const char* text;
    } cases[] = {
        {ymdhmsns::NORINEX, ymdhmsns::YMDHMS, 1, " 2020-01-05 03:04:05.1"},
        {ymdhmsns::NORINEX, ymdhmsns::YMDHMS, 0, " 2020-01-05 03:04:05"},
        {ymdhmsns::NORINEX, ymdhmsns::YMDHMS, 3, " 2020-01-05 03:04:05.125"},
        {ymdhmsns::NORINEX, ymdhmsns::YDHMS, 1, " 2020-005 03:04:05.1"},
        {ymdhmsns::NORINEX, ymdhmsns::YDSEC, 1, " 2020-005  11045.1"},
        {ymdhmsns::NORINEX, ymdhmsns::YMD, 1, " 2020-01-05"},
        {ymdhmsns::NORINEX, ymdhmsns::YDEC, 1, " 2020.0112782"},
        {ymdhmsns::NORINEX, ymdhmsns::YD, 1, " 2020-005"},
        {ymdhmsns::NORINEX, 9, 1, ""},
        {ymdhmsns::RINEXHEADER, 9, 1, "  2020     1     5     3     4    5.1250000"},
        {ymdhmsns::RINEXDATA, 9, 1, " 20  1  5  3  4  5.1250000"},
        {ymdhmsns::SP3, 9, 1, "2020  1  5  3  4  5.12500000"},
        {ymdhmsns::SINEX, 9, 1, "20:005:11045"},
        {7, ymdhmsns::YMD, 1, " 2020-01-05"},  // unknown type: by the format
    };
    const ymdhms t(2020, 1, 5, 3, 4, 5.125L);
    for (const auto& c : cases) {
        ymdhmsns::PrintType = c.type;
        ymdhmsns::PrintFormat = c.format;
        ymdhmsns::NDecSecond = c.ndec;
        std::ostringstream os;
        os << t << 7;  // the fill is blank again after the date
        EXPECT_EQ(os.str(), std::string(c.text) + "7") << c.type << "/" << c.format;
    }
    // Two-digit years before 2000 and the example of the initial settings.
    ymdhmsns::PrintType = ymdhmsns::RINEXDATA;
    std::ostringstream old;
    old << ymdhms(1999, 12, 31, 23, 59, 30);
    EXPECT_EQ(old.str(), " 99 12 31 23 59 30.0000000");
    ymdhmsns::PrintType = ymdhmsns::NORINEX;
    ymdhmsns::PrintFormat = ymdhmsns::YMDHMS;
    ymdhmsns::NDecSecond = 1;
    std::ostringstream os;
    os << ymdhms(2020, 1, 5, 3, 4, 5);
    EXPECT_EQ(os.str(), " 2020-01-05 03:04:05.0");
    EXPECT_EQ(os.flags() & std::ios::floatfield, std::ios::fixed);
}
