// The day test of the IONEX maps: which observation epoch is the first that
// lies on another day than the maps.
#include <gtest/gtest.h>

#include <vector>

#include "src/Quorel_InputSpans.h"

namespace {

// Epochs of days 60374 + day with the seconds of day given.
matrix<mjd> Epochs(const std::vector<std::pair<int, long double>>& e)
{
    matrix<mjd> m(static_cast<int>(e.size()), 1);
    for (std::size_t i = 0; i < e.size(); ++i) m(static_cast<long>(i)) = mjd(60374 + e[i].first, e[i].second);
    return m;
}

}  // namespace

TEST(InputSpans, FirstEpochOffTheMapDay)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, long double>> epochs;
        long first;  // for maps of day 60374
    } cases[] = {
        {"the day itself", {{0, 0.0L}, {0, 43200.0L}, {0, 86399.9L}}, -1},
        {"another day", {{-1, 43200.0L}, {-1, 43230.0L}}, 0},
        {"across midnight", {{0, 86370.0L}, {0, 86399.5L}, {1, 0.0L}, {1, 30.0L}}, 2},
        {"from the day before", {{-1, 86370.0L}, {0, 0.0L}}, 0},
        {"no epochs", {}, -1},
    };
    for (const auto& c : cases) {
        const matrix<mjd> e = Epochs(c.epochs);
        EXPECT_EQ(FirstEpochOffDay(e, static_cast<long>(c.epochs.size()), 60374u), c.first) << c.name;
    }
}
