// Printing of epochs whose seconds round up to a full minute or day.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "GNSS/mjd.h"
#include "GNSS/ymdhms.h"
#include "testutil.h"

namespace {

// A second just below a full minute that rounds up at the printed decimals
// carries into the minute, hour, day, month and year; the text never shows 60.
TEST(Ymdhms, OutputCarriesARoundedFullMinute) {
    struct {
        unsigned short type, format, ndec;
        ymdhms t;
        const char* text;
    } cases[] = {
        {ymdhmsns::NORINEX, ymdhmsns::YMDHMS, 0, ymdhms(2005, 4, 2, 0, 24, 59.999L), " 2005-04-02 00:25:00"},
        {ymdhmsns::NORINEX, ymdhmsns::YMDHMS, 1, ymdhms(2005, 4, 2, 0, 24, 59.96L), " 2005-04-02 00:25:00.0"},
        {ymdhmsns::NORINEX, ymdhmsns::YMDHMS, 1, ymdhms(2005, 4, 2, 0, 24, 59.94L), " 2005-04-02 00:24:59.9"},
        {ymdhmsns::NORINEX, ymdhmsns::YMDHMS, 0, ymdhms(2004, 2, 28, 23, 59, 59.7L), " 2004-02-29 00:00:00"},
        {ymdhmsns::NORINEX, ymdhmsns::YMDHMS, 0, ymdhms(2005, 2, 28, 23, 59, 59.7L), " 2005-03-01 00:00:00"},
        {ymdhmsns::NORINEX, ymdhmsns::YMDHMS, 0, ymdhms(2020, 12, 31, 23, 59, 59.5L), " 2021-01-01 00:00:00"},
        {ymdhmsns::NORINEX, ymdhmsns::YDHMS, 1, ymdhms(2020, 12, 31, 23, 59, 59.99L), " 2021-001 00:00:00.0"},
        {ymdhmsns::NORINEX, ymdhmsns::YDSEC, 0, ymdhms(2020, 1, 5, 0, 0, 59.9L), " 2020-005      60"},
        {ymdhmsns::NORINEX, ymdhmsns::YMD, 0, ymdhms(2020, 12, 31, 23, 59, 59.9L), " 2020-12-31"},
        {ymdhmsns::RINEXDATA, 9, 0, ymdhms(2021, 9, 22, 6, 29, 59.999999996L), " 21  9 22  6 30  0.0000000"},
    };
    for (const auto& c : cases) {
        ymdhmsns::PrintType = c.type;
        ymdhmsns::PrintFormat = c.format;
        ymdhmsns::NDecSecond = c.ndec;
        std::ostringstream os;
        os << c.t;
        EXPECT_EQ(os.str(), c.text);
    }
    ymdhmsns::PrintType = ymdhmsns::NORINEX;
    ymdhmsns::PrintFormat = ymdhmsns::YMDHMS;
    ymdhmsns::NDecSecond = 1;
}

// Seconds that round up to a full day or minute at the printed decimals carry
// into the next day or minute instead of printing 86400 or 60.
TEST(Mjd, OutputCarriesRoundedFullDayAndMinute) {
    struct {
        unsigned short format, ndec;
        long double second;
        const char* text;
    } cases[] = {
        {mjdns::MJDSEC, 1, 86399.96L, " 53463     0.0"},
        {mjdns::MJDSEC, 1, 86399.94L, " 53462 86399.9"},
        {mjdns::MJDHMS, 1, 1499.999L, " 53462 00:25:00.0"},
        {mjdns::MJDHMS, 1, 3599.97L, " 53462 01:00:00.0"},
        {mjdns::MJDHMS, 1, 86399.97L, " 53463 00:00:00.0"},
    };
    for (const auto& c : cases) {
        mjdns::PrintFormat = c.format;
        mjdns::NDecSecond = c.ndec;
        std::ostringstream os;
        os << mjd(53462, c.second);
        EXPECT_EQ(os.str(), c.text) << c.format << "/" << c.ndec;
    }
    mjdns::PrintFormat = mjdns::MJDSEC;
    mjdns::NDecSecond = 1;
}

}  // namespace
