#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "matrix/matrix.h"
#include "testutil.h"

namespace {

const std::string kStars(60, '*');

// A fatal frame of the library: header, message with its numbers, ending.
std::string ErrorFrame(const std::string& body) {
    return "\n" + kStars + "\nMATRIX::ERROR:\n\n\t" + body + kStars + "\nExiting program...\n\n";
}

struct FatalCase {
    const char* name;
    std::function<void()> run;
    std::string body;
};

TEST(Matrix, AccessErrorsEndWithTheirFrame) {
    const std::vector<FatalCase> cases = {
        {"0x0 one index", [] { matrix<long double> m; m(0) = 1; },
         "Operator:   ()\nMatrix is not set:  [    0,    0]\n\n"},
        {"3x0 two indices", [] { matrix<long double> m(3, 0); m(0, 0) = 1; },
         "Operator:   ()\nMatrix is not set:  [    3,    0]\n\n"},
        {"0x3 bad index, shape test first", [] { matrix<short> m(0, 3); m(7) = 1; },
         "Operator:   ()\nMatrix is not set:  [    0,    3]\n\n"},
        {"k = r*c", [] { matrix<long double> m(2, 3, 0); m(6) = 1; },
         "Operator:   ()\nMatrix index not in range:     6 -> [    0,    5]\n\n"},
        {"k = -1 const", [] { const matrix<long> m(2, 3, 0); long x = m(-1); (void)x; },
         "Operator:   ()\nMatrix index not in range:    -1 -> [    0,    5]\n\n"},
        {"row reported first", [] { matrix<long double> m(3, 2, 0); m(3, 5) = 1; },
         "Operator:   ()\nRow index not in range:     3 -> [    0,    2]\n\n"},
        {"negative row", [] { matrix<long double> m(3, 2, 0); m(-1, 0) = 1; },
         "Operator:   ()\nRow index not in range:    -1 -> [    0,    2]\n\n"},
        {"column", [] { matrix<long double> m(3, 2, 0); m(2, 2) = 1; },
         "Operator:   ()\nColumn index not in range:     2 -> [    0,    1]\n\n"},
        {"+= shapes", [] { matrix<long double> a(3, 1, 0), b(1, 3, 0); a += b; },
         "Operator:   +=\nMatrix dims do not agree:   [    3,    1] -> [    1,    3]\n\n"},
    };
    for (const auto& c : cases) {
        const auto r = qtest::RunChild(c.run);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.out, ErrorFrame(c.body)) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
    }
}

TEST(Matrix, FrameLayoutLiteral) {
    const auto r = qtest::RunChild([] { matrix<long double> m; m(0, 0) = 1; });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
              "\n************************************************************\n"
              "MATRIX::ERROR:\n\n\tOperator:   ()\nMatrix is not set:  [    0,    0]\n\n"
              "************************************************************\n"
              "Exiting program...\n\n");
}

TEST(Matrix, ElementLayoutIsRowMajor) {
    matrix<long double> m(2, 3);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) m(i, j) = 10 * i + j;
    EXPECT_EQ(m.NRow(), 2);
    EXPECT_EQ(m.NCol(), 3);
    EXPECT_EQ(m.Length(), 6);
    const long double want[] = {0, 1, 2, 10, 11, 12};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(m(k), want[k]) << k;
}

TEST(Matrix, ResizeKeepsOrDiscards) {
    matrix<long double> col(3, 1);
    col(0) = 1; col(1) = 2; col(2) = 3;
    col.Resize(3);  // already 3 x 1: contents stay
    EXPECT_EQ(col(2), 3);

    matrix<std::string> row(1, 3, std::string("x"));
    row.Resize(3);  // 1 x 3 becomes 3 x 1: new default-constructed elements
    EXPECT_EQ(row.NRow(), 3);
    EXPECT_EQ(row.NCol(), 1);
    EXPECT_EQ(row(0), "");

    matrix<long double> m(2, 2, 7);
    m.Resize(2, 2);
    EXPECT_EQ(m(1, 1), 7);
    m.Resize(2, 2, 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m(k), 0);
    m.Resize(1, 3, 5);
    EXPECT_EQ(m.NRow(), 1);
    EXPECT_EQ(m(0, 2), 5);

    // Resizing to no elements makes the matrix "not set" again.
    m.Resize(0, 4);
    EXPECT_EQ(m.Length(), 0);
    const auto r = qtest::RunChild([&m] { m(0) = 1; });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, ErrorFrame("Operator:   ()\nMatrix is not set:  [    0,    4]\n\n"));
}

TEST(Matrix, CopiesAndAssignmentsAreDeep) {
    matrix<long double> a(2, 3);
    for (int k = 0; k < 6; ++k) a(k) = k;
    matrix<long double> b(a);
    b(0) = 100;
    EXPECT_EQ(a(0), 0);

    matrix<long double>& same = a;
    a = same;  // self-assignment leaves a unchanged
    EXPECT_EQ(a.NRow(), 2);
    EXPECT_EQ(a(5), 5);

    matrix<long double> c(3, 2, -1);
    c = a;  // 3 x 2 takes 2 x 3
    EXPECT_EQ(c.NRow(), 2);
    EXPECT_EQ(c.NCol(), 3);
    EXPECT_EQ(c(1, 2), 5);
    c(1, 2) = 9;
    EXPECT_EQ(a(1, 2), 5);

    matrix<long double> d(2, 3, 0);
    d = a;  // equal shapes
    EXPECT_EQ(d(4), 4);

    matrix<long double> e;
    e = a;
    EXPECT_EQ(e(1, 0), 3);

    matrix<long double> moved(std::move(e));
    EXPECT_EQ(moved(1, 0), 3);
    EXPECT_EQ(e.Length(), 0);
}

TEST(Matrix, SumAndScale) {
    matrix<long double> a(2, 1), b(2, 1);
    a(0) = 1.5; a(1) = -2;
    b(0) = 0.25; b(1) = 4;
    a += b;
    EXPECT_EQ(a(0), 1.75);
    EXPECT_EQ(a(1), 2);
    a *= -2;
    EXPECT_EQ(a(0), -3.5);
    EXPECT_EQ(a(1), -4);
}

TEST(Matrix, SwapExchanges) {
    long double x = 1, y = 2;
    SWAP(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    short s = 3, t = -4;
    SWAP(s, t);
    EXPECT_EQ(s, -4);
    EXPECT_EQ(t, 3);
}

TEST(Matrix, NegativeShapeIsRefused) {
    const auto r = qtest::RunChild([] { matrix<long double> m(-2, 3); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
              ErrorFrame("Function:   matrix\nMatrix dimensions are negative:  [   -2,    3]\n\n"));
}

TEST(MErrorFrames, OtherForms) {
    struct Case {
        std::function<void()> run;
        std::string out;
        int code;
    };
    const std::vector<Case> cases = {
        {[] { MError::UError("Function:   x\nBad: ", 12); },
         ErrorFrame("Function:   x\nBad:  [   12]\n\n"), 1},
        {[] { MError::invError("Function:   x\nSmall: ", 2.5L, 3); },
         ErrorFrame("Function:   x\nSmall:        2.5 10**-15     3\n\n"), 1},
        {[] { MError::subnormError("Function:   x\nLong: ", 123456, 2, 1); },
         ErrorFrame("Function:   x\nLong:  [    2,    1] -> n = 123456\n\n"), 1},
        {[] { MError::qrgivError("Function:   qrgiv\nFailed"); },
         ErrorFrame("Function:   qrgiv\nFailed\n\n"), 1},
        {[] { MError::invWarning("Function:   inv\nMatrix is SINGULAR: ", -0.5L, 7); },
         "\n" + kStars + "\nMATRIX::WARNING:\n\n\tFunction:   inv\nMatrix is SINGULAR:       -0.5 10**-15     7\n\n" +
             kStars + "\n",
         0},
        {[] { MError::normWarning("Function:   norm\nNote"); },
         "\n" + kStars + "\nMATRIX::WARNING:\n\n\tFunction:   norm\nNote\n\n" + kStars +
             "\nContinuing program...\n\n",
         0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto r = qtest::RunChild(cases[i].run);
        EXPECT_EQ(r.exitCode, cases[i].code) << i;
        EXPECT_EQ(r.out, cases[i].out) << i;
        EXPECT_EQ(r.err, "") << i;
    }
}

}  // namespace
