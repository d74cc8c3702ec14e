#include <string>

#include <gtest/gtest.h>

#include "matrix/matrix.h"
#include "testutil.h"

namespace {

const std::string kStars(60, '*');

matrix<long double> Vec(std::initializer_list<long double> vals, bool asRow = false) {
    const int n = static_cast<int>(vals.size());
    matrix<long double> m(asRow ? 1 : n, asRow ? n : 1);
    long k = 0;
    for (long double x : vals) m(k++) = x;
    return m;
}

class Subnorm : public ::testing::Test {
protected:
    void TearDown() override { normns::norm = normns::NORM2; }
};

TEST_F(Subnorm, NormTypes) {
    struct Case {
        short type;
        bool row;
        long nr;
        long double want;
    };
    const Case cases[] = {
        {normns::NORM2, false, 2, 5},  {normns::NORM1, false, 2, 7},
        {normns::INF, false, 2, 4},    {-normns::INF, false, 2, 3},
        {normns::NORM2, false, 1, 3},  {normns::NORM2, true, 2, 5},
        {normns::INF, false, 0, 0},    {-normns::INF, true, 0, 0},
    };
    const matrix<long double> col = Vec({3, -4});
    const matrix<long double> row = Vec({3, -4}, true);
    for (const auto& c : cases) {
        normns::norm = c.type;
        EXPECT_EQ(subnorm(c.row ? row : col, c.nr, 2), c.want) << c.type << " nr " << c.nr;
    }
    // p-norm: (3^3 + 4^3 + 5^3)^(1/3) = 216^(1/3) = 6
    normns::norm = normns::NORMP;
    EXPECT_NEAR(static_cast<double>(subnorm(Vec({3, -4, 5}), 3, 3)), 6.0, 1e-15);
}

TEST_F(Subnorm, WarningsContinue) {
    const auto r = qtest::RunChild([] {
        normns::norm = 7;  // unknown: replaced by NORM2 for the rest of the run
        const long double a = subnorm(Vec({3, -4}), 2, 2);
        const bool kept = normns::norm == normns::NORM2;
        const long double b = subnorm(matrix<long double>(2, 2, 1), 2, 2);
        std::exit(a == 5 && kept && b == 0 ? 0 : 2);
    });
    EXPECT_EQ(r.exitCode, 0);
    const std::string head = "\n" + kStars + "\nMATRIX::WARNING:\n\n\tFunction:   norm\n";
    const std::string tail = "\n\n" + kStars + "\nContinuing program...\n\n";
    EXPECT_EQ(r.out, head + "NORM type is not properly set - Using default NORM2!" + tail + head +
                         "Matrix norm is not evaluated!" + tail);
}

TEST_F(Subnorm, Errors) {
    const std::string ending = kStars + "\nExiting program...\n\n";
    const std::string head = "\n" + kStars + "\nMATRIX::ERROR:\n\n\tFunction:   subnorm\n";

    auto r = qtest::RunChild([] { subnorm(matrix<long double>(), 0, 2); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, head + "Matrix/Vector is not defined:  [    0,    0]\n\n" + ending);

    r = qtest::RunChild([] { subnorm(Vec({3, -4}), 3, 2); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, head +
                         "Number of elements for subnorm greater than vector size:  [    2,    1] -> n = 3\n\n" +
                         ending);
}

}  // namespace
