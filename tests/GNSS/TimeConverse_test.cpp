#include "GNSS/TimeConverse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frames.h"
#include "testutil.h"
#include "tests/GNSS/TimeChecks.h"

namespace {

using qtest::ExpectDate;

// Leap-second table rows: GPS-UTC, first MJD and its calendar date.
struct LeapRow {
    int value;
    unsigned int from;
    int y, m, d;
};

const LeapRow kLeapRows[] = {
    {-9, 41317, 1972, 1, 1}, {-8, 41499, 1972, 7, 1}, {-7, 41683, 1973, 1, 1},
    {-6, 42048, 1974, 1, 1}, {-5, 42413, 1975, 1, 1}, {-4, 42778, 1976, 1, 1},
    {-3, 43144, 1977, 1, 1}, {-2, 43509, 1978, 1, 1}, {-1, 43874, 1979, 1, 1},
    {0, 44239, 1980, 1, 1},  {1, 44786, 1981, 7, 1},  {2, 45151, 1982, 7, 1},
    {3, 45516, 1983, 7, 1},  {4, 46247, 1985, 7, 1},  {5, 47161, 1988, 1, 1},
    {6, 47892, 1990, 1, 1},  {7, 48257, 1991, 1, 1},  {8, 48804, 1992, 7, 1},
    {9, 49169, 1993, 7, 1},  {10, 49534, 1994, 7, 1}, {11, 50083, 1996, 1, 1},
    {12, 50630, 1997, 7, 1}, {13, 51179, 1999, 1, 1}, {14, 53736, 2006, 1, 1},
    {15, 54832, 2009, 1, 1}, {16, 56109, 2012, 7, 1}, {17, 57204, 2015, 7, 1},
    {18, 57754, 2017, 1, 1}};

}  // namespace

TEST(TimeConverse, LeapSecondValues) {
    struct {
        unsigned int day;
        int value;
    } cases[] = {{0, -9},     {41316, -9}, {44238, -1}, {44239, 0},  {57203, 16},
                 {57204, 17}, {57753, 17}, {57754, 18}, {60000, 18}, {199999, 18}};
    for (const auto& c : cases) EXPECT_EQ(LeapSecond(mjd(c.day, 43200)), c.value) << c.day;
}

TEST(TimeConverse, LeapSecondBoundariesAndTheirDates) {
    for (size_t k = 0; k < sizeof kLeapRows / sizeof kLeapRows[0]; ++k) {
        const LeapRow& r = kLeapRows[k];
        SCOPED_TRACE(r.from);
        EXPECT_EQ(LeapSecond(mjd(r.from, 0)), r.value);
        EXPECT_EQ(LeapSecond(mjd(r.from - 1, 86399.999L)), k == 0 ? -9 : kLeapRows[k - 1].value);
        // The first day of each row is the date in the table, and the last
        // second before it belongs to the previous day, both ways.
        const ymdhms first(r.y, r.m, r.d, 0, 0, 0);
        const mjd t = ymdhms2mjd(first);
        EXPECT_EQ(t.GetMJDay(), r.from);
        EXPECT_EQ(t.GetSecond(), 0.0L);
        ExpectDate(mjd2ymdhms(t), r.y, r.m, r.d, 0, 0, 0);
        const ymdhms before = mjd2ymdhms(mjd(r.from - 1, 86399));
        EXPECT_EQ(before.GetHour(), 23);
        EXPECT_EQ(before.GetMinute(), 59);
        EXPECT_NEAR(static_cast<double>(before.GetSecond()), 59.0, 1e-9);
        const mjd back = ymdhms2mjd(before);
        EXPECT_EQ(back.GetMJDay(), r.from - 1);
        EXPECT_NEAR(static_cast<double>(back.GetSecond()), 86399.0, 1e-9);
    }
}

TEST(TimeConverse, ValidCalendarDateWithoutFrame) {
    EXPECT_TRUE(ValidCalendarDate(2000, 2, 29, 23, 59, 59.999L));
    EXPECT_TRUE(ValidCalendarDate(1901, 1, 1, 0, 0, 0.0L));
    EXPECT_TRUE(ValidCalendarDate(2199, 12, 31, 0, 0, 0.0L));
    EXPECT_FALSE(ValidCalendarDate(2100, 2, 29, 0, 0, 0.0L));  // not a leap year
    EXPECT_FALSE(ValidCalendarDate(1900, 1, 1, 0, 0, 0.0L));
    EXPECT_FALSE(ValidCalendarDate(2200, 1, 1, 0, 0, 0.0L));
    EXPECT_FALSE(ValidCalendarDate(2024, 0, 1, 0, 0, 0.0L));
    EXPECT_FALSE(ValidCalendarDate(2024, 4, 31, 0, 0, 0.0L));
    EXPECT_FALSE(ValidCalendarDate(2024, 1, 1, 24, 0, 0.0L));
    EXPECT_FALSE(ValidCalendarDate(2024, 1, 1, 0, 60, 0.0L));
    EXPECT_FALSE(ValidCalendarDate(2024, 1, 1, 0, 0, 60.0L));
}

TEST(TimeConverse, LeapYearRule) {
    EXPECT_TRUE(LeapYear(2000));
    EXPECT_TRUE(LeapYear(2020));
    EXPECT_TRUE(LeapYear(1904));
    EXPECT_FALSE(LeapYear(1900));
    EXPECT_FALSE(LeapYear(2100));
    EXPECT_FALSE(LeapYear(2019));
    EXPECT_FALSE(LeapYear(0));
    EXPECT_FALSE(LeapYear(-4));
}

TEST(TimeConverse, DateToEpochAnchors) {
    struct {
        int y, m, d, h, mi;
        long double s;
        unsigned int day;
        long double sec;
    } cases[] = {
        {1901, 1, 1, 0, 0, 0, 15385, 0},
        {1980, 1, 6, 0, 0, 0, 44244, 0},        // start of GPS week 0
        {2000, 1, 1, 12, 0, 0, 51544, 43200},   // J2000.0
        {2020, 1, 5, 24, 0, 0, 58854, 0},       // 24:00:00 is the next day
        {2019, 12, 31, 23, 59, 59.5L, 58848, 86399.5L},
        {2100, 3, 1, 0, 0, 0, 88128, 0},        // 2100 is no leap year
        {2101, 1, 1, 0, 0, 0, 88434, 0},
        {2199, 12, 31, 0, 0, 0, 124592, 0},     // 2200-01-01 is MJD 124593
    };
    for (const auto& c : cases) {
        const mjd t = ymdhms2mjd(ymdhms(c.y, c.m, c.d, c.h, c.mi, c.s));
        EXPECT_EQ(t.GetMJDay(), c.day) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_NEAR(static_cast<double>(t.GetSecond()), static_cast<double>(c.sec), 1e-9);
    }
    qtest::ExpectClassFrame([] { ymdhms2mjd(ymdhms(2020, 1, 5, 24, 0, 1)); }, "mjd", "SECOND not valid");
}

TEST(TimeConverse, EpochToDateAnchors) {
    ExpectDate(mjd2ymdhms(mjd(51544, 43200)), 2000, 1, 1, 12, 0, 0);
    ExpectDate(mjd2ymdhms(mjd(51603, 0)), 2000, 2, 29, 0, 0, 0);
    ExpectDate(mjd2ymdhms(mjd(51909, 0)), 2000, 12, 31, 0, 0, 0);
    ExpectDate(mjd2ymdhms(mjd(58848, 86400.0L - 1e-11L)), 2019, 12, 31, 24, 0, 0);
    ExpectDate(mjd2ymdhms(mjd(15385, 0)), 1901, 1, 1, 0, 0, 0);
    ExpectDate(mjd2ymdhms(mjd(44244, 0)), 1980, 1, 6, 0, 0, 0);
    ExpectDate(mjd2ymdhms(mjd(88128, 0)), 2100, 3, 1, 0, 0, 0);
    ExpectDate(mjd2ymdhms(mjd(88127, 0)), 2100, 2, 28, 0, 0, 0);
    ExpectDate(mjd2ymdhms(mjd(124592, 0)), 2199, 12, 31, 0, 0, 0);
    ExpectDate(mjd2ymdhms(mjd(58854, 45296.75L)), 2020, 1, 6, 12, 34, 56.75L);
    // Outside 1901..2199 the year test ends the process before any table read.
    qtest::ExpectClassFrame([] { mjd2ymdhms(mjd(124593, 0)); }, "ymdhms", "YEAR not valid");
    qtest::ExpectClassFrame([] { mjd2ymdhms(mjd(199999, 0)); }, "ymdhms", "YEAR not valid");
    qtest::ExpectClassFrame([] { mjd2ymdhms(mjd(15384, 0)); }, "ymdhms", "YEAR not valid");
    qtest::ExpectClassFrame([] { mjd2ymdhms(mjd()); }, "ymdhms", "YEAR not valid");
}

// Every day of 1901..2199: consecutive dates give consecutive days from MJD
// 15385 on, and each converts back to the same date and time of day.
TEST(TimeConverse, RoundTripEveryDay) {
    const int kMonthLen[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const long double kTimes[] = {0.0L, 12 * 3600 + 34 * 60 + 56.789012L, 86399.999999L};
    unsigned int expected = 15385;
    int failures = 0;
    for (int y = 1901; y <= 2199 && failures < 10; ++y) {
        for (int m = 1; m <= 12; ++m) {
            const int len = kMonthLen[m - 1] + ((m == 2 && LeapYear(y)) ? 1 : 0);
            for (int d = 1; d <= len; ++d, ++expected) {
                for (long double tod : kTimes) {
                    unsigned short h, mi;
                    long double s;
                    Sec2HMS(tod, h, mi, s);
                    const ymdhms x(y, m, d, h, mi, s);
                    const mjd t = ymdhms2mjd(x);
                    const ymdhms back = mjd2ymdhms(t);
                    const bool ok = t.GetMJDay() == expected &&
                                    std::fabs(static_cast<double>(t.GetSecond() - tod)) < 1e-6 &&
                                    back.GetYear() == y && back.GetMonth() == m &&
                                    back.GetDay() == d && back.GetHour() == h &&
                                    back.GetMinute() == mi &&
                                    std::fabs(static_cast<double>(back.GetSecond() - s)) < 1e-6;
                    if (!ok && ++failures <= 10)
                        ADD_FAILURE() << y << "-" << m << "-" << d << " at " << (double)tod
                                      << " s: mjd " << t.GetMJDay() << " (expected " << expected
                                      << ") back " << back.GetYear() << "-" << back.GetMonth()
                                      << "-" << back.GetDay();
                }
            }
        }
    }
    EXPECT_EQ(expected, 124593u);  // 2200-01-01
}

TEST(TimeConverse, FreeSec2HMS) {
    int h, mi;
    long double s;
    Sec2HMS(86370.0L, h, mi, s);  // a data span of 86370 s
    EXPECT_EQ(h, 23);
    EXPECT_EQ(mi, 59);
    EXPECT_NEAR(static_cast<double>(s), 30.0, 1e-9);
    Sec2HMS(3 * 86400.0L + 61.0L, h, mi, s);  // spans beyond a day keep counting hours
    EXPECT_EQ(h, 72);
    EXPECT_EQ(mi, 1);
    EXPECT_NEAR(static_cast<double>(s), 1.0, 1e-9);
    unsigned short uh, umi;
    Sec2HMS(86400.0L - 1e-11L, uh, umi, s);
    EXPECT_EQ(uh, 24);
    EXPECT_EQ(umi, 0);
    EXPECT_EQ(s, 0.0L);
}
