#include "GNSS/GPSws.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frames.h"
#include "testutil.h"
#include "tests/GNSS/TimeChecks.h"

namespace {

void ExpectFrame(const std::function<void()>& fn, const std::string& msg) {
    qtest::ExpectClassFrame(fn, "GPSws", msg);
}

void ExpectWs(const GPSws& w, unsigned short week, long double sec) {
    EXPECT_EQ(w.GetWeek(), week);
    EXPECT_NEAR(static_cast<double>(w.GetSecond()), static_cast<double>(sec), 1e-9);
}

using qtest::ExpectDate;

}  // namespace

TEST(GPSws, FieldTests) {
    ExpectWs(GPSws(), 0, 0);
    ExpectWs(GPSws(11999, 604799.5L), 11999, 604799.5L);
    ExpectFrame([] { GPSws w(12000, 0); }, "WEEK not valid");
    ExpectFrame([] { GPSws w(-1, 0); }, "WEEK not valid");
    ExpectFrame([] { GPSws w(65536 + 5, 0); }, "WEEK not valid");  // no wrap to week 5
    ExpectFrame([] { GPSws w(0, 604800.0L); }, "SECOND not valid");
    ExpectFrame([] { GPSws w(0, -0.5L); }, "SECOND not valid");
    ExpectFrame([] { GPSws w; w.Set(2086, 1e6L); }, "SECOND not valid");
    ExpectFrame([] { std::istringstream is("12000 0"); GPSws w; is >> w; }, "WEEK not valid");
    std::istringstream is("2086 176461.5");
    GPSws w;
    is >> w;
    ExpectWs(w, 2086, 176461.5L);
}

TEST(GPSws, AddSecondsAndWeeks) {
    struct {
        unsigned short week;
        long double sec, add;
        unsigned short rweek;
        long double rsec;
    } cases[] = {
        {2086, 604799.0L, 1.0L, 2087, 0.0L},  // exactly one week carries
        {2086, 0.0L, -1.0L, 2085, 604799.0L},
        {2086, 10.0L, 2 * 604800.0L + 5.0L, 2088, 15.0L},
        {2086, 10.0L, -(2 * 604800.0L + 5.0L), 2084, 5.0L},
        {2086, 302400.0L, 302399.5L, 2086, 604799.5L},
    };
    for (const auto& c : cases) {
        GPSws w(c.week, c.sec);
        w += c.add;
        ExpectWs(w, c.rweek, c.rsec);
    }
    GPSws w(2086, 5);
    w += 3;
    ExpectWs(w, 2089, 5);
    // Out of range after an addition: caught by the next copy.
    ExpectFrame([] { GPSws w(11999, 604799); w += 1.0L; GPSws u(w); }, "WEEK not valid");
}

TEST(GPSws, DayOfWeekAndTimeOfDay) {
    const GPSws w(2086, 2 * 86400 + 3661.5L);
    EXPECT_EQ(w.GetWeekDay(), 2);
    EXPECT_NEAR(static_cast<double>(w.GetDaySecond()), 3661.5, 1e-9);
    unsigned short h, mi;
    long double s;
    w.Sec2HMS(h, mi, s);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(mi, 1);
    EXPECT_NEAR(static_cast<double>(s), 1.5, 1e-9);
}

TEST(GPSws, ConversionsWithTheEpoch) {
    // Week 0 begins 1980-01-06 (MJD 44244); week 2086 on 2019-12-29 (MJD 58846).
    mjd t = GPSws2mjd(GPSws(0, 0));
    EXPECT_EQ(t.GetMJDay(), 44244u);
    EXPECT_EQ(t.GetSecond(), 0.0L);
    t = GPSws2mjd(GPSws(2086, 0));
    EXPECT_EQ(t.GetMJDay(), 58846u);
    t = GPSws2mjd(GPSws(2086, 2 * 86400 + 3661.5L));
    EXPECT_EQ(t.GetMJDay(), 58848u);
    EXPECT_NEAR(static_cast<double>(t.GetSecond()), 3661.5, 1e-9);
    // Just short of midnight: rounding to double may reach the next day, but
    // never loses the day.
    t = GPSws2mjd(GPSws(1, 604800.0L - 5e-12L));
    EXPECT_NEAR(static_cast<double>(t.GetMJDay() + t.GetSecond() / 86400.0L), 44258.0, 1e-12);

    ExpectWs(mjd2GPSws(mjd(58848, 3661.5L)), 2086, 2 * 86400 + 3661.5L);
    ExpectWs(mjd2GPSws(mjd(44244, 0)), 0, 0);
    // 65536 days after week 0 (beyond a 16-bit day count): week 9362, day 2.
    ExpectWs(mjd2GPSws(mjd(44244 + 65536, 10)), 9362, 2 * 86400 + 10);
    ExpectFrame([] { mjd2GPSws(mjd(44243, 86399)); }, "WEEK not valid");
    ExpectFrame([] { mjd2GPSws(mjd(44244 + 84000, 0)); }, "WEEK not valid");

    for (unsigned int day = 44244; day < 44244 + 84000; day += 997) {
        const mjd a(day, 12345.678L);
        const mjd b = GPSws2mjd(mjd2GPSws(a));
        EXPECT_EQ(b.GetMJDay(), day);
        EXPECT_NEAR(static_cast<double>(b.GetSecond()), 12345.678, 1e-6);
    }
}

TEST(GPSws, ConversionsWithTheDate) {
    ExpectDate(GPSws2ymdhms(GPSws(2086, 2 * 86400 + 3661.5L)), 2019, 12, 31, 1, 1, 1.5L);
    ExpectDate(GPSws2ymdhms(GPSws(0, 0)), 1980, 1, 6, 0, 0, 0);
    ExpectDate(GPSws2ymdhms(GPSws(2086, 59.999999L)), 2019, 12, 29, 0, 1, 0);  // carry
    ExpectDate(GPSws2ymdhms(GPSws(1095, 0)), 2000, 12, 31, 0, 0, 0);

    ExpectWs(ymdhms2GPSws(ymdhms(2019, 12, 31, 1, 1, 1.5L)), 2086, 2 * 86400 + 3661.5L);
    ExpectWs(ymdhms2GPSws(ymdhms(1980, 1, 6, 0, 0, 0)), 0, 0);
    ExpectWs(ymdhms2GPSws(ymdhms(2000, 12, 31, 0, 0, 0)), 1095, 0);
    // Saturday 24:00:00 is the start of the next week.
    ExpectWs(ymdhms2GPSws(ymdhms(2020, 1, 4, 24, 0, 0)), 2087, 0);
    ExpectFrame([] { ymdhms2GPSws(ymdhms(1980, 1, 5, 23, 59, 59)); }, "WEEK not valid");
}

TEST(GPSws, Output) {
    EXPECT_EQ(gpswsns::PrintFormat, gpswsns::GPSWS);
    EXPECT_EQ(gpswsns::NDecSecond, 1);
    struct {
        unsigned short format;
        const char* text;
    } cases[] = {
        {gpswsns::GPSWS, " 2086 176461.5"},
        {gpswsns::GPSWDS, " 2086 2  3661.5"},
        {gpswsns::GPSWDHMS, " 2086 2 01:01:01.5"},
        {gpswsns::GPSWD, " 2086 2"},
        {gpswsns::SP3, " 2086 176461.50000000"},
        {9, ""},
    };
    const GPSws w(2086, 2 * 86400 + 3661.5L);
    for (const auto& c : cases) {
        gpswsns::PrintFormat = c.format;
        std::ostringstream os;
        os << w << 7;
        EXPECT_EQ(os.str(), std::string(c.text) + "7") << c.format;
    }
    gpswsns::PrintFormat = gpswsns::GPSWS;
}
