#include "GNSS/mjd.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frames.h"
#include "testutil.h"

namespace {

void ExpectFrame(const std::function<void()>& fn, const std::string& msg) {
    qtest::ExpectClassFrame(fn, "mjd", msg);
}

void ExpectEpoch(const mjd& t, unsigned int day, long double sec) {
    EXPECT_EQ(t.GetMJDay(), day);
    EXPECT_NEAR(static_cast<double>(t.GetSecond()), static_cast<double>(sec), 1e-9);
}

}  // namespace

// Runs first, before any test changes the print settings.
TEST(Mjd, InitialPrintSettings) {
    EXPECT_EQ(mjdns::PrintFormat, mjdns::MJDSEC);
    EXPECT_EQ(mjdns::NDecSecond, 1);
}

TEST(Mjd, FieldTests) {
    ExpectEpoch(mjd(), 0, 0);
    ExpectEpoch(mjd(199999, 86399.9L), 199999, 86399.9L);
    ExpectEpoch(mjd(0, 0), 0, 0);
    ExpectFrame([] { mjd t(200000, 0); }, "MJDAY not valid");
    ExpectFrame([] { mjd t(-1, 0); }, "MJDAY not valid");
    ExpectFrame([] { mjd t(4294967296LL + 5, 0); }, "MJDAY not valid");  // no wrap to day 5
    ExpectFrame([] { mjd t(5, 86400.0L); }, "SECOND not valid");
    ExpectFrame([] { mjd t(5, -1e-9L); }, "SECOND not valid");
    ExpectFrame([] { mjd t(200000, -1); }, "MJDAY not valid");  // day tested first
    ExpectFrame([] { mjd t; t.Set(58000, 90000); }, "SECOND not valid");
}

TEST(Mjd, AssignDecimalDay) {
    mjd t;
    t = 58000.25L;
    ExpectEpoch(t, 58000, 21600);
    t = 58001.0;
    ExpectEpoch(t, 58001, 0);
    ExpectFrame([] { mjd t; t = -0.5L; }, "MJDAY not valid");
    ExpectFrame([] { mjd t; t = 200000.5L; }, "MJDAY not valid");
}

TEST(Mjd, AddSecondsCarriesDays) {
    struct {
        unsigned int day;
        long double sec, add;
        unsigned int rday;
        long double rsec;
    } cases[] = {
        {58000, 86399.5L, 1.0L, 58001, 0.5L},
        {58000, 10.0L, -20.0L, 57999, 86390.0L},
        {58000, 0.0L, 172800.25L, 58002, 0.25L},
        {58000, 86399.0L, 1.0L, 58001, 0.0L},  // exactly a full day
        {58000, 0.0L, -3 * 86400.0L - 0.5L, 57996, 86399.5L},
        {58000, 100.0L, -100.0L, 58000, 0.0L},
        {58000, 43200.0L, 0.0L, 58000, 43200.0L},
    };
    for (const auto& c : cases) {
        mjd t(c.day, c.sec);
        t += c.add;
        ExpectEpoch(t, c.rday, c.rsec);
    }
    mjd t(58000, 5);
    t += 3;
    ExpectEpoch(t, 58003, 5);
    t -= 10;
    ExpectEpoch(t, 57993, 5);
}

TEST(Mjd, OutOfRangeAfterAddIsCaughtOnCopy) {
    // operator+= does not test; the next copy or assignment does.
    const qtest::RunResult ok = qtest::RunChild([] {
        mjd t(0, 10);
        t += -20.0L;
    });
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.out, "");
    ExpectFrame([] { mjd t(0, 10); t += -20.0L; mjd u(t); }, "MJDAY not valid");
    ExpectFrame([] { mjd t(199999, 10); t += 86400.0L; mjd u; u = t; }, "MJDAY not valid");
    // A shift far beyond the valid days must not wrap round into them.
    ExpectFrame([] { mjd t(100, 0); t += 4294967296.0L * 86400.0L; mjd u(t); }, "MJDAY not valid");
}

TEST(Mjd, ComparisonTolerances) {
    const long double base = 10.0L;
    // 5e-15 s apart: equal, and >= / <= both ways.
    {
        const mjd a(58000, base), b(58000, base + 5e-15L);
        EXPECT_TRUE(a == b);
        EXPECT_TRUE(a >= b);
        EXPECT_TRUE(b >= a);
        EXPECT_TRUE(a <= b);
        EXPECT_TRUE(b <= a);
    }
    // 5e-14 s apart: still equal, but the earlier is not >= the later.
    {
        const mjd a(58000, base), b(58000, base + 5e-14L);
        EXPECT_TRUE(a == b);
        EXPECT_FALSE(a >= b);
        EXPECT_TRUE(b >= a);
        EXPECT_FALSE(b <= a);
        EXPECT_TRUE(a <= b);
        EXPECT_TRUE(b > a);
        EXPECT_TRUE(a < b);
    }
    // 5e-13 s apart: not equal.
    {
        const mjd a(58000, base), b(58000, base + 5e-13L);
        EXPECT_FALSE(a == b);
        EXPECT_TRUE(a != b);
        EXPECT_TRUE(b > a);
        EXPECT_FALSE(a > b);
    }
    // Same object and equal values: not strictly ordered.
    const mjd a(58000, base);
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(a > a);
    EXPECT_FALSE(a < a);
    EXPECT_TRUE(a >= a);
    EXPECT_TRUE(a <= a);
    const mjd same(58000, base);
    EXPECT_FALSE(a > same);
    EXPECT_FALSE(a < same);
    // The day decides before the second.
    const mjd later(58001, 0), earlier(58000, 86399.9L);
    EXPECT_TRUE(later > earlier);
    EXPECT_TRUE(earlier < later);
    EXPECT_TRUE(later >= earlier);
    EXPECT_FALSE(later <= earlier);
    EXPECT_FALSE(later == earlier);
}

TEST(Mjd, DifferenceInSeconds) {
    EXPECT_EQ(mjd(58001, 1) - mjd(58000, 86399), 2.0L);
    EXPECT_EQ(mjd(58000, 86399) - mjd(58001, 1), -2.0L);
    EXPECT_EQ(mjd(58000, 100.5L) - mjd(58000, 0.25L), 100.25L);
    // Spans beyond 2^32 seconds (about 49710 days) must not overflow.
    EXPECT_EQ(mjd(199999, 0) - mjd(0, 0), 17279913600.0L);
    EXPECT_EQ(mjd(0, 0) - mjd(199999, 0), -17279913600.0L);
    EXPECT_EQ(mjd(100000, 0.5L) - mjd(49000, 0), 51000.0L * 86400.0L + 0.5L);
}

TEST(Mjd, DecimalDayAndTimeOfDay) {
    EXPECT_EQ(mjd(58000, 21600).GetMJDDec(), 58000.25L);
    unsigned short h, mi;
    long double s;
    mjd(58000, 3723.5L).Sec2HMS(h, mi, s);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(mi, 2);
    EXPECT_NEAR(static_cast<double>(s), 3.5, 1e-9);
    // 1e-11 s before the end of the day: 24:00:00 of the same day.
    mjd(58000, 86400.0L - 1e-11L).Sec2HMS(h, mi, s);
    EXPECT_EQ(h, 24);
    EXPECT_EQ(mi, 0);
    EXPECT_EQ(s, 0.0L);
}

TEST(Mjd, StreamInput) {
    std::istringstream is("58000 43200.5");
    mjd t;
    is >> t;
    ExpectEpoch(t, 58000, 43200.5L);
    ExpectFrame([] { std::istringstream is("200000 0"); mjd t; is >> t; }, "MJDAY not valid");
    ExpectFrame([] { std::istringstream is("5 86400"); mjd t; is >> t; }, "SECOND not valid");
    std::istringstream bad("x 1");
    mjd u(100, 1);
    bad >> u;
    EXPECT_TRUE(bad.fail());
    ExpectEpoch(u, 100, 1);
}

TEST(Mjd, Output) {
    struct {
        unsigned short format, ndec;
        const char* text;
    } cases[] = {
        {mjdns::MJDSEC, 1, " 58000  3723.5"},
        {mjdns::MJDSEC, 3, " 58000  3723.500"},
        {mjdns::MJDHMS, 1, " 58000 01:02:03.5"},
        {mjdns::MJDHMS, 3, " 58000 01:02:03.500"},
        {mjdns::MJD, 1, " 58000"},
        {mjdns::SP3, 1, " 58000 0.0430960648148"},
        {9, 1, ""},
    };
    const mjd t(58000, 3723.5L);
    for (const auto& c : cases) {
        mjdns::PrintFormat = c.format;
        mjdns::NDecSecond = c.ndec;
        std::ostringstream os;
        os << t << 7;  // the fill is blank again after the epoch
        EXPECT_EQ(os.str(), std::string(c.text) + "7") << c.format << "/" << c.ndec;
        if (c.format != 9) {
            EXPECT_EQ(os.flags() & std::ios::floatfield, std::ios::fixed);
        }
    }
    // MJDDEC keeps the stream's own notation.
    mjdns::PrintFormat = mjdns::MJDDEC;
    mjdns::NDecSecond = 3;
    std::ostringstream general;
    general << t;
    EXPECT_EQ(general.str(), "   5.8e+04");  // %g drops trailing zeros
    EXPECT_EQ(general.flags() & std::ios::floatfield, std::ios::fmtflags(0));
    std::ostringstream fixed;
    fixed << std::fixed << t;
    EXPECT_EQ(fixed.str(), " 58000.043");
    mjdns::PrintFormat = mjdns::MJDSEC;
    mjdns::NDecSecond = 1;
}
