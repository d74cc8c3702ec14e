#include <gtest/gtest.h>

#include <string>

#include "funkcije/KotnePretvorbe.h"

namespace {

// pi as the program uses it: the double, widened.
const long double kPiD = 3.141592653589793;

TEST(AngleConversion, PiIsTheDoubleValue)
{
    EXPECT_EQ(deg2rad(180.0L), kPiD);
    EXPECT_NE(deg2rad(180.0L), 3.14159265358979323846264338327950288L);
    EXPECT_EQ(deg2rad(90.0L), kPiD / 2);
    EXPECT_EQ(deg2rad(180.0), 3.141592653589793);
    EXPECT_EQ(rad2deg(kPiD), 180.0L);
    EXPECT_NEAR(rad2deg(deg2rad(-37.25L)), -37.25L, 1e-17L);
}

TEST(AngleConversion, DegreesMinutesSecondsToRadians)
{
    EXPECT_NEAR(dms2rad(12.3456L), deg2rad(12.0L + 34.0L / 60 + 56.0L / 3600), 1e-17L);
    // Packed doubles whose minute digits fall short (0.29999..., 45.29999...)
    // still mean whole minutes.
    EXPECT_NEAR(dms2rad(-0.3), -deg2rad(0.5L), 1e-17L);
    EXPECT_NEAR(dms2rad(0.3L), deg2rad(0.5L), 1e-17L);
    EXPECT_NEAR(dms2rad(45.3), deg2rad(45.5L), 1e-15L);
    EXPECT_NEAR(dms2rad(-12.3L), -deg2rad(12.5L), 1e-17L);
    // Result in radians despite the name; minutes and seconds follow the
    // sign of the degrees.
    EXPECT_NEAR(dms2deg(12.0L, 30.0L, 36.0L), deg2rad(12.51L), 1e-17L);
    EXPECT_NEAR(dms2deg(-12.0L, 30.0L, 0.0L), deg2rad(-12.5L), 1e-17L);
}

TEST(AngleConversion, RadiansToPackedNumber)
{
    // 12.5825 degrees = 12 deg 34 min 57 s.
    EXPECT_NEAR(rad2dms(deg2rad(12.5825L)), 12.3457L, 1e-14L);
    EXPECT_NEAR(rad2dms(deg2rad(-12.5825L)), -12.3457L, 1e-14L);
    // Seconds within 1e-13 of 60 carry through minutes into degrees:
    // 29 deg 59 min 60 s is 30.0000, not 29.5960.
    EXPECT_NEAR(rad2dms(deg2rad(30.0L - 1e-17L)), 30.0L, 1e-15L);
    // 59.5 s stays in its minute.
    EXPECT_NEAR(rad2dms(deg2rad(29.0L + 59.0L / 60 + 59.5L / 3600)), 29.59595L, 1e-13L);
}

TEST(AngleConversion, PackedAngleText)
{
    struct Case {
        long double v;
        int n;
        const char* text;
    };
    const Case cases[] = {
        {12.3456, 2, " 12 34 56.00"},
        {12.3456, 5, " 12 34 56.00000"},
        {12.3456, 0, " 12 34  56"},
        {-12.3, 1, "-12 30  0.0"},
        {-0.3, 1, " -0 30  0.0"},          // sign shown in front of 0 degrees
        {-1e-7L, 1, " -0  0  0.0"},       // a tiny negative angle keeps its sign
        {0.3, 1, "  0 30  0.0"},           // 0.3 held as 0.29999...: minute digits short
        {0.3L, 1, "  0 30  0.0"},
        {45.3, 1, " 45 30  0.0"},          // 45.29999999999999716 as a double
        {-45.5959999999999L, 2, "-46  0  0.00"},   // 59.999999 s rounds to a whole minute
        {12.5959999999L, 2, " 13  0  0.00"},
        {-0.5959999999L, 2, " -1  0  0.00"},      // carried into the degrees below one degree
        {179.0L, 1, "179  0  0.0"},
        {-179.5959L, 3, "-179 59 59.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(dms2dms(c.v, c.n), c.text) << (double)c.v << " n=" << c.n;
}

TEST(AngleConversion, TextOfConvertedAngle)
{
    // The report's use: angle in radians -> packed number -> text.
    EXPECT_EQ(dms2dms(rad2dms(deg2rad(46.0L + 3.0L / 60 + 1.23456L / 3600)), 5), " 46  3  1.23456");
    EXPECT_EQ(dms2dms(rad2dms(deg2rad(-(15.0L + 59.0L / 60 + 59.999999L / 3600))), 5),
              "-16  0  0.00000");
    EXPECT_EQ(dms2dms(rad2dms(deg2rad(-0.25L)), 1), " -0 15  0.0");
}

}  // namespace
