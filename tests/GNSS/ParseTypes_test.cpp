#include <gtest/gtest.h>

#include "GNSS/ParseTypes.h"
#include "testutil.h"

namespace {

TEST(ParseTypes, Dates) {
    ymdhms t;
    ParseYMD("-d2024-03-05", t, 2);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 3);
    EXPECT_EQ(t.GetDay(), 5);
    EXPECT_EQ(t.GetHour(), 0);
    ParseDate("-t2024-03-05 14:07:09.5", t, 2);
    EXPECT_EQ(t.GetDay(), 5);
    EXPECT_EQ(t.GetHour(), 14);
    EXPECT_EQ(t.GetMinute(), 7);
    EXPECT_EQ(t.GetSecond(), 9.5);
    // A value too short for its columns is never read past its end; the
    // missing month fails the date's own test.
    const auto r = qtest::RunChild([] {
        ymdhms d;
        ParseYMD("-d2024", d, 2);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out, "");
}

TEST(ParseTypes, SatelliteList) {
    matrix<short> s;
    ParseSatList("-sG05R12E19", s, 2);
    ASSERT_EQ(s.NRow(), 3);
    EXPECT_EQ(s(0), 5);
    EXPECT_EQ(s(1), 112);
    EXPECT_EQ(s(2), 219);
    ParseSatList("-sG31, r01 E02", s, 2);
    ASSERT_EQ(s.NRow(), 3);
    EXPECT_EQ(s(0), 31);
    EXPECT_EQ(s(1), 101);
    EXPECT_EQ(s(2), 202);
    for (const char* bad : {"-sG05C12", "-sG0"}) {
        const auto r = qtest::RunChild([bad] {
            matrix<short> m;
            ParseSatList(bad, m, 2);
        });
        EXPECT_EQ(r.exitCode, 1) << bad;
        EXPECT_EQ(r.err, std::string("\n**** Quorel: Error -> Improper satellite in the list: ") + (bad + 2) +
                             " ****\n     Exiting Quorel ... \n\n");
    }
}

TEST(ParseTypes, NumberLists) {
    matrix<long double> m(4, 1, 9);
    ParseListofLongDbls("-l1.5,2.25;-3", m, 2);
    EXPECT_EQ(m(0), 1.5);
    EXPECT_EQ(m(1), 2.25);
    EXPECT_EQ(m(2), -3);
    EXPECT_EQ(m(3), 0);  // no value given
    matrix<double> d(1, 2);
    ParseListofDbls("-l0.1/7", d, 2);
    EXPECT_EQ(d(0, 0), 0.1);
    EXPECT_EQ(d(0, 1), 7);
    matrix<long> n(3, 1);
    ParseListofLInts("-n10,20,30", n, 2);
    EXPECT_EQ(n(2), 30);

    const auto r = qtest::RunChild([] {
        matrix<long> k(2, 1);
        ParseListofLInts("-n1,2,3", k, 2);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "\n**** Quorel: Error -> More values in the list than expected (2): 1,2,3 ****\n     Exiting Quorel ... \n\n");
}

}  // namespace
