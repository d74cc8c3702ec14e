#include <cstdlib>
#include <iostream>

#include <gtest/gtest.h>

#include "testutil.h"

TEST(TestUtil, ChildCapturesStreamsAndExitCode) {
    const auto r = qtest::RunChild([] {
        std::cout << "out";
        std::cerr << "err";
        std::exit(3);
    });
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "out");
    EXPECT_EQ(r.err, "err");
}
