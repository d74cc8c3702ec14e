#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "GNSS/flh.h"
#include "GNSS/flht.h"
#include "testutil.h"

namespace {

const long double PI = 3.141592653589793;
const long double D2R = PI / 180;

class FlhTest : public ::testing::Test {
protected:
    void TearDown() override {
        flhns::Unit = flhns::RAD;
        flhns::WidthFL = 12;
        flhns::NDecFL = 8;
        flhns::WidthH = 10;
        flhns::NDecH = 4;
    }
};

const char* const kLatFrame = "\n**** flh: Error -> LATITUDE not valid ****\n     Exiting class flh ... \n";
const char* const kLonFrame = "\n**** flh: Error -> LONGITUDE not valid ****\n     Exiting class flh ... \n";

TEST_F(FlhTest, DefaultIsZero) {
    const flh p;
    EXPECT_EQ(p.f, 0);
    EXPECT_EQ(p.l, 0);
    EXPECT_EQ(p.h, 0);
    const flht t;
    EXPECT_EQ(t.f, 0);
    EXPECT_EQ(t.dt, 0);
}

TEST_F(FlhTest, TestedOperationsEndWithFrame) {
    struct Case {
        const char* name;
        void (*fn)();
        const char* frame;
    };
    const Case cases[] = {
        {"ctor latitude", [] { flh p(90.5, 0, 0); }, kLatFrame},
        {"ctor longitude", [] { flh p(0, -180.5, 0); }, kLonFrame},
        {"latitude tested first", [] { flh p(-91, 181, 0); }, kLatFrame},
        {"copy", [] { flh a; a.Set(0, 200, 0); flh b(a); }, kLonFrame},
        {"assignment", [] { flh a; a.Set(100, 0, 0); flh b; b = a; }, kLatFrame},
        {"+=", [] { flh a(80, 0, 0); a += flh(20, 0, 0); }, kLatFrame},
        {"-=", [] { flh a(0, -170, 0); a -= flh(0, 20, 0); }, kLonFrame},
        {"free +", [] { flh a(0, 100, 0); flh b = a + a; (void)b; }, kLonFrame},
        {"not a number", [] { flh p(std::numeric_limits<long double>::quiet_NaN(), 0, 0); }, kLatFrame},
    };
    for (const Case& c : cases) {
        const auto r = qtest::RunChild(c.fn);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.out, c.frame) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
    }
}

TEST_F(FlhTest, UntestedStoresAndValidLimits) {
    const auto r = qtest::RunChild([] {
        flh a;
        a.Set(100, 500, 1);  // Set does not test
        a.SetF(-100);
        a = a;  // assignment to itself does nothing
        flh b(90, -180, 1e7);  // the limits themselves pass
        flh c(-90, 180, -1e7);
        b += flh(0, 0, 1);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(FlhTest, FlhtFrame) {
    const auto r = qtest::RunChild([] { flht p(0, 200, 0, 1); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "\n**** flht: Error -> LONGITUDE not valid ****\n     Exiting class flht ... \n");
}

TEST_F(FlhTest, EqualityAndArithmetic) {
    const flh a(0.5, 1.0, 100);
    EXPECT_TRUE(a == a);
    EXPECT_TRUE(a == flh(0.5, 1.0, 100 + 5e-15L));
    EXPECT_FALSE(a == flh(0.5 + 2e-14L, 1.0, 100));
    EXPECT_TRUE(a + flh(0.25, -0.5, 1) == flh(0.75, 0.5, 101));
    EXPECT_TRUE(a - flh(0.25, -0.5, 1) == flh(0.25, 1.5, 99));
    EXPECT_TRUE(flht(1, 2, 3, 4) + flht(1, 1, 1, 1) == flht(2, 3, 4, 5));
    EXPECT_FALSE(flht(1, 2, 3, 4) == flht(1, 2, 3, 4.5));
}

TEST_F(FlhTest, OutputStyles) {
    const flh p(46.5 * D2R, 14.25 * D2R, 300.04);
    std::ostringstream os;

    os << flh(0.5, -1.25, 123.45678);
    EXPECT_EQ(os.str(), "  0.50000000 -1.25000000  123.4568");
    EXPECT_TRUE(os.flags() & std::ios::fixed);

    flhns::Unit = flhns::DEG;
    os.str("");
    os << p;
    EXPECT_EQ(os.str(), " 46.50000000 14.25000000  300.0400");

    flhns::Unit = flhns::DMS;
    os.str("");
    os << p;
    EXPECT_EQ(os.str(), " 46.30000000 14.15000000  300.0400");

    // Longitude first; each angle text in width 11 and a blank; height w7 .1.
    flhns::Unit = flhns::SINEX;
    os.str("");
    os << p;
    EXPECT_EQ(os.str(), " 14 15  0.0  46 30  0.0   300.0");
}

TEST_F(FlhTest, OutputDegreesMinutesSecondsText) {
    // The a-priori position settings.
    flhns::Unit = flhns::DMSV;
    flhns::NDecFL = 5;
    flhns::WidthFL = 16;
    flhns::WidthH = 12;
    const flh p((46 + 2 / 60.0L + 37.125 / 3600) * D2R, -0.5 * D2R, 123.45678);
    std::ostringstream os;
    os << std::left;  // the texts are right-aligned whatever the stream says
    os << p;
    EXPECT_EQ(os.str().substr(0, 32), "  46  2 37.12500  -0 30  0.00000");
}

TEST_F(FlhTest, InputStyles) {
    flh p;
    std::istringstream("0.5 -1.25 10") >> p;
    EXPECT_TRUE(p == flh(0.5, -1.25, 10));

    flhns::Unit = flhns::DEG;
    std::istringstream("45 -90 10") >> p;
    EXPECT_NEAR(static_cast<double>(p.f), static_cast<double>(PI / 4), 1e-16);
    EXPECT_NEAR(static_cast<double>(p.l), static_cast<double>(-PI / 2), 1e-16);

    flhns::Unit = flhns::DMS;
    std::istringstream("46.30 -14.15 5") >> p;
    EXPECT_NEAR(static_cast<double>(p.f), static_cast<double>(46.5 * D2R), 1e-14);
    EXPECT_NEAR(static_cast<double>(p.l), static_cast<double>(-14.25 * D2R), 1e-14);

    // Degrees, minutes, seconds: the sign of the degrees holds for the whole
    // angle, also when the degrees are -0.
    flhns::Unit = flhns::DMSV;
    std::istringstream("-0 30 0.0  -12 30 36  100.5") >> p;
    EXPECT_NEAR(static_cast<double>(p.f), static_cast<double>(-0.5 * D2R), 1e-16);
    EXPECT_NEAR(static_cast<double>(p.l), static_cast<double>(-12.51 * D2R), 1e-16);
    EXPECT_NEAR(static_cast<double>(p.h), 100.5, 1e-12);

    flhns::Unit = flhns::SINEX;  // reads nothing
    std::istringstream in("1 2 3");
    in >> p;
    EXPECT_NEAR(static_cast<double>(p.h), 100.5, 1e-12);
}

TEST_F(FlhTest, FlhtOutputAndInput) {
    std::ostringstream os;
    os << flht(0.5, -1.25, 123.45678, 0.25);
    EXPECT_EQ(os.str(), "  0.50000000 -1.25000000  123.4568    0.250000");
    flht t;
    flhtns::UnitT = 1000;
    std::istringstream("0.5 -1.25 10 250") >> t;
    flhtns::UnitT = 1;
    EXPECT_TRUE(t == flht(0.5, -1.25, 10, 0.25));
}

}  // namespace
