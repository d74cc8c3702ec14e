#include <string>

#include <gtest/gtest.h>

#include "matrix/matrix.h"
#include "testutil.h"

namespace {

const std::string kStars(60, '*');

matrix<long double> Make(int r, int c, std::initializer_list<long double> vals) {
    matrix<long double> m(r, c);
    long k = 0;
    for (long double x : vals) m(k++) = x;
    return m;
}

TEST(Product, HandComputed) {
    // [[1,2,3],[4,5,6]] * [[7,8],[9,10],[11,12]] = [[58,64],[139,154]]
    const matrix<long double> a = Make(2, 3, {1, 2, 3, 4, 5, 6});
    const matrix<long double> b = Make(3, 2, {7, 8, 9, 10, 11, 12});
    const matrix<long double> p = a * b;
    ASSERT_EQ(p.NRow(), 2);
    ASSERT_EQ(p.NCol(), 2);
    EXPECT_EQ(p(0, 0), 58);
    EXPECT_EQ(p(0, 1), 64);
    EXPECT_EQ(p(1, 0), 139);
    EXPECT_EQ(p(1, 1), 154);

    // Column times row: the outer product.
    const matrix<long double> o = Make(2, 1, {2, -3}) * Make(1, 3, {1, 0.5L, 4});
    ASSERT_EQ(o.NRow(), 2);
    ASSERT_EQ(o.NCol(), 3);
    EXPECT_EQ(o(1, 1), -1.5L);
    EXPECT_EQ(o(0, 2), 8);
}

TEST(Product, DimensionsMustFit) {
    const auto r = qtest::RunChild([] {
        matrix<long double> a(2, 3, 1), b(2, 3, 1);
        matrix<long double> p = a * b;
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "\n" + kStars +
                         "\nMATRIX::ERROR:\n\n\tFunction:   matrix operator *\nMatrix dimensions do not fit!"
                         "  [    2,    3] -> [    2,    3]\n\n" +
                         kStars + "\nExiting program...\n\n");
}

TEST(TransposeAndDiagonal, Shapes) {
    const matrix<long double> t = tr(Make(2, 3, {1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(t.NRow(), 3);
    ASSERT_EQ(t.NCol(), 2);
    EXPECT_EQ(t(0, 1), 4);
    EXPECT_EQ(t(2, 0), 3);
    EXPECT_EQ(t(2, 1), 6);
    EXPECT_EQ(tr(matrix<long double>()).Length(), 0);

    const matrix<long double> d = I(3, 2.5L);
    ASSERT_EQ(d.NRow(), 3);
    ASSERT_EQ(d.NCol(), 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(d(i, j), i == j ? 2.5L : 0) << i << j;
}

}  // namespace
