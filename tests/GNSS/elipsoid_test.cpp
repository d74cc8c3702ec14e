#include <gtest/gtest.h>

#include "GNSS/elipsoid.h"
#include "testutil.h"

namespace {

TEST(Elipsoid, DefaultIsGRS80) {
    const elipsoid e;
    EXPECT_EQ(e.a, 6378137);
    EXPECT_DOUBLE_EQ(static_cast<double>(1 / e.f), 298.257222101);
}

TEST(Elipsoid, Codes) {
    struct Case {
        int code;
        double a, invf, esqr;  // published e^2 where given, else 2f - f^2 by hand
    };
    const Case cases[] = {
        {elipsoidns::GRS80, 6378137, 298.257222101, 0.00669438002290},
        {elipsoidns::WGS84, 6378137, 298.257223563, 0.00669437999014},
        {elipsoidns::PZ90, 6378136, 298.257839303, 0.006694366193},
        {elipsoidns::BESSEL, 6377397.155, 299.1528128, 0.0066743722318},
    };
    for (const Case& c : cases) {
        elipsoid e;
        e.Set(c.code);
        EXPECT_EQ(static_cast<double>(e.GetA()), c.a) << c.code;
        EXPECT_NEAR(static_cast<double>(1 / e.GetF()), c.invf, 1e-9) << c.code;
        EXPECT_NEAR(static_cast<double>(e.GetESQR()), c.esqr, 1e-12) << c.code;
        EXPECT_NEAR(static_cast<double>(e.GetE() * e.GetE()), c.esqr, 1e-12) << c.code;
    }
    const elipsoid s(elipsoidns::SPHERE);
    EXPECT_EQ(s.a, 6371000);
    EXPECT_EQ(s.f, 0);
    EXPECT_EQ(s.GetE(), 0);
}

TEST(Elipsoid, ImproperCodeEndsRun) {
    for (int code : {5, -1}) {
        const auto r = qtest::RunChild([code] {
            elipsoid e;
            e.Set(code);
        });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "\n**** Quorel: Error -> Improper ELLIPSOID setting! ****\n     Exiting Quorel ... \n\n");
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
