#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "GNSS/xyz.h"
#include "GNSS/xyzt.h"

namespace {

const long double PI = 3.141592653589793;

// Restores the print settings each test may change.
class XyzTest : public ::testing::Test {
protected:
    void TearDown() override {
        xyzns::Width = 14;
        xyzns::NDec = 4;
        xyzns::Unit = 1;
        xyztns::Width = 14;
        xyztns::NDec = 4;
        xyztns::WidthT = 12;
        xyztns::NDecT = 6;
        xyztns::Unit = 1;
        xyztns::UnitT = 1;
        xyztns::PrintTime = 1;
    }
};

void ExpectNear(const xyz& v, long double x, long double y, long double z, long double tol) {
    EXPECT_NEAR(static_cast<double>(v.x), static_cast<double>(x), static_cast<double>(tol));
    EXPECT_NEAR(static_cast<double>(v.y), static_cast<double>(y), static_cast<double>(tol));
    EXPECT_NEAR(static_cast<double>(v.z), static_cast<double>(z), static_cast<double>(tol));
}

TEST_F(XyzTest, UnitVectorHasUnitLengthAndSign) {
    const xyz v(3e6, 4e6, 0);
    ExpectNear(v.GetUnitVector(1), 0.6L, 0.8L, 0, 1e-18L);
    ExpectNear(v.GetUnitVector(-1), -0.6L, -0.8L, 0, 1e-18L);
    // A small vector works as well as an Earth-sized one.
    ExpectNear(xyz(0, 0, -2e-3).GetUnitVector(1), 0, 0, -1, 1e-18L);
}

TEST_F(XyzTest, UnitVectorOfZeroVectorIsZero) {
    const xyz u = xyz().GetUnitVector(1);
    EXPECT_EQ(u.x, 0);
    EXPECT_EQ(u.y, 0);
    EXPECT_EQ(u.z, 0);
    const xyzt ut = xyzt(0, 0, 0, 5).GetUnitVector(-1);
    EXPECT_EQ(ut.x, 0);
    EXPECT_EQ(ut.y, 0);
    EXPECT_EQ(ut.z, 0);
    EXPECT_EQ(ut.dt, 0);
}

TEST_F(XyzTest, RotationsAreActiveCounterClockwise) {
    const xyz ex(1, 0, 0), ey(0, 1, 0), ez(0, 0, 1);
    ExpectNear(ex.RotateZ(PI / 2), 0, 1, 0, 1e-15L);
    ExpectNear(ey.RotateX(PI / 2), 0, 0, 1, 1e-15L);
    ExpectNear(ez.RotateY(PI / 2), 1, 0, 0, 1e-15L);
    // The rotated object itself is unchanged.
    EXPECT_EQ(ex.x, 1);
    EXPECT_EQ(ex.y, 0);
    // 30 degrees about z: (cos 30, sin 30, 7).
    ExpectNear(xyz(2, 0, 7).RotateZ(PI / 6), 2 * std::sqrt(3.0L) / 2, 1, 7, 1e-15L);

    const xyzt t = xyzt(1, 0, 0, 9).RotateZ(PI / 2);
    EXPECT_NEAR(static_cast<double>(t.y), 1.0, 1e-15);
    EXPECT_EQ(t.dt, 9);  // the fourth term is kept
}

TEST_F(XyzTest, EqualityWithinOneE14) {
    const xyz a(6378137, 1, 2);
    EXPECT_TRUE(a == a);
    EXPECT_TRUE(xyz(1, 2, 3) == xyz(1, 2, 3 + 5e-15L));
    EXPECT_FALSE(xyz(1, 2, 3) == xyz(1, 2, 3 + 2e-14L));
    EXPECT_FALSE(xyz(1, 2, 3) == xyz(1 + 2e-14L, 2, 3));
    EXPECT_TRUE(xyzt(1, 2, 3, 4) == xyzt(1, 2, 3, 4 + 5e-15L));
    EXPECT_FALSE(xyzt(1, 2, 3, 4) == xyzt(1, 2, 3, 4 + 2e-14L));  // dt takes part
}

TEST_F(XyzTest, Arithmetic) {
    const xyz a(1, 2, 3), b(4, -5, 6);
    const xyz c = CrossP(xyz(1, 0, 0), xyz(0, 1, 0));
    ExpectNear(c, 0, 0, 1, 0);
    ExpectNear(CrossP(a, b), 2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4, 0);
    EXPECT_EQ(a * b, 4 - 10 + 18);
    ExpectNear(a + b, 5, -3, 9, 0);
    ExpectNear(a - b, -3, 7, -3, 0);
    ExpectNear(a * 2, 2, 4, 6, 0);
    ExpectNear(2 * a, 2, 4, 6, 0);
    ExpectNear(ElementP(a, b), 4, -10, 18, 0);
    ExpectNear(sqrt(xyz(4, 9, 2)), 2, 3, std::sqrt(2.0L), 0);
    EXPECT_EQ(xyz(2, 3, 6).GetLength(), 7);

    xyz d(1, 1, 1);
    d *= 4;
    d /= 2;
    ExpectNear(d, 2, 2, 2, 0);

    // With an xyzt the fourth term is ignored.
    const xyzt t(1, 1, 1, 100);
    xyz e(1, 2, 3);
    e += t;
    ExpectNear(e, 2, 3, 4, 0);
    e -= t;
    ExpectNear(e, 1, 2, 3, 0);
    ExpectNear(e + t, 2, 3, 4, 0);
    ExpectNear(t - e, 0, -1, -2, 0);
    EXPECT_EQ(e * t, 6);
    xyz f;
    f = t;
    ExpectNear(f, 1, 1, 1, 0);
}

TEST_F(XyzTest, XyztArithmeticCoversFourthTermWhereDefined) {
    xyzt a(1, 2, 3, 10);
    a += xyzt(1, 1, 1, 5);
    EXPECT_EQ(a.dt, 15);
    a -= xyzt(0, 0, 0, 1);
    EXPECT_EQ(a.dt, 14);
    a *= 2;  // scales x, y, z only
    EXPECT_EQ(a.x, 4);
    EXPECT_EQ(a.dt, 14);
    a /= 4;
    EXPECT_EQ(a.z, 2);
    EXPECT_EQ(a.dt, 14);
    EXPECT_EQ(xyzt(3, 4, 0, 100).GetLength(), 5);
    const xyzt s = xyzt(1, 2, 3, 4) + xyzt(1, 1, 1, 1);
    EXPECT_EQ(s.dt, 5);
    EXPECT_EQ((xyzt(1, 2, 3, 4) - xyzt(1, 1, 1, 1)).dt, 3);
}

TEST_F(XyzTest, OutputWithInitialSettings) {
    std::ostringstream os;
    os << xyz(1234567.1234567L, -2345678.5L, 3456789);
    EXPECT_EQ(os.str(), "  1234567.1235 -2345678.5000  3456789.0000");
    // The stream stays in fixed notation.
    EXPECT_TRUE(os.flags() & std::ios::fixed);
}

TEST_F(XyzTest, OutputUnitScaling) {
    struct Case {
        long double unit;
        const char* text;
    };
    // Multiplied for 100 and 1000 (KM included), divided otherwise.
    const Case cases[] = {{xyzns::M, "     1.500"},
                          {xyzns::CM, "   150.000"},
                          {xyzns::MM, "  1500.000"},
                          {xyzns::KM, "  1500.000"},
                          {xyzns::MCS, "     0.000"},
                          {2, "     0.750"}};
    xyzns::Width = 10;
    xyzns::NDec = 3;
    for (const Case& c : cases) {
        xyzns::Unit = c.unit;
        std::ostringstream os;
        os << xyz(1.5, 0, 0);
        EXPECT_EQ(os.str().substr(0, 10), c.text) << "unit " << static_cast<double>(c.unit);
    }
}

TEST_F(XyzTest, InputUnitScaling) {
    xyz v;
    xyzns::Unit = xyzns::CM;
    std::istringstream("150 -250 350") >> v;
    ExpectNear(v, 1.5, -2.5, 3.5, 1e-15L);
    xyzns::Unit = xyzns::MM;  // multiplied, as every unit but 100
    std::istringstream("1 2 3") >> v;
    ExpectNear(v, 1000, 2000, 3000, 0);
}

TEST_F(XyzTest, XyztOutputAndInput) {
    std::ostringstream os;
    os << xyzt(1, 2, 3, 0.25);
    EXPECT_EQ(os.str(), "        1.0000        2.0000        3.0000    0.250000");
    xyztns::UnitT = xyzns::NS;
    xyztns::PrintTime = 1;
    os.str("");
    os << xyzt(1, 2, 3, 1.5e-6L);
    EXPECT_EQ(os.str(), "        1.0000        2.0000        3.0000 1500.000000");
    xyztns::PrintTime = 0;
    os.str("");
    os << xyzt(1, 2, 3, 1.5e-6L);
    EXPECT_EQ(os.str(), "        1.0000        2.0000        3.0000");

    xyzt t;
    xyztns::Unit = 100;
    std::istringstream("100 200 300 1500") >> t;  // dt divided by its unit (ns)
    EXPECT_NEAR(static_cast<double>(t.x), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(t.z), 3.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(t.dt), 1.5e-6, 1e-20);
}

TEST_F(XyzTest, ParseXYZ) {
    xyz v;
    ParseXYZ("-x4200000.5,1200000.25,-4700000", v, 2);
    ExpectNear(v, 4200000.5L, 1200000.25L, -4700000, 0);
    ParseXYZ("-x", v, 2);  // no value
    ExpectNear(v, 0, 0, 0, 0);
    ParseXYZ("-x", v, 10);  // start beyond the end
    ExpectNear(v, 0, 0, 0, 0);
}

}  // namespace
