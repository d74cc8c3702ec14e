// Checks of calendar epochs shared by the time-type tests.
#pragma once

#include <gtest/gtest.h>

#include "GNSS/ymdhms.h"

namespace qtest {

// Fields of t; the seconds to 1e-9 s.
inline void ExpectDate(const ymdhms& t, int y, int m, int d, int h, int mi, long double s)
{
    EXPECT_EQ(t.GetYear(), y);
    EXPECT_EQ(t.GetMonth(), m);
    EXPECT_EQ(t.GetDay(), d);
    EXPECT_EQ(t.GetHour(), h);
    EXPECT_EQ(t.GetMinute(), mi);
    EXPECT_NEAR(static_cast<double>(t.GetSecond()), static_cast<double>(s), 1e-9);
}

}  // namespace qtest
