#include "GNSS/GNSSconst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "testutil.h"

namespace {

// Must stay the first test of this file: nothing has filled a row yet.
TEST(GlonassTables, ZeroBeforeAnySetFrequency) {
    const matrix<long double>* tables[] = {&GLONASSc::freq, &GLONASSc::lamb, &GLONASSc::lambWL,
                                           &GLONASSc::lambNL, &GLONASSc::alphaG};
    const int cols[] = {2, 2, 1, 1, 2};
    for (int t = 0; t < 5; ++t) {
        ASSERT_EQ(tables[t]->NRow(), 32) << t;
        ASSERT_EQ(tables[t]->NCol(), cols[t]) << t;
        for (int i = 0; i < 32; ++i)
            for (int j = 0; j < cols[t]; ++j) EXPECT_EQ((*tables[t])(i, j), 0.0L) << t;
    }
}

// Values of the constants table (16 significant digits there).
TEST(GnssConstants, MatchPublishedValues) {
    struct Case {
        const char* name;
        long double value;
        long double expected;
    };
    const Case cases[] = {
        {"GPS lamb0", GPSc::lamb0, 29.30522561094819L},
        {"GPS lamb1", GPSc::lamb1, 0.1902936727983649L},
        {"GPS lamb2", GPSc::lamb2, 0.2442102134245683L},
        {"GPS lamb5", GPSc::lamb5, 0.2548280487908539L},
        {"GPS lamWL", GPSc::lamWL, 0.8619184003220056L},
        {"GPS lamNL", GPSc::lamNL, 0.1069533781421467L},
        {"GPS LCion1", GPSc::LCion1, 2.545727780163160L},
        {"GPS LCion2", GPSc::LCion2, 1.545727780163160L},
        {"GPS LCwl1", GPSc::LCwl1, 4.529411764705882L},
        {"GPS LCwl2", GPSc::LCwl2, 3.529411764705882L},
        {"GPS LCnl1", GPSc::LCnl1, 0.5620437956204379L},
        {"GPS LCnl2", GPSc::LCnl2, 0.4379562043795621L},
        {"GPS alpha", GPSc::alpha, 1.646944444444445L},
        {"GPS f1_f2", GPSc::f1_f2, 1.283333333333333L},
        {"GAL lamb0", GALILEOc::lamb0, 29.30522561094819L},
        {"GAL lamb1", GALILEOc::lamb1, 0.1902936727983649L},
        {"GAL lamb2", GALILEOc::lamb2, 0.2483493695843067L},
        {"GAL lamb5", GALILEOc::lamb5, 0.2548280487908539L},
        {"GAL lamb8", GALILEOc::lamb8, 0.251547000952345L},
        {"GAL lamWL", GALILEOc::lamWL, 0.8140340447485609L},
        {"GAL lamNL", GALILEOc::lamNL, 0.1077398000402507L},
        {"GAL LCion1", GALILEOc::LCion1, 2.421977124183007L},
        {"GAL LCion2", GALILEOc::LCion2, 1.421977124183007L},
        {"GAL LCwl1", GALILEOc::LCwl1, 4.277777777777778L},
        {"GAL LCwl2", GALILEOc::LCwl2, 3.277777777777778L},
        {"GAL LCnl1", GALILEOc::LCnl1, 0.5661764705882353L},
        {"GAL LCnl2", GALILEOc::LCnl2, 0.4338235294117647L},
        {"GAL alpha", GALILEOc::alpha, 1.703246193622522L},
        {"GAL f1_f2", GALILEOc::f1_f2, 1.305084745762712L},
        {"GLO lamb10", GLONASSc::lamb10, 0.1871363657927591L},
        {"GLO lamb20", GLONASSc::lamb20, 0.2406038988764045L},
        {"GLO lamb3", GLONASSc::lamb3, 0.2494061754123250L},
        {"GLO LCion1", GLONASSc::LCion1, 81.0L / 32},
        {"GLO LCion2", GLONASSc::LCion2, 49.0L / 32},
        {"GLO LCwl1", GLONASSc::LCwl1, 4.5L},
        {"GLO LCwl2", GLONASSc::LCwl2, 3.5L},
        {"GLO LCnl1", GLONASSc::LCnl1, 0.5625L},
        {"GLO LCnl2", GLONASSc::LCnl2, 0.4375L},
        {"GLO alpha", GLONASSc::alpha, 81.0L / 49},
        {"GLO f1_f2", GLONASSc::f1_f2, 9.0L / 7},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, c.expected, 2e-15L * std::fabs(c.expected)) << c.name;

    // The Galileo ionosphere-free factors are the double values of the
    // combination set, not 5929/2448 and 3481/2448 in extended precision.
    EXPECT_EQ(GALILEOc::LCion1, static_cast<long double>(2.4219771241830061));
    EXPECT_EQ(GALILEOc::LCion2, static_cast<long double>(1.4219771241830066));
    EXPECT_EQ(GPSc::c, 299792458.0L);
    EXPECT_EQ(GLONASSc::dfreq10, 562500.0L);
    EXPECT_EQ(GLONASSc::dfreq20, 437500.0L);
}

TEST(GlonassTables, SetFrequencyFillsOneRow) {
    GLONASSc::SetFrequency(-7, 0);
    EXPECT_EQ(GLONASSc::freq(0, 0), 1598062500.0L);
    EXPECT_EQ(GLONASSc::freq(0, 1), 1242937500.0L);
    // c / f by hand: 299792458 / 1598062500 and / 1242937500
    EXPECT_NEAR(GLONASSc::lamb(0, 0), 0.187597455043216395L, 1e-17L);
    EXPECT_NEAR(GLONASSc::lamb(0, 1), 0.241196727912706793L, 1e-17L);
    // c / (f1 - f2) = c / 355125000, c / (f1 + f2) = c / 2841000000
    EXPECT_NEAR(GLONASSc::lambWL(0), 0.844188547694473777L, 1e-16L);
    EXPECT_NEAR(GLONASSc::lambNL(0), 0.105523568461809222L, 1e-17L);
    EXPECT_NEAR(GLONASSc::alphaG(0, 0), (1575.42L / 1598.0625L) * (1575.42L / 1598.0625L), 1e-17L);
    EXPECT_NEAR(GLONASSc::alphaG(0, 1), (1575.42L / 1242.9375L) * (1575.42L / 1242.9375L), 1e-17L);
    // neighbouring row untouched
    EXPECT_EQ(GLONASSc::freq(1, 0), 0.0L);
    EXPECT_EQ(GLONASSc::lambWL(1), 0.0L);

    GLONASSc::SetFrequency(0, 31);
    EXPECT_EQ(GLONASSc::freq(31, 0), 1602e6L);
    EXPECT_EQ(GLONASSc::freq(31, 1), 1246e6L);
    EXPECT_NEAR(GLONASSc::lamb(31, 0), 0.1871363657927591L, 1e-16L);
    EXPECT_NEAR(GLONASSc::alphaG(31, 0), 0.967091765910589291L, 1e-17L);  // (1575.42/1602)^2
    EXPECT_NEAR(GLONASSc::alphaG(31, 1), 1.598661898750157808L, 1e-17L);  // (1575.42/1246)^2

    // A later call overwrites the row.
    GLONASSc::SetFrequency(6, 0);
    EXPECT_EQ(GLONASSc::freq(0, 0), 1605375000.0L);
    EXPECT_EQ(GLONASSc::freq(0, 1), 1248625000.0L);
    EXPECT_NEAR(GLONASSc::lambWL(0), 299792458.0L / 356750000.0L, 1e-17L);
}

TEST(GlonassTables, RowOutsideTableEndsWithMatrixFrame) {
    for (short row : {32, -1}) {
        const qtest::RunResult r = qtest::RunChild([row] { GLONASSc::SetFrequency(1, row); });
        EXPECT_EQ(r.exitCode, 1) << row;
        EXPECT_NE(r.out.find("MATRIX::ERROR:"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Row index not in range"), std::string::npos) << r.out;
    }
}

}  // namespace
