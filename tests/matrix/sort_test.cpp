#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "matrix/matrix.h"
#include "testutil.h"

namespace {

template <class T>
matrix<T> Col(std::initializer_list<T> vals) {
    matrix<T> m(static_cast<int>(vals.size()), 1);
    long k = 0;
    for (T x : vals) m(k++) = x;
    return m;
}

template <class T>
std::vector<T> Values(const matrix<T>& m) {
    std::vector<T> v;
    for (long k = 0; k < m.Length(); ++k) v.push_back(m(k));
    return v;
}

class Sort : public ::testing::Test {
protected:
    void TearDown() override { sortns::sort = sortns::ASC; }
};

TEST_F(Sort, RealsWithPermutation) {
    struct Case {
        unsigned short dir;
        std::initializer_list<long double> x;
        std::vector<long double> sorted;
        std::vector<long> ix;
    };
    const Case cases[] = {
        {sortns::ASC, {3, 1, 2}, {1, 2, 3}, {1, 2, 0}},
        {sortns::DISC, {3, 1, 2}, {3, 2, 1}, {0, 2, 1}},
        // equal values keep their order
        {sortns::ASC, {2, 1, 2, 1}, {1, 1, 2, 2}, {1, 3, 0, 2}},
        {sortns::DISC, {2, 1, 2, 1}, {2, 2, 1, 1}, {0, 2, 1, 3}},
        // any direction other than ASC sorts descending
        {5, {-1, 0.5L, 4}, {4, 0.5L, -1}, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        sortns::sort = c.dir;
        const matrix<long double> x = Col<long double>(c.x);
        matrix<long> ix(7, 7, 99);  // any previous shape is replaced
        const matrix<long double> s = sort(x, ix);
        EXPECT_EQ(Values(s), c.sorted) << c.dir;
        EXPECT_EQ(ix.NRow(), static_cast<int>(c.ix.size()));
        EXPECT_EQ(ix.NCol(), 1);
        EXPECT_EQ(Values(ix), c.ix) << c.dir;
        EXPECT_EQ(Values(x), std::vector<long double>(c.x)) << "input changed";
    }
}

TEST_F(Sort, ShortsAndDistinctValues) {
    const matrix<short> x = Col<short>({5, 3, 5, 3, 7});
    EXPECT_EQ(Values(sort(x)), (std::vector<short>{3, 3, 5, 5, 7}));
    EXPECT_EQ(Values(UniqList(x)), (std::vector<short>{3, 5, 7}));
    EXPECT_EQ(Values(UniqList(Col<short>({4}))), (std::vector<short>{4}));
    sortns::sort = sortns::DISC;
    EXPECT_EQ(Values(UniqList(x)), (std::vector<short>{7, 5, 3}));
    EXPECT_EQ(Values(x), (std::vector<short>{5, 3, 5, 3, 7}));
}

TEST_F(Sort, DistinctValuesOfEmptyVector) {
    const auto r = qtest::RunChild([] { UniqList(matrix<short>()); });
    EXPECT_EQ(r.exitCode, 1);
    const std::string stars(60, '*');
    EXPECT_EQ(r.out, "\n" + stars +
                         "\nMATRIX::ERROR:\n\n\tOperator:   ()\nMatrix is not set:  [    0,    0]\n\n" +
                         stars + "\nExiting program...\n\n");
}

}  // namespace
