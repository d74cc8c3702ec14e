#include "GNSS/WarnText.h"

#include <gtest/gtest.h>

namespace {

mjd At(int day, long double sec) { return mjd(day, sec); }

}  // namespace

TEST(WarnText, SatelliteLettersByNumberRange) {
    const struct {
        int number;
        const char* text;
    } cases[] = {{5, "G05"},   {32, "G32"},   {105, "R05"}, {124, "R24"}, {211, "E11"}, {320, "C20"},
                 {501, "J01"}, {405, "405"}, {700, "700"}, {-1, "-1"}};
    for (const auto& c : cases) EXPECT_EQ(SatelliteText(c.number), c.text) << c.number;
}

TEST(WarnText, EpochRoundedToATenthWithCarry) {
    // MJD 60374 = 2024-03-05, 60309 = 2023-12-31.
    EXPECT_EQ(WarnAt(7, At(60374, 43230.0L)), " [G07 2024-03-05 12:00:30.0]");
    EXPECT_EQ(WarnAt(At(60374, 43229.93L)), " [2024-03-05 12:00:29.9]");
    EXPECT_EQ(WarnAt(At(60374, 43229.96L)), " [2024-03-05 12:00:30.0]");
    EXPECT_EQ(WarnAt(At(60374, 43259.97L)), " [2024-03-05 12:01:00.0]");
    EXPECT_EQ(WarnAt(212, At(60309, 86399.96L)), " [E12 2024-01-01 00:00:00.0]");
}
