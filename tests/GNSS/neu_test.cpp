#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "GNSS/neu.h"
#include "GNSS/neut.h"

namespace {

class NeuTest : public ::testing::Test {
protected:
    void TearDown() override {
        neuns::WidthNE = 12;
        neuns::NDecNE = 4;
        neuns::WidthU = 10;
        neuns::NDecU = 4;
        neuns::Unit = neuns::M;
        neuns::PrintType = neuns::NORINEX;
    }
};

TEST_F(NeuTest, OutputInMillimetres) {
    // The antenna-offset settings: 2 decimals, width 8, millimetres.
    neuns::NDecNE = neuns::NDecU = 2;
    neuns::Unit = neuns::MM;
    neuns::WidthU = neuns::WidthNE = 8;
    std::ostringstream os;
    os << neu(0.001L, 0.002L, 0.1234L);
    EXPECT_EQ(os.str(), "    1.00    2.00  123.40");
    EXPECT_TRUE(os.flags() & std::ios::fixed);
}

TEST_F(NeuTest, OutputInitialAndOtherStyles) {
    std::ostringstream os;
    os << neu(1.5, -2.25, 0.125);
    EXPECT_EQ(os.str(), "      1.5000     -2.2500    0.1250");

    // Any unit but 100 or 1000 divides.
    neuns::Unit = 2;
    os.str("");
    os << neu(1.5, -2.25, 0.125);
    EXPECT_EQ(os.str(), "      0.7500     -1.1250    0.0625");

    // RINEX: u, e, n, width 14, 4 decimals, never scaled.
    neuns::PrintType = neuns::RINEX;
    neuns::Unit = neuns::MM;
    os.str("");
    os << neu(1.5, -2.25, 0.125);
    EXPECT_EQ(os.str(), "        0.1250       -2.2500        1.5000");
}

TEST_F(NeuTest, Input) {
    neu v;
    neuns::Unit = neuns::MM;
    std::istringstream("1 2 -3") >> v;
    EXPECT_NEAR(static_cast<double>(v.n), 0.001, 1e-18);
    EXPECT_NEAR(static_cast<double>(v.u), -0.003, 1e-18);
    neuns::Unit = 2;
    std::istringstream("1 2 -3") >> v;
    EXPECT_EQ(v.e, 4);
}

TEST_F(NeuTest, Arithmetic) {
    const neu a(1, 2, 3), b(4, -5, 6);
    EXPECT_TRUE(a + b == neu(5, -3, 9));
    EXPECT_TRUE(a - b == neu(-3, 7, -3));
    EXPECT_TRUE(a * 2 == neu(2, 4, 6));
    EXPECT_TRUE(2 * a == neu(2, 4, 6));
    EXPECT_TRUE(ElementP(a, b) == neu(4, -10, 18));
    EXPECT_TRUE(sqrt(neu(4, 9, 16)) == neu(2, 3, 4));
    EXPECT_EQ(neu(2, 3, 6).GetLength(), 7);
    neu c(2, 4, 6);
    c += a;
    c -= neu(1, 1, 1);
    c /= 2;
    EXPECT_TRUE(c == neu(1, 2.5, 4));
    EXPECT_TRUE(neu(1, 2, 3) == neu(1, 2, 3 + 5e-15L));
    EXPECT_FALSE(neu(1, 2, 3) == neu(1, 2, 3 + 2e-14L));

}

TEST_F(NeuTest, ParseNEU) {
    neu v;
    ParseNEU("-e0.1/0.2/1.5", v, 2);
    EXPECT_TRUE(v == neu(0.1, 0.2, 1.5));
}

TEST(Neut, FourMembers) {
    neut a(1, 2, 3, 4);
    a += neut(1, 1, 1, 1);
    EXPECT_TRUE(a == neut(2, 3, 4, 5));
    a -= neut(2, 2, 2, 2);
    EXPECT_TRUE(a == neut(0, 1, 2, 3));
    EXPECT_FALSE(a == neut(0, 1, 2, 3 + 2e-14L));
    EXPECT_TRUE(neut(1, 2, 3, 4) + neut(1, 1, 1, 1) == neut(2, 3, 4, 5));
    EXPECT_TRUE(neut(1, 2, 3, 4) - neut(1, 1, 1, 1) == neut(0, 1, 2, 3));

    std::ostringstream os;
    os << neut(1, -2, 3, 0.5);
    EXPECT_EQ(os.str(), "      1.0000     -2.0000    3.0000  0.500000");

    neut r;
    std::istringstream("1 2 3 4") >> r;  // no unit conversion
    EXPECT_TRUE(r == neut(1, 2, 3, 4));
}

}  // namespace
