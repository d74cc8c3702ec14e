#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GNSS/gMF_VMF1.h"
#include "funkcije/KotnePretvorbe.h"
#include "testutil.h"

namespace {

const long double PI = 3.141592653589793;

// Test case of the VMF1_HT subroutine of the IERS Conventions (2010).
TEST(gMF_VMF1, IersReferenceValues) {
    gMF_VMF1 m;
    flh pos(0.6708665767L, 0.0L, 824.17L);
    mjd t(55055, 0.0L);
    gTropDelay td;
    m.vmf1_ht(0.00127683L, 0.00060955L, t, pos, PI / 2 - 1.278564131L, td);
    EXPECT_NEAR(static_cast<double>(td.mfdry), 3.425088087972572, 1e-12);
    EXPECT_NEAR(static_cast<double>(td.mfwet), 3.448299714692572, 1e-12);
}

TEST(gMF_VMF1, ZeroCoefficientsAndHemispheres) {
    gMF_VMF1 m;
    gTropDelay td;
    flh sea(0.7L, 0.0L, 0.0L);
    mjd t(58000, 0.0L);
    m.vmf1_ht(0.0L, 0.0L, t, sea, 0.3L, td);
    EXPECT_NEAR(static_cast<double>(td.mfdry), 1.0 / std::sin(0.3), 1e-15);
    EXPECT_NEAR(static_cast<double>(td.mfwet), 1.0 / std::sin(0.3), 1e-15);

    // Day of MJD 44266: seasonal cosine 1 in the north, shifted by half a
    // year (-1) in the south with the larger coefficients (hand values).
    mjd d0(44266, 0.0L);
    flh south(deg2rad(-45.0L), 0.0L, 0.0L), north(deg2rad(45.0L), 0.0L, 0.0L);
    m.vmf1_ht(0.00125L, 0.0L, d0, south, deg2rad(5.0L), td);
    EXPECT_EQ(m.phh, PI);
    EXPECT_EQ(m.c11h, 0.007L);
    EXPECT_EQ(m.c10h, 0.002L);
    EXPECT_NEAR(static_cast<double>(td.mfdry), 10.124815120344994, 1e-11);
    m.vmf1_ht(0.00125L, 0.0L, d0, north, deg2rad(5.0L), td);
    EXPECT_EQ(m.phh, 0.0L);
    EXPECT_EQ(m.c11h, 0.005L);
    EXPECT_NEAR(static_cast<double>(td.mfdry), 10.123117307194207, 1e-11);
}

TEST(gMF_VMF1, CoefficientsFromTheSiteFile) {
    qtest::TempDir dir;
    const std::string path = dir.write(
        "site.vmf",
        "WTZR zh 1 55055 0 2.3\n"
        "WTZR ah 2 55055 0 0.00127683 55056 0 0.00127683\n"
        "WTZR AW 2 55055 0 0.00060955\n  55056 0 0.00060955\n"
        "ONSA aw 1 55055 0 0.0006\n");
    gMF_VMF1 m;
    EXPECT_EQ(m.ixH, -1);
    m.SetFile(path.c_str());
    m.ReadFile();
    m.SetPoint("WTZR");
    EXPECT_EQ(m.ixH, 1);
    EXPECT_EQ(m.ixW, 2);
    flh pos(0.6708665767L, 0.0L, 824.17L);
    mjd t(55055, 43200.0L);
    gTropDelay td;
    m.GetMappFunction(td, pos, t, PI / 2 - 1.278564131L);
    EXPECT_NEAR(static_cast<double>(td.mfdry), 3.425088087972572, 1e-12);
    EXPECT_NEAR(static_cast<double>(td.mfwet), 3.448299714692572, 1e-12);

    // Coefficients given by the caller (mapping function of the GPT2 model).
    m.GetMappFunction(td, pos, t, PI / 2 - 1.278564131L, 0.00127683L, 0.0L);
    EXPECT_NEAR(static_cast<double>(td.mfdry), 3.425088087972572, 1e-12);
    EXPECT_NEAR(static_cast<double>(td.mfwet), 1.0 / std::cos(1.278564131), 1e-12);

    const auto r = qtest::RunChild([&] {
        m.SetPoint("ONSA");
        m.SetPoint("WTZR");
        m.SetPoint("ONSA");
    });
    EXPECT_EQ(r.err, "\n#### Quorel: Warning -> HYDROSTATIC COEFFICINETS A FOR POINT ONSA NOT IN FILE " + path +
                         " ####\n     Continuing Quorel ... \n\n");

    // The reader of the zenith delays reads the coefficients too: a series
    // given twice, or more values than its count, ends the run.
    for (const std::string& body : {std::string("WTZR ah 1 55055 0 0.0012\nWTZR AH 1 55056 0 0.0012\n"),
                                    std::string("WTZR ah 1 55055 0 0.0012\n  55056 0 0.0012\n")}) {
        const std::string bad = dir.write("bad.vmf", body);
        const auto e = qtest::RunChild([&] {
            gMF_VMF1 b;
            b.SetFile(bad.c_str());
            b.ReadFile();
        });
        EXPECT_EQ(e.exitCode, 1);
        EXPECT_TRUE(e.err.find("VMF1 SITE FILE " + bad + ", LINE 2: ") != std::string::npos) << e.err;
    }
}

}  // namespace
