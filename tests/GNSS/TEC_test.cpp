#include <gtest/gtest.h>

#include <string>

#include "GNSS/TEC.h"
#include "testutil.h"

namespace {

const std::string kStars(60, '*');

TEST(TECTest, StorageOrderAndFill) {
    TEC t(2, 1, 3, 4, 7.5L);
    EXPECT_EQ(t(1, 0, 2, 3), 7.5L);
    t(1, 0, 2, 3) = 1;
    t(0, 0, 1, 2) = 2;
    // (e, h, b, l) at l + nLon * (h + nHght * (b + e * nLat)).
    EXPECT_EQ(t.tec[3 + 4 * (0 + 1 * (2 + 1 * 3))], 1);
    EXPECT_EQ(t.tec[2 + 4 * (0 + 1 * (1 + 0 * 3))], 2);
    t.Resize(1, 1, 2, 2, 0);
    EXPECT_EQ(t.nLat, 2);
    EXPECT_EQ(t(0, 0, 1, 1), 0);
}

TEST(TECTest, ErrorFrames) {
    auto lat = qtest::RunChild([] {
        TEC t(2, 1, 3, 4, 0);
        t(0, 0, 3, 0);
    });
    EXPECT_EQ(lat.exitCode, 1);
    EXPECT_EQ(lat.out, "\n" + kStars + "\nTEC::ERROR:\n\n\tOperator:   ()\nLatitude index not in range:     3 -> [    0,    3]\n\n" +
                           kStars + "\nExiting program...\n\n");
    auto lon = qtest::RunChild([] {
        TEC t(2, 1, 3, 4, 0);
        t(0, 0, 0, -1);
    });
    EXPECT_EQ(lon.exitCode, 1);
    EXPECT_NE(lon.out.find("Longitude index not in range:    -1 -> [    0,    4]"), std::string::npos);
    auto ep = qtest::RunChild([] {
        TEC t(2, 1, 3, 4, 0);
        t(2, 0, 0, 0);
    });
    EXPECT_NE(ep.out.find("Epoch index not in range:     2 -> [    0,    2]"), std::string::npos);
    auto h = qtest::RunChild([] {
        TEC t(2, 1, 3, 4, 0);
        t(0, 1, 0, 0);
    });
    EXPECT_NE(h.out.find("Height index not in range:     1 -> [    0,    1]"), std::string::npos);
    auto unset = qtest::RunChild([] {
        TEC t;
        t(0, 0, 0, 0);
    });
    EXPECT_EQ(unset.exitCode, 1);
    EXPECT_EQ(unset.out, "\n" + kStars + "\nTEC::ERROR:\n\n\tOperator:   ()\nTEC object is not set:  [    0,    0,    0,    0]\n\n" +
                             kStars + "\nExiting program...\n\n");
}

}  // namespace
