#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "matrix/matrix.h"
#include "testutil.h"

namespace {

const std::string kStars(60, '*');

std::string ErrorFrame(const std::string& body) {
    return "\n" + kStars + "\nMATRIX::ERROR:\n\n\t" + body + kStars + "\nExiting program...\n\n";
}

matrix<long double> Make(int r, int c, std::initializer_list<long double> vals) {
    matrix<long double> m(r, c);
    long k = 0;
    for (long double x : vals) m(k++) = x;
    return m;
}

void ExpectNear(const matrix<long double>& got, const matrix<long double>& want, long double tol) {
    ASSERT_EQ(got.NRow(), want.NRow());
    ASSERT_EQ(got.NCol(), want.NCol());
    for (int i = 0; i < want.NRow(); ++i)
        for (int j = 0; j < want.NCol(); ++j)
            EXPECT_NEAR(static_cast<double>(got(i, j)), static_cast<double>(want(i, j)),
                        static_cast<double>(tol))
                << "(" << i << "," << j << ")";
}

// 12 x 12 tridiag(-1, 2, -1), symmetric positive definite. Its inverse is known
// in closed form: (1-based) min(i,j) * (n+1-max(i,j)) / (n+1).
TEST(Inv, TwelveByTwelveSecondDifferenceMatrix) {
    const int n = 12;
    matrix<long double> a(n, n, 0);
    for (int i = 0; i < n; ++i) {
        a(i, i) = 2;
        if (i > 0) a(i, i - 1) = -1;
        if (i + 1 < n) a(i, i + 1) = -1;
    }
    matrix<long double> want(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            want(i - 1, j - 1) =
                static_cast<long double>(std::min(i, j) * (n + 1 - std::max(i, j))) / (n + 1);

    const matrix<long double> copy(a);
    invns::IsSingular = false;
    const matrix<long double> got = inv(a, -1);
    EXPECT_FALSE(invns::IsSingular);
    ExpectNear(got, want, 1e-15L);
    ExpectNear(a, copy, 0);  // input untouched
}

// 12 x 12 A(i,j) = min(i,j) (1-based), SPD; its inverse is tridiagonal with
// 2 on the diagonal (1 in the last place) and -1 beside it. Column 0 is all
// ones, so the pivot search meets ties in every row.
TEST(Inv, TwelveByTwelveMinMatrix) {
    const int n = 12;
    matrix<long double> a(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) a(i, j) = std::min(i, j) + 1;
    matrix<long double> want(n, n, 0);
    for (int i = 0; i < n; ++i) {
        want(i, i) = (i + 1 < n) ? 2 : 1;
        if (i > 0) want(i, i - 1) = -1;
        if (i + 1 < n) want(i, i + 1) = -1;
    }
    invns::IsSingular = false;
    ExpectNear(inv(a), want, 1e-14L);
    EXPECT_FALSE(invns::IsSingular);
}

TEST(Inv, RowExchanges) {
    invns::IsSingular = false;
    ExpectNear(inv(Make(2, 2, {0, 1, 1, 0})), Make(2, 2, {0, 1, 1, 0}), 0);
    EXPECT_FALSE(invns::IsSingular);

    // A permuted diagonal needs an exchange in every column.
    ExpectNear(inv(Make(3, 3, {0, 2, 0, 0, 0, 4, 5, 0, 0})),
               Make(3, 3, {0, 0, 0.2L, 0.5L, 0, 0, 0, 0.25L, 0}), 1e-18L);
    EXPECT_FALSE(invns::IsSingular);
}

TEST(Inv, LeadingBlock) {
    // Leading 2 x 2 block [[4, 7], [2, 6]]: inverse [[0.6, -0.7], [-0.2, 0.4]].
    const matrix<long double> a = Make(3, 3, {4, 7, 100, 2, 6, 100, 100, 100, 100});
    ExpectNear(inv(a, 2), Make(2, 2, {0.6L, -0.7L, -0.2L, 0.4L}), 1e-18L);
}

TEST(Inv, DependentRowsGivePartlyReducedMatrixAndWarning) {
    const auto r = qtest::RunChild([] {
        invns::IsSingular = false;
        matrix<long double> b = inv(Make(2, 2, {1, 2, 2, 4}));
        const bool ok = invns::IsSingular && b(0, 0) == 0 && b(0, 1) == 1 && b(1, 0) == 1 &&
                        b(1, 1) == -0.5L;
        std::exit(ok ? 0 : 2);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "\n" + kStars +
                         "\nMATRIX::WARNING:\n\n\tFunction:   inv\nMatrix is SINGULAR:          0 10**-15     1\n\n" +
                         kStars + "\n");
}

TEST(Inv, ZeroFirstColumnStopsSilently) {
    const auto r = qtest::RunChild([] {
        invns::IsSingular = false;
        matrix<long double> b = inv(Make(3, 3, {0, 1, 2, 0, 3, 4, 0, 5, 6}));
        bool ok = invns::IsSingular;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) ok = ok && b(i, j) == (i == j ? 1 : 0);
        std::exit(ok ? 0 : 2);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
}

TEST(Inv, PivotThresholdIsStrict) {
    // A pivot exactly at the threshold is not small.
    const long double t = invns::thres;
    invns::IsSingular = false;
    const matrix<long double> b = inv(Make(2, 2, {t, 0, 0, 1}));
    EXPECT_FALSE(invns::IsSingular);
    EXPECT_EQ(b(0, 0), 1 / t);
    EXPECT_EQ(b(1, 1), 1);

    // Just below it the first pivot stops the elimination.
    invns::IsSingular = false;
    inv(Make(2, 2, {t / 2, 0, 0, 1}));
    EXPECT_TRUE(invns::IsSingular);
}

TEST(Inv, OneByOne) {
    invns::IsSingular = true;  // a stale flag is cleared by a regular inversion
    const matrix<long double> b = inv(Make(1, 1, {4}));
    EXPECT_EQ(b(0), 0.25L);
    EXPECT_FALSE(invns::IsSingular);

    // A zero 1 x 1 matrix is singular like any other: flag set, warning frame,
    // no infinite value handed back as an inverse.
    const auto r = qtest::RunChild([] {
        invns::IsSingular = false;
        matrix<long double> z = inv(Make(1, 1, {0}));
        std::exit(invns::IsSingular && std::isfinite(static_cast<double>(z(0))) ? 0 : 2);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "\n" + kStars +
                         "\nMATRIX::WARNING:\n\n\tFunction:   inv\nMatrix is SINGULAR:          0 10**-15     0\n\n" +
                         kStars + "\n");
}

TEST(Inv, ArgumentErrors) {
    struct Case {
        std::function<void()> run;
        std::string body;
    };
    const Case cases[] = {
        {[] { inv(matrix<long double>(3, 3, 1), 4); },
         "Function:   inv\nDimension of submatrix inproper:  [   -1,   -1]\n\n"},
        {[] { inv(matrix<long double>(2, 3, 1)); },
         "Function:   inv\nMatrix is not square:  [    2,    3]\n\n"},
        {[] { inv(matrix<long double>()); },
         "Function:   inv\nMatrix is not defined:  [    0,    0]\n\n"},
    };
    for (const auto& c : cases) {
        const auto r = qtest::RunChild(c.run);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, ErrorFrame(c.body));
    }
}

}  // namespace
